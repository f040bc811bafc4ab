// The rocket launcher's fire button and reload wait, and the missile's flight, blast and
// removal.
#include <gtest/gtest.h>

#include "mission/missile_add_force.h"
#include "mission/rocket_launcher.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/physics/physics.h"
#include "support/runtime_fixture.h"

namespace {

using engine::touch::TouchInput;

// Checks the rocket launcher on a built player rig, and the missile on its own. The fixture adds a
// bazooka with number 17, hangs the buttons, dust, animator and launcher on it, and drives it
// through weapon selection and simulated presses. Launcher tests read the launch count, the button
// states and the missiles found in the scene. Missile tests instantiate the same template directly
// and bracket its flight, blast and removal with timed steps.
engine::Template MissileTemplate(bool flies, float velocity = 1000.0f) {
    return engine::Template{"Missile", [flies, velocity] {
                                auto* g = engine::GameObject::Create("Missile");
                                auto* body = g->AddComponent<engine::Rigidbody>();
                                body->setUseGravity(false);
                                g->AddComponent<engine::SphereCollider>()->setRadius(0.2f);
                                g->AddComponent<engine::AudioSource>()->playOnAwake = false;
                                auto* explosive = g->AddComponent<engine::fps::ExplosiveObject>();
                                explosive->hitPoints = 10.0f;
                                explosive->blast.radius = 3.0f;
                                auto* model = engine::GameObject::Create("missileModel", g->transform());
                                auto* effect = engine::GameObject::Create("particleEffect", g->transform());
                                effect->SetActive(false);
                                auto* m = g->AddComponent<MissileAddForce>();
                                m->missileModel = model;
                                m->particleEffect = effect;
                                m->isDisableMissile = flies;
                                m->velocity = velocity;
                                return g;
                            }};
}

class RocketLauncherTest : public RuntimeFixture {
protected:
    engine::fps::PlayerRig rig;
    engine::Ref<RocketLauncher> launcher;
    engine::Ref<engine::fps::WeaponBehavior> weapon;
    engine::Ref<engine::Button> fire;
    engine::Ref<engine::GameObject> dummy, autoFireBtn;
    engine::Ref<engine::ParticleSystem> dust;
    engine::Ref<engine::Animator> anim;

    void Build(int ammo) {
        engine::fps::PlayerRigDef def;
        engine::fps::WeaponDef rifle;
        def.weapons.push_back(rifle);
        engine::fps::WeaponDef bazooka;
        bazooka.weaponNumber = 17;
        bazooka.name = "Bazooka";
        bazooka.withoutReload = true;
        bazooka.ammo = ammo;
        def.weapons.push_back(bazooka);
        {
            // Waking is held back until this scope closes, so the launcher wakes with its buttons,
            // weapon, missile template and reload wait already set.
            engine::WakeScope scope;
            rig = engine::fps::BuildPlayerRig(def);
            rig.player->invulnerable = true;
            auto* hud = engine::GameObject::Create("HUD");
            fire = engine::GameObject::Create("FireBtn", hud->transform())->AddComponent<engine::Button>();
            dummy = engine::GameObject::Create("DummyFireBtn", hud->transform());
            dummy->SetActive(false);
            autoFireBtn = engine::GameObject::Create("AutoShootBtn", hud->transform());
            // The search has to include inactive objects, because a weapon that isn't selected may
            // be switched off. The weapon found here is dereferenced just below, so the rig must
            // contain number 17.
            for (auto* w : rig.weapons->GetComponentsInChildren<engine::fps::WeaponBehavior>(true))
                if (w->weaponNumber == 17) weapon = w;
            engine::GameObject* w = weapon->gameObject();
            dust = engine::GameObject::Create("Dust", w->transform())->AddComponent<engine::ParticleSystem>();
            dust->playOnAwake = false;
            anim = w->AddComponent<engine::Animator>();
            auto* spawn = engine::GameObject::Create("SpawnPoint", w->transform());
            spawn->transform()->setLocalPosition({0, 0, 2});
            auto* l = w->AddComponent<RocketLauncher>();
            l->fireButton = fire;
            l->dummyFireButton = dummy;
            l->AutoFireBtn = autoFireBtn;
            l->dustParticleSystem = dust;
            // Missiles that don't fly stay where they are launched and hit nothing, so the number
            // in the scene depends only on launches and on their removal after five seconds.
            l->missile = MissileTemplate(false);
            l->spawnPoint = spawn->transform();
            l->rocketLauncherWeaponBehaviour = weapon;
            l->rocketLauncherAnim = anim;
            // The waits in the tests are chosen around this one second: 0.3 s falls inside it, and
            // a further 1.0 s falls past it.
            l->nextFireTime = 1.0f;
            launcher = l;
        }
        StepFrames(1);
    }
    // The second of stepping leaves time for the weapon switch to finish. A failed ASSERT returns
    // from this helper only, not from the test that called it.
    void SelectLauncher() {
        rig.weapons->SelectWeapon(17);
        StepSeconds(1.0);
        ASSERT_TRUE(launcher->gameObject()->activeInHierarchy());
    }
    // The frame after the release matters: it lets the launcher see the button up, so that the
    // following Tap counts as a new press.
    void Tap() {
        TouchInput::Press("Fire");
        StepFrames(1);
        TouchInput::Release("Fire");
        StepFrames(1);
    }
    static std::size_t Missiles() { return engine::FindObjectsOfType<MissileAddForce>().size(); }
};

TEST_F(RocketLauncherTest, TwoPressesWithinTheReloadWaitLaunchOneMissile) {
    Build(5);
    // Auto fire is switched on beforehand so that the check below proves that selecting the
    // launcher turns it off.
    rig.player->SetAutoFire(true);
    SelectLauncher();
    EXPECT_FALSE(rig.player->autoFire);
    EXPECT_FALSE(autoFireBtn->activeSelf());

    Tap();
    EXPECT_EQ(launcher->missilesLaunched, 1);
    EXPECT_TRUE(launcher->isFire);
    EXPECT_FALSE(fire->enabled());
    EXPECT_TRUE(dummy->activeSelf());
    EXPECT_TRUE(dust->isPlaying());
    EXPECT_EQ(std::count(anim->calls().begin(), anim->calls().end(), "SetTrigger Reload"), 1);
    // The lookup is unambiguous only because a single missile exists at this point.
    engine::GameObject* missile = engine::FindObjectOfType<MissileAddForce>()->gameObject();
    EXPECT_EQ(missile->transform()->parent(), nullptr) << "the missile is detached into the world";

    // About 0.3 s of the one-second wait has passed, so this second press must be dropped rather
    // than queued: the launch count and the missile count both stay at 1.
    StepSeconds(0.3);
    Tap();
    EXPECT_EQ(launcher->missilesLaunched, 1);
    EXPECT_EQ(Missiles(), 1u);

    StepSeconds(1.0);  // the wait is over: ready again
    EXPECT_FALSE(launcher->isFire);
    EXPECT_TRUE(fire->enabled());
    EXPECT_FALSE(dummy->activeSelf());
    EXPECT_FALSE(dust->isPlaying());
    Tap();
    EXPECT_EQ(launcher->missilesLaunched, 2);
}

TEST_F(RocketLauncherTest, NoRoundLeftKeepsTheFireButtonDisabled) {
    Build(0);
    // The loaded round is counted apart from the ammo given to Build, so it must be cleared as
    // well for the launcher to be truly empty.
    weapon->bulletsLeft = 0;
    SelectLauncher();
    Tap();
    EXPECT_EQ(launcher->missilesLaunched, 0);
    EXPECT_FALSE(fire->enabled());
    EXPECT_TRUE(dummy->activeSelf());
    // The loaded round alone is a rocket to fire.
    weapon->bulletsLeft = 1;
    Tap();
    EXPECT_EQ(launcher->missilesLaunched, 1);
}

TEST_F(RocketLauncherTest, PuttingTheLauncherAwayRestoresTheButtons) {
    Build(5);
    SelectLauncher();
    Tap();
    // The launch was only two frames ago, so the weapon is changed while the reload wait is still
    // running. The flag, buttons and dust must be reset even though the launcher's object becomes
    // inactive.
    rig.weapons->SelectWeapon(1);
    StepSeconds(1.0);
    EXPECT_FALSE(launcher->gameObject()->activeInHierarchy());
    EXPECT_FALSE(launcher->isFire);
    EXPECT_TRUE(fire->enabled());
    EXPECT_FALSE(dummy->activeSelf());
    EXPECT_TRUE(autoFireBtn->activeSelf());
    EXPECT_FALSE(dust->isPlaying());
}

TEST(MissileTest, FliesExplodesAsAMissileAndIsRemovedAfterItsEffect) {
    TestRun run;
    auto* wall = engine::GameObject::Create("Wall");
    // The wall is 1 thick and centred at z 10, so its near face is at 9.5. A missile of radius 0.2
    // flying at 20 m/s touches it after a little under half a second.
    wall->transform()->setPosition({0, 0, 10});
    wall->AddComponent<engine::BoxCollider>()->setSize({4, 4, 1});
    engine::GameObject* missile = engine::Instantiate(MissileTemplate(true), {0, 0, 0}, engine::Quaternion::identity());
    // The reference turns false once the object is destroyed, which the raw pointer can't show.
    engine::Ref<engine::GameObject> alive = missile;
    auto* m = missile->GetComponent<MissileAddForce>();
    auto* explosive = missile->GetComponent<engine::fps::ExplosiveObject>();
    EXPECT_TRUE(explosive->blast.isMissile);
    engine::Ref<engine::GameObject> effect = m->particleEffect;

    // After 0.2 s the missile is still short of the wall. The next step brings the total to 0.7 s,
    // by which time it must have hit.
    run.StepSeconds(0.2);
    EXPECT_GT(missile->transform()->position().z, 1.0f) << "20 m/s along its forward";
    run.StepSeconds(0.5);
    ASSERT_TRUE(explosive->exploded);
    EXPECT_FALSE(m->missileModel->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    // Now 3.0 s after creation, the effect is off again but the missile object still exists. The
    // last step takes it to 5.1 s, when the object must be gone.
    run.StepSeconds(2.3);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(effect->activeSelf());
    run.StepSeconds(2.1);
    EXPECT_FALSE(alive);
}

TEST(MissileTest, WithoutFlightItStaysAndGoesAfterFiveSeconds) {
    TestRun run;
    engine::Ref<engine::GameObject> missile =
        engine::Instantiate(MissileTemplate(false), {0, 0, 0}, engine::Quaternion::identity());
    // The two steps bracket the removal: still present and unmoved at 4.9 s, gone at 5.1 s.
    run.StepSeconds(4.9);
    ASSERT_TRUE(missile);
    EXPECT_EQ(missile->transform()->position(), engine::Vector3::zero());
    run.StepSeconds(0.2);
    EXPECT_FALSE(missile);
}

TEST(MissileTest, OnlyTheMissileBlastDoesFullDamageToAHelicopter) {
    for (bool isMissile : {true, false}) {
        SCOPED_TRACE(isMissile);
        // A new run for each flag value gives each blast its own helicopter with full hit points.
        TestRun run;
        engine::fps::BuildNPCManager();
        auto def = engine::fps::EnemyDef("Helicopter");
        def.isHelicopter = true;
        def.hitPoints = 1000.0f;
        def.sightRange = 0;
        engine::GameObject* heli =
            engine::Instantiate(engine::fps::MakeCharacterTemplate(def), {0, 0, 0}, engine::Quaternion::identity());
        auto* damage = heli->GetComponentInChildren<engine::fps::CharacterDamage>();
        ASSERT_NE(damage, nullptr);
        engine::fps::BlastDef blast;
        blast.damage = 500.0f;
        // Without falloff the distance from the blast centre doesn't reduce the damage, so the
        // missile case comes to exactly 1000 - 500 = 500. The other blast must leave more than
        // that.
        blast.falloff = false;
        blast.isMissile = isMissile;
        engine::fps::ApplyBlast({0, 0.5f, 0}, blast);
        if (isMissile)
            EXPECT_FLOAT_EQ(damage->hitPoints, 500.0f);
        else
            EXPECT_GT(damage->hitPoints, 500.0f);
    }
}

}  // namespace
