// The world keeps colliders filed between syncs and re-reads only what reported a change. Each
// case changes one thing the world caches, then checks what a ray sees at once (before any
// sync, the shapes of the last sync) and after the next physics step.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

struct World {
    GameObject* holder;  // the target's parent, at the origin
    GameObject* target;  // a ball 5 ahead of the ray's origin
    SphereCollider* ball;
    GameObject* elsewhere;  // an empty object 10 ahead
};

struct Seen {
    const char* name;  // what the ray hits first
    float distance;
};

struct SyncCase {
    const char* label;
    std::function<void(World&)> change;
    Seen atOnce;
    Seen afterStep;
};

constexpr Seen kTargetAsSynced{"Target", 4.5f};
constexpr Seen kBackstop{"Backstop", 29.9f};  // a wall behind everything
constexpr int kHiddenLayer = 8;               // the rays leave it out

const SyncCase kCases[] = {
    {"moved",
     [](World& w) {
         w.target->transform()->setPosition({0, 0, 10});
     },
     kTargetAsSynced,
     {"Target", 9.5f}},
    {"moved inside its cells",
     [](World& w) {
         w.target->transform()->setPosition({0, 0, 5.1f});
     },
     kTargetAsSynced,
     {"Target", 4.6f}},
    {"moved off the ray",
     [](World& w) {
         w.target->transform()->setPosition({3, 0, 5});
     },
     kTargetAsSynced, kBackstop},
    {"moved far and back",
     [](World& w) {
         w.target->transform()->setPosition({500, 0, 5});
         w.target->transform()->setPosition({0, 0, 6});
     },
     kTargetAsSynced,
     {"Target", 5.5f}},
    {"parent moved",
     [](World& w) {
         w.holder->transform()->setPosition({0, 0, 2});
     },
     kTargetAsSynced,
     {"Target", 6.5f}},
    {"parent turned", [](World& w) { w.holder->transform()->setRotation(Quaternion::Euler(0, 90, 0)); },
     kTargetAsSynced, kBackstop},
    {"parent scaled",
     [](World& w) {
         w.holder->transform()->setLocalScale({2, 2, 2});
     },
     kTargetAsSynced,
     {"Target", 9.0f}},
    {"reparented in place", [](World& w) { w.target->transform()->SetParent(w.elsewhere->transform(), true); },
     kTargetAsSynced, kTargetAsSynced},
    {"reparented, keeping its local place",
     [](World& w) { w.target->transform()->SetParent(w.elsewhere->transform(), false); },
     kTargetAsSynced,
     {"Target", 14.5f}},
    {"new parent moved after reparenting",
     [](World& w) {
         w.target->transform()->SetParent(w.elsewhere->transform(), true);
         w.elsewhere->transform()->setPosition({0, 0, 12});
     },
     kTargetAsSynced,
     {"Target", 6.5f}},
    {"old parent moved after reparenting",
     [](World& w) {
         w.target->transform()->SetParent(w.elsewhere->transform(), true);
         w.holder->transform()->setPosition({0, 0, 12});
     },
     kTargetAsSynced, kTargetAsSynced},
    {"radius", [](World& w) { w.ball->setRadius(2); }, kTargetAsSynced, {"Target", 3.0f}},
    {"centre",
     [](World& w) {
         w.ball->setCenter({0, 0, 1});
     },
     kTargetAsSynced,
     {"Target", 5.5f}},
    {"disabled", [](World& w) { w.ball->setEnabled(false); }, kBackstop, kBackstop},
    {"disabled, moved, enabled",
     [](World& w) {
         w.ball->setEnabled(false);
         w.target->transform()->setPosition({0, 0, 10});
         w.ball->setEnabled(true);
     },
     {"Target", 9.5f},
     {"Target", 9.5f}},
    {"deactivated", [](World& w) { w.target->SetActive(false); }, kBackstop, kBackstop},
    {"parent deactivated, moved, activated",
     [](World& w) {
         w.holder->SetActive(false);
         w.holder->transform()->setPosition({0, 0, 3});
         w.holder->SetActive(true);
     },
     {"Target", 7.5f},
     {"Target", 7.5f}},
    {"destroyed", [](World& w) { Destroy(w.target); }, kTargetAsSynced, kBackstop},
    {"collider destroyed", [](World& w) { Destroy(w.ball); }, kTargetAsSynced, kBackstop},
    {"turned trigger", [](World& w) { w.ball->setIsTrigger(true); }, kBackstop, kBackstop},
    {"layer the rays leave out", [](World& w) { w.target->setLayer(kHiddenLayer); }, kBackstop, kBackstop},
    {"layer out and back",
     [](World& w) {
         w.target->setLayer(kHiddenLayer);
         w.target->setLayer(3);
     },
     kTargetAsSynced, kTargetAsSynced},
    {"moved, then a new layer",
     [](World& w) {
         w.target->transform()->setPosition({0, 0, 10});
         w.target->setLayer(3);
     },
     kTargetAsSynced,
     {"Target", 9.5f}},
    {"layer outside 0..31", [](World& w) { w.target->setLayer(40); }, kBackstop, kBackstop},
    {"a second collider on the object",
     [](World& w) {
         auto* box = w.target->AddComponent<BoxCollider>();
         box->setSize({1, 1, 1});
         box->setCenter({0, 0, -2});  // front face 2.5 ahead
         w.target->transform()->setPosition({0, 0, 10});
     },
     kTargetAsSynced,
     {"Target", 7.5f}},  // the new box is tested where it is now, the ball where it was synced
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.label; }

class PhysicsSync : public ::testing::TestWithParam<SyncCase> {
protected:
    void Expect(const Seen& seen, const char* when) {
        SCOPED_TRACE(when);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, ~(1 << kHiddenLayer)));
        EXPECT_EQ(hit.collider->name(), seen.name);
        EXPECT_NEAR(hit.distance, seen.distance, 1e-3f);
    }
    Runtime rt;
};

TEST_P(PhysicsSync, ChangeIsSeen) {
    World w{};
    w.holder = GameObject::Create("Holder");
    w.target = GameObject::Create("Target", w.holder->transform());
    w.target->transform()->setLocalPosition({0, 0, 5});
    w.ball = w.target->AddComponent<SphereCollider>();
    w.ball->setRadius(0.5f);
    w.elsewhere = GameObject::Create("Elsewhere");
    w.elsewhere->transform()->setPosition({0, 0, 10});
    GameObject::Create("Backstop")->transform()->setPosition({0, 0, 30});
    GameObject::Find("Backstop")->AddComponent<BoxCollider>()->setSize({4, 4, 0.2f});
    rt.StepFrames(3);  // a physics step has filed everything
    Expect(kTargetAsSynced, "before the change");

    GetParam().change(w);
    Expect(GetParam().atOnce, "at once");
    rt.StepFrames(2);
    Expect(GetParam().afterStep, "after a step");
    rt.StepFrames(2);
    Expect(GetParam().afterStep, "after another step");
}

std::string CaseName(const ::testing::TestParamInfo<SyncCase>& info) {
    std::string n = info.param.label;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Changes, PhysicsSync, ::testing::ValuesIn(kCases), CaseName);

// Contacts come from the same filed shapes: a static trigger moved onto a resting body, by
// itself or through its parent, is met at the next step; one moved away is left.
struct Listener : Behaviour {
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& o) override { heard.push_back("Enter:" + o.name()); }
    void OnTriggerExit(Collider& o) override { heard.push_back("Exit:" + o.name()); }
};

TEST(PhysicsSyncContacts, StaticTriggerMovedOntoAndOffARestingBody) {
    struct Case {
        const char* label;
        bool throughParent;
    };
    for (const Case& c : {Case{"itself", false}, Case{"through its parent", true}}) {
        SCOPED_TRACE(c.label);
        Runtime rt;
        auto* mover = GameObject::Create("Mover");
        auto* body = mover->AddComponent<Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        mover->AddComponent<SphereCollider>()->setRadius(0.5f);
        auto* ears = mover->AddComponent<Listener>();
        auto* base = GameObject::Create("Base");
        auto* zone = GameObject::Create("Zone", base->transform());
        zone->transform()->setPosition({0, 0, 10});
        auto* trigger = zone->AddComponent<SphereCollider>();
        trigger->setRadius(0.5f);
        trigger->setIsTrigger(true);
        rt.StepFrames(3);
        ASSERT_TRUE(ears->heard.empty());

        (c.throughParent ? base : zone)
            ->transform()
            ->setPosition(c.throughParent ? Vector3{0, 0, -9.5f} : Vector3{0, 0, 0.5f});
        rt.StepFrames(2);
        ASSERT_EQ(ears->heard, (std::vector<std::string>{"Enter:Zone"}));
        (c.throughParent ? base : zone)->transform()->setPosition({0, 0, 40});
        rt.StepFrames(2);
        EXPECT_EQ(ears->heard, (std::vector<std::string>{"Enter:Zone", "Exit:Zone"}));
    }
}

// A level that stands still costs nothing after it is filed: steps and queries re-read only
// what moved.
TEST(PhysicsSyncCost, StandingLevelIsNotReadAgain) {
    Runtime rt;
    for (int i = 0; i < 50; ++i) {
        auto* g = GameObject::Create("Wall " + std::to_string(i));
        g->transform()->setPosition({static_cast<float>(i) * 3, 0, 5});
        g->AddComponent<BoxCollider>();
    }
    auto* walker = GameObject::Create("Walker");
    walker->AddComponent<SphereCollider>();
    rt.StepFrames(3);
    PhysicsWorld& world = PhysicsWorld::Get();
    std::uint64_t read = world.shapesRead();
    for (int f = 0; f < 30; ++f) {
        walker->transform()->setPosition({static_cast<float>(f) * 0.1f, 0, 0});
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
        rt.StepFrames(1);
    }
    // The walker at most once a frame (a frame without a sync folds two moves into one read);
    // the walls never.
    EXPECT_LE(world.shapesRead() - read, 30u);
    EXPECT_GT(world.shapesRead() - read, 0u);
}

}  // namespace

// A set that leaves a transform's numbers as they were (a character turned to where it already
// faces, every frame) is no change: nothing is re-read, on the transform itself or below it. A
// set that differs in any bit, down to the sign of a zero, is one.
TEST(PhysicsSyncCost, SettingTheSamePoseIsNoChange) {
    struct Setter {
        const char* label;
        std::function<void(Transform&)> same, other;
    };
    const Setter setters[] = {
        {"position", [](Transform& t) { t.setPosition(t.position()); },
         [](Transform& t) { t.setPosition(t.position() + Vector3{0, 0, 0.5f}); }},
        {"rotation", [](Transform& t) { t.setRotation(t.rotation()); },
         [](Transform& t) { t.setRotation(Quaternion::Euler({0, 90, 0})); }},
        {"both", [](Transform& t) { t.SetPositionAndRotation(t.position(), t.rotation()); },
         [](Transform& t) { t.SetPositionAndRotation(t.position(), Quaternion::Euler({0, 0, 45})); }},
        {"local position", [](Transform& t) { t.setLocalPosition(t.localPosition()); },
         [](Transform& t) { t.setLocalPosition({-0.0f, 0, 0}); }},
        {"local rotation", [](Transform& t) { t.setLocalRotation(t.localRotation()); },
         [](Transform& t) { t.setLocalRotation(Quaternion::Euler({10, 0, 0})); }},
        {"local scale", [](Transform& t) { t.setLocalScale(t.localScale()); },
         [](Transform& t) { t.setLocalScale({2, 2, 2}); }},
        {"local euler angles", [](Transform& t) { t.setLocalEulerAngles({0, 0, 0}); },
         [](Transform& t) { t.setLocalEulerAngles({0, 30, 0}); }},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.label);
        Runtime rt;
        auto* root = GameObject::Create("Root");
        auto* part = GameObject::Create("Part", root->transform());
        part->transform()->setLocalPosition({0, 0, 5});
        part->AddComponent<SphereCollider>();
        rt.StepFrames(2);
        PhysicsWorld& world = PhysicsWorld::Get();
        for (Transform* t : {root->transform(), part->transform()}) {
            std::uint64_t read = world.shapesRead();
            s.same(*t);
            rt.StepFrames(1);
            EXPECT_EQ(world.shapesRead(), read) << t->gameObject()->name();
        }
        std::uint64_t read = world.shapesRead();
        s.other(*root->transform());
        rt.StepFrames(1);
        EXPECT_EQ(world.shapesRead(), read + 1);
    }
}
