// The runtime: owns every object and runs the frame loop. One runtime exists at a time and
// one runtime is one run of the application: creating it returns every class-wide value
// to its initial state.
//
// A frame, in this order:
//   1. clock -> Time (scaled delta capped at 0.333 s)
//   2. fixed steps (0..n): FixedUpdate, then each subsystem's fixed step (physics + contacts)
//   3. Start for newcomers
//   4. Update
//   5. routine resumption
//   6. due scheduled calls and delayed destroys
//   7. LateUpdate
//   8. Start for objects created during this frame; subsystems' frame end; input frame end
//   9. pending destructions (OnDisable, OnDestroy), then a pending scene load
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double NextFrameSeconds() = 0;
    virtual bool simulated() const = 0;
    virtual double frameSeconds() const { return 1.0 / 60.0; }
};

// Fixed frame time: deterministic runs for tests, drive and autoplay.
class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(double frameSeconds = 1.0 / 60.0) : dt_(frameSeconds) {}
    double NextFrameSeconds() override { return dt_; }
    bool simulated() const override { return true; }
    double frameSeconds() const override { return dt_; }

private:
    double dt_;
};

// Wall-clock frame time for the desktop window.
class RealClock final : public Clock {
public:
    RealClock();
    double NextFrameSeconds() override;
    bool simulated() const override { return false; }

private:
    double last_;
};

// An engine service that lives for one run and hears about fixed steps and frame ends
// (physics, audio). Created on first use through Runtime::GetSubsystem<T>().
class RuntimeSubsystem {
public:
    virtual ~RuntimeSubsystem() = default;
    virtual void FixedStep(float dt) {}
    virtual void FrameEnd(float unscaledDt) {}
};

struct RuntimeOptions {
    std::uint64_t seed = 12345;
    std::unique_ptr<Clock> clock;  // default: SimulatedClock(1/60)
    std::vector<SceneEntry> buildList;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists();

    // Builds the scene at once, outside any frame (the start of the application).
    bool BootScene(int buildIndex);
    bool BootScene(std::string_view name);

    void Step();
    void StepFrames(int frames);
    // Simulated time: as many frames as fit in `seconds` (at least one).
    void StepSeconds(double seconds);

    // Between frames, the front end reports the application going to the background and
    // back (a window's focus) and its end (the window closed, drive's `quit`). Each reaches
    // every awoken behaviour, enabled or not, in the order the objects were created:
    // OnApplicationPause(true/false) once per change, OnApplicationQuit once; no frame runs
    // after Quit.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void Quit();
    bool quitRequested() const { return quit_; }

    // A scene build that failed on bad content stops the run; the message says why.
    bool failed() const { return !fatalError_.empty(); }
    const std::string& fatalError() const { return fatalError_; }

    Clock& clock() { return *clock_; }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    void SetBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }

    template <class S>
    S& GetSubsystem() {
        auto key = std::type_index(typeid(S));
        auto it = subsystems_.find(key);
        if (it == subsystems_.end()) {
            auto s = std::make_unique<S>();
            S* raw = s.get();
            subsystemOrder_.push_back(raw);
            subsystems_.emplace(key, std::move(s));
            return *raw;
        }
        return static_cast<S&>(*it->second);
    }

    // Introspection for drive, tests and benchmarks.
    std::size_t objectCount() const { return store_.size(); }
    std::size_t liveBehaviourCount() const;
    std::size_t routineCount() const;
    const std::vector<GameObject*>& roots(bool kept) const { return roots_[kept ? 1 : 0]; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class Component;
    friend class RoutineHandle;
    friend class SceneManager;
    friend class WakeScope;
    friend GameObject* Instantiate(const Template&, Vector3, Quaternion, Transform*);
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    friend void DontDestroyOnLoad(GameObject*);
    friend void detail::SetWait(Routine::promise_type&, WaitState);
    friend void detail::VisitLoadedObjects(const std::function<bool(GameObject&)>&);

    struct RoutineRecord {
        std::uint64_t id;
        Routine::Handle handle;
        Behaviour* owner;
        bool stopped = false;
    };
    struct InvokeRecord {
        Ref<Behaviour> owner;
        std::string name;
        std::function<void()> call;
        double due;
        double repeat;  // <= 0: once
        std::uint64_t seq;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };

    // Object store and hierarchy.
    GameObject* NewObject(std::string name, Transform* parent);
    void AddRoot(GameObject* g, bool kept);
    void RemoveRoot(GameObject* g);
    void Reparent(Transform* child, Transform* parent, bool worldPositionStays);
    void OnComponentAttached(GameObject* g, Component* c);

    // Lifecycle dispatch: the only place that calls hooks.
    void SetObjectActive(GameObject* g, bool active);
    void UpdateActiveInHierarchy(GameObject* root);
    void DeliverEnable(Behaviour* b);
    void DeliverDisable(Behaviour* b);
    void SetBehaviourEnabled(Behaviour* b, bool enabled);
    void WakeTree(GameObject* root);
    void RunStarts();
    template <class F>
    void WalkLive(std::uint8_t hook, F&& f);
    void AddLive(Behaviour* b);
    void RemoveLive(Behaviour* b);
    void CompactLive();

    // Routines and scheduled calls.
    RoutineHandle StartRoutine(Behaviour* owner, Routine r);
    void ResumeRoutines();
    void ResumeOne(std::size_t index);
    void ResumeWaitersOf(std::uint64_t id);
    void StopRoutine(std::uint64_t id);
    void StopRoutinesOf(Behaviour* owner);
    void StopRoutinesOfStoppedOwners(bool sweeping);
    void CompactRoutines();
    bool RoutineRunning(std::uint64_t id) const;
    void RunDueCalls();
    std::vector<Ref<Behaviour>> AwokenBehaviours() const;

    // Destruction and scene loading.
    void MarkDestroy(GameObject* g);
    void MarkDestroy(Component* c);
    void ProcessDestructions();
    void DestroyObjectsNow(const std::vector<GameObject*>& roots);
    void DestroyComponentNow(Component* c);
    void FreeObject(GameObject* g);
    bool RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op);
    bool BuildScene(int buildIndex);
    void TearDownActiveScene();

    std::unique_ptr<Clock> clock_;
    std::vector<SceneEntry> buildList_;
    int activeSceneIndex_ = -1;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoadOps_;

    std::vector<std::unique_ptr<GameObject>> store_;
    std::vector<GameObject*> roots_[2];  // [0] active scene, [1] kept across loads

    std::vector<Behaviour*> live_;
    std::vector<std::uint8_t> liveHooks_;  // each live behaviour's frame hooks, by the same index
    int walkDepth_ = 0;
    // The first place in live_ emptied since the last compaction (npos: none). Compaction starts
    // there: the behaviours before it keep their places and are not touched.
    std::size_t firstHole_ = static_cast<std::size_t>(-1);
    std::vector<Ref<Behaviour>> starts_;

    std::vector<RoutineRecord> routines_;
    std::unordered_map<std::uint64_t, std::size_t> routineIndex_;
    std::unordered_multimap<std::uint64_t, std::uint64_t> routineWaiters_;  // awaited id -> waiter id
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t runningRoutine_ = 0;
    bool routinesDirty_ = false;
    int routineWalk_ = 0;

    std::vector<InvokeRecord> invokes_;
    std::uint64_t invokeSeq_ = 0;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;

    int wakeSuspend_ = 0;
    std::vector<Ref<GameObject>> deferredWake_;

    std::unordered_map<std::type_index, std::unique_ptr<RuntimeSubsystem>> subsystems_;
    std::vector<RuntimeSubsystem*> subsystemOrder_;

    bool inFrame_ = false;
    bool quit_ = false;
    bool paused_ = false;
    std::string fatalError_;
};

// Defers Awake/OnEnable of everything created inside the scope until it ends, so a
// template or scene is wired whole before any of its behaviours wakes.
class WakeScope {
public:
    WakeScope();
    ~WakeScope();
    WakeScope(const WakeScope&) = delete;
    WakeScope& operator=(const WakeScope&) = delete;
};

}  // namespace engine
