// The kit's own sounds in a played story mission, as the audio back end hears them: the
// weapon in hand fires, reloads, is raised and aims with its clips from content/clips.json,
// the player walks, is hurt and dies, an enemy is hurt and dies, a grenade goes off; and
// with the sound switch off none of those clips plays at all.
#include <gtest/gtest.h>

#include <set>

#include "mission_scene_support.h"
#include "platform/audio/audio.h"
#include "platform/kits/touch/touch_input.h"
#include "scenes/content/clips_content.h"
#include "services/tark_sound_manager.h"

using namespace mission_test;
using engine::fps::FPSPlayer;
using engine::touch::TouchInput;

namespace {

constexpr int kSniper = 4;

class MissionSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Enemies that stand still and never shoot: the test alone hurts and kills.
        auto doc = PackagedMissions();
        MakeHarmless(doc);
        UseMissions(doc);
    }

    static std::size_t Plays(const std::string& clip) {
        return engine::AudioSystem::Get().nullBackend()->PlayCount(clip);
    }

    // What the player and the world do in a minute of play that makes a kit sound: a shot
    // with the first weapon, then walking, raising the sniper rifle, firing, zooming and
    // reloading it, hurting and killing an enemy, being hurt, a grenade, and dying.
    void PlayAMinute() {
        FPSPlayer* player = FPSPlayer::Current();
        ASSERT_NE(player, nullptr);
        engine::fps::PlayerWeapons* weapons = player->weapons.get();
        ASSERT_TRUE(weapons->FireCurrentWeapon());

        TouchInput::SetAxis("Vertical", 1.0f);
        run.StepSeconds(1.0);
        TouchInput::SetAxis("Vertical", 0.0f);

        weapons->SelectWeapon(kSniper);
        run.StepSeconds(0.6);
        ASSERT_EQ(weapons->currentWeapon, kSniper);
        run.StepSeconds(1.0);  // past the rifle's time between shots
        ASSERT_TRUE(weapons->FireCurrentWeapon());
        player->ZoomIn();
        player->ZoomOut();
        weapons->CurrentWeapon()->Reload();
        run.StepSeconds(2.5);

        auto enemies = LiveEnemies();
        ASSERT_FALSE(enemies.empty());
        enemies[0]->ApplyDamage(1.0f, enemies[0]->transform()->position() + engine::Vector3{0, 0, 30});
        Kill(enemies[0]);
        player->ApplyDamage(5.0f);

        engine::fps::WeaponBehavior* grenades = weapons->GrenadeWeapon();
        ASSERT_NE(grenades, nullptr);
        grenades->ammo = 1;
        ASSERT_TRUE(weapons->ThrowGrenade());
        run.StepSeconds(grenades->fuseTime + 0.5);

        player->hitPoints = 0.0f;
        run.StepFrames(2);
        ASSERT_TRUE(player->dead);
    }

    TestRun run{BuildList()};
    const KitSoundsContent kit = LoadClipsContent().kit;
};

TEST_F(MissionSoundsTest, EveryKitSoundOfAMinuteOfPlayIsHeardWithItsClip) {
    BootStoryInPlay(run);
    ASSERT_NO_FATAL_FAILURE(PlayAMinute());

    const WeaponSoundsContent* first = kit.ForWeapon("SMG3");
    const WeaponSoundsContent* sniper = kit.ForWeapon("SNIPER");
    ASSERT_TRUE(first && sniper);
    EXPECT_NE(first->fire, sniper->fire) << "a sub-machine gun and a sniper rifle share a shot";
    for (const std::string& clip :
         {first->fire, sniper->fire, sniper->switchTo, sniper->aim, sniper->reload, kit.footsteps[0], kit.enemy.pain,
          kit.enemy.death, kit.playerPain, kit.grenadeBlast, kit.playerDeath})
        EXPECT_GE(Plays(clip), 1u) << clip << " was not heard";
    // One shot each, not one per frame or per listener.
    EXPECT_EQ(Plays(first->fire), 1u);
    EXPECT_EQ(Plays(kit.enemy.death), 1u);
}

TEST_F(MissionSoundsTest, WithTheSoundSwitchOffNoKitClipPlays) {
    TarkSoundManager::setSoundValue(0);
    BootStoryInPlay(run);
    ASSERT_NO_FATAL_FAILURE(PlayAMinute());
    for (const ClipContent& clip : kit.clips) EXPECT_EQ(Plays(clip.name), 0u) << clip.name;
}

// The table gives each class of weapon its own shot: a pistol, a rifle, a sub-machine gun, a
// minigun, a sniper rifle, a shotgun, a grenade launcher and a rocket launcher.
TEST(KitSoundsContent, EachClassOfWeaponHasItsOwnShot) {
    TestRun run;
    const KitSoundsContent kit = LoadClipsContent().kit;
    std::set<std::string> shots;
    const char* classes[] = {"QK", "M64C", "SMG3", "MINIGUN", "SNIPER", "SHOTGUN", "THUMPER", "BAZOOKA"};
    for (const char* code : classes) {
        const WeaponSoundsContent* row = kit.ForWeapon(code);
        ASSERT_NE(row, nullptr) << code;
        shots.insert(row->fire);
    }
    EXPECT_EQ(shots.size(), std::size(classes));
}

}  // namespace
