// Lifecycle against deactivation, disabling and destruction, and the order of one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "contract_probe.h"

using namespace engine;
using contract::Journal;
using contract::MakeProbed;
using contract::Probe;
using LifecycleRun = contract::RunTest;

namespace {

// Drives probe behaviours through explicit frame steps and compares counters, and the journal
// their hooks write to, with what is expected. Two tables cover what an action stops and which
// hooks a destroyed object still gets. The frame-order tests boot a runtime of their own, let one
// frame pass, clear the journal, and then switch on a conductor that spawns, destroys, schedules
// and loads within one Update. Ticker never ends by itself, so a count that stops growing means it
// was stopped.
Routine Ticker(int* ticks) {
    for (;;) {
        co_await WaitForSeconds(0.1);
        ++*ticks;
    }
}

int CountOf(const Journal& j, const std::string& entry) {
    return static_cast<int>(std::count(j.begin(), j.end(), entry));
}

enum class Action { Deactivate, DeactivateParent, Disable, Destroy, DestroyParent, DestroyComponent };

struct StopCase {
    const char* label;
    Action action;
    // True for Disable alone: a disabled behaviour keeps its routines, while deactivating its
    // object or a parent ends them.
    bool routineKeepsRunning;
    bool invokeRuns;
    bool repeatingInvokeKeepsRunning;
    int onDisable;
    int onDestroy;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.label; }

class StopContract : public contract::RunTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopContract, RoutinesScheduledCallsAndHooks) {
    const StopCase& c = GetParam();
    auto* parent = GameObject::Create("Parent");
    auto* g = MakeProbed(&journal, "Target", parent->transform(), false);
    auto* p = g->GetComponent<Probe>();
    rt.Step();
    int ticks = 0, once = 0, repeats = 0;
    p->StartCoroutine(Ticker(&ticks));
    p->Invoke(
        "Once", [&] { ++once; }, 0.5f);
    p->InvokeRepeating(
        "Again", [&] { ++repeats; }, 0.1f, 0.1f);
    // Ticks fall due at about 0.1 s and 0.2 s, so two are in before the action, while the third
    // tick and the single call at 0.5 s are still ahead.
    rt.StepSeconds(0.25);
    ASSERT_EQ(ticks, 2);
    const int updatesBefore = p->updates;
    const int repeatsBefore = repeats;
    // Three of the actions free the probe, so p may be read after the steps only while this Ref
    // still holds.
    Ref<Probe> ref = p;

    switch (c.action) {
        case Action::Deactivate: g->SetActive(false); break;
        case Action::DeactivateParent: parent->SetActive(false); break;
        case Action::Disable: p->setEnabled(false); break;
        case Action::Destroy: Destroy(g); break;
        case Action::DestroyParent: Destroy(parent); break;
        case Action::DestroyComponent: Destroy(p); break;
    }
    rt.StepSeconds(1);

    EXPECT_EQ(ticks > 2, c.routineKeepsRunning);
    EXPECT_EQ(once, c.invokeRuns ? 1 : 0);
    // About ten more repeats are due in the second that has passed. A margin of five leaves room
    // for frames that do not divide 0.1 s evenly.
    EXPECT_EQ(repeats > repeatsBefore + 5, c.repeatingInvokeKeepsRunning);
    EXPECT_EQ(CountOf(journal, "Target:OnDisable"), c.onDisable);
    EXPECT_EQ(CountOf(journal, "Target:OnDestroy"), c.onDestroy);
    if (ref) {
        EXPECT_EQ(p->updates, updatesBefore) << "no Update once inactive or disabled";
    }
}

// Deactivating ends routines but leaves scheduled calls running, disabling ends neither, and
// destroying ends both. The lambda turns labels into test names, which gtest requires to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Actions, StopContract,
    ::testing::Values(StopCase{"Deactivate", Action::Deactivate, false, true, true, 1, 0},
                      StopCase{"DeactivateParent", Action::DeactivateParent, false, true, true, 1, 0},
                      StopCase{"Disable", Action::Disable, true, true, true, 1, 0},
                      StopCase{"Destroy", Action::Destroy, false, false, false, 1, 1},
                      StopCase{"DestroyParent", Action::DestroyParent, false, false, false, 1, 1},
                      StopCase{"DestroyComponent", Action::DestroyComponent, false, false, false, 1, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// Deactivation drops the routine instead of pausing it. Ticker has run up to its first wait when
// the object goes off, so the count is still 0, and nothing is left to resume later.
TEST_F(LifecycleRun, RoutinesStoppedByDeactivationStayStoppedWhenReactivated) {
    auto* g = MakeProbed(&journal, "Target", nullptr, false);
    int ticks = 0;
    g->GetComponent<Probe>()->StartCoroutine(Ticker(&ticks));
    g->SetActive(false);
    g->SetActive(true);
    rt.StepSeconds(1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(LifecycleRun, StartingARoutineOnAnInactiveObjectDoesNothingAndLogs) {
    auto* g = MakeProbed(&journal, "Sleeper", nullptr, false);
    auto* p = g->GetComponent<Probe>();
    g->SetActive(false);
    int ticks = 0;
    bool ran = false;
    // The flag is a parameter because parameters are copied into the coroutine frame, while
    // captures stay in the lambda object, which a frame can outlive.
    auto body = [](bool* r) -> Routine {
        *r = true;
        co_return;
    };
    // Calling body yields a routine that has not run yet; StartCoroutine does the first resume,
    // and here it refuses before that.
    RoutineHandle h = p->StartCoroutine(body(&ran));
    EXPECT_FALSE(ran) << "not even the eager part runs";
    EXPECT_FALSE(h);
    EXPECT_FALSE(h.running());
    p->StartCoroutine(Ticker(&ticks));
    EXPECT_EQ(Log::Count("Coroutine couldn't be started because the game object 'Sleeper' is inactive!"), 2u);
    g->SetActive(true);
    rt.StepSeconds(1);
    EXPECT_EQ(ticks, 0);
}

// Hook histories that decide whether OnDisable and OnDestroy are owed at all.
struct HistoryCase {
    const char* label;
    bool startInactive;
    int activations;  // off/on cycles before the destroy
    bool enabledAtDestroy;
    const char* expected;  // the journal, joined by spaces
};
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.label; }

class HistoryContract : public contract::RunTest, public ::testing::WithParamInterface<HistoryCase> {};

// With TwoCycles, the first activation gives Awake and OnEnable and the second OnEnable alone,
// each followed by OnDisable, so the destroy adds just OnDestroy. Start is absent because no frame
// runs while the object is active.
TEST_P(HistoryContract, DestroyDeliversOnlyWhatIsOwed) {
    const HistoryCase& c = GetParam();
    auto* g = GameObject::Create("H");
    if (c.startInactive) g->SetActive(false);
    auto* p = g->AddComponent<Probe>(&journal, "H", false);
    for (int i = 0; i < c.activations; ++i) {
        g->SetActive(true);
        g->SetActive(false);
    }
    if (!c.enabledAtDestroy && g->activeSelf()) p->setEnabled(false);
    Destroy(g);
    // The destroy is deferred, so a marked object that has not had a frame yet still gets its
    // Start in this one, before OnDisable and OnDestroy, as ActiveThroughout expects.
    rt.Step();
    std::string joined;
    for (auto& e : journal) joined += (joined.empty() ? "" : " ") + e;
    EXPECT_EQ(joined, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, HistoryContract,
    ::testing::Values(
        HistoryCase{"NeverActive", true, 0, true, ""},
        HistoryCase{"ActiveThroughout", false, 0, true, "H:Awake H:OnEnable H:Start H:OnDisable H:OnDestroy"},
        HistoryCase{"ActivatedOnceThenInactive", true, 1, true, "H:Awake H:OnEnable H:OnDisable H:OnDestroy"},
        HistoryCase{"TwoCycles", true, 2, true, "H:Awake H:OnEnable H:OnDisable H:OnEnable H:OnDisable H:OnDestroy"},
        // disabled while active: the OnDisable was delivered at the disable, not again
        HistoryCase{"DisabledThenDestroyed", false, 0, false, "H:Awake H:OnEnable H:OnDisable H:OnDestroy"}),
    [](const auto& info) { return std::string(info.param.label); });

// Between the call and the end of the frame the object is marked yet alive: isDestroyed is true
// while the Ref still holds. The second call adds no second OnDestroy.
TEST_F(LifecycleRun, DestroyIsDeferredToTheEndOfTheFrameAndIdempotent) {
    auto* g = MakeProbed(&journal, "D", nullptr, false);
    Ref<GameObject> ref = g;
    Destroy(g);
    Destroy(g);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(g->isDestroyed());
    rt.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(CountOf(journal, "D:OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("D"), nullptr);
}

// ---- one frame in order -----------------------------------------------------------------

struct Conductor : Probe {
    using Probe::Probe;
    Template spawn;
    bool act = false;
    Ref<GameObject> victim;
    Ref<GameObject> spawned;
    bool loadScene = false;
    void Start() override {
        Probe::Start();
        // Started here, the loop is already waiting when the measured frame begins, so it resumes
        // in that frame after Update.
        StartCoroutine(Loop());
    }
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            if (act) note("routine");
        }
    }
    void Update() override {
        Probe::Update();
        if (!act) return;
        // Runs the new root's Awake and OnEnable before it returns, so the note below follows them
        // in the journal.
        spawned = Instantiate(spawn, {1, 2, 3}, Quaternion::identity());
        note("Instantiate returned");
        Destroy(victim.get());
        if (loadScene) SceneManager::LoadScene("Next");
        Invoke(
            "Due", [this] { note("invoke"); }, 0);
    }
};

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCapture();
        RuntimeOptions o;
        // One fixed step per frame exactly.
        o.clock = std::make_unique<SimulatedClock>(Time::kFixedDeltaTime);
        o.buildList = {{"First", [this] { c = GameObject::Create("C")->AddComponent<Conductor>(&journal, "C"); }},
                       {"Next", [this] {
                            journal.push_back("build Next");
                            MakeProbed(&journal, "N", nullptr, false);
                        }}};
        rt = std::make_unique<Runtime>(std::move(o));
        ASSERT_TRUE(rt->BootScene("First"));
        c->spawn = Template{"Spawn", [this] {
                                auto* root = MakeProbed(&journal, "S");
                                GameObject::Create("SChild", root->transform());
                                return root;
                            }};
        c->victim = MakeProbed(&journal, "V", nullptr, false);
        rt->Step();
        journal.clear();
    }
    void TearDown() override { rt.reset(); }
    // Declared before rt and so destroyed after it, as the builders and probes hold pointers to
    // it.
    Journal journal;
    std::unique_ptr<Runtime> rt;
    // Belongs to scene First, so it dangles once Next has been loaded.
    Conductor* c = nullptr;
};

TEST_F(FrameOrder, HooksOfOneFrameRunInTheWrittenOrder) {
    auto* fresh = MakeProbed(&journal, "F");  // Awake/OnEnable now, Start in the frame
    (void)fresh;
    journal.clear();
    c->act = true;
    c->loadScene = true;
    rt->Step();
    // F has no FixedUpdate because that phase precedes its Start. S, created during Update, gets
    // Start after LateUpdate and neither Update nor LateUpdate in this frame. The scene's teardown
    // delivers OnDisable to C, F and S before the first OnDestroy among them, and N has no Start
    // because the frame is over.
    const Journal expected = {
        "C:FixedUpdate",
        "F:Start",
        "C:Update",
        "S:Awake",
        "S:OnEnable",
        "C:Instantiate returned",
        "F:Update",
        "C:routine",
        "C:invoke",
        "C:LateUpdate",
        "F:LateUpdate",
        "S:Start",
        // end of frame: pending destructions, then the scene load's teardown and build
        "V:OnDisable",
        "V:OnDestroy",
        "C:OnDisable",
        "F:OnDisable",
        "S:OnDisable",
        "C:OnDestroy",
        "F:OnDestroy",
        "S:OnDestroy",
        "build Next",
        "N:Awake",
        "N:OnEnable",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
}

TEST_F(FrameOrder, InstantiatedDuringUpdateIsWholeAtOnceAndUpdatesNextFrame) {
    c->act = true;
    rt->Step();
    // Without this the next frame would spawn another S, and its Start would break the count of 0
    // below.
    c->act = false;
    GameObject* s = c->spawned.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(s->transform()->childCount(), 1);
    EXPECT_EQ(CountOf(journal, "S:Start"), 1);
    EXPECT_EQ(CountOf(journal, "S:Update"), 0);
    journal.clear();
    rt->Step();
    EXPECT_EQ(CountOf(journal, "S:Update"), 1);
    EXPECT_EQ(CountOf(journal, "S:Start"), 0);
    EXPECT_EQ(CountOf(journal, "S:FixedUpdate"), 1);
}

TEST_F(LifecycleRun, InstantiateOfAMissingOrEmptyTemplateIsRefused) {
    EXPECT_EQ(Instantiate(Template{}), nullptr);
    EXPECT_EQ(Instantiate(Template{"Empty", [] { return static_cast<GameObject*>(nullptr); }}), nullptr);
    EXPECT_TRUE(Log::Contains("Instantiate: the template to instantiate is missing"));
    rt.Step();
}

TEST_F(LifecycleRun, PauseAndQuitReachEveryAwokenBehaviour) {
    struct AppProbe : Behaviour {
        Journal* j;
        explicit AppProbe(Journal* jj) : j(jj) {}
        void OnApplicationPause(bool p) override { j->push_back(name() + (p ? ":paused" : ":resumed")); }
        void OnApplicationQuit() override { j->push_back(name() + ":quit"); }
    };
    GameObject::Create("A")->AddComponent<AppProbe>(&journal);
    auto* b = GameObject::Create("B");
    // Waking happened in AddComponent, so disabling afterwards does not keep B from hearing pause
    // and quit.
    b->AddComponent<AppProbe>(&journal)->setEnabled(false);
    auto* never = GameObject::Create("Never");
    // Going inactive before the component is added keeps it from waking, so Never leaves no entry.
    never->SetActive(false);
    never->AddComponent<AppProbe>(&journal);
    rt.SetApplicationPaused(true);
    rt.Quit();
    rt.Quit();
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Journal{"A:paused", "A:quit", "B:paused", "B:quit"}));
    EXPECT_TRUE(rt.quitRequested());
}

// The calls true, true, false give one paused and one resumed, as the repeat changes nothing.
TEST_F(LifecycleRun, PauseIsHeardOncePerChangeEvenWhenAHandlerCreatesObjects) {
    struct Spawner : Behaviour {
        Journal* j;
        explicit Spawner(Journal* jj) : j(jj) {}
        void OnApplicationPause(bool p) override {
            j->push_back(p ? "paused" : "resumed");
            // Enough new objects to move the runtime's object store while it is walked.
            for (int i = 0; i < 64; ++i) GameObject::Create("Spawned");
        }
        void OnApplicationQuit() override {
            j->push_back("quit");
            // Marks its own object while quit is being delivered, so the delivery has to cope with
            // a handler that destroys its receiver.
            Destroy(gameObject());
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>(&journal);
    rt.SetApplicationPaused(true);
    rt.SetApplicationPaused(true);
    rt.SetApplicationPaused(false);
    rt.Quit();
    rt.SetApplicationPaused(true);  // after the end: nobody hears it
    EXPECT_EQ(journal, (Journal{"paused", "resumed", "quit"}));
    EXPECT_FALSE(rt.applicationPaused());
}

}  // namespace
