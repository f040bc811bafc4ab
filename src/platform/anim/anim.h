// State models of animation: Animator (parameters, states, transitions, IK goals), Animation
// (named clips) and ParticleSystem. The game sets them; a front end may show them; tests read
// them. They advance once per frame, after LateUpdate, in game time (an Animator may be set to
// unscaled time, as UI animators are), from one place: AnimationSystem::FrameEnd.
//
// Triggers follow the component engine's rule: a trigger stays set until a transition uses
// it (or ResetTrigger clears it). A trigger that no transition listens to stays set.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Implemented by a behaviour that sets IK goals on every IK pass of its object's Animator.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

class Animator final : public Behaviour {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    enum class ParamType { Float, Int, Bool, Trigger };

    // A condition of a transition: a trigger or bool parameter that must be set.
    struct Transition {
        std::string from;  // "" = from any state
        std::string to;
        std::string parameter;   // trigger (consumed when taken) or bool (must be true)
        bool whenFalse = false;  // for a bool: take the transition when it is false instead
    };
    struct State {
        std::string name;
        float length = 1.0f;  // seconds at speed 1
        bool loop = true;
        std::string next;  // taken when a non-looping state has played through
    };

    // First, beside the behaviour's own fields: with hasWork_, all that the frame's pass reads
    // of an animator that has nothing to advance (a crowd's, that only hear "Dead").
    bool ikPass = false;

private:
    bool hasWork_ = false;  // it has a state or a transition
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    bool Idle() const { return !hasWork_ && !ikPass; }

public:
    // Set-up, by scene builders.
    void AddState(State state);  // the first state added is the default
    void AddTransition(Transition t);
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.0f;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;  // still set (not yet consumed)
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Jumps to the state at once. With states defined, an unknown name is refused (logged).
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    const std::string& currentState() const { return state_; }
    bool IsInState(std::string_view name) const { return state_ == name; }
    float normalizedTime() const { return normalizedTime_; }

    // IK goals, as an IK pass sets them.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);  // weights clamped to 0..1
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(Vector3 position) { lookAtPosition_ = position; }
    void SetLookAtWeight(float weight);
    Vector3 lookAtPosition() const { return lookAtPosition_; }
    float lookAtWeight() const { return lookAtWeight_; }

    // Every parameter and Play call in order ("SetTrigger Reload", "SetBool Run true",
    // "Play Idle"), for tests and drive.
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    Animator();

private:
    friend class AnimationSystem;
    struct Param {
        ParamType type = ParamType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Goal {
        Vector3 position{};
        Quaternion rotation{};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    void Advance(float gameDt, float unscaledDt);
    bool TakeTransition();
    const State* FindState(std::string_view name) const;
    Param* FindParam(std::string_view name, ParamType type);
    const Param* FindParam(std::string_view name, ParamType type) const;
    void Enter(std::string name, float normalizedTime);

    std::map<std::string, Param, std::less<>> params_;
    std::string state_;
    float normalizedTime_ = 0.0f;
    Goal goals_[4];
    Vector3 lookAtPosition_{};
    float lookAtWeight_ = 0.0f;
    std::vector<std::string> calls_;
};

// Named clips played one at a time for their length in game time.
class Animation final : public Behaviour {
public:
    struct Clip {
        std::string name;
        float length = 1.0f;
        bool loop = false;
    };

    Animation();
    void AddClip(Clip clip);  // the first clip added is the default one
    bool HasClip(std::string_view name) const;
    bool playAutomatically = true;

    bool Play();                       // the default clip
    bool Play(std::string_view name);  // false (logged) when there is no such clip
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const { return !playing_.empty(); }
    bool IsPlaying(std::string_view name) const { return !playing_.empty() && playing_ == name; }
    const std::string& playingClip() const { return playing_; }
    float time() const { return time_; }

    void OnEnable() override;

private:
    friend class AnimationSystem;
    void Advance(float gameDt);
    const Clip* FindClip(std::string_view name) const;
    std::vector<Clip> clips_;
    std::string playing_;
    float time_ = 0.0f;
};

class ParticleSystem final : public Behaviour {
public:
    struct EmissionModule {
        bool enabled = true;
    };

    ParticleSystem();
    float duration = 1.0f;  // seconds of game time for one cycle
    bool loop = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }

    // withChildren reaches the systems on active child objects too, as the engine's does.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return isPlaying() && emission_.enabled; }
    float time() const { return time_; }
    int playCount() const { return playCount_; }
    int clearCount() const { return clearCount_; }

    void OnEnable() override;

private:
    friend class AnimationSystem;
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void Advance(float gameDt, float unscaledDt);
    EmissionModule emission_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    int playCount_ = 0;
    int clearCount_ = 0;
};

// Advances every animator, animation and particle system of the run once per frame.
class AnimationSystem final : public RuntimeSubsystem {
public:
    static AnimationSystem& Get();
    void FrameEnd(float unscaledDt) override;

private:
    friend class Animator;
    friend class Animation;
    friend class ParticleSystem;
    enum class Kind { Animator, Animation, Particles };
    struct Member {
        Ref<Component> component;
        Kind kind;
    };
    static void Register(Component* c, Kind kind);
    std::vector<Member> members_;
};

}  // namespace engine
