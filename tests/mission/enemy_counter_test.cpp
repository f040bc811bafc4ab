// The enemy counter: the story-mode count text, the grenade count kept with the weapon and
// the store, the grenade call, the picked-up weapon fall-back and the infinite-mode timer.
#include <gtest/gtest.h>

#include "platform/anim/anim.h"
#include "platform/kits/touch/touch_input.h"
#include "wave_test_scene.h"

namespace {

// Build() adds the weapons the counter watches and connects them to it. A test without a grenade
// weapon calls scene.Build() directly instead. Stored stock has to be set before either call.
class EnemyCounterTest : public RuntimeFixture {
protected:
    WaveScene scene;
    engine::Ref<engine::fps::WeaponBehavior> grenades, m64;
    engine::Ref<engine::Text> grenadeText;

    // The scene plus a grenade weapon and the two pick-up weapons under the player's holder.
    void Build(WaveSceneDef def = {}) {
        auto weapon = [](int number, bool isGrenade) {
            engine::fps::WeaponDef w;
            w.weaponNumber = number;
            w.isGrenade = isGrenade;
            return w;
        };
        // 17 is the grenade, 9 the picked-up weapon whose ammunition is watched, and 8 the weapon
        // the player falls back to when 9 runs dry.
        def.extraWeapons = {weapon(17, true), weapon(9, false), weapon(8, false)};
        scene.Build(def);
        auto* holder = scene.player->GetComponentInChildren<engine::fps::PlayerWeapons>(true);
        grenades = holder->Weapon(17);
        m64 = holder->Weapon(9);
        grenadeText = engine::GameObject::Create("gernadeLeftText")->AddComponent<engine::Text>();
        scene.counter->gernadeWeaaponBehaviour = grenades;
        scene.counter->gernadeLeftText = grenadeText;
        scene.counter->m64PickUp_Weapon = m64;
        // The counter receives its weapons and label only after the scene is built, so it needs
        // this frame to copy the stored stock into them.
        StepFrames(1);
    }
    int StoredGrenades() { return GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_GRENADE); }
};

TEST_F(EnemyCounterTest, StoryTextFollowsTheWaveManager) {
    Build({4, {10}});
    StepSeconds(2.1);
    EXPECT_EQ(scene.remainingText->text, "10 / 10");
    // Each kill lowers the first number only: 10 - 3 gives "7 / 10", with the total unchanged.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WaveScene::KillOne());
        StepSeconds(0.1);
    }
    EXPECT_EQ(scene.remainingText->text, "7 / 10");
}

TEST_F(EnemyCounterTest, GrenadeStockFollowsGrantsAndThrows) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_GRENADE, 2);
    Build();
    EXPECT_EQ(grenades->ammo, 2);
    EXPECT_EQ(grenadeText->text, "2");

    // A grant lands in the store and raises the shared flag; the counter shows it that frame.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_GRENADE, 3);
    // Stock flows both ways. The raised flag brings the stored 3 into the weapon and label, while
    // a throw is noticed on the weapon and written back to the store, 3 - 1 = 2.
    GameConfiguration::RaiseStockChanged();
    StepFrames(1);
    EXPECT_EQ(grenades->ammo, 3);
    EXPECT_EQ(grenadeText->text, "3");
    EXPECT_EQ(StoredGrenades(), 3);

    grenades->ammo -= 1;  // thrown
    StepFrames(1);
    EXPECT_EQ(StoredGrenades(), 2);
    EXPECT_EQ(grenadeText->text, "2");
}

TEST_F(EnemyCounterTest, WithoutAGrenadeWeaponTheStockIsLeftAlone) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_GRENADE, 4);
    // Bypasses the fixture's Build(), so the counter has no grenade weapon to compare with and
    // must not overwrite the stored 4.
    scene.Build();
    StepFrames(2);
    EXPECT_EQ(StoredGrenades(), 4);
}

TEST_F(EnemyCounterTest, EmptyPickUpWeaponFallsBackOnce) {
    Build();
    scene.counter->isPickUpGun = true;
    m64->gameObject()->SetActive(true);
    // One loaded round with no reserve still counts as usable. The fall-back starts only when
    // bulletsLeft and ammo are both 0.
    m64->bulletsLeft = 1;
    m64->ammo = 0;
    StepFrames(2);
    EXPECT_TRUE(scene.counter->isPickUpGun) << "still has a round";
    EXPECT_TRUE(m64->haveWeapon);

    m64->bulletsLeft = 0;
    StepFrames(1);
    EXPECT_FALSE(scene.counter->isPickUpGun);
    // The empty weapon is given up and taken out of the weapon cycle, so the player cannot switch
    // back to it. Weapon 8 is in hand once the switch has had time to finish.
    EXPECT_FALSE(m64->haveWeapon);
    EXPECT_FALSE(m64->cycleSelect);
    StepSeconds(1.0);
    auto* holder = scene.player->GetComponentInChildren<engine::fps::PlayerWeapons>();
    EXPECT_EQ(holder->currentWeapon, 8);
}

TEST_F(EnemyCounterTest, InfiniteModeFlagTimerRunsOnce) {
    Build();
    GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "Yes");
    auto* indicator = engine::GameObject::Create("captureFlagInicator");
    indicator->SetActive(false);
    scene.counter->captureFlagInicator = indicator;
    scene.counter->isDisableFlagIndicator = true;
    scene.counter->RemainingEnemies = 0;
    StepFrames(1);
    EXPECT_TRUE(indicator->activeSelf());
    // In infinite mode the text is the bare count, without the " / total" part of story mode.
    EXPECT_EQ(scene.remainingText->text, "0");
    // Just under 7 seconds nothing may have completed yet. The next 7.5 bring the total past 14,
    // enough for a restarted timer of that length to fire again, so a single log line shows that
    // it ran once.
    StepSeconds(6.9);
    EXPECT_FALSE(GameConfiguration::isGameComplete || LogContains("Level Complete Counter : 1"));
    StepSeconds(7.5);
    EXPECT_EQ(LogCount("Level Complete Counter : 1"), 1u);
    EXPECT_FALSE(LogContains("Level Complete Counter : 2"));
}

TEST_F(EnemyCounterTest, LowHealthWarnsOnTheMedikitButton) {
    Build();
    auto* button = engine::GameObject::Create("MedicKitBtn");
    auto* image = button->AddComponent<engine::Image>();
    auto* animator = button->AddComponent<engine::Animator>();
    animator->setEnabled(false);
    scene.counter->medicKitImage = image;
    scene.counter->medicKitUIAnimator = animator;
    auto* player = engine::fps::FPSPlayer::Current();
    ASSERT_NE(player, nullptr);

    // 44 turns the warning on, 46 turns it off, and exactly 45 keeps whatever state was there
    // before.
    player->hitPoints = 44;
    scene.counter->CheckPlayerHealth();
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(image->color, engine::Color::red());
    player->hitPoints = 45;
    scene.counter->CheckPlayerHealth();
    EXPECT_TRUE(animator->enabled()) << "exactly 45 changes nothing";
    player->hitPoints = 46;
    // Stands for a button whose animation stopped while enlarged. Ending the warning has to
    // restore the scale to 1 as well as the color.
    button->transform()->setLocalScale({1.2f, 1.2f, 1});
    scene.counter->CheckPlayerHealth();
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(image->color, engine::Color::white());
    EXPECT_EQ(button->transform()->localScale(), (engine::Vector3{1, 1, 1}));
}

}  // namespace
