// Scene builds and loads, objects kept across loads, and Refs to destroyed targets.
#include <gtest/gtest.h>

#include <memory>

#include "contract_probe.h"

using namespace engine;
using contract::Journal;
using contract::MakeProbed;
using contract::Probe;

namespace {

// Sees the whole scene from Awake: the build wires everything before anything wakes.
struct Looker : Probe {
    using Probe::Probe;
    // Last is created at the end of the builder, so Awake can find it only if waking waits until
    // the whole build is done.
    bool sawLast = false;
    void Awake() override {
        Probe::Awake();
        sawLast = GameObject::Find("Last") != nullptr;
    }
};

struct Loader : Behaviour {
    std::string byName;
    // -1 means no request. Loader does not pass on a negative position; that refusal is tested by
    // a direct call.
    int byIndex = -1;
    std::string sceneSeenInLateUpdate;
    bool accepted = false;
    // A request is cleared after one Update, so it is made in a single frame, while accepted keeps
    // the answer for later reading.
    void Update() override {
        if (!byName.empty()) accepted = SceneManager::LoadScene(byName);
        if (byIndex >= 0) accepted = SceneManager::LoadScene(byIndex);
        byName.clear();
        byIndex = -1;
    }
    void LateUpdate() override { sceneSeenInLateUpdate = SceneManager::GetActiveScene().name; }
};

class SceneContract : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCapture();
        RuntimeOptions o;
        // Nothing is booted here; tests boot a scene themselves. The position in the list is the
        // build index: Splash 0, MainMenu 1, Game 2.
        o.buildList = {
            {"Splash",
             [this] {
                 auto* keeper = MakeProbed(&journal, "Keeper", nullptr, false);
                 MakeProbed(&journal, "KeeperChild", keeper->transform(), false);
                 keeper->AddComponent<Loader>();
                 DontDestroyOnLoad(keeper);
                 auto* first = GameObject::Create("First");
                 first->AddComponent<Looker>(&journal, "First", false);
                 MakeProbed(&journal, "FirstChild", first->transform(), false);
                 MakeProbed(&journal, "Last", nullptr, false);
             }},
            {"MainMenu", [this] { MakeProbed(&journal, "Menu", nullptr, false); }},
            {"Game", [this] { MakeProbed(&journal, "Arena", nullptr, false); }},
        };
        rt = std::make_unique<Runtime>(std::move(o));
    }
    void TearDown() override { rt.reset(); }
    // Needs Splash to have been booted. Keeper survives later loads, so the lookup also works in
    // the scenes that follow.
    Loader* loader() { return GameObject::Find("Keeper")->GetComponent<Loader>(); }

    Journal journal;
    std::unique_ptr<Runtime> rt;
};

// Five probes are built: Keeper, KeeperChild, First, FirstChild and Last. Entries 0 to 9 hold
// Awake at even and OnEnable at odd positions, and 10 to 14 hold Start. The total of 15 also
// relies on the false given to the probes, which keeps their per-frame hooks out of the journal.
TEST_F(SceneContract, WholeSceneWakesBeforeAnyStart) {
    ASSERT_TRUE(rt->BootScene(0));
    rt->Step();
    // Awake/OnEnable pairs for all five, in any hierarchy order, then the five Starts.
    ASSERT_EQ(journal.size(), 15u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NE(journal[i].find(i % 2 ? ":OnEnable" : ":Awake"), std::string::npos) << journal[i];
    for (std::size_t i = 10; i < 15; ++i) EXPECT_NE(journal[i].find(":Start"), std::string::npos) << journal[i];
    EXPECT_TRUE(GameObject::Find("First")->GetComponent<Looker>()->sawLast);
}

struct LoadCase {
    const char* label;
    std::string name;
    int index;
    bool accepted;
    const char* sceneAfter;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.label; }

class LoadRequest : public SceneContract, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadRequest, CompletesAtTheEndOfTheFrameOrIsRefused) {
    const LoadCase& c = GetParam();
    ASSERT_TRUE(rt->BootScene("Splash"));
    rt->Step();
    // Drops whatever booting may have logged, so the later check sees just the request: an
    // accepted one logs nothing and a refused one does.
    Log::ClearCapture();
    loader()->byName = c.name;
    loader()->byIndex = c.index;
    rt->Step();
    // In ReloadSelf the builder has run again beside the kept Keeper, so there are two objects of
    // that name. The check relies on Find returning the older one, since a newly built Loader
    // starts with accepted false.
    EXPECT_EQ(loader()->accepted, c.accepted);
    EXPECT_EQ(loader()->sceneSeenInLateUpdate, "Splash") << "nothing changes inside the frame";
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.sceneAfter);
    EXPECT_EQ(Log::Captured().empty(), c.accepted);
    // A second frame shows that no load is left pending.
    rt->Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.sceneAfter);
}

INSTANTIATE_TEST_SUITE_P(Requests, LoadRequest,
                         ::testing::Values(LoadCase{"ByName", "MainMenu", -1, true, "MainMenu"},
                                           LoadCase{"ByPosition", "", 2, true, "Game"},
                                           LoadCase{"ReloadSelf", "Splash", -1, true, "Splash"},
                                           LoadCase{"UnknownName", "Nowhere", -1, false, "Splash"},
                                           LoadCase{"NameCaseMatters", "mainmenu", -1, false, "Splash"},
                                           LoadCase{"PositionPastTheEnd", "", 3, false, "Splash"}),
                         [](const auto& info) { return std::string(info.param.label); });

// No scene is active before a boot, and the refusals do not change that. The async form returns an
// operation even when refused, so its isDone can be read and is false.
TEST_F(SceneContract, NegativePositionAndUnknownBootAreRefused) {
    EXPECT_FALSE(rt->BootScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(-1));
    EXPECT_FALSE(SceneManager::GetActiveScene().isValid());
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(Log::Contains("Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
}

TEST_F(SceneContract, LoadKeepsSurvivorsWithChildrenAndTearsTheRestDownInOrder) {
    ASSERT_TRUE(rt->BootScene("Splash"));
    rt->Step();
    Ref<GameObject> keeperChild = GameObject::Find("Keeper/KeeperChild");
    Ref<GameObject> first = GameObject::Find("First");
    Ref<Probe> firstChildProbe = GameObject::Find("First/FirstChild")->GetComponent<Probe>();
    ASSERT_TRUE(keeperChild && first && firstChildProbe);
    journal.clear();

    loader()->byName = "MainMenu";
    rt->Step();
    // The teardown goes from parent to child and finishes the OnDisable calls before the first
    // OnDestroy. Menu is built and woken after that and gets no Start in this frame. Keeper and
    // its child leave no entries.
    const Journal expected = {"First:OnDisable",      "FirstChild:OnDisable", "Last:OnDisable", "First:OnDestroy",
                              "FirstChild:OnDestroy", "Last:OnDestroy",       "Menu:Awake",     "Menu:OnEnable"};
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstChildProbe);
    EXPECT_TRUE(keeperChild);
    // A kept object no longer belongs to a scene of the build list, which -1 marks.
    EXPECT_EQ(keeperChild->sceneBuildIndex(), -1);
    EXPECT_EQ(GameObject::Find("Menu")->sceneBuildIndex(), 1);

    // The survivors keep running in the next scene and survive a second load too.
    auto* keeperProbe = GameObject::Find("Keeper")->GetComponent<Probe>();
    int before = keeperProbe->updates;
    loader()->byIndex = 2;
    rt->StepFrames(2);
    // The load happens at the end of the first of the two frames, so the kept probe updates in
    // both.
    EXPECT_EQ(keeperProbe->updates, before + 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_TRUE(keeperChild);
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    EXPECT_EQ(keeperProbe->disables, 0);
}

TEST_F(SceneContract, DontDestroyOnLoadOnAChildIsRefusedAndTheChildGoesWithItsScene) {
    ASSERT_TRUE(rt->BootScene("Splash"));
    Ref<GameObject> child = GameObject::Find("First/FirstChild");
    DontDestroyOnLoad(child.get());
    EXPECT_TRUE(Log::Contains("DontDestroyOnLoad only works for root objects: FirstChild"));
    SceneManager::LoadScene("MainMenu");  // between frames: at once
    EXPECT_FALSE(child);
}

TEST_F(SceneContract, AsyncLoadReportsProgressThenDone) {
    ASSERT_TRUE(rt->BootScene("Splash"));
    struct AsyncLoader : Behaviour {
        std::shared_ptr<AsyncOperation> op;
        float progressInFrame = -1;
        void Update() override {
            // Guarded so that the load is asked for once; LateUpdate can then count on op being
            // set.
            if (!op) op = SceneManager::LoadSceneAsync("Game");
        }
        void LateUpdate() override { progressInFrame = op->progress; }
    };
    auto* keeper = GameObject::Find("Keeper");
    // Sitting on the kept object lets the loader, and the operation it holds, be read after the
    // load has replaced the scene.
    auto* a = keeper->AddComponent<AsyncLoader>();
    rt->Step();
    EXPECT_FLOAT_EQ(a->progressInFrame, 0.9f);
    ASSERT_TRUE(a->op);
    EXPECT_TRUE(a->op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
}

// The builder fails after Half has been created. BootScene turns the exception into a failed run,
// returns false and keeps the message, instead of letting it escape.
TEST_F(SceneContract, BadContentStopsTheRunWithItsMessage) {
    rt->SetBuildList({{"Broken", [] {
                           GameObject::Create("Half");
                           throw ContentError{"levels.json: entry 3: kill target is missing"};
                       }}});
    EXPECT_FALSE(rt->BootScene(0));
    EXPECT_TRUE(rt->failed());
    EXPECT_EQ(rt->fatalError(), "levels.json: entry 3: kill target is missing");
    int frames = Time::frameCount();
    rt->StepFrames(3);
    EXPECT_EQ(Time::frameCount(), frames) << "a failed run does not advance";
}

// ---- Refs -------------------------------------------------------------------------------

using RefRun = contract::RunTest;

// Destroying one component empties its own Ref, here held through a base type, and leaves the
// others. Destroying the object also empties the Refs to its remaining component and its
// transform.
TEST_F(RefRun, EmptyOnceTheObjectOrTheComponentIsDestroyed) {
    auto* g = MakeProbed(&journal, "Target");
    auto* other = g->AddComponent<Probe>(&journal, "Other", false);
    Ref<GameObject> obj = g;
    Ref<Probe> first = g->GetComponent<Probe>();
    Ref<Behaviour> second = other;  // through a base type
    Ref<Transform> t = g->transform();

    Destroy(other);
    rt.Step();
    EXPECT_TRUE(obj);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(g->GetComponents<Probe>().size(), 1u);

    Destroy(g);
    rt.Step();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(first);
    EXPECT_FALSE(t);
    EXPECT_TRUE(obj == nullptr);
    EXPECT_TRUE(first == second) << "two empty Refs compare equal";
}

TEST_F(RefRun, AReusedSlotDoesNotReviveAnOldRef) {
    Ref<GameObject> old = GameObject::Create("Old");
    const auto slot = old.get()->GetInstanceID();
    Destroy(old.get());
    rt.Step();
    // Allocate until the freed slot is handed out again.
    GameObject* reuse = nullptr;
    // The freed slot need not be the next one handed out, so up to 64 objects are created; the
    // assertion then makes sure that reuse happened before the old Ref is judged.
    for (int i = 0; i < 64 && !reuse; ++i) {
        auto* g = GameObject::Create("New");
        if (g->GetInstanceID() == slot) reuse = g;
    }
    ASSERT_NE(reuse, nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
}

TEST_F(RefRun, DestroyingATransformIsRefused) {
    auto* g = GameObject::Create("Solid");
    Ref<GameObject> ref = g;
    Destroy(g->transform());
    rt.Step();
    EXPECT_TRUE(ref);
    EXPECT_TRUE(Log::Contains("Destroying a Transform is not allowed; destroy its game object instead (Solid)"));
}

TEST_F(RefRun, DelayedDestroyCountsGameTime) {
    Ref<GameObject> ref = GameObject::Create("Later");
    Destroy(ref.get(), 0.5f);
    // 0.45 s falls short of the 0.5 s delay, and the further 0.1 s brings the total to 0.55 s,
    // past it.
    rt.StepSeconds(0.45);
    EXPECT_TRUE(ref);
    rt.StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

}  // namespace
