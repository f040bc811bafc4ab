// The frame loop and the one place that delivers lifecycle hooks.
//
// Hook order within a phase is the order in which behaviours were enabled, which for a
// scene is its hierarchy order: deterministic and easy to reason about. While the list of
// live behaviours is walked, removals only null their slot and additions append past the
// walk's end; the list is compacted once no walk is in progress.
#include "platform/core/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "platform/core/class_state.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs_store.h"

namespace engine {

namespace {
// Set by the constructor and cleared as the destructor's last step, so hooks and destructors that
// run during teardown can still reach the runtime through it.
Runtime* gCurrent = nullptr;

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    // While this is set, Time::deltaTime() and Time::time() answer from the fixed clock, so the
    // same hook code works in FixedUpdate and in Update.
    bool inFixedStep = false;
    // Game time not yet used up by fixed steps; the remainder carries over to the next frame.
    double fixedAccumulator = 0;
};
TimeState gTime;

// The steady clock does not jump when the system time is changed, so differences between two
// readings are real elapsed time.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// ---- Time -----------------------------------------------------------------------------

float Time::deltaTime() { return gTime.inFixedStep ? kFixedDeltaTime : gTime.deltaTime; }
float Time::unscaledDeltaTime() { return gTime.unscaledDeltaTime; }
float Time::time() { return static_cast<float>(gTime.inFixedStep ? gTime.fixedTime : gTime.time); }
float Time::unscaledTime() { return static_cast<float>(gTime.unscaledTime); }
float Time::fixedTime() { return static_cast<float>(gTime.fixedTime); }
float Time::timeScale() { return gTime.timeScale; }
int Time::frameCount() { return gTime.frameCount; }
void Time::setTimeScale(float scale) {
    // Written as a negated >= so that NaN is refused too: a plain scale < 0 is false for NaN.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Warning("Time scale refused (must be a finite value of 0 or more): " + std::to_string(scale));
        return;
    }
    gTime.timeScale = scale;
}

namespace detail {
void SetWait(Routine::promise_type& p, WaitState w) { p.wait = std::move(w); }
// Gives the frame clock even inside a fixed step, where Time::time() would give the fixed one,
// because ResumeRoutines compares the end of a wait with gTime.time.
double GameTimeNow() { return gTime.time; }
double RealTimeNow() { return gTime.unscaledTime; }
int FrameNow() { return gTime.frameCount; }

// Visits parents before their children, scene roots before kept ones. A visit that returns false
// ends the whole walk, not just its branch.
void VisitLoadedObjects(const std::function<bool(GameObject&)>& visit) {
    if (!Runtime::Exists()) return;
    Runtime& rt = Runtime::Current();
    std::function<bool(GameObject&)> walk = [&](GameObject& g) {
        // A destroyed object is passed over with its whole subtree; true here means "go on with
        // the next sibling".
        if (g.isDestroyed()) return true;
        if (!visit(g)) return false;
        for (Transform* c : g.transform()->children())
            if (!walk(*c->gameObject())) return false;
        return true;
    };
    for (int kept = 0; kept < 2; ++kept) {
        auto roots = rt.roots(kept == 1);  // a visit may create objects
        for (GameObject* r : roots)
            if (!walk(*r)) return;
    }
}
}  // namespace detail

// The exception is swallowed here, so the coroutine goes on to its final suspend point and reads
// as done. ResumeOne then cleans it up and wakes its waiters as after a normal end.
void Routine::promise_type::unhandled_exception() {
    Log::Error("A timed routine ended with an exception; it was stopped.");
}

bool RoutineHandle::running() const { return Runtime::Exists() && Runtime::Current().RoutineRunning(id_); }

// ---- clocks ---------------------------------------------------------------------------

RealClock::RealClock() : last_(Now()) {}
// Measures from the previous call, and on the first call from the clock's construction, so time
// spent between the two counts as part of the first frame.
double RealClock::NextFrameSeconds() {
    double now = Now();
    double dt = now - last_;
    last_ = now;
    return dt;
}

// ---- runtime --------------------------------------------------------------------------

Runtime::Runtime(RuntimeOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<SimulatedClock>()),
      buildList_(std::move(options.buildList)) {
    // The static entry points find their runtime through the one global pointer, so a second one
    // would take over the first one's objects and clock.
    if (gCurrent) {
        std::fprintf(stderr, "a second runtime was created while one is running\n");
        std::abort();
    }
    gCurrent = this;
    ClassStateRegistry::ResetAll();
    Log::ClearCapture();
    // Clock and random sequence start afresh with each runtime, so two runs one after the other in
    // the same process with the same seed begin with the same draws.
    gTime = TimeState{};
    Random::InitState(options.seed);
}

Runtime::~Runtime() {
    inFrame_ = false;
    // Everything goes, survivors included, in the same order as a scene teardown.
    ProcessDestructions();
    // A copy, since DestroyObjectsNow erases from both root lists while it works through the roots
    // it was given.
    std::vector<GameObject*> all = roots_[0];
    all.insert(all.end(), roots_[1].begin(), roots_[1].end());
    DestroyObjectsNow(all);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    routineWaiters_.clear();
    invokes_.clear();
    subsystemOrder_.clear();
    subsystems_.clear();
    store_.clear();
    // Must stay last: destroying objects runs hooks that may call Current(), and ~Behaviour looks
    // itself up in the live list.
    gCurrent = nullptr;
}

Runtime& Runtime::Current() {
    if (!gCurrent) {
        std::fprintf(stderr, "the engine was used with no runtime running\n");
        std::abort();
    }
    return *gCurrent;
}

bool Runtime::Exists() { return gCurrent != nullptr; }

// Counts the non-null slots, because a behaviour removed during a walk leaves a hole until
// CompactLive runs; live_.size() could be too high.
std::size_t Runtime::liveBehaviourCount() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Behaviour* b) { return b; }));
}

// Taken from the index, not from routines_, where stopped records stay until CompactRoutines drops
// them.
std::size_t Runtime::routineCount() const { return routineIndex_.size(); }

// ---- objects and hierarchy ------------------------------------------------------------

GameObject* Runtime::NewObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* g = owned.get();
    // The object remembers its place in store_, which lets FreeObject remove it without a search.
    // Whoever moves an entry must update this index.
    g->storeIndex_ = store_.size();
    store_.push_back(std::move(owned));
    // The Transform goes in first, before the object is linked into the hierarchy, so the parent's
    // child list and the activity code can rely on transform_ being set.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = g;
    t->transform_ = t.get();
    g->transform_ = t.get();
    g->components_.push_back(std::move(t));
    if (parent) {
        g->transform_->parent_ = parent;
        parent->children_.push_back(g->transform_);
        // Only the flag is copied from the parent. No hook is due yet, as the object has no
        // behaviours; those get theirs through OnComponentAttached.
        g->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        AddRoot(g, false);
        g->activeInHierarchy_ = true;
    }
    return g;
}

// The flag and the list must agree, because RemoveRoot picks the list by the flag. List 0 goes
// with its scene, list 1 outlives scene loads.
void Runtime::AddRoot(GameObject* g, bool kept) {
    g->dontDestroyOnLoad_ = kept;
    roots_[kept ? 1 : 0].push_back(g);
}

void Runtime::RemoveRoot(GameObject* g) {
    auto& list = roots_[g->dontDestroyOnLoad_ ? 1 : 0];
    auto it = std::find(list.begin(), list.end(), g);
    if (it != list.end()) list.erase(it);
}

// Moves a subtree in a fixed order: read the world pose, unlink, link, restore the pose, and
// recompute activity last, so that the hooks this fires see the finished hierarchy.
void Runtime::Reparent(Transform* child, Transform* parent, bool worldPositionStays) {
    if (child->parent_ == parent) return;
    // Hanging an object below its own descendant would close a loop, and the recursive walks over
    // children would not end.
    if (parent && parent->IsChildOf(child)) {
        Log::Error("SetParent refused: " + parent->gameObject()->name() + " is inside " + child->gameObject()->name());
        return;
    }
    // Read before the links change, since the pose in world space depends on the old parent.
    Vector3 wp = child->position();
    Quaternion wr = child->rotation();
    Vector3 ws = child->lossyScale();
    GameObject* g = child->gameObject();
    // Asked of the old root, because the flag counts on roots only. A child taken out of a kept
    // tree thus becomes a kept root itself and still survives the next scene load.
    bool kept = child->root()->gameObject()->dontDestroyOnLoad_;
    std::uint32_t watched = child->watchedBelow_;
    if (child->parent_) {
        // The old parent gives back the same count that the new one receives below. The cast comes
        // before the minus: negating an unsigned 3 would give 4294967293 instead of -3.
        if (watched) child->parent_->AddWatchedBelow(-static_cast<std::int64_t>(watched));
        auto& sib = child->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), child));
    } else {
        RemoveRoot(g);
    }
    child->parent_ = parent;
    if (parent) {
        parent->children_.push_back(child);
        if (watched) parent->AddWatchedBelow(watched);
        g->dontDestroyOnLoad_ = false;
    } else {
        AddRoot(g, kept);
    }
    detail::StructureChanged();
    if (worldPositionStays) {
        child->setPosition(wp);
        child->setRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale divided by the parent's gives the local one: 6 under a parent of 2 becomes
        // 3. With a parent scale near zero the world value is kept, which avoids infinities.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
        child->localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    child->Changed(true);
    // Comes last because it delivers hooks; a move from an inactive parent to an active one wakes
    // the subtree here, and the reverse disables it.
    UpdateActiveInHierarchy(g);
}

void Runtime::OnComponentAttached(GameObject* g, Component* c) {
    // On an inactive object nothing is delivered now; UpdateActiveInHierarchy does it once the
    // object turns on.
    if (!g->activeInHierarchy_) return;
    c->OnComponentActivated();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // The object is queued and not the behaviour. WakeTree later offers each of its behaviours
        // to DeliverEnable, which skips what was already delivered, so queueing an object twice
        // does no harm.
        if (wakeSuspend_ > 0)
            deferredWake_.push_back(g);
        else
            DeliverEnable(b);
    }
}

// ---- activity and hooks ---------------------------------------------------------------

void Runtime::SetObjectActive(GameObject* g, bool active) {
    // Under an inactive parent the own flag changes but activeInHierarchy does not, so no hook
    // fires until the parent turns on.
    if (g->activeSelf_ == active) return;
    g->activeSelf_ = active;
    UpdateActiveInHierarchy(g);
}

// Recomputes activeInHierarchy for a subtree whose own flag or parent changed, then
// delivers the hooks: flags first, so every hook sees the final state of the whole tree.
void Runtime::UpdateActiveInHierarchy(GameObject* root) {
    std::vector<GameObject*> turnedOn, turnedOff;
    std::function<void(GameObject*, bool)> walk = [&](GameObject* g, bool parentActive) {
        bool now = parentActive && g->activeSelf_;
        if (now != g->activeInHierarchy_) {
            g->activeInHierarchy_ = now;
            (now ? turnedOn : turnedOff).push_back(g);
        }
        for (Transform* c : g->transform_->children_) walk(c->gameObject(), now);
    };
    GameObject* parent = root->parentObject();
    walk(root, parent ? parent->activeInHierarchy_ : true);

    // Adds up the routines of the objects going off, so the routine table is scanned only if at
    // least one is owned there. Stopping comes before the hooks, so OnDisable already finds these
    // routines ended.
    std::uint64_t owned = 0;
    for (GameObject* g : turnedOff)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) owned += b->routineCount_;
    if (owned > 0) StopRoutinesOfStoppedOwners(false);
    for (GameObject* g : turnedOff) {
        // Walked by index, as a hook may add a component and make the vector move its storage,
        // which would invalidate iterators.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // Going off, a behaviour hears OnDisable before its component is deactivated. Going on
            // is the mirror image: the components of an object are activated first, then its
            // behaviours get Awake and OnEnable.
            if (auto* b = dynamic_cast<Behaviour*>(c)) DeliverDisable(b);
            c->OnComponentDeactivated();
        }
    }
    for (GameObject* g : turnedOn) {
        for (std::size_t i = 0; i < g->components_.size(); ++i) g->components_[i]->OnComponentActivated();
        if (wakeSuspend_ > 0) {
            deferredWake_.push_back(g);
            continue;
        }
        for (std::size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) DeliverEnable(b);
    }
}

// Brings a behaviour as far along Awake, OnEnable and the queue for Start as its state allows. The
// flags make repeated calls harmless, which WakeTree and the deferred list rely on. Objects or
// behaviours marked for destruction are not woken.
void Runtime::DeliverEnable(Behaviour* b) {
    GameObject* g = b->gameObject_;
    if (!g->activeInHierarchy_ || b->pendingDestroy_ || g->pendingDestroy_) return;
    if (!b->awoken_) {
        // Set before the call, so that an Awake which toggles its own state and re-enters this
        // method is not run twice. Awake is delivered even to a disabled behaviour, as long as its
        // object is active.
        b->awoken_ = true;
        b->Awake();
        // Awake may have switched its own object off; OnEnable then waits for the next activation.
        if (!g->activeInHierarchy_) return;
    }
    // Tested after Awake on purpose. If Awake disables and re-enables itself, the nested call has
    // delivered OnEnable already and this one finds nothing left to do.
    if (b->enabled_ && !b->enableDelivered_) {
        // Flag and live list are set before the hook, so a behaviour that disables itself inside
        // OnEnable gets its matching OnDisable.
        b->enableDelivered_ = true;
        AddLive(b);
        b->OnEnable();
        // pendingStart_ keeps a behaviour that is switched off and on again before its Start from
        // being queued twice.
        if (!b->started_ && !b->pendingStart_) {
            b->pendingStart_ = true;
            starts_.push_back(b);
        }
    }
}

void Runtime::DeliverDisable(Behaviour* b) {
    // OnDisable is paired with a delivered OnEnable: a behaviour that was never enabled, or was
    // disabled already, hears nothing when its object goes.
    if (!b->enableDelivered_) return;
    b->enableDelivered_ = false;
    RemoveLive(b);
    b->OnDisable();
}

void Runtime::SetBehaviourEnabled(Behaviour* b, bool enabled) {
    if (b->enabled_ == enabled) return;
    b->enabled_ = enabled;
    if (enabled) {
        // Only enabling waits for the end of a suspended wake; a disable below is delivered at
        // once.
        if (wakeSuspend_ > 0)
            deferredWake_.push_back(b->gameObject_);
        else
            DeliverEnable(b);
    } else {
        DeliverDisable(b);
    }
}

// Wakes parents before children and, within an object, behaviours in component order. An inactive
// child ends its branch, since everything below it is inactive too.
void Runtime::WakeTree(GameObject* root) {
    if (root->pendingDestroy_ || !root->activeInHierarchy_) return;
    for (std::size_t i = 0; i < root->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(root->components_[i].get())) DeliverEnable(b);
    // A copy, as a hook may reparent or add children while they are being walked.
    auto children = root->transform_->children_;
    for (Transform* c : children) WakeTree(c->gameObject());
}

void Runtime::RunStarts() {
    // A Start may create more behaviours. They land in the emptied starts_ and are handled by the
    // next round of this loop, so they too have started before the caller goes on.
    while (!starts_.empty()) {
        auto batch = std::move(starts_);
        starts_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b || !b->pendingStart_) continue;
            b->pendingStart_ = false;
            // Start is put off for a behaviour that is disabled or inactive by now. Its
            // pendingStart_ is already cleared, so the next OnEnable can queue it again.
            if (b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

// live_ and liveHooks_ run in parallel: both must grow, shrink and move together, or WalkLive
// would test one behaviour's hooks and call another.
void Runtime::AddLive(Behaviour* b) {
    b->liveIndex_ = live_.size();
    live_.push_back(b);
    liveHooks_.push_back(b->frameHooks_);
}

// Leaves a hole instead of erasing, so positions stay valid for a walk in progress. The hook byte
// may stay behind, because WalkLive checks the pointer as well.
void Runtime::RemoveLive(Behaviour* b) {
    if (b->liveIndex_ < live_.size() && live_[b->liveIndex_] == b) {
        live_[b->liveIndex_] = nullptr;
        firstHole_ = std::min(firstHole_, b->liveIndex_);
    }
    // The largest index there is: it fails the bounds check above, so a second removal does
    // nothing.
    b->liveIndex_ = static_cast<std::size_t>(-1);
}

// Short-lived behaviours (a crowd's one-shot sound sources) come and go at the end of the list
// every frame: only what follows the first hole moves, so the crowd before it is not rewritten.
void Runtime::CompactLive() {
    // With no hole firstHole_ is the largest index, which ends this at once. Example: in A, hole,
    // C, hole, E the first hole is 1, so C moves to 1, E to 2, and the size becomes 3.
    if (firstHole_ >= live_.size() || walkDepth_ > 0) return;
    std::size_t w = firstHole_;
    for (std::size_t i = firstHole_; i < live_.size(); ++i) {
        Behaviour* b = live_[i];
        if (!b) continue;
        b->liveIndex_ = w;
        liveHooks_[w] = liveHooks_[i];
        live_[w++] = b;
    }
    live_.resize(w);
    liveHooks_.resize(w);
    firstHole_ = static_cast<std::size_t>(-1);
}

// Behaviours without the hook are passed over from the dense list of hooks, without touching
// them: a crowd of parts with no per-frame work costs a byte each.
template <class F>
void Runtime::WalkLive(std::uint8_t hook, F&& f) {
    ++walkDepth_;
    // The length is fixed up front: a behaviour enabled by one of these hooks joins from the next
    // walk on.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!(liveHooks_[i] & hook)) continue;
        Behaviour* b = live_[i];
        // Enabled is not enough. Until RunStarts has called Start a behaviour gets no frame hook,
        // so a new one can sit through the FixedUpdate walk and still have its Update in the same
        // frame.
        if (b && b->started_) f(b);
    }
    --walkDepth_;
    CompactLive();
}

// ---- routines -------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Behaviour* owner, Routine r) {
    // On an early return the Routine parameter still owns the coroutine frame and destroys it
    // unrun.
    if (!r) return {};
    if (!owner->gameObject_->activeInHierarchy_ || owner->gameObject_->pendingDestroy_) {
        Log::Warning("Coroutine couldn't be started because the game object '" + owner->gameObject_->name() +
                     "' is inactive!");
        return {};
    }
    std::uint64_t id = nextRoutineId_++;
    // Index, record and owner count must be in place before ResumeOne, because the body may end or
    // stop itself during its eager start and all three are looked up then.
    routineIndex_[id] = routines_.size();
    routines_.push_back(RoutineRecord{id, r.release(), owner});
    ++owner->routineCount_;
    ResumeOne(routines_.size() - 1);  // eager start: run up to the first wait
    return RoutineHandle(id);
}

// Runs one routine to its next wait or its end, then updates the table. Calls nest: a body may
// start another routine, and a routine that ends resumes its waiters through here.
void Runtime::ResumeOne(std::size_t index) {
    // Handle and id are copied out, since a routine started by the body can make the vector
    // reallocate and leave references into it dangling.
    Routine::Handle h = routines_[index].handle;
    std::uint64_t id = routines_[index].id;
    std::uint64_t outer = runningRoutine_;
    runningRoutine_ = id;
    ++routineWalk_;
    // Clears the old wait. If the body suspends without setting a new one, the kind stays None,
    // which ResumeRoutines treats like NextFrame.
    h.promise().wait = WaitState{};
    h.resume();
    --routineWalk_;
    runningRoutine_ = outer;
    // The body may have started other routines (the vector moved) or stopped itself.
    auto it = routineIndex_.find(id);
    if (it == routineIndex_.end()) {
        h.destroy();  // stopped while it ran; its record is already gone
        return;
    }
    RoutineRecord& rec = routines_[it->second];
    // Done covers a normal return as well as an exception. The index entry goes before the waiters
    // run, so to them the routine reads as finished; rec is not touched after that call, as it may
    // move the vector.
    if (h.done() || rec.stopped) {
        h.destroy();
        rec.handle = {};
        rec.stopped = true;
        routineIndex_.erase(it);
        --rec.owner->routineCount_;
        routinesDirty_ = true;
        ResumeWaitersOf(id);
    } else if (h.promise().wait.kind == WaitKind::Routine) {
        // Filed under the awaited routine's id, so its end finds the waiters directly.
        routineWaiters_.emplace(h.promise().wait.routine, id);
    }
}

// A routine awaiting another continues as soon as that one ends, in the same frame; a
// table pass alone would miss it when the waiter sits earlier in the table.
void Runtime::ResumeWaitersOf(std::uint64_t id) {
    auto range = routineWaiters_.equal_range(id);
    if (range.first == range.second) return;
    // The ids are copied and the entry erased before anything resumes, because a resumed body may
    // register new waits in the same map.
    std::vector<std::uint64_t> waiters;
    for (auto it = range.first; it != range.second; ++it) waiters.push_back(it->second);
    routineWaiters_.erase(id);
    for (std::uint64_t w : waiters) {
        // Looked up anew for each waiter, as one resumed earlier may have stopped this one.
        auto it = routineIndex_.find(w);
        if (it == routineIndex_.end()) continue;
        const RoutineRecord& rec = routines_[it->second];
        if (rec.stopped || !rec.handle) continue;
        const WaitState& wait = rec.handle.promise().wait;
        // Checked again in case the waiter has moved on to another wait in the meantime. The frame
        // of suspension is not looked at here, unlike in the regular pass.
        if (wait.kind == WaitKind::Routine && wait.routine == id) ResumeOne(it->second);
    }
}

void Runtime::ResumeRoutines() {
    // Routines started during the pass lie beyond n. They have had their eager run and get their
    // first check in the next frame.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord& rec = routines_[i];
        if (rec.stopped || !rec.handle) continue;
        const WaitState& w = rec.handle.promise().wait;
        // Holds a wait for at least one frame: WaitForSeconds(0) suspended in frame 7 is over by
        // the clock at once but resumes in frame 8.
        if (w.suspendedFrame >= gTime.frameCount) continue;
        bool over = false;
        switch (w.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame: over = true; break;
            // The small tolerance keeps rounding in the summed frame times from costing a wait one
            // frame more.
            case WaitKind::GameTime: over = gTime.time >= w.until - 1e-9; break;
            case WaitKind::RealTime: over = gTime.unscaledTime >= w.until - 1e-9; break;
            case WaitKind::Until: over = !w.condition || w.condition(); break;
            case WaitKind::Routine: over = !RoutineRunning(w.routine); break;
        }
        if (over) ResumeOne(i);
    }
    CompactRoutines();
}

void Runtime::StopRoutine(std::uint64_t id) {
    auto it = routineIndex_.find(id);
    // A routine that has ended or was stopped before is no longer in the index, so repeated stops
    // do nothing and the owner's count is lowered once.
    if (it == routineIndex_.end()) return;
    RoutineRecord& rec = routines_[it->second];
    rec.stopped = true;
    routinesDirty_ = true;
    routineIndex_.erase(it);
    --rec.owner->routineCount_;
    routineWaiters_.erase(id);  // its waiters see it gone on the next pass
    if (id == runningRoutine_ || routineWalk_ > 0) {
        // A running frame cannot be destroyed under its own feet; ResumeOne does it when
        // the body suspends, for the running one, and CompactRoutines for the rest.
        if (id == runningRoutine_) rec.handle = {};
        return;
    }
    if (rec.handle) rec.handle.destroy();
    rec.handle = {};
}

void Runtime::StopRoutinesOf(Behaviour* owner) {
    // Stopping only marks records and does not shift them, so the index stays good. The owner's
    // count ends the scan as soon as its last routine is found.
    for (std::size_t i = 0; i < routines_.size() && owner->routineCount_ > 0; ++i)
        if (routines_[i].owner == owner && !routines_[i].stopped) StopRoutine(routines_[i].id);
}

// One pass for a whole tree going inactive or away, in place of a scan per behaviour.
// Runs after the tree's flags are set; a running routine's owner is always alive. Objects
// merely marked for destruction keep their routines until the sweep reaches them.
void Runtime::StopRoutinesOfStoppedOwners(bool sweeping) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        const RoutineRecord& rec = routines_[i];
        // Must come before the owner is read: a stopped record can stay in the table after its
        // owner has been freed.
        if (rec.stopped) continue;
        const GameObject* g = rec.owner->gameObject_;
        if (!g->activeInHierarchy_ || (sweeping && g->pendingDestroy_)) StopRoutine(rec.id);
    }
}

void Runtime::CompactRoutines() {
    // Not while a body is being resumed: callers further up the stack still work with positions in
    // this table.
    if (!routinesDirty_ || routineWalk_ > 0) return;
    std::size_t w = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& rec = routines_[i];
        if (rec.stopped) {
            if (rec.handle) rec.handle.destroy();
            continue;
        }
        // Survivors keep their order but move down, so their index entries must follow: with three
        // records and the middle one stopped, the third goes from position 2 to 1.
        routineIndex_[rec.id] = w;
        routines_[w++] = rec;
    }
    routines_.resize(w);
    routinesDirty_ = false;
}

bool Runtime::RoutineRunning(std::uint64_t id) const { return routineIndex_.count(id) > 0; }

// ---- scheduled calls ------------------------------------------------------------------

void Runtime::RunDueCalls() {
    // Delayed destroys first: they only mark, the sweep is at the end of the frame.
    for (auto& d : delayedDestroys_) {
        if (d.due > gTime.time + 1e-9) continue;
        // A record names either an object or a component and the other Ref is empty. A target that
        // has gone since reads as empty too, and nothing is marked.
        if (GameObject* g = d.object.get()) MarkDestroy(g);
        if (Component* c = d.component.get()) MarkDestroy(c);
        // Game time starts at 0 and does not run backwards, so a negative due time can serve as
        // the mark for "handled".
        d.due = -1;
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.due < 0; });

    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].due <= gTime.time + 1e-9) due.push_back(i);
    // Earliest due time first, ties in the order they were scheduled. Calls due at 0.98 and 1.0
    // that fall into one long frame still run in that order.
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return invokes_[a].due != invokes_[b].due ? invokes_[a].due < invokes_[b].due
                                                  : invokes_[a].seq < invokes_[b].seq;
    });
    // Taken before the first call, so an Invoke with no delay made from inside a call runs in the
    // next frame and cannot keep this loop going.
    std::vector<std::uint64_t> seqs;
    for (std::size_t i : due) seqs.push_back(invokes_[i].seq);
    for (std::uint64_t seq : seqs) {
        // Calls may add or cancel others, so find each by its sequence number.
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](auto& r) { return r.seq == seq; });
        if (it == invokes_.end() || it->cancelled) continue;
        // Only the owner's existence counts: calls go on while it is disabled or its object is
        // inactive.
        if (!it->owner) {
            it->cancelled = true;
            continue;
        }
        // A copy, because the call may schedule others and move the record, with the function
        // being run, to new storage.
        auto call = it->call;
        // Settled before the call, so a CancelInvoke made inside it sticks. A repeat counts from
        // its due time and not from now, which avoids drift, and runs at most once per frame: due
        // at 1.0 with a rate of 0.5, a frame at 2.2 runs it once and the next two frames run it
        // for 1.5 and 2.0.
        if (it->repeat > 0)
            it->due += it->repeat;
        else
            it->cancelled = true;
        call();
    }
    std::erase_if(invokes_, [](const InvokeRecord& r) { return r.cancelled || !r.owner; });
}

// ---- frame ----------------------------------------------------------------------------

void Runtime::Step() {
    if (failed() || quit_) return;
    inFrame_ = true;
    // A clock that reports a negative step counts as no time passed, which keeps both clocks from
    // going backwards.
    double frame = std::max(0.0, clock_->NextFrameSeconds());
    gTime.unscaledDeltaTime = static_cast<float>(frame);
    // Only game time is capped, so after a long hitch it falls behind unscaled time. The cap comes
    // before the scale: at a scale of 2 a frame can advance the game by twice kMaximumDeltaTime.
    gTime.deltaTime =
        static_cast<float>(std::min(frame, static_cast<double>(Time::kMaximumDeltaTime)) * gTime.timeScale);
    gTime.time += gTime.deltaTime;
    gTime.unscaledTime += frame;
    ++gTime.frameCount;

    if (gTime.timeScale > 0) {
        gTime.fixedAccumulator += gTime.deltaTime;
        int steps = 0;
        // The tolerance lets a step that is due but for rounding run now instead of a frame later.
        while (gTime.fixedAccumulator >= Time::kFixedDeltaTime - 1e-7 && steps < Time::kMaxFixedStepsPerFrame) {
            gTime.fixedAccumulator -= Time::kFixedDeltaTime;
            // Advanced before the hooks, so inside the step Time::time() gives the time the step
            // leads up to.
            gTime.fixedTime += Time::kFixedDeltaTime;
            ++steps;
            gTime.inFixedStep = true;
            WalkLive(Behaviour::kFixedUpdateHook, [](Behaviour* b) { b->FixedUpdate(); });
            // Subsystems step after the FixedUpdate hooks, so what those set counts in the same
            // step.
            for (std::size_t i = 0; i < subsystemOrder_.size(); ++i)
                subsystemOrder_[i]->FixedStep(Time::kFixedDeltaTime);
            gTime.inFixedStep = false;
        }
        // At the step limit the backlog is dropped. Otherwise a slow frame would leave more steps
        // for the next one, making that slower still; the price is that fixed time lags behind
        // game time.
        if (steps == Time::kMaxFixedStepsPerFrame) gTime.fixedAccumulator = 0;
    }

    // Behaviours enabled since the last frame start here, in time for their first Update below.
    RunStarts();
    WalkLive(Behaviour::kUpdateHook, [](Behaviour* b) { b->Update(); });
    ResumeRoutines();
    RunDueCalls();
    WalkLive(Behaviour::kLateUpdateHook, [](Behaviour* b) { b->LateUpdate(); });
    // Catches behaviours that appeared during Update, routines, due calls or LateUpdate: they
    // start in this frame and get their first Update in the next.
    RunStarts();
    for (std::size_t i = 0; i < subsystemOrder_.size(); ++i) subsystemOrder_[i]->FrameEnd(gTime.unscaledDeltaTime);
    Input::EndFrame();
    // Changes the disk refused are written again here, off the sets' own path.
    PlayerPrefs::Store().RetryUnsaved();

    // Objects marked during the frame are freed after its hooks, so code further up the stack does
    // not lose an object it is working with.
    ProcessDestructions();
    if (pendingLoad_ >= 0) {
        // Request and operations are taken out first. Since inFrame_ is still set, a load
        // requested by the new scene's waking hooks is stored anew and happens at the end of the
        // next frame.
        int index = pendingLoad_;
        pendingLoad_ = -1;
        auto ops = std::move(pendingLoadOps_);
        pendingLoadOps_.clear();
        TearDownActiveScene();
        BuildScene(index);
        for (auto& op : ops) {
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
    inFrame_ = false;
}

void Runtime::StepFrames(int frames) {
    for (int i = 0; i < frames && !failed() && !quit_; ++i) Step();
}

void Runtime::StepSeconds(double seconds) {
    double dt = clock_->frameSeconds();
    // Rounds to whole frames but runs at least one: with 0.02 s per frame, 1 s gives 50 frames and
    // 0.001 s still gives 1.
    int frames = std::max(1, static_cast<int>(std::llround(seconds / dt)));
    StepFrames(frames);
}

// Includes disabled and inactive behaviours as long as they have had Awake. The order is that of
// the store, which FreeObject's swaps can change, and not hierarchy order.
std::vector<Ref<Behaviour>> Runtime::AwokenBehaviours() const {
    std::vector<Ref<Behaviour>> out;
    for (const auto& g : store_)
        for (const auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) out.emplace_back(b);
    return out;
}

void Runtime::SetApplicationPaused(bool paused) {
    // A window reports focus changes as they come; behaviours hear each change once.
    if (quit_ || paused == paused_) return;
    paused_ = paused;
    // A handler may create or destroy objects: walk a list of handles taken first.
    for (const Ref<Behaviour>& b : AwokenBehaviours())
        if (b) b->OnApplicationPause(paused);
}

void Runtime::Quit() {
    if (quit_) return;
    // Set before the handlers, so a handler that calls Quit again returns at once.
    quit_ = true;
    for (const Ref<Behaviour>& b : AwokenBehaviours())
        if (b) b->OnApplicationQuit();
}

// ---- destruction ----------------------------------------------------------------------

void Runtime::MarkDestroy(GameObject* g) {
    if (g->pendingDestroy_) return;
    // Marks just this object. Its children are marked in DestroyObjectsNow, and until the sweep
    // the object stays active and goes on receiving its frame hooks.
    g->pendingDestroy_ = true;
    pendingObjectDestroys_.push_back(g);
}

void Runtime::MarkDestroy(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroying a Transform is not allowed; destroy its game object instead (" + c->name() + ")");
        return;
    }
    if (c->pendingDestroy_) return;
    c->pendingDestroy_ = true;
    pendingComponentDestroys_.push_back(c);
    detail::StructureChanged();  // lookups stop finding it at once
}

void Runtime::ProcessDestructions() {
    // Hooks may destroy more; keep sweeping until nothing is left (bounded by the objects).
    for (int round = 0; round < 64 && (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty());
         ++round) {
        // The lists are moved out, so what the hooks destroy collects in the empty members and is
        // taken up by the next round.
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        auto objs = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        std::vector<GameObject*> roots;
        for (auto& r : objs) {
            GameObject* g = r.get();
            if (!g) continue;
            // A child whose ancestor also goes is taken with it.
            bool covered = false;
            // If parent and child are both marked, only the parent becomes a root here; taking the
            // child as well would collect it twice and free it twice.
            for (GameObject* p = g->parentObject(); p && !covered; p = p->parentObject()) covered = p->pendingDestroy_;
            if (!covered) roots.push_back(g);
        }
        DestroyObjectsNow(roots);
    }
}

// OnDisable for every object of every tree, then OnDestroy for every one, then the memory.
void Runtime::DestroyObjectsNow(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) {
        std::function<void(GameObject*)> collect = [&](GameObject* g) {
            // Marks the whole tree before a hook runs, so that DeliverEnable refuses to wake parts
            // of it and the routine sweep recognises its owners.
            g->pendingDestroy_ = true;
            all.push_back(g);
            for (Transform* c : g->transform_->children_) collect(c->gameObject());
        };
        collect(r);
    }
    std::uint64_t owned = 0;
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) owned += b->routineCount_;
    if (owned > 0) StopRoutinesOfStoppedOwners(true);
    for (GameObject* g : all)
        for (std::size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) DeliverDisable(b);
    for (GameObject* g : all)
        for (std::size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()); b && b->awoken_) {
                b->awoken_ = false;  // OnDestroy once
                b->OnDestroy();
            }
    // The active flag falls only after the OnDestroy hooks, which therefore still see their object
    // as active.
    for (GameObject* g : all)
        if (g->activeInHierarchy_) {
            g->activeInHierarchy_ = false;
            for (std::size_t i = 0; i < g->components_.size(); ++i) g->components_[i]->OnComponentDeactivated();
        }
    // Scene roots leave their lists in one pass: one erase per root is quadratic in a
    // scene teardown.
    std::unordered_set<GameObject*> leavingRoots;
    for (GameObject* r : roots) {
        // A root here may be a child of an object that stays. It is unlinked from that parent,
        // which also gives back the count it held for this subtree.
        if (Transform* p = r->transform_->parent_) {
            if (std::uint32_t w = r->transform_->watchedBelow_) p->AddWatchedBelow(-static_cast<std::int64_t>(w));
            auto& sib = p->children_;
            sib.erase(std::find(sib.begin(), sib.end(), r->transform_));
            r->transform_->parent_ = nullptr;
        } else {
            leavingRoots.insert(r);
        }
    }
    if (!leavingRoots.empty())
        for (auto& list : roots_) std::erase_if(list, [&](GameObject* g) { return leavingRoots.count(g) > 0; });
    // Parents were collected before their children, so the reverse order frees children first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) FreeObject(*it);
    CompactRoutines();
}

// The same order as for whole objects: routines, OnDisable, OnDestroy, deactivation, memory.
// OnDestroy goes only to a behaviour that had its Awake.
void Runtime::DestroyComponentNow(Component* c) {
    GameObject* g = c->gameObject_;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        StopRoutinesOf(b);
        DeliverDisable(b);
        if (b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
    }
    if (g->activeInHierarchy_) c->OnComponentDeactivated();
    // Searched for after the hooks, which may have added components. Erasing the entry frees the
    // component, so c must not be used beyond this point.
    auto it = std::find_if(g->components_.begin(), g->components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != g->components_.end()) g->components_.erase(it);
    detail::StructureChanged();
}

void Runtime::FreeObject(GameObject* g) {
    detail::StructureChanged();
    std::size_t i = g->storeIndex_;
    std::size_t last = store_.size() - 1;
    // The last object fills the gap: freeing entry 1 of 4 moves entry 3 to place 1, and its stored
    // index is corrected to match.
    if (i != last) {
        std::swap(store_[i], store_[last]);
        store_[i]->storeIndex_ = i;
    }
    store_.pop_back();
}

// ---- scenes ---------------------------------------------------------------------------

bool Runtime::RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        return false;
    }
    // Within one frame the last request wins. Operations of the earlier ones stay in the list and
    // are completed together with it.
    pendingLoad_ = buildIndex;
    if (op) {
        op->progress = 0.9f;
        pendingLoadOps_.push_back(std::move(op));
    }
    if (!inFrame_) {
        // Outside a frame (start of the application, a test between frames) the load
        // completes at once, as at the end of a frame.
        int index = pendingLoad_;
        pendingLoad_ = -1;
        TearDownActiveScene();
        bool ok = BuildScene(index);
        for (auto& o : pendingLoadOps_) {
            o->progress = 1;
            o->isDone = true;
        }
        pendingLoadOps_.clear();
        return ok;
    }
    return true;
}

void Runtime::TearDownActiveScene() {
    // Marked objects go first, then the remaining scene roots. Kept roots are in the other list
    // and stay.
    ProcessDestructions();
    auto roots = roots_[0];
    DestroyObjectsNow(roots);
}

bool Runtime::BuildScene(int buildIndex) {
    // Set before the build, so code run by it already sees the new scene as the active one.
    activeSceneIndex_ = buildIndex;
    const SceneEntry& entry = buildList_[static_cast<std::size_t>(buildIndex)];
    // The whole scene is wired before any of it wakes; then it wakes in hierarchy order,
    // so "the first instance that wakes" is the first one in the scene.
    ++wakeSuspend_;
    try {
        if (entry.build) entry.build();
    } catch (const ContentError& e) {
        fatalError_ = e.message;
        Log::Error(e.message);
    }
    --wakeSuspend_;
    auto deferred = std::move(deferredWake_);
    deferredWake_.clear();
    // Built inside an outer WakeScope: the queue is handed back, and the outermost scope delivers
    // it.
    if (wakeSuspend_ > 0) {
        deferredWake_ = std::move(deferred);
        return !failed();
    }
    // A copy, since waking hooks may create new roots. Those wake on their own, as waking is no
    // longer suspended.
    auto roots = roots_[0];
    for (GameObject* r : roots)
        if (!r->pendingDestroy_) WakeTree(r);
    for (auto& ref : deferred)
        if (GameObject* g = ref.get()) WakeTree(g);  // objects the build kept across loads
    return !failed();
}

bool Runtime::BootScene(int buildIndex) { return RequestLoad(buildIndex, nullptr); }

bool Runtime::BootScene(std::string_view name) {
    int i = SceneManager::GetBuildIndexByName(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    return BootScene(i);
}

// A counter and not a flag, so scopes can nest; only the outermost one delivers the queued hooks.
WakeScope::WakeScope() { ++Runtime::Current().wakeSuspend_; }

WakeScope::~WakeScope() {
    Runtime& rt = Runtime::Current();
    if (--rt.wakeSuspend_ > 0) return;
    while (!rt.deferredWake_.empty()) {
        // Moved out before waking, because a hook may open a scope of its own, and that one drains
        // deferredWake_ when it ends.
        auto list = std::move(rt.deferredWake_);
        rt.deferredWake_.clear();
        for (auto& r : list)
            if (GameObject* g = r.get()) rt.WakeTree(g);
    }
}

// ---- SceneManager ---------------------------------------------------------------------

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Runtime::Current().buildList_.size()); }

SceneInfo SceneManager::GetActiveScene() {
    Runtime& rt = Runtime::Current();
    if (rt.activeSceneIndex_ < 0) return {};
    return {rt.buildList_[static_cast<std::size_t>(rt.activeSceneIndex_)].name, rt.activeSceneIndex_};
}

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    Runtime& rt = Runtime::Current();
    if (index < 0 || index >= static_cast<int>(rt.buildList_.size())) return {};
    return rt.buildList_[static_cast<std::size_t>(index)].name;
}

// Exact match; if two entries share a name, the first one is found.
int SceneManager::GetBuildIndexByName(std::string_view name) {
    Runtime& rt = Runtime::Current();
    for (std::size_t i = 0; i < rt.buildList_.size(); ++i)
        if (rt.buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(std::string_view name) {
    int i = GetBuildIndexByName(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    return Runtime::Current().RequestLoad(i, nullptr);
}

bool SceneManager::LoadScene(int buildIndex) { return Runtime::Current().RequestLoad(buildIndex, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    int i = GetBuildIndexByName(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return op;
    }
    Runtime::Current().RequestLoad(i, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Runtime::Current().RequestLoad(buildIndex, op);
    return op;
}

// ---- free functions and behaviour members ---------------------------------------------

GameObject* Instantiate(const Template& t) { return Instantiate(t, Vector3{}, Quaternion{}, nullptr); }

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: the template to instantiate is missing");
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        // The inner block ends the scope before the return: Awake and OnEnable run with parent and
        // pose in place, and have run by the time the caller gets the object. The arena is
        // declared later, so it ends before those hooks.
        WakeScope scope;
        ObjectArena arena(t.name);
        root = t.build();
        if (!root) return nullptr;
        if (parent) root->transform()->SetParent(parent, false);
        root->transform()->setPosition(position);
        root->transform()->setRotation(rotation);
        // Queues the root in any case, so the whole tree is visited even if no part of it queued
        // itself.
        Runtime::Current().deferredWake_.push_back(root);
    }
    return root;
}

void Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    Runtime& rt = Runtime::Current();
    // The delay runs in game time and stands still while the time scale is 0. Without a delay the
    // object is marked now and removed by the next sweep.
    if (delay > 0)
        rt.delayedDestroys_.push_back({obj, nullptr, gTime.time + delay});
    else
        rt.MarkDestroy(obj);
}

void Destroy(Component* component, float delay) {
    if (!component) return;
    Runtime& rt = Runtime::Current();
    if (delay > 0)
        rt.delayedDestroys_.push_back({nullptr, component, gTime.time + delay});
    else
        rt.MarkDestroy(component);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Survival is decided per root, as a teardown takes the scene's root list, so a child could
    // not be kept apart from its parent.
    if (obj->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + obj->name());
        return;
    }
    if (obj->dontDestroyOnLoad_) return;
    Runtime& rt = Runtime::Current();
    rt.RemoveRoot(obj);
    rt.AddRoot(obj, true);
}

Behaviour::~Behaviour() {
    if (Runtime::Exists()) {
        Runtime& rt = Runtime::Current();
        // Covers a behaviour freed without a DeliverDisable, which would leave a dangling pointer
        // in the live list.
        if (liveIndex_ < rt.live_.size() && rt.live_[liveIndex_] == this) rt.RemoveLive(this);
    }
}

void Behaviour::setEnabled(bool e) { Runtime::Current().SetBehaviourEnabled(this, e); }
bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

void Behaviour::Invoke(std::string name, std::function<void()> call, float delay) {
    Runtime& rt = Runtime::Current();
    // A negative delay counts as 0, and the 0 for the repeat marks a one-time call.
    rt.invokes_.push_back(
        {this, std::move(name), std::move(call), gTime.time + std::max(0.0f, delay), 0, rt.invokeSeq_++});
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> call, float delay, float rate) {
    Runtime& rt = Runtime::Current();
    // Refused because a stored repeat of 0 means "once" to RunDueCalls.
    if (rate <= 0) {
        Log::Error("InvokeRepeating: the repeat rate must be greater than 0 (" + name + ")");
        return;
    }
    rt.invokes_.push_back(
        {this, std::move(name), std::move(call), gTime.time + std::max(0.0f, delay), rate, rt.invokeSeq_++});
}

void Behaviour::CancelInvoke(std::string_view name) {
    // Only flags the records; RunDueCalls erases them after its pass, so cancelling from inside a
    // running call does not shift the list.
    for (auto& r : Runtime::Current().invokes_)
        if (r.owner == this && r.name == name) r.cancelled = true;
}

void Behaviour::CancelInvoke() {
    for (auto& r : Runtime::Current().invokes_)
        if (r.owner == this) r.cancelled = true;
}

bool Behaviour::IsInvoking(std::string_view name) const {
    // A one-time call is flagged before it runs, so asked from inside that call this gives false
    // unless it was scheduled again.
    for (auto& r : Runtime::Current().invokes_)
        if (!r.cancelled && r.owner == this && r.name == name) return true;
    return false;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Runtime::Current().StartRoutine(this, std::move(routine));
}
// Goes by the id alone: a behaviour holding the handle can stop a routine that another one owns.
void Behaviour::StopCoroutine(RoutineHandle handle) { Runtime::Current().StopRoutine(handle.id()); }
void Behaviour::StopAllCoroutines() { Runtime::Current().StopRoutinesOf(this); }

}  // namespace engine
