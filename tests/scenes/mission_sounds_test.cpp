// The kit's own sounds in a played story mission, as the audio back end hears them: the
// weapon in hand fires, reloads, is raised and aims with its clips from content/clips.json,
// the player walks, is hurt and dies, an enemy is hurt and dies, a grenade and a missile go
// off; and once the sound switch is off none of those clips plays at all, whether it went
// off before the mission or during a pause while a missile was in the air.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "mission/missile_add_force.h"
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
constexpr int kRocketLauncher = 17;

class MissionSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Enemies that stand still and never shoot: the test alone hurts and kills.
        auto doc = PackagedMissions();
        MakeHarmless(doc);
        UseMissions(doc);
        for (int weapon : {1, kRocketLauncher})
            GameConfiguration::SetIntegerKeyValue(std::string(GameConfiguration::WeaponCode(weapon)), 1);
    }

    static std::size_t Plays(const std::string& clip) {
        return engine::AudioSystem::Get().nullBackend()->PlayCount(clip);
    }
    std::map<std::string, std::size_t> PlaysOfEveryKitClip() const {
        std::map<std::string, std::size_t> plays;
        for (const ClipContent& clip : kit.clips) plays[clip.name] = Plays(clip.name);
        return plays;
    }

    // A weapon taken from the display's weapon panel, as a player does.
    void TakeWeapon(int number) {
        ASSERT_TRUE(Tap("WeaponBtn"));
        ASSERT_TRUE(Tap("Weapon_" + std::to_string(number)));
        run.StepSeconds(1.0);
        ASSERT_FALSE(Shown("GamePlayWeaponSelection"));
    }

    // The rocket launcher's missile, fired down at the ground a few metres ahead; `inFlight`
    // runs while it is in the air. Then the first weapon is back in hand.
    void FireAMissile(const std::function<void()>& inFlight) {
        ASSERT_NO_FATAL_FAILURE(TakeWeapon(kRocketLauncher));
        TouchInput::SetAxis("Mouse Y", -20.0f);  // 20 x the look's sensitivity down, to the pitch's limit
        run.StepFrames(1);
        TouchInput::SetAxis("Mouse Y", 0.0f);
        TouchInput::Press("Fire");
        run.StepFrames(1);
        TouchInput::Release("Fire");
        auto* missile = engine::FindObjectOfType<MissileAddForce>();
        ASSERT_NE(missile, nullptr) << "no missile left the launcher";
        engine::Ref<engine::fps::ExplosiveObject> explosive = missile->ExplosiveObjectComponent;
        ASSERT_FALSE(explosive->exploded) << "it hit at once";
        inFlight();
        run.StepSeconds(1.0);
        ASSERT_TRUE(explosive && explosive->exploded) << "the missile hit nothing";
        TouchInput::SetAxis("Mouse Y", 20.0f);
        run.StepFrames(1);
        TouchInput::SetAxis("Mouse Y", 0.0f);
        ASSERT_NO_FATAL_FAILURE(TakeWeapon(1));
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
    ASSERT_NO_FATAL_FAILURE(FireAMissile([] {}));
    EXPECT_EQ(Plays(kit.missileBlast), 1u) << "the missile's blast";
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

// Once the switch is off, no kit clip plays again: not the blast of a missile launched while
// it was on, nor any sound of what the kit had set up by then.
enum class SwitchedOff { BeforeTheMission, DuringAPauseWhileAMissileFlies };
const char* NameOf(SwitchedOff when) {
    return when == SwitchedOff::BeforeTheMission ? "BeforeTheMission" : "DuringAPauseWhileAMissileFlies";
}
void PrintTo(SwitchedOff when, std::ostream* os) { *os << NameOf(when); }

class SoundSwitchOffTest : public MissionSoundsTest, public ::testing::WithParamInterface<SwitchedOff> {
protected:
    // The mission paused, the switch off as a panel's sound switch turns it, and play resumed.
    void SwitchOffDuringAPause() {
        ASSERT_TRUE(Tap("PauseBtn"));
        run.StepFrames(1);
        TarkSoundManager::setSoundValue(0);
        auto r = engine::ui::Press("ResumeBtn");
        ASSERT_TRUE(r.delivered) << r.reason();
        run.StepFrames(1);
    }
};

TEST_P(SoundSwitchOffTest, NoKitClipPlaysOnceItIsOff) {
    if (GetParam() == SwitchedOff::BeforeTheMission) TarkSoundManager::setSoundValue(0);
    BootStoryInPlay(run);
    std::map<std::string, std::size_t> before;  // none heard yet
    ASSERT_NO_FATAL_FAILURE(FireAMissile([&] {
        if (GetParam() != SwitchedOff::DuringAPauseWhileAMissileFlies) return;
        ASSERT_NO_FATAL_FAILURE(SwitchOffDuringAPause());
        before = PlaysOfEveryKitClip();
    }));
    ASSERT_NO_FATAL_FAILURE(PlayAMinute());
    for (const ClipContent& clip : kit.clips) EXPECT_EQ(Plays(clip.name), before[clip.name]) << clip.name;
}

INSTANTIATE_TEST_SUITE_P(MissionSounds, SoundSwitchOffTest,
                         ::testing::Values(SwitchedOff::BeforeTheMission,
                                           SwitchedOff::DuringAPauseWhileAMissileFlies),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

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
