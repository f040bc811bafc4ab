// The one-live-instance rule: the first to wake claims the slot, a later one removes its own
// object, the claimed root is kept across loads when asked, and the slot starts empty again
// with every new run.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"

using namespace engine;

namespace {

// Claims the slot from Awake, which runs inside AddComponent, so by the time AddComponent returns
// the outcome is already in claimed. That is also why keep is a static: a field on the object
// could not be set before Awake reads it.
struct Claimer : Behaviour {
    static inline ClassState<Ref<Claimer>> instance{};
    static inline KeepAcrossLoads keep = KeepAcrossLoads::No;
    bool claimed = false;
    void Awake() override { claimed = ClaimSingleInstance(this, instance, keep); }
};

// Never claims from Awake: it is only ever found.
struct Found : Behaviour {
    // Nothing in this type writes the slot; it is filled by FindSingleInstance when a search
    // succeeds.
    static inline ClassState<Ref<Found>> instance{};
};

// The claimer sits under a root, so keeping it across loads must keep the root.
Claimer* SpawnClaimer(const std::string& name) {
    // The order matters. The child must hang under its root before AddComponent, because Awake
    // claims at once and keeping the object across loads has to find the root above it.
    auto* root = GameObject::Create(name + "Root");
    auto* child = GameObject::Create(name);
    child->transform()->SetParent(root->transform());
    return child->AddComponent<Claimer>();
}

// Starts a runtime with two empty scenes and boots the first. Both scenes build nothing, so
// whatever a test finds after loading "Two" was carried over from "One" and not created by the
// load.
std::unique_ptr<Runtime> NewRun() {
    RuntimeOptions o;
    o.buildList = {{"One", [] {}}, {"Two", [] {}}};
    auto rt = std::make_unique<Runtime>(std::move(o));
    rt->BootScene(0);
    return rt;
}

// One row per keep mode; firstSurvivesLoad is the expected answer for the claimer, its root and
// the slot alike.
struct ClaimCase {
    const char* label;
    KeepAcrossLoads keep;
    bool firstSurvivesLoad;
};
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.label; }

class ClaimSingleInstanceTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(ClaimSingleInstanceTest, FirstClaimsSecondIsDestroyedNextRunClaimsAfresh) {
    const ClaimCase& c = GetParam();
    // Must be set before the first SpawnClaimer, since Awake reads it. It is a plain static, so a
    // value left by an earlier case would otherwise carry into this one.
    Claimer::keep = c.keep;
    auto rt = NewRun();

    Claimer* first = SpawnClaimer("First");
    Ref<Claimer> firstRef(first);
    EXPECT_TRUE(first->claimed);
    EXPECT_EQ(Claimer::instance->get(), first);
    EXPECT_TRUE(ClaimSingleInstance(first, Claimer::instance, c.keep)) << "claiming again as the holder is no loss";

    Claimer* second = SpawnClaimer("Second");
    // Refs are taken while the second object still exists. After the next Step it is gone and the
    // raw pointer second must not be used, whereas a Ref can still be asked and turns false.
    Ref<GameObject> secondObject(second->gameObject());
    Ref<GameObject> secondRoot(GameObject::Find("SecondRoot"));
    EXPECT_FALSE(second->claimed);
    EXPECT_EQ(Claimer::instance->get(), first) << "the holder keeps the slot";
    // Destruction waits for the end of the frame, so a step is needed before the object reads as
    // gone.
    rt->Step();
    EXPECT_FALSE(secondObject) << "the second removes its own object";
    EXPECT_TRUE(secondRoot) << "only its own object, not the tree it sits in";
    ASSERT_TRUE(firstRef);

    SceneManager::LoadScene("Two");
    rt->Step();
    // The slot holds a Ref, so when the scene-only holder goes with its scene the slot reads null
    // without anyone clearing it.
    EXPECT_EQ(static_cast<bool>(firstRef), c.firstSurvivesLoad);
    EXPECT_EQ(GameObject::Find("FirstRoot") != nullptr, c.firstSurvivesLoad) << "the root is what is kept";
    EXPECT_EQ(Claimer::instance->get() != nullptr, c.firstSurvivesLoad);

    // The old runtime is ended first on purpose. A bare assignment would build the new run while
    // the old one was still alive, and only then destroy the old one.
    rt.reset();
    rt = NewRun();
    EXPECT_EQ(Claimer::instance->get(), nullptr) << "a new run starts with an empty slot";
    Claimer* fresh = SpawnClaimer("Fresh");
    EXPECT_TRUE(fresh->claimed);
    EXPECT_EQ(Claimer::instance->get(), fresh);
}

INSTANTIATE_TEST_SUITE_P(Keep, ClaimSingleInstanceTest,
                         ::testing::Values(ClaimCase{"KeptAcrossLoads", KeepAcrossLoads::Yes, true},
                                           ClaimCase{"SceneOnly", KeepAcrossLoads::No, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FindSingleInstance, FindsTheLiveObjectOnceAndKeepsItsRoot) {
    auto rt = NewRun();
    // A failed search returns null and must not spoil the slot: the same call succeeds below once
    // an object exists.
    EXPECT_EQ(FindSingleInstance(Found::instance), nullptr) << "nothing to find";

    auto* root = GameObject::Create("ServicesRoot");
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetParent(root->transform());
    Found* found = holder->AddComponent<Found>();
    // This call does the search and stores the result, which is why the next line can read the
    // same pointer straight from the slot.
    EXPECT_EQ(FindSingleInstance(Found::instance), found);
    EXPECT_EQ(Found::instance->get(), found);

    // A second one found later does not take over: the slot answers first.
    GameObject::Create("Other")->AddComponent<Found>();
    EXPECT_EQ(FindSingleInstance(Found::instance), found);

    // Nothing here asked for the object to be kept; finding it through FindSingleInstance was
    // enough to carry Holder and ServicesRoot over the load.
    SceneManager::LoadScene("Two");
    rt->Step();
    EXPECT_EQ(FindSingleInstance(Found::instance), found) << "kept across the load with its root";
    EXPECT_NE(GameObject::Find("ServicesRoot"), nullptr);
}

}  // namespace
