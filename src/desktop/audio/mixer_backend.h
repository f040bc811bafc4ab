// The desktop's sound: an SDL2_mixer back end behind the engine's audio interface.
//
// StartSound opens the audio device once for the process and makes every later run's audio
// system play through the mixer (each `boot` of a session is a new run with a new audio
// system; the device and the loaded sounds stay). Each voice the engine starts gets a mixer
// channel; stop, pause, volume, the listener's volume and pause follow on that channel. The
// samples are the files the build made (tools/gen-sounds, listed in its index.txt); a clip
// without one plays a short tone, with one warning, so no game sound is silent. The mixer has
// no pitch control, so a voice at another pitch plays its clip resampled, once per clip and
// pitch (to a hundredth), and backwards for a negative one; at pitch 0 a voice never moves on
// and is not heard. A pitch changed while a voice sounds is not followed: the engine hands the
// back end a voice's pitch only when it starts.
//
// Without an audio device the game runs on, muted, with one warning: the engine keeps its
// null back end. With `mute` the mixer runs as usual at master volume 0, so what it plays can
// still be read (Voices()), with SDL_AUDIODRIVER=dummy where there is no sound card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct SoundOptions {
    bool mute = false;
    std::string soundsDir;  // empty: the build's own sounds folder
};

// True when the device opened and the mixer back end is installed for every later run.
bool StartSound(const SoundOptions& options = {});
// Removes the back end factory and closes the device; call when the last run has ended.
void StopSound();
bool SoundStarted();

// One engine voice as the mixer holds it.
struct MixerVoice {
    std::uint64_t voiceId = 0;
    std::string clip;
    int channel = -1;
    bool playing = false;  // the channel still sounds this voice (a paused one counts)
    bool paused = false;   // by the voice itself or by the listener
    bool loop = false;
    int volume = 0;  // the channel's volume, 0..128
    bool tone = false;  // the clip had no file and sounds as a tone
    float pitch = 1.0f;
    double seconds = 0;  // how long the channel's sound lasts at the mixer's rate
};

// The voices of the current run's mixer back end, by voice id; empty without one.
std::vector<MixerVoice> Voices();
// The mixer's master volume, 0..128 (0 while muted; the listener's volume otherwise).
int MasterVolume();
// The file a clip plays, from the sounds index; empty when it has none.
std::string SoundFileOf(const std::string& clipName);

}  // namespace desktop
