// Roads a player takes inside the built "GamePlay_1", by taps and touch buttons: the
// launcher's every rocket, the mission clock of each mode, the talent strip in play and on
// the pause panel, Restart and Next after a win, the more-coins bonus whatever is tapped,
// and the team mate's place beside the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mission/custom_character_controller.h"
#include "mission/rocket_launcher.h"
#include "mission_scene_support.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/ui/ui_query.h"
#include "scenes/content/level_objects_content.h"

namespace {

using namespace engine;
using namespace mission_test;

class MissionRoads : public ::testing::Test {
protected:
    TestRun run{BuildList()};

    void BootStory() { BootStoryInPlay(run); }
    void TapButton(const char* name) {
        const ui::PressResult r = ui::Press(name);
        ASSERT_TRUE(r.delivered) << name << ": " << r.reason();
        run.StepFrames(1);
    }
    void PressFire() {
        touch::TouchInput::Press("Fire");
        run.StepFrames(1);
        touch::TouchInput::Release("Fire");
        run.StepFrames(1);
    }
};

TEST_F(MissionRoads, TheLauncherFiresEveryRocketItCarries) {
    GameConfiguration::SetIntegerKeyValue(std::string(GameConfiguration::WeaponCode(17)), 1);
    BootStory();
    fps::FPSPlayer::Current()->invulnerable = true;
    auto* controller = CustomCharacterController::instance->get();
    ASSERT_NE(controller, nullptr);
    controller->SwitchUnlockedWeapons(17);
    run.StepSeconds(1.0);
    auto* launcher = FindObjectOfType<RocketLauncher>();
    ASSERT_NE(launcher, nullptr);
    fps::WeaponBehavior* weapon = launcher->rocketLauncherWeaponBehaviour.get();
    ASSERT_NE(weapon, nullptr);
    const int rockets = weapon->ammo + weapon->bulletsLeft;
    ASSERT_GT(rockets, 1);

    // Each press waits for the reload of the one before.
    for (int shot = 0; shot < rockets + 2; ++shot) {
        PressFire();
        run.StepSeconds(launcher->nextFireTime + weapon->reloadTime + 0.5);
    }
    EXPECT_EQ(launcher->missilesLaunched, rockets);
    EXPECT_EQ(weapon->ammo + weapon->bulletsLeft, 0);
    EXPECT_TRUE(Shown("DummyFireBtn")) << "an empty launcher shows the dummy button";
}

// The story mission's clock runs after OK; the infinite run has none, so none is shown.
TEST(MissionClockShown, OnlyInTheStoryMode) {
    for (const char* mode : {"No", "Yes"}) {
        SCOPED_TRACE(mode);
        TestRun fresh{BuildList()};
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, mode);
        ASSERT_TRUE(fresh.runtime().BootScene("GamePlay_1")) << fresh.runtime().fatalError();
        ASSERT_TRUE(StepUntil(
            fresh, [] { return Shown("ObjectivePanel"); }, 30.0));
        ASSERT_TRUE(Tap("ObjectiveOkBtn"));
        fresh.StepSeconds(2.0);
        const bool story = std::string(mode) == "No";
        EXPECT_EQ(Shown("gameplayTimeText"), story);
        if (story) EXPECT_EQ(TextOf("gameplayTimeText").substr(0, 4), "08:3");
    }
}

// A win of level 2 with the more-coins talent at level 2 (+30%), left at once from the
// complete panel: each button pays the bonus, Restart replays level 2, Next plays level 3.
TEST(AfterAWin, EachButtonPaysTheBonusAndPlaysItsLevel) {
    struct Case {
        const char* button;
        const char* scene;  // loaded by the button
        int levelAfter;     // stored level index of the environment
    };
    for (const Case& c : {Case{"CompleteRestartBtn", "GamePlay_1", 1}, Case{"NextBtn", "GamePlay_1", 2},
                          Case{"CompleteHomeBtn", "MainMenu", 2}}) {
        SCOPED_TRACE(c.button);
        TestRun run{BuildList()};
        auto doc = PackagedMissions();
        SetLevels(doc, 1, 1, 100);
        MakeHarmless(doc);
        UseMissions(doc);
        GameConfiguration::SetIntegerKeyValue("0Complete_Level", 2);
        GameConfiguration::SetIntegerKeyValue("0Level_Num", 1);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(1), 1);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::ItemLevelKey(1), 2);
        GameStat::levelCompleteCounter = 1;  // the complete panel comes without the gift first
        BootAndStart(run);
        KillWholeLevel(run);
        ASSERT_TRUE(StepUntil(
            run, [] { return Shown("CompletePanel"); }, 12.0));
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), 2) << "Next is ready";

        const int levelCash = MyNPCWaveManager::instance->get()->totalcash;
        const int cash = GameConfiguration::getTotalCash();
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(GameConfiguration::getTotalCash(), cash + 30 * (levelCash / 100));
        run.StepFrames(2);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), c.levelAfter);
    }
}

// The launcher fired the moment OK is pressed, whichever spawn point the player drew: the
// team mate stands out of its blast, so nobody of the player's side is hurt.
TEST(LauncherAfterOk, HurtsNeitherThePlayerNorTheTeamMate) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        TestRun run{BuildList(), seed};
        GameConfiguration::SetIntegerKeyValue(std::string(GameConfiguration::WeaponCode(17)), 1);
        GameConfiguration::SetIntegerKeyValue(PrefKey::SelectedGun, 17);
        GameConfiguration::SetIntegerKeyValue("0Level_Num", 1);
        GameConfiguration::SetIntegerKeyValue("0Complete_Level", 2);
        BootAndStart(run);
        auto* launcher = FindObjectOfType<RocketLauncher>();
        ASSERT_NE(launcher, nullptr) << "the mission starts with the launcher in hand";
        auto* waves = MyNPCWaveManager::instance->get();
        ASSERT_NE(waves, nullptr);
        fps::CharacterDamage* mate = nullptr;
        for (auto* d : FindObjectsOfType<fps::CharacterDamage>())
            if (d->Faction() == fps::NPCCharacter::kPlayerFaction) mate = d;
        ASSERT_NE(mate, nullptr);
        const float mateHitPoints = mate->hitPoints;
        const float playerHitPoints = fps::FPSPlayer::Current()->hitPoints;
        EXPECT_GT(Vector3::Distance(mate->transform()->position(), waves->t->position()),
                  LoadLevelObjectsContent().rocketLauncher.blastRadius);

        touch::TouchInput::Press("Fire");
        run.StepFrames(1);
        touch::TouchInput::Release("Fire");
        run.StepFrames(1);
        EXPECT_EQ(launcher->missilesLaunched, 1);
        run.StepSeconds(0.5);
        EXPECT_EQ(mate->hitPoints, mateHitPoints);
        EXPECT_EQ(fps::FPSPlayer::Current()->hitPoints, playerHitPoints);
    }
}

// Owned talents show their entries with their figures for two seconds after OK, and again
// on the pause panel for as long as it is open.
TEST_F(MissionRoads, TheTalentStripShowsEachOwnedTalentInPlayAndOnPause) {
    struct Talent {
        int slot, level;
        const char* entry;
        const char* text;
        const char* figure;
    };
    const Talent owned[] = {{GameConfiguration::Health, 2, "healthObject", "health", "30%"},
                            {GameConfiguration::ExtraCoins, 1, "moreCoinsObject", "moreCoins", "15%"},
                            {GameConfiguration::Ammunition, 3, "moreBulletsObject", "moreBullets", "45%"}};
    for (const Talent& t : owned) {
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(t.slot), 1);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::ItemLevelKey(t.slot), t.level);
    }
    GameConfiguration::SetIntegerKeyValue(PrefKey::CombatValue, 60);
    GameConfiguration::SetIntegerKeyValue("0Level_Num", 1);
    GameConfiguration::SetIntegerKeyValue("0Complete_Level", 2);
    BootAndStart(run);
    run.StepFrames(1);
    auto expectStrip = [&](const char* strip) {
        SCOPED_TRACE(strip);
        EXPECT_TRUE(Shown(strip));
        for (const Talent& t : owned) {
            EXPECT_TRUE(Shown(t.entry)) << t.entry;
            EXPECT_EQ(TextOf(t.text), t.figure);
        }
        for (const char* notOwned : {"rapidFireObject", "rapidReloadObject", "morePowerObject"})
            EXPECT_FALSE(Shown(notOwned)) << notOwned;
    };
    expectStrip("talentsBar");
    run.StepSeconds(2.5);
    EXPECT_FALSE(Shown("talentsBar"));

    TapButton("PauseBtn");
    run.StepSeconds(3.0);
    expectStrip("talentsBarForPause");
    TapButton("ResumeBtn");
    EXPECT_FALSE(Shown("healthObject"));
}

// With the top health talent the player's full health fills the bar: hit, then healed to
// the maximum by a health kit picked up, the bar is full again.
TEST_F(MissionRoads, FullHealthWithTheTopHealthTalentFillsTheHealthBar) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(GameConfiguration::Health), 1);
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::ItemLevelKey(GameConfiguration::Health), 4);
    BootStory();
    fps::FPSPlayer* player = fps::FPSPlayer::Current();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->maximumHitPoints, fps::FPSPlayer::kHealthBarScale);
    player->ApplyDamage(20.0f);
    EXPECT_LT(player->healthBar->fillAmount(), 1.0f);
    GameObject* kit = Find("HealthKit 0");
    ASSERT_NE(kit, nullptr);
    GameObject::FindWithTag("Player")->transform()->setPosition(kit->transform()->position());
    run.StepFrames(3);
    EXPECT_EQ(Find("HealthKit 0"), nullptr) << "the kit was taken";
    EXPECT_EQ(player->hitPoints, player->maximumHitPoints);
    EXPECT_FLOAT_EQ(player->healthBar->fillAmount(), 1.0f);
}

}  // namespace
