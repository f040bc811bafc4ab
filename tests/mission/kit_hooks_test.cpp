// The game's kit hook bodies: talent bonuses at player and weapon start, the remembered
// weapon, head shots and the player's death.
#include <gtest/gtest.h>

#include "wave_test_scene.h"

namespace {

// The fixture keeps talents in the stored keys and builds a player rig on top of them. OwnTalent
// writes the keys, Rig installs the hook bodies and builds, and the bonuses then show up in the
// rig's player and weapons.
class KitHooksTest : public RuntimeFixture {
protected:
    // A talent is two stored values, the unlocked mark and the level, and both are written here.
    // Call it before Rig, because the bonuses are applied while the player and its weapons start.
    void OwnTalent(int slot, int level) {
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(slot), 1);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::ItemLevelKey(slot), level);
    }
    // The hooks go in before the rig is built, since a hook installed later would miss the starts.
    // The single frame afterwards lets those starts run, so the returned rig already carries its
    // bonuses.
    engine::fps::PlayerRig Rig(std::vector<engine::fps::WeaponDef> weapons = {engine::fps::WeaponDef{}}) {
        InstallMissionKitHooks();
        engine::fps::PlayerRigDef def;
        def.weapons = std::move(weapons);
        auto rig = engine::fps::BuildPlayerRig(def);
        StepFrames(1);
        return rig;
    }
};

TEST(TalentBonusTable, ByLevel) {
    struct Row {
        int level;
        float hp;
        int ammo;
        float fire, reload;
    };
    // Levels 0 and 5 lie just outside the table and must give zero instead of the nearest row. Hit
    // points, rounds and reload time grow evenly by 15, 15 and -0.5 per level. The fire rate does
    // not: its steps end with a jump from -0.03 to -0.09.
    for (Row r : {Row{0, 0, 0, 0, 0}, Row{1, 15, 15, -0.01f, -0.5f}, Row{2, 30, 30, -0.015f, -1.0f},
                  Row{3, 45, 45, -0.03f, -1.5f}, Row{4, 60, 60, -0.09f, -2.0f}, Row{5, 0, 0, 0, 0}}) {
        SCOPED_TRACE(r.level);
        EXPECT_FLOAT_EQ(TalentBonus::HitPoints(r.level), r.hp);
        EXPECT_EQ(TalentBonus::Ammunition(r.level), r.ammo);
        EXPECT_FLOAT_EQ(TalentBonus::FireRate(r.level), r.fire);
        EXPECT_FLOAT_EQ(TalentBonus::ReloadTime(r.level), r.reload);
    }
}

TEST_F(KitHooksTest, TalentsRaiseThePlayerAndItsWeapons) {
    // Three talents are owned and the fire-rate one is left out, so one rig shows both raised and
    // untouched values.
    OwnTalent(GameConfiguration::Health, 3);
    OwnTalent(GameConfiguration::Ammunition, 4);
    OwnTalent(GameConfiguration::Reload, 2);
    engine::fps::WeaponDef rifle;
    rifle.ammo = 90;
    rifle.maxAmmo = 180;
    rifle.reloadTime = 1.5f;
    rifle.fireRate = 0.1f;
    engine::fps::WeaponDef grenade;
    grenade.weaponNumber = 17;
    grenade.isGrenade = true;
    grenade.ammo = 2;
    grenade.maxAmmo = 10;
    auto rig = Rig({rifle, grenade});
    // The base of 100 plus 45 for level 3 gives 145. The maximum has to rise with it, or the extra
    // points would sit above the player's own limit.
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 145.0f);
    EXPECT_FLOAT_EQ(rig.player->maximumHitPoints, 145.0f);
    EXPECT_EQ(rig.player->healthLevel, 3);
    // The log text is matched letter for letter, so its spelling is part of the check.
    EXPECT_TRUE(LogContains("healthh Lvl : 3"));

    auto* weapon = rig.weapons->Weapon(1);
    ASSERT_NE(weapon, nullptr);
    // Level 4 adds 60 rounds to both numbers: 90 + 60 = 150 in stock and 180 + 60 = 240 as the
    // maximum.
    EXPECT_EQ(weapon->ammo, 150);
    EXPECT_EQ(weapon->maxAmmo, 240);
    // Bonuses on times are negative and are added: 1.5 s with -1.0 for level 2 leaves 0.5 s.
    EXPECT_FLOAT_EQ(weapon->reloadTime, 0.5f);
    EXPECT_FLOAT_EQ(weapon->fireRate, 0.1f) << "fire-rate talent not owned";
    EXPECT_EQ(weapon->ammoLevel, 4);
    EXPECT_EQ(weapon->reloadLevel, 2);
    EXPECT_EQ(weapon->fireRateLevel, 0);
    EXPECT_TRUE(LogContains("Ammo Lvl : 4"));
    EXPECT_TRUE(LogContains("Reload Lvl : 2"));

    auto* grenades = rig.weapons->Weapon(17);
    ASSERT_NE(grenades, nullptr);
    EXPECT_EQ(grenades->ammo, 2) << "the grenade stock is bought, not a talent";
}

TEST_F(KitHooksTest, NoTalentsChangeNothing) {
    auto rig = Rig();
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100.0f);
    EXPECT_EQ(rig.weapons->Weapon(1)->ammo, 90);
    EXPECT_FALSE(LogContains("healthh Lvl : 0"));
}

// One fresh run per case.
TEST(KitHooksCases, StoredWeaponIsFirstAndRememberedUnlessOnTrial) {
    struct Case {
        int tryWeapon, remembered;
    };
    // A trial changes what is remembered, not what is held: both cases start with the stored gun
    // 3, but with TryWeapon at 1 the remembered number stays 0.
    for (Case c : {Case{0, 3}, Case{1, 0}}) {
        TestRun run;
        GameConfiguration::SetIntegerKeyValue(PrefKey::SelectedGun, 3);
        GameConfiguration::SetIntegerKeyValue(PrefKey::TryWeapon, c.tryWeapon);
        InstallMissionKitHooks();
        engine::fps::WeaponDef w;
        // The rig has to carry the number stored as the selected gun, otherwise there would be no
        // weapon 3 to come first.
        w.weaponNumber = 3;
        engine::fps::PlayerRigDef def;
        def.weapons = {w};
        auto rig = engine::fps::BuildPlayerRig(def);
        EXPECT_EQ(rig.weapons->firstWeapon, 3);
        EXPECT_EQ(engine::fps::PlayerWeapons::rememberedWeaponNumber.get(), c.remembered);
    }
}

TEST_F(KitHooksTest, HeadShotPaysAndCounts) {
    WaveScene scene;
    scene.Build({1, {1}});
    auto* banner = engine::GameObject::Create("headShotImage");
    banner->SetActive(false);
    scene.outcome->headShotImage = banner;
    StepSeconds(0.1);
    // The cash is set after the scene has been running, so the total below starts from a known 10.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 10);
    auto enemies = WaveScene::Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    engine::fps::BodyPart* head = nullptr;
    // Passing true includes inactive children in the search, and the last part that reports itself
    // as a head is kept.
    for (auto* part : enemies.front()->GetComponentsInChildren<engine::fps::BodyPart>(true))
        if (part->IsHead()) head = part;
    ASSERT_NE(head, nullptr);
    head->ApplyDamage(10000.0f, head->transform()->position() + engine::Vector3{0, 0, 10}, {.fromPlayer = true});
    // The sum is 780 and includes the 10 stored before the shot. The check is exact, so a reward
    // paid twice or left out fails it.
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::CashKey), 60 + 1 * 200 + 520);
    EXPECT_EQ(scene.counter->HeadSHotCOunter, 1);
    EXPECT_TRUE(banner->activeSelf());
    // The banner must have switched itself off by the time 2.1 s have passed since the shot.
    StepSeconds(2.1);
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(KitHooksTest, PlayerDeathFailsWithHealthOnce) {
    WaveScene scene;
    scene.Build({1, {1}});
    StepFrames(1);
    auto* player = engine::fps::FPSPlayer::Current();
    ASSERT_NE(player, nullptr);
    // The test deals no damage itself. It lifts the invulnerability, writes the hit points down to
    // 1 and expects the mission to fail within two frames.
    player->invulnerable = false;
    player->hitPoints = 1.0f;
    StepFrames(2);
    EXPECT_TRUE(GameConfiguration::isGameFailed);
    EXPECT_EQ(scene.outcome->FailDueTo, "health");
    // Two frames have run since the hit points dropped, so a death handled once per frame would
    // log this line twice.
    EXPECT_EQ(LogCount("Current Cash Before : 0"), 1u);
}

}  // namespace
