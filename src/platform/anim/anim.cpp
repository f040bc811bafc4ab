// Animator, Animation and ParticleSystem state models, advanced once per frame.
#include "platform/anim/anim.h"

#include <algorithm>
#include <cmath>

#include "platform/core/history.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {

// NaN needs its own case because std::clamp would hand it back unchanged.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// Keeps an out-of-range cast inside the four goal slots: 7 becomes 3 and -1 becomes 0.
int GoalIndex(AvatarIKGoal g) { return std::clamp(static_cast<int>(g), 0, 3); }

}  // namespace

// ---- system ----

AnimationSystem& AnimationSystem::Get() { return Runtime::Current().GetSubsystem<AnimationSystem>(); }

// Called from the constructors of the three component types. The kind stored here is what lets
// FrameEnd pick the right static_cast, so it must match the real type.
void AnimationSystem::Register(Component* c, Kind kind) {
    // A component made with no run going is never advanced; that is only possible in a
    // unit test of the value rules themselves.
    if (!Runtime::Exists()) return;
    Get().members_.push_back(Member{Ref<Component>(c), kind});
}

void AnimationSystem::FrameEnd(float unscaledDt) {
    float gameDt = Time::deltaTime();
    // A bad unscaled step becomes 0, so unscaled clocks stand still for the frame while game-time
    // ones go on.
    if (!std::isfinite(unscaledDt) || unscaledDt < 0) unscaledDt = 0;
    // An IK pass is game code and may create animated objects (they join at the end and are
    // first advanced next frame) or destroy some (their handles go dead); members leave the
    // list only below. So the walk goes by index over the members there were when it began,
    // reading each one's place afresh: the list may grow, and move, under it.
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = members_[i].component.get();
        if (!c) continue;
        Kind kind = members_[i].kind;
        // An animator with nothing to advance is passed over on its own two flags.
        if (kind == Kind::Animator && static_cast<Animator*>(c)->Idle()) continue;
        if (!c->gameObject()) continue;
        switch (kind) {
            case Kind::Animator: static_cast<Animator*>(c)->Advance(gameDt, unscaledDt); break;
            case Kind::Animation: static_cast<Animation*>(c)->Advance(gameDt); break;
            case Kind::Particles: static_cast<ParticleSystem*>(c)->Advance(gameDt, unscaledDt); break;
        }
    }
    // Dead entries go only after the walk; erasing during it would shift later members under the
    // index and skip some.
    std::erase_if(members_, [](const Member& m) { return !m.component; });
}

// ---- animator ----

Animator::Animator() { AnimationSystem::Register(this, AnimationSystem::Kind::Animator); }

// A state with a known name replaces the old one in place, so the order and the current state stay
// as they were. A length of 0 is legal, but Advance never moves the clock of such a state, so its
// next state is not reached by time.
void Animator::AddState(State state) {
    if (state.name.empty()) {
        Log::Warning("Animator on \"" + name() + "\": a state needs a name");
        return;
    }
    if (!std::isfinite(state.length) || state.length < 0) state.length = 0;
    if (states_.empty()) state_ = state.name;
    for (auto& s : states_)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
    hasWork_ = true;
}

void Animator::AddTransition(Transition t) {
    transitions_.push_back(std::move(t));
    hasWork_ = true;
}

// The setters' lookup creates a missing parameter, and that first use fixes its type. After
// SetBool("Run", true), SetFloat("Run", 2) logs a warning, gets null and leaves the bool alone.
Animator::Param* Animator::FindParam(std::string_view n, ParamType type) {
    auto it = params_.find(n);
    if (it == params_.end()) {
        Param p;
        p.type = type;
        return &params_.emplace(std::string(n), p).first->second;
    }
    if (it->second.type != type) {
        Log::Warning("Animator on \"" + name() + "\": parameter \"" + std::string(n) + "\" has another type");
        return nullptr;
    }
    return &it->second;
}

// The getters' lookup neither creates nor logs: an unknown name or another type gives null, which
// the getters turn into false or 0.
const Animator::Param* Animator::FindParam(std::string_view n, ParamType type) const {
    auto it = params_.find(n);
    return it != params_.end() && it->second.type == type ? &it->second : nullptr;
}

// Like the other setters, it records the call before the lookup, so a call refused for its type
// still shows in calls().
void Animator::SetTrigger(std::string_view n) {
    AppendToHistory(calls_, "SetTrigger " + std::string(n));
    if (Param* p = FindParam(n, ParamType::Trigger)) p->b = true;
}

void Animator::ResetTrigger(std::string_view n) {
    AppendToHistory(calls_, "ResetTrigger " + std::string(n));
    if (Param* p = FindParam(n, ParamType::Trigger)) p->b = false;
}

bool Animator::GetTrigger(std::string_view n) const {
    const Param* p = FindParam(n, ParamType::Trigger);
    return p && p->b;
}

void Animator::SetBool(std::string_view n, bool v) {
    AppendToHistory(calls_, "SetBool " + std::string(n) + (v ? " true" : " false"));
    if (Param* p = FindParam(n, ParamType::Bool)) p->b = v;
}

bool Animator::GetBool(std::string_view n) const {
    const Param* p = FindParam(n, ParamType::Bool);
    return p && p->b;
}

void Animator::SetFloat(std::string_view n, float v) {
    AppendToHistory(calls_, "SetFloat " + std::string(n) + " " + std::to_string(v));
    if (Param* p = FindParam(n, ParamType::Float)) p->f = v;
}

float Animator::GetFloat(std::string_view n) const {
    const Param* p = FindParam(n, ParamType::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view n, int v) {
    AppendToHistory(calls_, "SetInteger " + std::string(n) + " " + std::to_string(v));
    if (Param* p = FindParam(n, ParamType::Int)) p->i = v;
}

int Animator::GetInteger(std::string_view n) const {
    const Param* p = FindParam(n, ParamType::Int);
    return p ? p->i : 0;
}

const Animator::State* Animator::FindState(std::string_view n) const {
    for (auto& s : states_)
        if (s.name == n) return &s;
    return nullptr;
}

// Negative or non-finite start times become 0, but there is no upper limit: 2.5 is kept as two and
// a half passes.
void Animator::Enter(std::string n, float nt) {
    state_ = std::move(n);
    normalizedTime_ = std::isfinite(nt) ? std::max(0.0f, nt) : 0.0f;
}

// With no states defined any name is accepted, so an animator without a state table can still be
// told what it plays and be asked for it.
void Animator::Play(std::string_view stateName, float nt) {
    AppendToHistory(calls_, "Play " + std::string(stateName));
    if (!states_.empty() && !FindState(stateName)) {
        Log::Warning("Animator on \"" + name() + "\": no state \"" + std::string(stateName) + "\"");
        return;
    }
    Enter(std::string(stateName), nt);
}

// Transitions are tried in the order added and the first match wins. A bool matches when its value
// differs from whenFalse: true with whenFalse false is taken, true with whenFalse true is not. A
// taken trigger is cleared at once, so later transitions on it do not see it; unlike a bool, it
// may re-enter the current state from 0.
bool Animator::TakeTransition() {
    for (auto& t : transitions_) {
        if (!t.from.empty() && t.from != state_) continue;
        auto it = params_.find(t.parameter);
        if (it == params_.end()) continue;
        Param& p = it->second;
        if (p.type == ParamType::Trigger) {
            if (!p.b) continue;
            p.b = false;
        } else if (p.type == ParamType::Bool) {
            // A bool holds while it stays set; re-entering the state every frame would freeze it.
            if (p.b == t.whenFalse || t.to == state_) continue;
        } else {
            // Float and int parameters are stored for reading back but never drive a transition.
            continue;
        }
        Enter(t.to, 0.0f);
        return true;
    }
    return false;
}

void Animator::Advance(float gameDt, float unscaledDt) {
    // Nothing to advance (a crowd's animators that only hear "Dead"): answered from its own
    // fields, without reading its object's.
    if (Idle()) return;
    if (!isActiveAndEnabled()) return;
    // A step of 0 or a negative speed stops only the state clock below; transitions and the IK
    // pass still run.
    float dt = (updateMode == UpdateMode::Normal ? gameDt : unscaledDt) * (std::isfinite(speed) ? speed : 0.0f);
    // One transition per frame, as the component engine takes per layer and update.
    TakeTransition();
    // Looked up after TakeTransition, so a state entered this frame already receives this frame's
    // step.
    if (const State* s = FindState(state_); s && s->length > 0 && dt > 0) {
        // Time is counted in passes: 0.1 s at speed 1.5 in a 2 s state adds 0.075. A looping state
        // is not wrapped, so 2.25 means a quarter into the third pass.
        normalizedTime_ += dt / s->length;
        if (!s->loop && normalizedTime_ >= 1.0f && !s->next.empty() && FindState(s->next)) Enter(s->next, 0.0f);
    }
    if (!ikPass) return;
    // The receivers are gathered as handles first because OnAnimatorIK is game code that may
    // change the component list; each handle is checked again before its turn.
    std::vector<Ref<Component>> receivers;
    for (auto& c : gameObject()->components())
        if (dynamic_cast<AnimatorIKReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && !b->isActiveAndEnabled()) continue;
        dynamic_cast<AnimatorIKReceiver*>(c)->OnAnimatorIK(0);
        // A receiver may switch this animator off, and then the remaining ones get no pass this
        // frame.
        if (!isActiveAndEnabled()) break;
    }
}

void Animator::SetIKPosition(AvatarIKGoal g, Vector3 p) { goals_[GoalIndex(g)].position = p; }
void Animator::SetIKRotation(AvatarIKGoal g, Quaternion q) { goals_[GoalIndex(g)].rotation = q; }
// Weights are clamped on the way in, so 1.7 reads back as 1 and NaN as 0; positions and rotations
// are stored as given.
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) { goals_[GoalIndex(g)].positionWeight = Clamp01(w); }
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) { goals_[GoalIndex(g)].rotationWeight = Clamp01(w); }
Vector3 Animator::GetIKPosition(AvatarIKGoal g) const { return goals_[GoalIndex(g)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal g) const { return goals_[GoalIndex(g)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal g) const { return goals_[GoalIndex(g)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal g) const { return goals_[GoalIndex(g)].rotationWeight; }
void Animator::SetLookAtWeight(float w) { lookAtWeight_ = Clamp01(w); }

// ---- animation ----

Animation::Animation() { AnimationSystem::Register(this, AnimationSystem::Kind::Animation); }

// A clip with a known name is replaced in place, so the default clip keeps its front position. If
// it is playing, the next Advance uses the new length, because clips are looked up by name each
// frame.
void Animation::AddClip(Clip clip) {
    if (clip.name.empty()) {
        Log::Warning("Animation on \"" + name() + "\": a clip needs a name");
        return;
    }
    if (!std::isfinite(clip.length) || clip.length < 0) clip.length = 0;
    for (auto& c : clips_)
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

const Animation::Clip* Animation::FindClip(std::string_view n) const {
    for (auto& c : clips_)
        if (c.name == n) return &c;
    return nullptr;
}

bool Animation::HasClip(std::string_view n) const { return FindClip(n) != nullptr; }

bool Animation::Play() {
    if (clips_.empty()) {
        Log::Warning("Animation on \"" + name() + "\": no clip to play");
        return false;
    }
    return Play(clips_.front().name);
}

// Playing the current clip again restarts it from 0. An unknown name leaves whatever is playing
// untouched.
bool Animation::Play(std::string_view n) {
    if (!FindClip(n)) {
        Log::Warning("Animation on \"" + name() + "\": no clip \"" + std::string(n) + "\"");
        return false;
    }
    playing_ = std::string(n);
    time_ = 0.0f;
    return true;
}

void Animation::Stop() {
    playing_.clear();
    time_ = 0.0f;
}

// Does nothing when another clip is playing.
void Animation::Stop(std::string_view n) {
    if (IsPlaying(n)) Stop();
}

// The check for clips keeps an object without any from logging a warning each time it is enabled.
void Animation::OnEnable() {
    if (playAutomatically && !clips_.empty()) Play();
}

void Animation::Advance(float gameDt) {
    // While disabled the clip keeps its name and time and goes on from there later, unless
    // OnEnable restarts the default clip.
    if (playing_.empty() || !isActiveAndEnabled() || !(gameDt > 0)) return;
    const Clip* c = FindClip(playing_);
    if (!c) {
        Stop();
        return;
    }
    time_ += gameDt;
    if (time_ < c->length) return;
    // The overshoot carries into the next pass: a 1 s loop at 1.1 s goes on from 0.1. A looping
    // clip of length 0 stops instead, as fmod by 0 gives NaN.
    if (c->loop && c->length > 0)
        time_ = std::fmod(time_, c->length);
    else
        Stop();
}

// ---- particles ----

ParticleSystem::ParticleSystem() { AnimationSystem::Register(this, AnimationSystem::Kind::Particles); }

// Applies f to this system first, then to those found below it. The search from this object can
// return this system too, so it is skipped there; otherwise Clear would count twice.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren || !gameObject()) return;
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (p != this) f(*p);
}

// Each system decides for itself: a paused one resumes at its old time without a new count, a
// running one is left alone, and a stopped one starts from 0 and adds to playCount_.
void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_) return;
        p.playing_ = true;
        p.time_ = 0.0f;
        ++p.playCount_;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        p.time_ = 0.0f;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Only a playing system can be paused, so paused_ implies playing_, and the next Play
        // resumes it instead of starting it.
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Only the count changes; playing, pause and time stay as they are.
    ForEach(withChildren, [](ParticleSystem& p) { ++p.clearCount_; });
}

void ParticleSystem::OnEnable() {
    if (!playOnAwake) return;
    // Coming back to life starts the effect afresh.
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    // Each enabling with playOnAwake set counts as a play, even if the system was already playing
    // or paused when it was disabled.
    ++playCount_;
}

void ParticleSystem::Advance(float gameDt, float unscaledDt) {
    if (!playing_ || paused_ || !isActiveAndEnabled()) return;
    float dt = useUnscaledTime ? unscaledDt : gameDt;
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0)) return;
    time_ += dt;
    if (time_ < duration) return;
    // A looping system keeps the remainder, so with a duration of 1.5 a time of 1.6 wraps to 0.1.
    // Otherwise it ends as if stopped, and the next Play counts as a new start.
    if (loop && duration > 0)
        time_ = std::fmod(time_, duration);
    else {
        playing_ = false;
        time_ = 0.0f;
    }
}

}  // namespace engine
