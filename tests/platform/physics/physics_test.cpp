// Physics against the engine contract: which shape pairs touch, the order of trigger and
// collision callbacks, the pairs that must stay silent, ray casts, and callbacks that tear
// down what they touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes every contact it hears as "label:Event:other".
struct Recorder : Behaviour {
    Recorder(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    // Not owned. OnDestroy writes through this pointer too, so the journal has to live longer than
    // the object that carries the recorder.
    Journal* journal;
    std::string label;
    // Optional hook that runs after the Enter entry is written, so a test can destroy or
    // deactivate objects from inside a callback and still find that entry in the journal.
    std::function<void(Collider&)> onEnter;
    Collision lastCollision;

    void note(const std::string& what, const std::string& other) {
        journal->push_back(label + ":" + what + ":" + other);
    }
    void OnTriggerEnter(Collider& o) override {
        note("Enter", o.name());
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider& o) override { note("Stay", o.name()); }
    void OnTriggerExit(Collider& o) override { note("Exit", o.name()); }
    void OnCollisionEnter(const Collision& c) override {
        // A copy, because a test reads the normal and relative velocity after the stepping call
        // has returned.
        lastCollision = c;
        note("Collision", c.gameObject->name());
    }
    void OnDestroy() override { journal->push_back(label + ":OnDestroy"); }
};

// Matches whole entries, so "A:Enter:B" does not count "A:Enter:Box". The cast gives tests a plain
// int to compare with literals and sums.
int Count(const Journal& j, const std::string& entry) {
    return static_cast<int>(std::count(j.begin(), j.end(), entry));
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }

    // The name doubles as the recorder's label, so journal entries can be predicted from the names
    // passed here. Pass record = false for objects whose contacts should stay out of the journal.
    GameObject* Make(const std::string& name, Vector3 at, bool record = true) {
        auto* g = GameObject::Create(name);
        g->transform()->setPosition(at);
        if (record) g->AddComponent<Recorder>(&journal, name);
        return g;
    }
    // Gravity is switched off so that a body moves only as its velocity says. Tests that need
    // falling add a Rigidbody directly instead of calling this.
    static Rigidbody* Body(GameObject* g, bool kinematic, Vector3 velocity = {}) {
        auto* b = g->AddComponent<Rigidbody>();
        b->setIsKinematic(kinematic);
        b->setUseGravity(false);
        b->setVelocity(velocity);
        return b;
    }
    static SphereCollider* Sphere(GameObject* g, float r, bool trigger = false) {
        auto* c = g->AddComponent<SphereCollider>();
        c->setRadius(r);
        c->setIsTrigger(trigger);
        return c;
    }
    static BoxCollider* Box(GameObject* g, Vector3 size, bool trigger = false) {
        auto* c = g->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return c;
    }
    // The height counts the round caps: radius 0.5 and height 2 leave a core segment of length 1,
    // from -0.5 to 0.5 along the axis.
    static CapsuleCollider* Capsule(GameObject* g, float r, float h, bool trigger = false) {
        auto* c = g->AddComponent<CapsuleCollider>();
        c->setRadius(r);
        c->setHeight(h);
        c->setIsTrigger(trigger);
        return c;
    }
    // Steps until at least one physics step has run.
    void Physics1() { rt.StepFrames(2); }

    // Members are destroyed in reverse order of declaration, so this must stay above rt: recorders
    // write their OnDestroy entries while the runtime goes down.
    Journal journal;  // outlives the runtime, whose teardown may still report
    Runtime rt;
};

// ---- which shapes touch ----------------------------------------------------------------

enum class S { Sphere, Box, Capsule };
// One collider in the units of its own setters, with the transform it sits on. Fields a shape does
// not use are left at 0.
struct ShapeSpec {
    S shape;
    float a, b, c;  // sphere: radius; box: size; capsule: radius, height
    Vector3 euler{};
    Vector3 scale{1, 1, 1};
};
struct PairCase {
    const char* label;
    ShapeSpec mover;
    ShapeSpec other;
    Vector3 otherAt;  // the mover sits at the origin
    bool touch;
};
// GoogleTest finds this by argument lookup and shows the label for a failing case instead of a
// dump of the struct's bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }

// Rotation and scale go on the transform, since the collider setters take only unscaled local
// sizes. The trigger flag is set through the base class, so one line serves the three shapes; it
// relies on the object having no other collider.
void AddShape(GameObject* g, const ShapeSpec& s, bool trigger) {
    g->transform()->setEulerAngles(s.euler);
    g->transform()->setLocalScale(s.scale);
    switch (s.shape) {
        case S::Sphere: g->AddComponent<SphereCollider>()->setRadius(s.a); break;
        case S::Box: g->AddComponent<BoxCollider>()->setSize({s.a, s.b, s.c}); break;
        case S::Capsule: {
            auto* c = g->AddComponent<CapsuleCollider>();
            c->setRadius(s.a);
            c->setHeight(s.b);
            break;
        }
    }
    if (trigger) g->GetComponent<Collider>()->setIsTrigger(true);
}

const ShapeSpec kBall{S::Sphere, 0.5f, 0, 0};
const ShapeSpec kCube{S::Box, 1, 1, 1};
const ShapeSpec kPill{S::Capsule, 0.5f, 2, 0};                   // along Y, segment from y -0.5 to 0.5
const ShapeSpec kLyingPill{S::Capsule, 0.5f, 4, 0, {0, 0, 90}};  // along X, segment x -1.5..1.5

const PairCase kPairs[] = {
    {"sphere-sphere touching", kBall, kBall, {0.95f, 0, 0}, true},
    {"sphere-sphere apart", kBall, kBall, {1.05f, 0, 0}, false},
    {"sphere-sphere scaled up", kBall, {S::Sphere, 0.5f, 0, 0, {}, {2, 2, 2}}, {1.45f, 0, 0}, true},
    {"sphere-box face", kBall, kCube, {0.95f, 0, 0}, true},
    {"sphere-box past the corner", kBall, kCube, {0.9f, 0.9f, 0}, false},
    // The turned box's bounds reach the ball; the box itself does not.
    {"sphere-turned box", kBall, {S::Box, 1, 1, 1, {0, 45, 0}}, {0.8f, 0, 0.8f}, false},
    {"sphere-turned box edge on", kBall, {S::Box, 1, 1, 1, {0, 45, 0}}, {1.15f, 0, 0}, true},
    {"sphere-capsule at the end cap", kBall, kPill, {0, 1.45f, 0}, true},
    {"sphere-capsule beyond the cap", kBall, kPill, {0, 1.55f, 0}, false},
    {"sphere-capsule beside the body", kBall, kPill, {0.95f, 0.3f, 0}, true},
    {"capsule-capsule side by side", kPill, kPill, {0.95f, 0, 0}, true},
    {"capsule-capsule apart", kPill, kPill, {1.05f, 0, 0}, false},
    {"capsule-capsule crossing above", kPill, kLyingPill, {0, 1.45f, 0}, true},
    {"capsule-capsule crossing clear", kPill, kLyingPill, {0, 1.55f, 0}, false},
    {"capsule-box under the cap", kPill, kCube, {0, 1.45f, 0}, true},
    {"capsule-box clear of the cap", kPill, kCube, {0, 1.55f, 0}, false},
    {"capsule-box beside", kPill, kCube, {0.95f, -0.2f, 0}, true},
    {"box-box overlapping", kCube, kCube, {0.95f, 0.5f, 0}, true},
    {"box-box apart", kCube, kCube, {1.05f, 0, 0}, false},
    {"box-capsule (box moving)", kCube, kPill, {0.95f, 0, 0}, true},
};

// PhysicsTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class ShapePairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ShapePairs, TouchOrNot) {
    const PairCase& c = GetParam();
    auto* mover = Make("Mover", {});
    // One side needs a body, because two static colliders stay silent even when they overlap.
    Body(mover, true);
    // The mover is the trigger: a kinematic body against a solid collider reports nothing, so
    // without the flag touching and not touching would look alike.
    AddShape(mover, c.mover, true);
    auto* other = Make("Other", c.otherAt);
    AddShape(other, c.other, false);
    Physics1();
    EXPECT_EQ(Count(journal, "Mover:Enter:Other"), c.touch ? 1 : 0);
    EXPECT_EQ(Count(journal, "Other:Enter:Mover"), c.touch ? 1 : 0);
    // The same shapes answer a sphere query the same way where the mover is a sphere.
    if (c.mover.shape == S::Sphere && c.mover.scale == Vector3::one()) {
        // The query radius equals the ball's real radius only at unit scale, which is what the
        // condition checks. The mover's own collider lies in the sphere as well, so the test
        // counts the other collider and not the size of the result.
        auto hits = Physics::OverlapSphere({}, c.mover.a, Physics::kAllLayers, true);
        EXPECT_EQ(std::count(hits.begin(), hits.end(), other->GetComponent<Collider>()), c.touch ? 1 : 0);
    }
}

// Turns a label into a test name, where spaces, hyphens and brackets are not accepted: "sphere-box
// face" becomes "sphere_box_face". Two labels that differ only in punctuation would collide, and
// names in a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapePairs, ::testing::ValuesIn(kPairs), [](const auto& info) {
    std::string n = info.param.label;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// ---- callbacks ---------------------------------------------------------------------------

TEST_F(PhysicsTest, MovingBodyThroughTriggerEntersStaysAndExitsOnBothSides) {
    // At 5 units a second for 2 seconds the mover travels from x -3 to about 7, so it passes right
    // through the zone and the exit falls within the run.
    auto* mover = Make("Mover", {-3, 0, 0});
    Body(mover, false, {5, 0, 0});  // 0.1 per physics step
    Sphere(mover, 0.5f);
    auto* zone = Make("Zone", {});
    Box(zone, {2, 2, 2}, true);
    rt.StepSeconds(2.0);

    // Each side is judged on its own entries, so the test does not depend on which of the two
    // hears an event first.
    for (const char* side : {"Mover", "Zone"}) {
        std::string me = side, other = me == "Mover" ? "Zone" : "Mover";
        Journal mine;
        // rfind with position 0 can match only at the start, which makes it a prefix test on the
        // label.
        for (auto& e : journal)
            if (e.rfind(me + ":", 0) == 0) mine.push_back(e);
        // Has to stop the test here, since front() and back() on an empty journal are undefined.
        ASSERT_FALSE(mine.empty()) << side;
        EXPECT_EQ(mine.front(), me + ":Enter:" + other);
        EXPECT_EQ(mine.back(), me + ":Exit:" + other);
        EXPECT_EQ(Count(mine, me + ":Enter:" + other), 1);
        EXPECT_EQ(Count(mine, me + ":Exit:" + other), 1);
        // Overlapping from x -1.5 to 1.5 at 0.1 a step: about thirty steps inside.
        int stays = Count(mine, me + ":Stay:" + other);
        // The range leaves room for rounding at both edges and for the first overlapping step,
        // which is reported as Enter and not as Stay.
        EXPECT_GE(stays, 25);
        EXPECT_LE(stays, 31);
    }
    EXPECT_EQ(PhysicsWorld::Get().contactCount(), 0u);
}

TEST_F(PhysicsTest, SilentPairs) {
    // Static against static, even overlapping and one a trigger.
    auto* a = Make("WallA", {});
    // Neither wall gets a Rigidbody; that is what makes the pair static. The three groups stand 10
    // units apart so that they cannot meet each other.
    Box(a, {1, 1, 1});
    auto* b = Make("WallB", {0.5f, 0, 0});
    Box(b, {1, 1, 1}, true);
    // An ignored pair.
    auto* ghost = Make("Ghost", {10, 0, 0});
    Body(ghost, false);
    auto* gc = Sphere(ghost, 0.5f, true);
    auto* gate = Make("Gate", {10.5f, 0, 0});
    auto* gatec = Box(gate, {1, 1, 1});
    // Takes colliders, not objects, so both have to exist by now. It is set before the first step,
    // or the overlap would already have been reported.
    Physics::IgnoreCollision(gc, gatec);
    // A kinematic body pressing into a solid wall reports no collision.
    auto* lift = Make("Lift", {20, 0, 0});
    Body(lift, true);
    Sphere(lift, 0.5f);
    auto* shaft = Make("Shaft", {20.5f, 0, 0});
    Box(shaft, {1, 1, 1});
    rt.StepSeconds(0.5);
    // The streamed message is evaluated only when the check fails, and then the journal has a
    // front entry to show.
    EXPECT_TRUE(journal.empty()) << journal.front();
    // Asked with the arguments swapped: an ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(gatec, gc));
    // An exact compare is possible because the ghost has no velocity and no gravity; any push from
    // the gate would show.
    EXPECT_EQ(ghost->transform()->position(), Vector3(10, 0, 0));

    // Undoing the ignore lets the pair meet; ignoring it again ends the contact with an exit.
    Physics::IgnoreCollision(gc, gatec, false);
    Physics1();
    EXPECT_EQ(Count(journal, "Ghost:Enter:Gate"), 1);
    Physics::IgnoreCollision(gc, gatec, true);
    Physics1();
    // The exit reaches both sides although the shapes still overlap, because ignoring ends the
    // contact itself.
    EXPECT_EQ(Count(journal, "Ghost:Exit:Gate"), 1);
    EXPECT_EQ(Count(journal, "Gate:Exit:Ghost"), 1);
}

// Every enemy's death ignores the pair of its dropped item and its own collider, and both
// die soon after: in a run of thousands of missions the table of ignored pairs must stay the
// size of the live pairs.
TEST_F(PhysicsTest, IgnoredPairsOfDestroyedCollidersDoNotAccumulate) {
    // This pair stays alive through the whole loop, to prove that clearing out dead pairs leaves
    // live ones alone.
    auto* keep = Make("Keeper", {});
    auto* keepc = Box(keep, {1, 1, 1});
    auto* other = Make("Other", {5, 0, 0});
    Physics::IgnoreCollision(keepc, Box(other, {1, 1, 1}));
    for (int i = 0; i < 2000; ++i) {
        auto* item = Make("Item", {0, 10, 0}, false);
        auto* body = Make("Body", {0, 12, 0}, false);
        Physics::IgnoreCollision(Sphere(item, 0.2f, true), Box(body, {1, 1, 1}));
        Destroy(item);
        Destroy(body);
        // Destroyed objects go at the end of the frame, so each round needs a frame for its two
        // colliders to die before the next pair is made.
        rt.StepFrames(1);
    }
    // A loose bound: the table may be cleaned in batches and need not be at its minimum. Without
    // any cleaning it would hold 2001 pairs here.
    EXPECT_LT(PhysicsWorld::Get().ignoredPairCount(), 130u);
    EXPECT_TRUE(Physics::GetIgnoreCollision(keepc, other->GetComponent<BoxCollider>()));
}

TEST_F(PhysicsTest, NoContactsWhileTimeIsStopped) {
    Time::setTimeScale(0);
    auto* mover = Make("Mover", {});
    Body(mover, false);
    // Both colliders are triggers; a trigger pair still reports as long as one side has a body.
    Sphere(mover, 0.5f, true);
    auto* zone = Make("Zone", {});
    Box(zone, {2, 2, 2}, true);
    // The objects overlap from the start, so silence over 30 frames comes from the stopped time
    // and not from distance. The enter is then expected once the scale is back at 1.
    rt.StepFrames(30);
    EXPECT_TRUE(journal.empty());
    Time::setTimeScale(1);
    Physics1();
    EXPECT_EQ(Count(journal, "Mover:Enter:Zone"), 1);
}

TEST_F(PhysicsTest, FallingBodyLandsOnFloorAndCollidesOnce) {
    // Centre at -0.5 and height 1 put the top face at y 0, so a ball of radius 0.5 comes to rest
    // with its centre at y 0.5.
    auto* floor = Make("Floor", {0, -0.5f, 0});
    Box(floor, {100, 1, 100});
    auto* ball = Make("Ball", {0, 3, 0});
    auto* body = ball->AddComponent<Rigidbody>();  // gravity on by default
    Sphere(ball, 0.5f);
    // The ball drops 2.5 units to the contact, which takes about 0.7 seconds; the rest of the time
    // lets it settle, and a resting contact must not count as another collision.
    rt.StepSeconds(2.0);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.25f);
    EXPECT_EQ(Count(journal, "Ball:Collision:Floor"), 1);
    EXPECT_EQ(Count(journal, "Floor:Collision:Ball"), 1);
    auto* rec = ball->GetComponent<Recorder>();
    // The normal points towards the object that receives the callback: up for the ball, down for
    // the floor.
    EXPECT_NEAR(rec->lastCollision.normal.y, 1.0f, 1e-3f);
    // A free fall of 2.5 units ends at about 7 units a second, so the recorded velocity must be
    // the one before the contact stopped the ball.
    EXPECT_LT(rec->lastCollision.relativeVelocity.y, -5.0f);  // it was falling fast
    EXPECT_EQ(floor->GetComponent<Recorder>()->lastCollision.normal.y, -rec->lastCollision.normal.y);
}

TEST_F(PhysicsTest, ForceModesAndGravity) {
    auto* g = Make("Body", {}, false);
    auto* b = g->AddComponent<Rigidbody>();
    b->setMass(2);
    rt.StepSeconds(1.0);  // about fifty steps of gravity
    // One second gives 9.81 in speed and 4.9 in distance. The tolerance covers about one step more
    // or less, as a step of 0.02 s adds 0.196.
    EXPECT_NEAR(b->velocity().y, -9.81f, 0.3f);
    EXPECT_NEAR(g->transform()->position().y, -4.9f, 0.4f);
    b->setUseGravity(false);
    b->setVelocity({});
    b->AddForce({2, 0, 0}, ForceMode::Impulse);         // 1 m/s on 2 kg
    b->AddForce({0, 0, 3}, ForceMode::VelocityChange);  // 3 m/s whatever the mass
    // Read before any step: Impulse and VelocityChange alter the velocity at once, while Force
    // below waits for the next physics step.
    EXPECT_EQ(b->velocity(), Vector3(1, 0, 3));
    b->AddForce({0, 100, 0}, ForceMode::Force);  // 50 m/s^2 for one step
    Physics1();
    // 100 on 2 kg is 50 m/s², and 0.02 s of it gives 1.0. A force that was not dropped after its
    // step would keep raising this value.
    EXPECT_NEAR(b->velocity().y, 1.0f, 1e-4f);
    b->setIsKinematic(true);
    // For a kinematic body the move lands with a physics step, so the position is checked after
    // stepping.
    b->MovePosition({7, 7, 7});
    Physics1();
    EXPECT_EQ(g->transform()->position(), Vector3(7, 7, 7));
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndTheBodyObject) {
    auto* player = Make("Player", {});
    Body(player, true);
    auto* feet = Make("Feet", {}, true);
    // Only the parent has a Rigidbody. The child's collider belongs to that body, which is why one
    // touch is heard by the parent's and the child's recorder.
    feet->transform()->SetParent(player->transform());
    Sphere(feet, 0.5f, true);
    auto* coin = Make("Coin", {0.5f, 0, 0});
    Sphere(coin, 0.3f);
    Physics1();
    EXPECT_EQ(Count(journal, "Player:Enter:Coin"), 1);
    EXPECT_EQ(Count(journal, "Feet:Enter:Coin"), 1);
    // The coin is told which collider touched it, so it hears the name of the child and not of the
    // body's object.
    EXPECT_EQ(Count(journal, "Coin:Enter:Feet"), 1);
    EXPECT_EQ(feet->GetComponent<Collider>()->attachedRigidbody(), player->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, DeactivatingTriggerObjectSendsExitAndReactivatingEntersAgain) {
    auto* player = Make("Player", {});
    Body(player, true);
    Sphere(player, 0.5f);
    auto* flag = Make("Flag", {0.5f, 0, 0});
    Sphere(flag, 0.5f, true);
    Physics1();
    ASSERT_EQ(Count(journal, "Player:Enter:Flag"), 1);
    flag->SetActive(false);
    // No step has run since SetActive, so the exit comes from inside that call.
    EXPECT_EQ(Count(journal, "Player:Exit:Flag"), 1);  // at once, while the flag is still there
    EXPECT_EQ(Count(journal, "Flag:Exit:Player"), 0);  // the flag's side is inactive now
    // Taken after deactivation as a baseline: the number of stays so far depends on how many steps
    // ran, and only growth would be wrong.
    const int stays = Count(journal, "Player:Stay:Flag");
    rt.StepFrames(5);
    EXPECT_EQ(Count(journal, "Player:Exit:Flag"), 1);
    EXPECT_EQ(Count(journal, "Player:Stay:Flag"), stays);
    flag->SetActive(true);
    Physics1();
    EXPECT_EQ(Count(journal, "Player:Enter:Flag"), 2);
    // A disabled collider leaves the same way.
    flag->GetComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(Count(journal, "Player:Exit:Flag"), 2);
    // Unlike SetActive(false), disabling the collider leaves the recorder's object active, so this
    // time both sides hear the exit.
    EXPECT_EQ(Count(journal, "Flag:Exit:Player"), 1);  // its object is still active
    EXPECT_EQ(PhysicsWorld::Get().contactCount(), 0u);
}

TEST_F(PhysicsTest, CallbackDestroyingTheOtherObjectIsSafe) {
    auto* player = Make("Player", {});
    Body(player, true);
    Sphere(player, 0.5f);
    // A Ref tests as false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> coin = Make("Coin", {0.5f, 0, 0});
    Sphere(coin.get(), 0.3f, true);
    auto* rec = player->GetComponent<Recorder>();
    // Destroys the coin while the physics step is still delivering callbacks for this very
    // contact.
    rec->onEnter = [](Collider& other) { Destroy(other.gameObject()); };
    Physics1();
    EXPECT_FALSE(coin);
    // The coin heard its enter in the same step (it goes at the end of the frame), then the
    // player heard it leave; the coin's own side is being torn down and hears nothing more.
    EXPECT_EQ(Count(journal, "Player:Enter:Coin"), 1);
    EXPECT_EQ(Count(journal, "Coin:Enter:Player"), 1);
    EXPECT_EQ(Count(journal, "Player:Exit:Coin"), 1);
    EXPECT_EQ(Count(journal, "Coin:Exit:Player"), 0);
    rt.StepFrames(3);
    EXPECT_EQ(Count(journal, "Player:Stay:Coin"), 0);
    EXPECT_EQ(PhysicsWorld::Get().contactCount(), 0u);
}

// Both recorders get the same hook, so the test holds for either order of delivery: whichever side
// is called first, the sum of the two Enter counts is 1.
TEST_F(PhysicsTest, CallbackDeactivatingTheOtherSideStopsItsEnter) {
    auto* player = Make("Player", {});
    Body(player, true);
    Sphere(player, 0.5f);
    auto* pickup = Make("Pickup", {0.5f, 0, 0});
    Sphere(pickup, 0.3f, true);
    // Whichever side hears first switches the pickup off; the pickup then hears nothing.
    for (auto* r : {player->GetComponent<Recorder>(), pickup->GetComponent<Recorder>()})
        r->onEnter = [pickup](Collider&) { pickup->SetActive(false); };
    Physics1();
    EXPECT_EQ(Count(journal, "Player:Enter:Pickup") + Count(journal, "Pickup:Enter:Player"), 1);
    EXPECT_EQ(Count(journal, "Pickup:Exit:Player"), 0);
    EXPECT_EQ(PhysicsWorld::Get().contactCount(), 0u);
}

// Uses a plain TEST with its own Runtime in a block, so the journal can be read after the runtime
// has been torn down; the fixture would keep its runtime alive until the test body has ended.
TEST(PhysicsRun, EndingRunWithContactsCallsNoOneAfterDestroy) {
    Journal journal;
    {
        Runtime rt;
        auto* a = GameObject::Create("A");
        a->AddComponent<Recorder>(&journal, "A");
        a->AddComponent<Rigidbody>()->setUseGravity(false);
        a->AddComponent<SphereCollider>()->setIsTrigger(true);
        auto* b = GameObject::Create("B");
        b->AddComponent<Recorder>(&journal, "B");
        b->AddComponent<SphereCollider>();
        rt.StepFrames(2);
        // Makes sure a contact is really open when the block ends; without one the checks below
        // would prove nothing.
        ASSERT_EQ(Count(journal, "A:Enter:B"), 1);
    }
    EXPECT_EQ(Count(journal, "A:Exit:B") + Count(journal, "B:Exit:A"), 0);
    EXPECT_EQ(Count(journal, "A:OnDestroy") + Count(journal, "B:OnDestroy"), 2);
}

// ---- ray casts and overlaps ---------------------------------------------------------------

TEST_F(PhysicsTest, RaycastFindsNearestWithinDistanceAndSkipsTriggers) {
    // Along +Z from the origin the surfaces lie at 1.5 (Zone, a trigger), 4.5 (Near) and 9 (Far).
    // Side stands off that line, with its flank at x 2.5 and its top at y 1.
    auto* near = Make("Near", {0, 0, 5}, false);
    Box(near, {1, 1, 1});
    auto* far = Make("Far", {0, 0, 10}, false);
    Sphere(far, 1.0f);
    auto* zone = Make("Zone", {0, 0, 2}, false);
    Sphere(zone, 0.5f, true);
    auto* side = Make("Side", {3, 0, 0}, false);
    Capsule(side, 0.5f, 2);

    struct Case {
        const char* label;
        Vector3 origin, dir;
        float maxDistance;
        bool triggers;
        const char* expect;  // nullptr: no hit
        float distance;
    };
    // Each distance follows from the layout: from z 7 the ball's surface at 9 is 2.0 away, and
    // from y 5 the capsule's top at 1 is 4.0 away. The ray that starts inside the box stops at 3.9
    // because Far, 4.0 away, would otherwise be hit.
    const Case cases[] = {
        {"nearest of a row", {0, 0, 0}, {0, 0, 1}, 100, false, "Near", 4.5f},
        {"trigger skipped by default", {0, 0, 0}, {0, 0, 1}, 100, false, "Near", 4.5f},
        {"trigger when asked", {0, 0, 0}, {0, 0, 1}, 100, true, "Zone", 1.5f},
        {"max distance short of it", {0, 0, 0}, {0, 0, 1}, 4.4f, false, nullptr, 0},
        {"max distance just reaching", {0, 0, 0}, {0, 0, 1}, 4.6f, false, "Near", 4.5f},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, false, "Near", 4.5f},
        {"from behind the box", {0, 0, 7}, {0, 0, 1}, 100, false, "Far", 2.0f},
        {"capsule from the side", {0, 0, 0}, {1, 0, 0}, 100, false, "Side", 2.5f},
        {"capsule from above", {3, 5, 0}, {0, -1, 0}, 100, false, "Side", 4.0f},
        {"starting inside does not hit", {0, 0, 5}, {0, 0, 1}, 3.9f, false, nullptr, 0},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, true, nullptr, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, c.maxDistance, &hit, Physics::kAllLayers, c.triggers);
        ASSERT_EQ(got, c.expect != nullptr);
        // On a miss there is no result to compare, so the checks on hit are left out.
        if (!got) continue;
        EXPECT_EQ(hit.transform->gameObject()->name(), c.expect);
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The hit distance is in world units even for a direction of length 7, so the expected
        // point is built from the normalised direction.
        Vector3 expectPoint = c.origin + c.dir.normalized() * c.distance;
        EXPECT_NEAR(Vector3::Distance(hit.point, expectPoint), 0, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(hit.normal, c.dir.normalized()), -1.0f, 1e-3f);  // all face-on here
    }

    // Layers: a mask without the box's layer sees through it.
    near->setLayer(8);
    RaycastHit hit;
    // The mask has one bit per layer, and ~(1 << 8) clears bit 8 alone. The trigger in front is
    // still skipped by default, so the ray reaches Far.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, ~(1 << 8)));
    EXPECT_EQ(hit.collider->name(), "Far");

    // Results come back sorted by distance. Near is on layer 8 by now and is found because the
    // full mask includes it.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "Zone");
    EXPECT_EQ(all[1].collider->name(), "Near");
    EXPECT_EQ(all[2].collider->name(), "Far");

    // A caller's test passes the refused ones through; triggers and layers still apply first.
    near->setLayer(0);
    auto notNear = [](const Collider& c) { return c.name() != "Near"; };
    // Near is refused and the search goes on behind it, to the ball's surface at 9.0.
    ASSERT_TRUE(Physics::RaycastWhere({0, 0, 0}, {0, 0, 1}, 100, &hit, notNear));
    EXPECT_EQ(hit.collider->name(), "Far");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    ASSERT_TRUE(Physics::RaycastWhere({0, 0, 0}, {0, 0, 1}, 100, &hit, notNear, Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider->name(), "Zone");
    // Far would pass the test but starts at 9.0, beyond the reach of 8.5; the refused box must not
    // come back as a substitute.
    EXPECT_FALSE(Physics::RaycastWhere({0, 0, 0}, {0, 0, 1}, 8.5f, &hit, notNear));
    EXPECT_FALSE(Physics::RaycastWhere({0, 0, 0}, {0, 0, 1}, 100, &hit, [](const Collider&) { return false; }));
    ASSERT_TRUE(Physics::RaycastWhere({0, 0, 0}, {0, 0, 1}, 100, &hit, nullptr));  // no test: every collider
    EXPECT_EQ(hit.collider->name(), "Near");
}

TEST_F(PhysicsTest, QueriesFollowTheWorldAcrossSteps) {
    auto* target = Make("Target", {0, 0, 5}, false);
    Sphere(target, 0.5f);
    // No frame has run yet, so a query has to work on colliders that no physics step has seen.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    rt.StepFrames(1);
    // Moved and stepped: the ray finds it at its new place.
    target->transform()->setPosition({0, 0, 20});
    rt.StepFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    // A collider made since the last step is seen at once; a deactivated one is gone at once.
    auto* wall = Make("Wall", {0, 0, 3}, false);
    // The wall is 0.2 thick, so its front is at z 2.9, well ahead of the target at 19.5.
    Box(wall, {4, 4, 0.2f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    wall->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
    EXPECT_EQ(hit.collider->name(), "Target");
    // A long ray across a large, sparse world still finds a far target.
    auto* distant = Make("Distant", {0, 0, 700}, false);
    Sphere(distant, 1.0f);
    // Takes the target out of the line, so that the far ball at z 699 is the first thing the ray
    // can meet. The wall is still inactive.
    target->SetActive(false);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 800, &hit));
    EXPECT_EQ(hit.collider->name(), "Distant");
    // The same world with a ray of 600, which ends 99 short of the ball.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 600));
}

TEST_F(PhysicsTest, OverlapSphereAndBrokenInput) {
    for (int i = 0; i < 5; ++i) Sphere(Make("S" + std::to_string(i), {static_cast<float>(i) * 2, 0, 0}, false), 0.5f);
    // Centres are at x 0, 2, 4, 6 and 8. S1 and S3 come within 1.5 of the query point, inside 2.6;
    // S0 and S4 come no nearer than 3.5.
    auto hits = Physics::OverlapSphere({4, 0, 0}, 2.6f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0]->name(), "S1");
    EXPECT_EQ(hits[2]->name(), "S3");
    // A negative radius and a NaN centre give an empty result, not an error.
    EXPECT_TRUE(Physics::OverlapSphere({4, 0, 0}, -1).empty());
    EXPECT_TRUE(Physics::OverlapSphere({NAN, 0, 0}, 1).empty());
    // A body whose transform went bad touches nothing and breaks nothing.
    auto* bad = Make("Bad", {NAN, 0, 0});
    Body(bad, false);
    Sphere(bad, 1);
    rt.StepFrames(3);
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100));  // S0 is still found
    // The bad body does have a recorder, so a false contact with S0 would appear under its label.
    EXPECT_EQ(Count(journal, "Bad:Enter:S0"), 0);
}

}  // namespace
