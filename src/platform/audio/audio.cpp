// Audio model: exact playback state on the audio clock, and the recording back end.
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {

// A clip has ended once its length has played, allowing for the rounding of summed frames.
constexpr double kEndSlack = 1e-6;

// NaN is turned into 0 before the clamp, whose comparisons would let it through. A NaN also never
// equals the stored volume, so the change checks in setVolume and ApplyListener would see a change
// on every call.
float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---- clips ----

AudioClipPtr AudioClips::Register(std::string name, double lengthSeconds, std::string file) {
    if (name.empty()) {
        Log::Warning("AudioClips: a clip needs a name");
        return nullptr;
    }
    // Zero is accepted: such a clip ends the first time Advance runs on it, even with loop set,
    // because wrapping needs a length above 0.
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0) {
        Log::Warning("AudioClips: clip \"" + name + "\" has no valid length");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(AudioClip{name, lengthSeconds, std::move(file)});
    // `name` was copied into the clip rather than moved because it is still needed here as the
    // key. Replacing an entry leaves holders of the earlier shared pointer with the clip they
    // have.
    clips_.get()[name] = clip;
    return clip;
}

AudioClipPtr AudioClips::Get(std::string_view name) {
    auto& m = clips_.get();
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : clips_.get()) out.push_back(k);
    // The map's iteration order is unspecified, so sorting is what makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- null back end ----

const char* ToString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play: return "play";
        case AudioEvent::Kind::Stop: return "stop";
        case AudioEvent::Kind::Pause: return "pause";
        case AudioEvent::Kind::Resume: return "resume";
        case AudioEvent::Kind::Volume: return "volume";
        case AudioEvent::Kind::Listener: return "listener";
    }
    return "?";
}

void NullAudioBackend::Record(AudioEvent e) {
    // Numbering follows the total count, not the deque, so trimming and ClearEvents never restart
    // it. With a limit of 4096, event 4097 pushes out the first and the oldest kept seq becomes 2.
    e.seq = ++eventCount_;
    e.frame = Time::frameCount();
    e.time = Time::unscaledTime();
    events_.push_back(std::move(e));
    while (events_.size() > historyLimit_) events_.pop_front();
}

void NullAudioBackend::SetHistoryLimit(std::size_t limit) {
    historyLimit_ = std::max<std::size_t>(limit, 1);
    while (events_.size() > historyLimit_) events_.pop_front();
}

std::vector<AudioEvent> NullAudioBackend::Recent(std::size_t count) const {
    // Capping the count first keeps the iterator subtraction below inside the deque; asking for 10
    // of 3 kept events returns those 3.
    count = std::min(count, events_.size());
    return {events_.end() - static_cast<std::ptrdiff_t>(count), events_.end()};
}

void NullAudioBackend::Play(const AudioVoice& voice) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Play;
    e.voiceId = voice.id;
    e.objectName = voice.objectName;
    e.clipName = voice.clip ? voice.clip->name : std::string();
    e.volume = voice.volume;
    e.oneShot = voice.oneShot;
    // Counted before Record, because the move there takes the clip name out of `e`.
    ++plays_[e.clipName];
    Record(std::move(e));
    sounding_[voice.id] = voice;
}

void NullAudioBackend::Stop(std::uint64_t voiceId) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Stop;
    e.voiceId = voiceId;
    Record(std::move(e));
    // An id that is not sounding still leaves a Stop event; the erase then does nothing.
    sounding_.erase(voiceId);
}

void NullAudioBackend::Pause(std::uint64_t voiceId, bool paused) {
    AudioEvent e;
    e.kind = paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume;
    e.voiceId = voiceId;
    Record(std::move(e));
}

void NullAudioBackend::SetVolume(std::uint64_t voiceId, float volume) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Volume;
    e.voiceId = voiceId;
    e.volume = volume;
    Record(std::move(e));
    if (auto it = sounding_.find(voiceId); it != sounding_.end()) it->second.volume = volume;
}

void NullAudioBackend::SetListener(float volume, bool paused) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Listener;
    e.volume = volume;
    e.paused = paused;
    Record(std::move(e));
}

std::size_t NullAudioBackend::PlayCount(std::string_view clipName) const {
    auto it = plays_.find(std::string(clipName));
    return it == plays_.end() ? 0 : it->second;
}

// ---- system ----

namespace {
AudioSystem::BackendFactory& Factory() {
    static AudioSystem::BackendFactory factory;
    return factory;
}
}  // namespace

void AudioSystem::SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }

AudioSystem::AudioSystem() {
    // An empty std::function throws when called, hence the test first. A factory that returns null
    // falls through to the null back end on the next line.
    if (Factory()) backend_ = Factory()();
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    appliedVolume_ = ClampVolume(AudioListener::volume);
    appliedPause_ = AudioListener::pause;
    // A back end that makes sound starts from the listener as the run found it.
    if (!dynamic_cast<NullAudioBackend*>(backend_.get())) backend_->SetListener(appliedVolume_, appliedPause_);
}

NullAudioBackend* AudioSystem::nullBackend() {
    if (auto* null = dynamic_cast<NullAudioBackend*>(backend_.get())) return null;
    return backend_->recorder();
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() { return Runtime::Current().GetSubsystem<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The new back end starts from the present state: listener, then every sounding voice.
    ApplyListener(true);
    for (auto& ref : playing_) {
        AudioSource* s = ref.get();
        if (!s) continue;
        // Voices keep their ids, so later Stop, Pause and SetVolume calls match what the new back
        // end was told. Loop, pitch and volume are read from the source as they stand now. Play
        // goes before Pause so that the id is known when the pause arrives.
        auto announce = [&](std::uint64_t id, const AudioClipPtr& c, float scale, bool oneShot) {
            AudioVoice v{id,        s->GetInstanceID(),        s->name(), c, s->EffectiveVolume(scale),
                         s->pitch_, oneShot ? false : s->loop, oneShot, s->ignoreListenerPause};
            backend_->Play(v);
            if (s->paused_) backend_->Pause(id, true);
        };
        if (s->mainVoice_) announce(s->mainVoice_, s->mainClip_, 1.0f, false);
        for (auto& o : s->oneShots_) announce(o.voice, o.clip, o.scale, true);
    }
}

// A crowd's one-shots (every attacker's shot) each add a source: the source knows whether it is
// listed, so a play does not look through every sounding source.
void AudioSystem::Track(AudioSource* source) {
    if (source->tracked_) return;
    source->tracked_ = true;
    playing_.emplace_back(source);
}

void AudioSystem::DropSilent() {
    std::erase_if(playing_, [](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        if (s && s->hasVoices()) return false;
        // The flag must be cleared together with the list entry: left set, Track would return
        // early at the next play and the new voices would never advance.
        if (s) s->tracked_ = false;
        return true;
    });
}

void AudioSystem::ApplyListener(bool force) {
    float v = ClampVolume(AudioListener::volume);
    bool p = AudioListener::pause;
    // Unchanged settings are not sent again. `force` is for a newly installed back end, which has
    // heard nothing yet even when the values are the same.
    if (!force && v == appliedVolume_ && p == appliedPause_) return;
    appliedVolume_ = v;
    appliedPause_ = p;
    backend_->SetListener(v, p);
}

// Listener changes go out first, so a pause set during this frame already holds the voices in this
// step. The first DropSilent unlists sources stopped since the last frame, the second those whose
// voices ended in Advance. A zero, negative or non-finite frame time still applies the listener
// and the clean-up but moves no voice.
void AudioSystem::FrameEnd(float unscaledDt) {
    ApplyListener(false);
    double dt = std::isfinite(unscaledDt) && unscaledDt > 0 ? unscaledDt : 0.0;
    DropSilent();
    if (dt == 0.0) return;
    for (auto& r : playing_) {
        AudioSource* s = r.get();
        if (!s || s->paused_) continue;
        if (appliedPause_ && !s->ignoreListenerPause) continue;
        s->Advance(dt, *backend_);
    }
    DropSilent();
}

// ---- source ----

AudioSource::~AudioSource() = default;

void AudioSource::setVolume(float v) {
    float next = ClampVolume(v);
    // Compared after clamping, so setting 1.5 on a source already at 1 sends nothing.
    if (next == volume_) return;
    volume_ = next;
    SendVolumes();
}

void AudioSource::setMute(bool on) {
    if (on == mute_) return;
    mute_ = on;
    SendVolumes();
}

void AudioSource::SendVolumes() {
    // A silent source returns before AudioSystem::Get(), which needs a runtime. The new volume is
    // not lost, since each play computes its own from volume_ and mute_.
    if (!hasVoices()) return;
    AudioBackend& b = AudioSystem::Get().backend();
    if (mainVoice_) b.SetVolume(mainVoice_, EffectiveVolume(1.0f));
    for (auto& o : oneShots_) b.SetVolume(o.voice, EffectiveVolume(o.scale));
}

void AudioSource::setPitch(float p) {
    // std::clamp would pass NaN on to time_, and a main voice whose time is NaN never compares as
    // having reached its end.
    if (std::isnan(p)) return;
    pitch_ = std::clamp(p, -3.0f, 3.0f);
}

void AudioSource::setTime(float t) {
    if (std::isnan(t)) return;
    double len = clip ? clip->length : 0.0;
    // Without a clip the range shrinks to 0..0. Play resets the position to 0, so a start offset
    // has to be set after Play.
    time_ = std::clamp(static_cast<double>(t), 0.0, len);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on \"" + name() + "\": Play with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + name() + "\": cannot play a disabled audio source");
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    // Only the main voice is replaced; one-shots already sounding carry on. Id 0 means no main
    // voice, and NewVoiceId counts from 1.
    if (mainVoice_) sys.backend().Stop(mainVoice_);
    if (paused_) {
        // Play on a paused source resumes its one-shots as well.
        for (auto& o : oneShots_) sys.backend().Pause(o.voice, false);
        paused_ = false;
    }
    mainVoice_ = sys.NewVoiceId();
    // Remembers what this voice was started with, so that Advance and mainSounding can notice when
    // `clip` is assigned something else.
    mainClip_ = clip;
    time_ = 0.0;
    sys.backend().Play(AudioVoice{mainVoice_, GetInstanceID(), name(), clip, EffectiveVolume(1.0f), pitch_, loop, false,
                                  ignoreListenerPause});
    sys.Track(this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on \"" + name() + "\": PlayOneShot with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + name() + "\": cannot play a disabled audio source");
        return;
    }
    // The scale has no upper limit: volume 0.5 with scale 3 reaches the back end as 1.5.
    float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    AudioSystem& sys = AudioSystem::Get();
    std::uint64_t id = sys.NewVoiceId();
    oneShots_.push_back(OneShot{id, oneShot, scale, 0.0});
    sys.backend().Play(
        AudioVoice{id, GetInstanceID(), name(), oneShot, EffectiveVolume(scale), pitch_, false, true, ignoreListenerPause});
    // A one-shot added to a paused source waits with the others until UnPause or Play.
    if (paused_) sys.backend().Pause(id, true);
    sys.Track(this);
}

void AudioSource::StopAll(bool notify) {
    // Disabling can reach this point when no runtime exists, and AudioSystem::Get() needs one; the
    // local state is cleared either way. The source stays listed until the next DropSilent, so
    // playing again before then adds no second entry.
    if (notify && hasVoices() && Runtime::Exists()) {
        AudioBackend& b = AudioSystem::Get().backend();
        if (mainVoice_) b.Stop(mainVoice_);
        for (auto& o : oneShots_) b.Stop(o.voice);
    }
    mainVoice_ = 0;
    mainClip_.reset();
    oneShots_.clear();
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::Stop() { StopAll(true); }

void AudioSource::Pause() {
    // Refusing to pause a silent source keeps paused_ true only while voices exist: FrameEnd does
    // not advance paused sources, and StopAll clears the flag.
    if (paused_ || !hasVoices()) return;
    paused_ = true;
    AudioBackend& b = AudioSystem::Get().backend();
    if (mainVoice_) b.Pause(mainVoice_, true);
    for (auto& o : oneShots_) b.Pause(o.voice, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend& b = AudioSystem::Get().backend();
    if (mainVoice_) b.Pause(mainVoice_, false);
    for (auto& o : oneShots_) b.Pause(o.voice, false);
}

// After `clip` is reassigned the main voice stops counting here at once, although its Stop is sent
// only by the next Advance.
bool AudioSource::isPlaying() const { return !paused_ && (mainSounding() || !oneShots_.empty()); }

void AudioSource::OnEnable() {
    // The clip test avoids the warning Play would log for a source that has none.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopAll(true); }

void AudioSource::Advance(double dt, AudioBackend& backend) {
    // The sign of the pitch is dropped, so a negative pitch also runs towards the end: 0.02 s at
    // pitch -1.5 advances 0.03 s. Pitch 0 holds the position.
    double step = dt * std::fabs(static_cast<double>(pitch_));
    if (mainVoice_) {
        double len = mainClip_ ? mainClip_->length : 0.0;
        // This compares pointers, so a clip registered again under the same name counts as a
        // different one once assigned.
        if (clip != mainClip_) {
            backend.Stop(mainVoice_);
            mainVoice_ = 0;
            mainClip_.reset();
            time_ = 0.0;
        } else {
            time_ += step;
            if (time_ + kEndSlack >= len) {
                if (loop && len > 0) {
                    // fmod keeps the overshoot and copes with a step longer than the clip: length
                    // 2 at 2.05 continues from 0.05. A time of 1.9999995 is within the slack but
                    // comes back from fmod unchanged, so the next line sends it to 0.
                    time_ = std::fmod(time_, len);
                    if (time_ + kEndSlack >= len) time_ = 0.0;
                } else {
                    backend.Stop(mainVoice_);
                    mainVoice_ = 0;
                    mainClip_.reset();
                    time_ = 0.0;
                }
            }
        }
    }
    // The predicate also moves each one-shot's clock, which works because erase_if applies it
    // exactly once per element. One-shots ignore `loop` and end after one pass.
    std::erase_if(oneShots_, [&](OneShot& o) {
        o.time += step;
        if (o.time + kEndSlack < o.clip->length) return false;
        backend.Stop(o.voice);
        return true;
    });
}

}  // namespace engine
