// The look-at behaviour's field of view and turning speed.
#include <gtest/gtest.h>

#include <cmath>

#include "mission/look_at_enemy.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// One angle between the turret's forward direction and the enemy, with the reaction expected after
// a single frame.
struct LookCase {
    float degreesOff;
    bool tracked;
    const char* log;  // nullptr: nothing logged
};

TEST(LookAtEnemyTest, TracksOnlyInsideMaxAngle) {
    // The rows enclose two limits. Tracking stops somewhere between 44 and 50 degrees, and the
    // "Return" line, still logged at 89, is gone at 120.
    const LookCase cases[] = {
        {30.0f, true, "Rotate the current transform"},
        {44.0f, true, "Rotate the current transform"},
        {50.0f, false, "Return........"},
        {89.0f, false, "Return........"},
        {120.0f, false, nullptr},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.degreesOff);
        TestRun run;
        auto* looker = TestRun::Spawn<LookAtEnemy>("Turret");
        auto* enemy = engine::GameObject::Create("Enemy");
        const float r = c.degreesOff * engine::kDeg2Rad;
        // Places the enemy 10 units away, turned from the z axis by the given angle. For 30
        // degrees that is about (5, 0, 8.66).
        enemy->transform()->setPosition({10.0f * std::sin(r), 0, 10.0f * std::cos(r)});
        looker->enemy = enemy;
        // Lines logged while the objects were being set up are dropped, so the counts below belong
        // to the one frame that follows.
        engine::Log::ClearCapture();
        run.StepFrames(1);
        const float turned = Quaternion::Angle(Quaternion::identity(), looker->transform()->rotation());
        if (c.tracked) {
            EXPECT_GT(turned, 0.0f);
            // At 200 degrees per second a frame of 1/60 s allows about 3.33 degrees. The extra
            // 0.01 absorbs rounding.
            EXPECT_LE(turned, 200.0f / 60.0f + 0.01f) << "at most lookSpeed × frame time";
        } else {
            EXPECT_EQ(turned, 0.0f);
        }
        EXPECT_EQ(TestRun::LogCount("Rotate the current transform"), c.tracked ? 1u : 0u);
        // A row with a null log expects zero for both messages, which is how the 120 degree case
        // differs from 50 and 89.
        EXPECT_EQ(TestRun::LogCount("Return........"), c.log && !c.tracked ? 1u : 0u);
    }
}

TEST(LookAtEnemyTest, SettlesFacingTheEnemyAndUsesTheFieldOfViewPoint) {
    TestRun run;
    auto* looker = TestRun::Spawn<LookAtEnemy>("Turret");
    auto* enemy = engine::GameObject::Create("Enemy");
    enemy->transform()->setPosition({5, 0, 5});  // 45 degrees: outside maxAngle for the turret itself
    looker->enemy = enemy;
    looker->maxAngle = 45.0f;
    // The field of view comes from a sensor already turned towards the enemy.
    auto* sensor = engine::GameObject::Create("Sensor");
    // The sensor looks along (1, 0, 1), straight at the enemy, so the angle measured from it is 0
    // although the turret itself is 45 degrees off.
    sensor->transform()->setRotation(Quaternion::LookRotation({1, 0, 1}));
    looker->fovStartPoint = sensor->transform();
    // Turning 45 degrees at 200 degrees per second takes about 0.23 s, so one second leaves time
    // to settle.
    run.StepSeconds(1.0);
    Vector3 facing = looker->transform()->forward();
    EXPECT_LT(Vector3::Angle(facing, {1, 0, 1}), 0.5f);

    engine::Destroy(enemy);
    // These frames run the behaviour with its target gone, so it has to test the reference before
    // using it.
    run.StepFrames(2);
    EXPECT_FALSE(looker->enemy);  // a removed enemy is simply no longer tracked
}

}  // namespace
