// The one-line behaviours and the hand IK.
#include <gtest/gtest.h>

#include "mission/animator_ik.h"
#include "mission/small_behaviours.h"
#include "platform/audio/audio.h"
#include "platform/device/cursor.h"
#include "platform/physics/physics.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

namespace {

// Covers a set of small, independent components, each in a scene built for it: timed removal, a
// fading image, rotation, sound muting, triggers, a ranking row and hand IK. The tests set fields
// on a component, step simulated frames or seconds, and read back the object it acts on. Where a
// value has to be in place before a component wakes, creation happens inside a wake scope or on an
// inactive object.
TEST(SmallBehavioursTest, TimedRemovalByRoutineStopsWhenSwitchedOffButTheEngineTimerDoesNot) {
    struct Case {
        bool routine;
        bool switchedOff;
        bool removed;
    };
    const Case cases[] = {
        {true, false, true},
        {true, true, false},
        {false, false, true},
        {false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "routine " << c.routine << " off " << c.switchedOff);
        TestRun run;
        engine::GameObject* g = engine::GameObject::Create("Temp");
        {
            // The scope keeps the added component from waking until its delay has been set.
            engine::WakeScope scope;
            if (c.routine)
                g->AddComponent<DestroyAfterSomeTime>()->TimeToDestroy = 1.0f;
            else
                g->AddComponent<DestryObject>()->destroyTime = 1.0f;
        }
        engine::Ref<engine::GameObject> ref = g;
        run.StepSeconds(0.5);
        ASSERT_TRUE(ref);
        // This is halfway through the one-second delay. An inactive object's routines stop, so
        // only the engine's own timer still removes it by 1.5 s.
        if (c.switchedOff) g->SetActive(false);
        run.StepSeconds(1.0);
        EXPECT_EQ(!ref, c.removed);
    }
}

TEST(SmallBehavioursTest, FadedImageSwitchesItsObjectOffOnce) {
    TestRun run;
    auto* image = TestRun::Spawn<engine::Image>("Fade");
    auto* fade = image->gameObject()->AddComponent<DestroyFadeImage>();
    run.StepFrames(2);
    EXPECT_TRUE(fade->flag);
    EXPECT_TRUE(image->gameObject()->activeSelf());
    // An image that is still visible is left alone, as the two frames above show. Reaching zero
    // alpha is what triggers the switch-off.
    image->color.a = 0.0f;
    run.StepFrames(1);
    EXPECT_FALSE(fade->flag);
    EXPECT_FALSE(image->gameObject()->activeSelf());
    // The alpha is still zero here, so only the cleared flag keeps the object from being switched
    // off a second time.
    image->gameObject()->SetActive(true);
    run.StepFrames(2);
    EXPECT_TRUE(image->gameObject()->activeSelf()) << "only once";
}

TEST(SmallBehavioursTest, RotateTurnsAHundredDegreesPerSecondAboutY) {
    TestRun run;
    auto* r = TestRun::Spawn<Rotate>("Prop");
    // The starting angle is set before the first frame so that the rotation continues from it: 10
    // + 100 * 0.5 = 60 degrees. The tolerance of 2 covers a frame more or less, as one frame at 60
    // per second turns about 1.7 degrees.
    r->transform()->setEulerAngles({0, 10, 0});
    run.StepSeconds(0.5);
    EXPECT_NEAR(r->angle.y, 60.0f, 2.0f);
    EXPECT_NEAR(r->transform()->eulerAngles().y, r->angle.y, 0.1f);
    // With time scale zero the frames still run but scaled time stands still, so the angle must
    // not change.
    engine::Time::setTimeScale(0.0f);
    const float held = r->angle.y;
    run.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(r->angle.y, held);
}

TEST(SmallBehavioursTest, AudioSourceSilencedOnlyWhenTheManagerSaysSoundIsOff) {
    struct Case {
        bool manager;
        bool soundOn;
        bool enabledAfter;
    };
    // A missing manager leaves the source enabled, so a scene without one keeps its sound.
    const Case cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.manager << c.soundOn);
        TestRun run;
        if (c.manager) {
            auto* g = engine::GameObject::Create("TarkSoundManager");
            for (int i = 0; i < 2; ++i) g->AddComponent<engine::AudioSource>()->playOnAwake = false;
            g->AddComponent<TarkSoundManager>();
            // The setting is written after the manager is added, so the speaker meets the value
            // from the table whatever the manager did while waking.
            GameConfiguration::SetIntegerKeyValue(TarkSoundManager::KEY_isSoundON, c.soundOn ? 1 : 0);
        }
        auto* g = engine::GameObject::Create("Speaker");
        // The object stays off while it is put together, so the source is already there when the
        // behaviour first runs. The check follows SetActive with no frame between, so the decision
        // must be made during activation.
        g->SetActive(false);
        auto* source = g->AddComponent<engine::AudioSource>();
        g->AddComponent<EnableDisableAudio>();
        g->SetActive(true);
        EXPECT_EQ(source->enabled(), c.enabledAfter);
    }
}

TEST(SmallBehavioursTest, CursorClimbTriggerRespawnScalerAndRankingRow) {
    TestRun run;
    TestRun::Spawn<MouseLock>("Lock");
    run.StepFrames(1);
    EXPECT_FALSE(engine::Cursor::visible.get());

    // A body walking into the climb trigger switches the climb collider on; the respawn
    // trigger puts it back on its node.
    auto* climbZone = engine::GameObject::Create("ClimbZone");
    climbZone->transform()->setPosition({0, 0, 10});
    climbZone->AddComponent<engine::BoxCollider>()->setIsTrigger(true);
    auto* climbCollider = engine::GameObject::Create("Edge")->AddComponent<engine::BoxCollider>();
    climbCollider->transform()->setPosition({0, 50, 0});
    // The collider starts disabled, so finding it enabled later proves the trigger did it. At a
    // height of 50 it is also well out of the body's path.
    climbCollider->setEnabled(false);
    climbZone->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climbCollider;

    auto* pit = engine::GameObject::Create("Pit");
    pit->transform()->setPosition({0, 0, -10});
    pit->AddComponent<engine::BoxCollider>()->setIsTrigger(true);
    auto* node = engine::GameObject::Create("Node");
    node->transform()->setPosition({100, 0, 0});
    pit->AddComponent<Respawn>()->RespawnNode = node->transform();

    auto* body = engine::GameObject::Create("Body");
    body->transform()->setPosition({0, 0, 30});
    body->AddComponent<engine::SphereCollider>();
    // The body needs a rigidbody to raise trigger events, and without gravity it stays exactly
    // where the test puts it.
    body->AddComponent<engine::Rigidbody>()->setUseGravity(false);
    // These frames pass with the body outside both zones, so each later move counts as an entry.
    run.StepFrames(2);
    body->transform()->setPosition({0, 0, 10});
    run.StepFrames(2);
    EXPECT_TRUE(climbCollider->enabled());
    body->transform()->setPosition({0, 0, -10});
    run.StepFrames(2);
    EXPECT_EQ(body->transform()->position(), (engine::Vector3{100, 0, 0}));

    auto* scaler = TestRun::Spawn<FPSParticleSystemScaler>("Particles");
    scaler->particlesScale = 2.5f;
    run.StepFrames(1);
    EXPECT_FLOAT_EQ(scaler->oldScale, 2.5f);

    auto* row = TestRun::Spawn<SampleItem>("Row");
    row->nameLabel = engine::GameObject::Create("Name")->AddComponent<engine::Text>();
    row->pointsLabel = engine::GameObject::Create("Points")->AddComponent<engine::Text>();
    row->iconImage = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
    row->iconRank = engine::GameObject::Create("Rank")->AddComponent<engine::Image>();
    auto* ranking = TestRun::Spawn<ShowScore>("Ranking");
    Item item{"Hawk", engine::Sprite{"hawk"}, engine::Sprite{"gold"}, 0};
    // Repeating SetUp gives a value outside 1001 to 2999 many chances to show up, and ASSERT stops
    // at the first one. The label must hold a number, since stoi throws on other text.
    for (int i = 0; i < 200; ++i) {
        row->SetUp(item, ranking);
        const int points = std::stoi(row->pointsLabel->text);
        ASSERT_GE(points, 1001);
        ASSERT_LT(points, 3000);
    }
    EXPECT_EQ(row->nameLabel->text, "Hawk");
    EXPECT_EQ(row->iconImage->sprite, engine::Sprite{"hawk"});
    EXPECT_EQ(row->iconRank->sprite, engine::Sprite{"gold"});
    EXPECT_EQ(row->rankingManager.get(), ranking);
}

TEST(AnimatorIKTest, PinsBothHandsToTheirTargetsOnEveryIKPass) {
    TestRun run;
    auto* body = engine::GameObject::Create("Soldier");
    auto* animator = body->AddComponent<engine::Animator>();
    animator->AddState({"Idle"});
    // The hands are pinned from the animator's IK callback, which runs only when the IK pass is
    // switched on.
    animator->ikPass = true;
    auto* left = engine::GameObject::Create("LeftGrip");
    auto* right = engine::GameObject::Create("RightGrip");
    left->transform()->setPosition({-0.2f, 1.2f, 0.5f});
    right->transform()->setPosition({0.2f, 1.1f, 0.7f});
    right->transform()->setEulerAngles({0, 30, 0});
    auto* ik = body->AddComponent<AnimatorIK>();
    ik->leftHandPos = left->transform();
    ik->rightHandPos = right->transform();
    run.StepFrames(2);
    using engine::AvatarIKGoal;
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), left->transform()->position());
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), right->transform()->position());
    // Rotations are compared by the angle between them, which tolerates rounding and the two
    // quaternion signs that describe the same rotation.
    EXPECT_LT(
        engine::Quaternion::Angle(animator->GetIKRotation(AvatarIKGoal::RightHand), right->transform()->rotation()),
        0.01f);
    // The feet are given full weight too, although only the hands have targets here.
    for (AvatarIKGoal g :
         {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
        EXPECT_EQ(animator->GetIKPositionWeight(g), 1.0f);
        EXPECT_EQ(animator->GetIKRotationWeight(g), 1.0f);
    }
    // The weapon moved: the hands follow on the next pass.
    left->transform()->setPosition({-0.3f, 1.0f, 0.4f});
    run.StepFrames(1);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), left->transform()->position());
}

}  // namespace
