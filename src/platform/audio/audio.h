// Audio model: clips, players (AudioSource), the global listener, and the back-end seam.
//
// Playback state is kept here, exactly, so the game's rules can be checked without a sound
// card: a non-looping clip stops by itself once its length of real time has played (the
// audio clock does not stop with timeScale 0, only with AudioListener::pause). A back end
// hears every play, stop, pause and volume change and makes the sound; the null back end
// only records them, for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace engine {

struct AudioClip {
    std::string name;     // the asset name: its identity for the game's lookups
    double length = 0.0;  // seconds at pitch 1
    std::string file;     // optional: where a back end finds the samples
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clips by name for the run. Registering a name again replaces the clip.
class AudioClips {
public:
    static AudioClipPtr Register(std::string name, double lengthSeconds, std::string file = {});
    static AudioClipPtr Get(std::string_view name);  // nullptr when unknown
    static std::vector<std::string> Names();         // sorted

private:
    static inline ClassState<std::unordered_map<std::string, AudioClipPtr>> clips_{};
};

// Class-wide listener settings, as the game writes them: `AudioListener::volume = 0;`.
// The audio system applies changes at the end of the frame in which they were made.
class AudioListener final : public Behaviour {
public:
    static inline ClassState<float> volume{1.0f};  // read clamped to 0..1
    static inline ClassState<bool> pause{false};
};

class AudioSource;
class NullAudioBackend;

// One sounding voice: a source's main voice or one of its one-shots.
struct AudioVoice {
    std::uint64_t id = 0;
    std::uint32_t sourceId = 0;  // the AudioSource's instance id
    std::string objectName;
    AudioClipPtr clip;
    float volume = 1.0f;  // source volume x one-shot scale (listener volume apart)
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool ignoreListenerPause = false;  // sounds on through AudioListener::pause (as set at play)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioVoice& voice) = 0;
    virtual void Stop(std::uint64_t voiceId) = 0;  // also a clip that ended by itself
    virtual void Pause(std::uint64_t voiceId, bool paused) = 0;
    virtual void SetVolume(std::uint64_t voiceId, float volume) = 0;
    virtual void SetListener(float volume, bool paused) = 0;
    // A back end that keeps the null back end's record beside its own work returns it here,
    // so `drive` and the bot read the same history whichever back end sounds.
    virtual NullAudioBackend* recorder() { return nullptr; }
};

// What the null back end saw, in order.
struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Resume, Volume, Listener };
    Kind kind = Kind::Play;
    std::uint64_t seq = 0;  // 1 for the first event of the back end, counting on
    int frame = 0;          // Time::frameCount when it happened
    float time = 0.0f;      // Time::unscaledTime (the audio clock runs on real time)
    std::uint64_t voiceId = 0;
    std::string objectName;  // Play only
    std::string clipName;    // Play only
    float volume = 0.0f;     // Play, Volume, Listener
    bool oneShot = false;    // Play only
    bool paused = false;     // Listener only
};
const char* ToString(AudioEvent::Kind kind);

// Records what it hears. A run can last thousands of missions, so it keeps only the newest
// `historyLimit()` events (a ring); what grows with the run is counted, never stored: plays
// per clip name and the total number of events.
class NullAudioBackend final : public AudioBackend {
public:
    static constexpr std::size_t kDefaultHistoryLimit = 4096;

    void Play(const AudioVoice& voice) override;
    void Stop(std::uint64_t voiceId) override;
    void Pause(std::uint64_t voiceId, bool paused) override;
    void SetVolume(std::uint64_t voiceId, float volume) override;
    void SetListener(float volume, bool paused) override;

    // The kept events, oldest first.
    const std::deque<AudioEvent>& events() const { return events_; }
    // The newest `count` kept events, oldest first (what a `drive` read-out shows).
    std::vector<AudioEvent> Recent(std::size_t count) const;
    void ClearEvents() { events_.clear(); }
    std::size_t historyLimit() const { return historyLimit_; }
    void SetHistoryLimit(std::size_t limit);  // at least 1; the oldest beyond it are dropped
    // Every event heard, kept or not.
    std::uint64_t eventCount() const { return eventCount_; }
    // Voices started and not yet stopped, by id.
    const std::unordered_map<std::uint64_t, AudioVoice>& sounding() const { return sounding_; }
    // Plays of `clipName` since the back end was made (ClearEvents leaves it).
    std::size_t PlayCount(std::string_view clipName) const;

private:
    void Record(AudioEvent e);

    std::deque<AudioEvent> events_;
    std::size_t historyLimit_ = kDefaultHistoryLimit;
    std::uint64_t eventCount_ = 0;
    std::unordered_map<std::string, std::size_t> plays_;
    std::unordered_map<std::uint64_t, AudioVoice> sounding_;
};

// The audio clock of the run: advances playing voices at the end of every frame.
class AudioSystem final : public RuntimeSubsystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The current run's audio system (created on first use); the runtime must exist.
    static AudioSystem& Get();

    void FrameEnd(float unscaledDt) override;

    AudioBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recording back end (the installed one, or the record another one keeps), or nullptr.
    NullAudioBackend* nullBackend();

    // What every later run's audio system starts with instead of the null back end: set once by
    // a front end that makes sound (the desktop mixer) for the whole process, so it is not
    // class-wide state and outlives runs. An empty factory (or one that returns null) leaves
    // the null back end.
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;
    static void SetBackendFactory(BackendFactory factory);

    float listenerVolume() const { return appliedVolume_; }
    bool listenerPaused() const { return appliedPause_; }

private:
    friend class AudioSource;
    void Track(AudioSource* source);
    void DropSilent();  // unlists the sources that no longer sound
    std::uint64_t NewVoiceId() { return ++nextVoice_; }
    void ApplyListener(bool force);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> playing_;
    std::uint64_t nextVoice_ = 0;
    float appliedVolume_ = 1.0f;
    bool appliedPause_ = false;
};

class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipPtr c) : clip(std::move(c)) {}
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;

    bool mute() const { return mute_; }
    void setMute(bool on);

    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float p);  // clamped to -3..3

    // From the beginning of `clip`; without a clip nothing plays (logged).
    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();  // the main voice and every one-shot
    void Pause();
    void UnPause();
    // True while the main voice or a one-shot sounds (a paused voice counts as not playing).
    // Assigning another `clip` ends the main voice, as in the component engine.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main voice's clip.
    float time() const { return static_cast<float>(time_); }
    void setTime(float t);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        std::uint64_t voice;
        AudioClipPtr clip;
        float scale = 1.0f;
        double time = 0.0;
    };
    void Advance(double dt, AudioBackend& backend);
    bool hasVoices() const { return mainVoice_ != 0 || !oneShots_.empty(); }
    bool mainSounding() const { return mainVoice_ != 0 && clip == mainClip_; }
    void SendVolumes();
    float EffectiveVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void StopAll(bool notify);

    bool mute_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    std::uint64_t mainVoice_ = 0;
    AudioClipPtr mainClip_;  // what the main voice plays; assigning another clip ends it
    bool paused_ = false;
    double time_ = 0.0;
    std::vector<OneShot> oneShots_;
    bool tracked_ = false;  // in the audio system's list of sounding sources
};

}  // namespace engine
