// See mixer_backend.h.
#include "desktop/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/json/json.h"

#ifndef SQUAD_SOUNDS_DIR
// Used only when the build defines no folder of its own; a relative path, so it depends on the
// working directory.
#define SQUAD_SOUNDS_DIR "sounds"
#endif

namespace desktop {
namespace {

// Play doubles the channel count from here whenever all channels are busy: 32, 64, 128, up to the
// cap below.
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 1024;

// Maps an engine volume to the mixer's scale: 0.5 gives 64, and 1.5 is clamped to 1 and gives 128.
// Clamping also keeps a negative number from reaching the mixer, which takes -1 as a question and
// changes nothing.
int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

// A 16-bit mono WAV of a short sine, made in memory for a clip that has no file.
std::vector<Uint8> ToneWav() {
    // A fifth of a second at 22050 Hz is 4410 samples; with the 44-byte header and two bytes a
    // sample the buffer holds 8864 bytes.
    constexpr int rate = 22050, samples = rate / 5;
    std::vector<Uint8> wav(44 + samples * 2);
    auto put32 = [&](std::size_t at, Uint32 v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](std::size_t at, Uint16 v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    // The RIFF size leaves out the tag and the size field themselves: 8864 - 8 = 8856.
    put32(4, static_cast<Uint32>(wav.size() - 8));
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    // The format block: 16 bytes long, type 1 (PCM), one channel, 22050 frames and 44100 bytes a
    // second, 2 bytes a frame, 16 bits a sample.
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, samples * 2);
    for (int i = 0; i < samples; ++i) {
        // The volume falls in a straight line from full at the first sample to almost nothing at
        // the last, so the tone does not end in a click.
        double fade = 1.0 - static_cast<double>(i) / samples;
        auto s = static_cast<Sint16>(8000.0 * fade * std::sin(2.0 * M_PI * 660.0 * i / rate));
        put16(44 + 2 * static_cast<std::size_t>(i), static_cast<Uint16>(s));
    }
    return wav;
}

// A clip's samples at another pitch. The chunk plays the vector's bytes without owning them
// (it is destroyed first).
struct Resampled {
    // Members are destroyed in reverse order, so this must stay declared above the chunk that
    // points into it.
    std::vector<Sint16> samples;
    ChunkPtr chunk;
};

// The process's side of the sound: the open device, the index of the build's sounds and the
// chunks loaded so far (they outlive runs, like the files).
struct Device {
    bool open = false;
    bool mute = false;
    std::string dir;
    std::map<std::string, std::string, std::less<>> files;  // clip name -> file name
    std::unordered_map<std::string, ChunkPtr> chunks;
    std::unordered_map<std::string, bool> isTone;
    // The sign is part of the key: pitches 1.5 and -1.5 are kept apart as 150 and -150.
    std::map<std::pair<std::string, long>, Resampled> pitched;  // by clip and pitch in hundredths
    bool warnedPitch = false;
    ChunkPtr tone;
    bool warnedTone = false;
    int channels = 0;
};

// The device is made at the first call and shared by the back ends of successive runs and the free
// functions below.
Device& TheDevice() {
    static Device device;
    return device;
}

class MixerBackend;
// The back end made last, which Voices() reads. It is a plain pointer without ownership: the
// constructor sets it and the destructor clears it.
MixerBackend*& Current() {
    static MixerBackend* current = nullptr;
    return current;
}

// Rebuilds the map from lines made of a clip name, a tab and a file name; when a clip is listed
// twice the last line wins. A missing index leaves the map empty, which ChunkFor answers with the
// tone.
void ReadIndex(Device& d) {
    d.files.clear();
    std::ifstream in(d.dir + "/index.txt");
    if (!in) {
        engine::Log::Warning("sound: no sounds index in " + engine::Quoted(d.dir) +
                             " (tools/gen-sounds makes it at build time); every clip plays a tone");
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) continue;
        std::string file = line.substr(tab + 1);
        // The index names files in its own folder, nothing else.
        if (file.find('/') != std::string::npos || file == "." || file == "..") continue;
        d.files[line.substr(0, tab)] = std::move(file);
    }
}

// Looks for a clip's chunk among those loaded, then in its file, and last falls back on the shared
// tone. The device keeps ownership, so callers must not free the result; it is null only when the
// tone itself cannot be loaded.
Mix_Chunk* ChunkFor(const std::string& clip, bool* tone) {
    Device& d = TheDevice();
    if (auto it = d.chunks.find(clip); it != d.chunks.end()) {
        *tone = d.isTone[clip];
        return it->second.get();
    }
    Mix_Chunk* chunk = nullptr;
    if (auto f = d.files.find(clip); f != d.files.end()) {
        std::string path = d.dir + "/" + f->second;
        if (Mix_Chunk* loaded = Mix_LoadWAV(path.c_str())) {
            // The map owns the chunk from here on, and the raw pointer returned below stays good
            // until StopSound clears the map.
            d.chunks[clip] = ChunkPtr(loaded);
            d.isTone[clip] = false;
            *tone = false;
            return loaded;
        }
        engine::Log::Warning("sound: " + engine::Quoted(path) + " could not be read: " + Mix_GetError());
    }
    if (!d.tone) {
        std::vector<Uint8> wav = ToneWav();
        // The loader copies the samples into the chunk, so the local buffer may go; the final 1
        // makes it close the stream too.
        d.tone.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
    }
    if (!d.warnedTone) {
        d.warnedTone = true;
        engine::Log::Warning("sound: clip " + engine::Quoted(clip) +
                             " has no sound file; it and any other such clip play a short tone");
    }
    chunk = d.tone.get();
    d.isTone[clip] = true;
    *tone = true;
    return chunk;
}

// `base` played `pitch` times as fast (backwards for a negative pitch), made once per clip and
// pitch; `base` itself at pitch 1, nullptr at pitch 0. Linear interpolation between frames is
// enough for the game's effects, which are short and noisy.
Mix_Chunk* PitchedChunk(const std::string& clip, Mix_Chunk* base, float pitch) {
    // Rounding keeps near-equal pitches from each making a copy: 1.004 becomes 100 and plays the
    // base, while 0.004 becomes 0 and is not heard.
    const long hundredths = std::lround(pitch * 100.0f);
    if (hundredths == 100) return base;
    if (hundredths == 0) return nullptr;
    Device& d = TheDevice();
    const auto key = std::make_pair(clip, hundredths);
    if (auto it = d.pitched.find(key); it != d.pitched.end()) return it->second.chunk.get();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The loop below reads samples as Sint16. The mixer converts chunks to the device's format
    // when it loads them, so the device's format tells whether that reading is right.
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || channels < 1) {
        if (!d.warnedPitch) {
            d.warnedPitch = true;
            engine::Log::Warning("sound: the device's sample format cannot be resampled; every clip plays at pitch 1");
        }
        return base;
    }
    const auto ch = static_cast<std::size_t>(channels);
    // A frame is one sample for each channel: in stereo it takes 4 bytes, so 400 bytes are 100
    // frames.
    const std::size_t frames = base->alen / (sizeof(Sint16) * ch);
    if (frames == 0) return base;
    const double step = static_cast<double>(std::labs(hundredths)) / 100.0;
    // From 100 frames, pitch 2 makes 50 and pitch 0.5 makes 200. The minimum of 1 covers a clip so
    // short that the division gives 0.
    const auto outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(frames) / step));
    const auto* in = reinterpret_cast<const Sint16*>(base->abuf);
    Resampled r;
    r.samples.resize(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // The position is held at the last frame: with 100 frames at pitch 0.5, output frame 199
        // would read at 99.5 and is set to 99.
        double at = std::min(static_cast<double>(i) * step, static_cast<double>(frames - 1));
        // A negative pitch mirrors the position, so output frame 0 reads the clip's last frame.
        if (hundredths < 0) at = static_cast<double>(frames - 1) - at;
        const auto i0 = static_cast<std::size_t>(at);
        const std::size_t i1 = std::min(i0 + 1, frames - 1);
        const double frac = at - static_cast<double>(i0);
        for (std::size_t c = 0; c < ch; ++c)
            r.samples[i * ch + c] =
                static_cast<Sint16>(std::lround(in[i0 * ch + c] * (1.0 - frac) + in[i1 * ch + c] * frac));
    }
    // The chunk only points at the samples, so the vector must not be resized or freed while the
    // chunk is in use.
    r.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(r.samples.data()),
                                    static_cast<Uint32>(r.samples.size() * sizeof(Sint16))));
    if (!r.chunk) return base;
    // Moving the vector hands over its buffer, so the chunk's pointer still holds once both are in
    // the map; a copy of the samples would have another address.
    return d.pitched.emplace(key, std::move(r)).first->second.chunk.get();
}

// Seconds of sound in a chunk at the device's rate.
double ChunkSeconds(const Mix_Chunk* chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels < 1) return 0;
    const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    // Bytes divided by bytes a second: at 44100 Hz, 16-bit stereo, 176400 bytes last one second.
    return static_cast<double>(chunk->alen) / (static_cast<double>(rate) * channels * std::max(bytes, 1));
}

class MixerBackend final : public engine::AudioBackend {
public:
    MixerBackend() { Current() = this; }
    ~MixerBackend() override {
        // The run ends: what it started stops with it.
        for (auto& [id, v] : voices_)
            if (Owns(v)) Mix_HaltChannel(v.info.channel);
        // Only clears the pointer when it is still this back end's, so one made before this
        // destructor runs stays current.
        if (Current() == this) Current() = nullptr;
    }

    void Play(const engine::AudioVoice& voice) override {
        // The recorder hears of each call first, so it also knows voices that get no channel here.
        record_.Play(voice);
        if (!voice.clip) return;
        Voice v;
        v.info.voiceId = voice.id;
        v.info.clip = voice.clip->name;
        v.info.loop = voice.loop;
        v.ignoreListenerPause = voice.ignoreListenerPause;
        v.info.pitch = voice.pitch;
        Mix_Chunk* chunk = ChunkFor(voice.clip->name, &v.info.tone);
        if (chunk) chunk = PitchedChunk(voice.clip->name, chunk, voice.pitch);
        // At pitch 0 there is no chunk, so the voice is never entered in the maps and later calls
        // for it find nothing to change.
        if (!chunk) return;
        // Measured on the resampled chunk: a one-second clip at pitch 2 counts as half a second.
        v.info.seconds = ChunkSeconds(chunk);
        int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
        if (channel < 0 && TheDevice().channels < kMaxChannels) {
            TheDevice().channels = Mix_AllocateChannels(std::min(kMaxChannels, TheDevice().channels * 2));
            channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
        }
        if (channel < 0) return;  // every channel busy: this voice is not heard
        v.info.channel = channel;
        // Overwriting the entry takes the channel from an ended voice that held it before; Owns
        // then fails for that voice, and its late calls leave the new sound alone.
        owner_[channel] = voice.id;
        voices_[voice.id] = v;
        Voice& placed = voices_[voice.id];
        // Must follow the owner entry, since SetChannelVolume does nothing for a voice that does
        // not hold its channel. A channel also keeps its last volume, so each new voice has to set
        // its own.
        SetChannelVolume(placed, voice.volume);
        // A voice started while the listener is paused has to wait as well, unless it asks to be
        // exempt.
        if (listenerPaused_ && !placed.ignoreListenerPause) Mix_Pause(channel);
    }

    void Stop(std::uint64_t voiceId) override {
        record_.Stop(voiceId);
        auto it = voices_.find(voiceId);
        if (it == voices_.end()) return;
        if (Owns(it->second)) {
            Mix_HaltChannel(it->second.info.channel);
            owner_.erase(it->second.info.channel);
        }
        voices_.erase(it);
    }

    void Pause(std::uint64_t voiceId, bool paused) override {
        record_.Pause(voiceId, paused);
        auto it = voices_.find(voiceId);
        if (it == voices_.end()) return;
        // The wish is stored apart from the listener's pause, so that lifting one pause does not
        // end the other.
        it->second.pausedBySource = paused;
        ApplyPause(it->second);
    }

    void SetVolume(std::uint64_t voiceId, float volume) override {
        record_.SetVolume(voiceId, volume);
        if (auto it = voices_.find(voiceId); it != voices_.end()) SetChannelVolume(it->second, volume);
    }

    void SetListener(float volume, bool paused) override {
        record_.SetListener(volume, paused);
        // The listener's volume goes to the master volume, leaving the channels' own volumes as
        // they are. Under mute it is stored but the master stays at 0.
        listenerVolume_ = ToMixVolume(volume);
        Mix_MasterVolume(TheDevice().mute ? 0 : listenerVolume_);
        listenerPaused_ = paused;
        for (auto& [id, v] : voices_) ApplyPause(v);
    }

    engine::NullAudioBackend* recorder() override { return &record_; }

    std::vector<MixerVoice> State() const {
        std::vector<MixerVoice> out;
        for (const auto& [id, v] : voices_) {
            MixerVoice m = v.info;
            bool owns = Owns(v);
            m.playing = owns && Mix_Playing(m.channel) != 0;
            m.paused = owns && Mix_Paused(m.channel) != 0;
            // A volume of -1 asks for the channel's volume without setting it. A voice that lost
            // its channel reports 0, not the volume of the channel's new holder.
            m.volume = owns ? Mix_Volume(m.channel, -1) : 0;
            out.push_back(std::move(m));
        }
        std::sort(out.begin(), out.end(), [](const MixerVoice& a, const MixerVoice& b) { return a.voiceId < b.voiceId; });
        return out;
    }

private:
    struct Voice {
        MixerVoice info;
        bool ignoreListenerPause = false;
        bool pausedBySource = false;
    };

    // A channel freed by a clip that ended may already sound another voice; only the voice
    // that holds it may change it.
    bool Owns(const Voice& v) const {
        auto it = owner_.find(v.info.channel);
        return it != owner_.end() && it->second == v.info.voiceId;
    }

    void SetChannelVolume(Voice& v, float volume) {
        if (Owns(v)) Mix_Volume(v.info.channel, ToMixVolume(volume));
    }

    void ApplyPause(Voice& v) {
        if (!Owns(v)) return;
        bool paused = v.pausedBySource || (listenerPaused_ && !v.ignoreListenerPause);
        if (paused)
            Mix_Pause(v.info.channel);
        else
            Mix_Resume(v.info.channel);
    }

    engine::NullAudioBackend record_;
    std::map<std::uint64_t, Voice> voices_;
    std::unordered_map<int, std::uint64_t> owner_;  // channel -> the voice that holds it
    int listenerVolume_ = MIX_MAX_VOLUME;
    bool listenerPaused_ = false;
};

}  // namespace

bool StartSound(const SoundOptions& options) {
    Device& d = TheDevice();
    if (d.open) return true;
    d.mute = options.mute;
    // An empty option means the folder compiled in.
    d.dir = options.soundsDir.empty() ? SQUAD_SOUNDS_DIR : options.soundsDir;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::Warning(std::string("sound: no audio device (") + SDL_GetError() + "); the game runs muted");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    d.open = true;
    // The mixer stamps a pause with SDL's millisecond count and reads a stamp of 0 as "not
    // paused": a pause in the first millisecond after the device opened would be lost.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    d.channels = Mix_AllocateChannels(kStartChannels);
    Mix_MasterVolume(d.mute ? 0 : MIX_MAX_VOLUME);
    ReadIndex(d);
    // Installed last, once the device, channels and index are ready for the back ends it will
    // make.
    engine::AudioSystem::SetBackendFactory([] { return std::make_unique<MixerBackend>(); });
    return true;
}

void StopSound() {
    Device& d = TheDevice();
    if (!d.open) return;
    // The factory goes first so that no new mixer back end is made; then channels are halted
    // before the chunks they play are freed, and chunks are freed before the mixer closes.
    engine::AudioSystem::SetBackendFactory({});
    Mix_HaltChannel(-1);
    d.pitched.clear();
    d.chunks.clear();
    d.isTone.clear();
    d.tone.reset();
    d.warnedTone = false;
    d.warnedPitch = false;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
}

bool SoundStarted() { return TheDevice().open; }

std::vector<MixerVoice> Voices() { return Current() ? Current()->State() : std::vector<MixerVoice>{}; }

int MasterVolume() { return TheDevice().open ? Mix_MasterVolume(-1) : 0; }

std::string SoundFileOf(const std::string& clipName) {
    Device& d = TheDevice();
    // Works without StartSound: the folder and index are filled in on demand, and no audio device
    // is needed.
    if (d.dir.empty()) d.dir = SQUAD_SOUNDS_DIR;
    if (d.files.empty()) ReadIndex(d);
    auto it = d.files.find(clipName);
    return it == d.files.end() ? std::string() : d.dir + "/" + it->second;
}

}  // namespace desktop
