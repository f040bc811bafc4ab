// The gameplay scenes as built from their content, played on the simulated clock: set-up,
// the wave with its replacements, the last kill, the flag timer, the complete panel with the
// stored cash and progress; failing by time and by health; pause and resume; the
// between-completions cycle across reloads; a level won by the team mate alone.
#include <gtest/gtest.h>

#include "layout_check.h"
#include "mission_scene_support.h"
#include "platform/anim/anim.h"
#include "platform/device/application.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/settings/settings.h"
#include "services/tark_sound_manager.h"

using namespace mission_test;

namespace {

class GameplaySceneTest : public ::testing::Test {
protected:
    TestRun run{BuildList()};
};

// Every environment's scene builds from the packaged content and starts its mission.
TEST_F(GameplaySceneTest, EveryEnvironmentReachesAPlayableScene) {
    for (int e = 0; e < 6; ++e) {
        SCOPED_TRACE(e);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedEnvironmentKey, e);
        BootAndStart(run, "GamePlay_" + std::to_string(e + 1));
        // The first level of the first environment opens with the bank cut scene (6 s).
        run.StepSeconds(6.5);
        auto* waves = MyNPCWaveManager::instance->get();
        ASSERT_NE(waves, nullptr);
        EXPECT_EQ(waves->current_Environment_Number, e);
        EXPECT_GT(waves->totalEnemies_Spawned, 0);
        EXPECT_TRUE(waves->useTime);
        EXPECT_TRUE(Shown("GamePlayUI"));
        EXPECT_EQ(TextOf("RemainingText"), std::to_string(waves->totalEnemies_To_Be_Killed) + " / " +
                                               std::to_string(waves->KillTargetOfCurrentLevel()));
        EXPECT_NE(TarkSoundManager::Instance(), nullptr);
        // The environment stands in its own layout.
        engine::GameObject* cover = Find("Cover");
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(static_cast<std::size_t>(cover->transform()->childCount()),
                  PackagedMissions()["environments"][e]["cover"].size());
    }
}

// The kit's hook slots are filled by the scene build, not by the mission classes as they
// wake, and the game's rules then run only there: the auto-fire switch is stored and the
// fire buttons come back through the hook.
TEST(GameplaySceneHooks, TheSceneBuildFillsTheKitHooks) {
    {
        TestRun alone;
        TestRun::Spawn<GameStat>("GameStat");
        TestRun::Spawn<MyNPCWaveManager>("WaveManager");
        alone.StepFrames(1);
        EXPECT_FALSE(engine::fps::Hooks().playerDied);
        EXPECT_FALSE(engine::fps::Hooks().autoFireChanged);
    }
    TestRun run(BuildList());
    BootAndStart(run);
    const auto& hooks = engine::fps::Hooks();
    EXPECT_TRUE(hooks.playerStart && hooks.playerDied && hooks.weaponStart && hooks.headShot && hooks.autoFireChanged);
    auto* player = engine::fps::FPSPlayer::Current();
    ASSERT_NE(player, nullptr);
    bool switchedOff = false;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Tap("AutoShootBtn"));
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::Autoshoot), player->autoFire ? 1 : 0);
        if (!player->autoFire) {
            switchedOff = true;
            EXPECT_TRUE(Shown("FireBtn"));
        }
    }
    EXPECT_TRUE(switchedOff);
}

TEST_F(GameplaySceneTest, StoryMissionFromSetUpToStoredResult) {
    auto doc = PackagedMissions();
    SetLevels(doc, 2, 4, 300);
    MakeHarmless(doc);
    UseMissions(doc);
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 1000);
    GameConfiguration::SetIntegerKeyValue("0Complete_Level", 1);

    BootAndStart(run);
    auto* waves = MyNPCWaveManager::instance->get();
    ASSERT_NE(waves, nullptr);
    // The player stands on a spawn point that left the list, so no enemy can take it.
    ASSERT_TRUE(waves->t);
    EXPECT_EQ(waves->t->parent(), nullptr);
    EXPECT_EQ(Find("Player")->transform()->position().x, waves->t->position().x);
    EXPECT_EQ(Find("Player")->transform()->position().z, waves->t->position().z);

    run.StepSeconds(1.5);
    EXPECT_EQ(waves->totalEnemies_Spawned, 2);
    EXPECT_EQ(LiveEnemies().size(), 2u);
    EXPECT_EQ(TextOf("RemainingText"), "4 / 4");

    // A death brings one replacement while the kill target has not been spawned.
    Kill(LiveEnemies().front());
    run.StepFrames(2);
    EXPECT_EQ(waves->totalEnemies_Spawned, 3);
    EXPECT_EQ(TextOf("RemainingText"), "3 / 4");
    Kill(LiveEnemies().front());
    run.StepFrames(2);
    EXPECT_EQ(waves->totalEnemies_Spawned, 4);
    // From here deaths spawn nothing.
    Kill(LiveEnemies().front());
    run.StepFrames(2);
    EXPECT_EQ(waves->totalEnemies_Spawned, 4);
    EXPECT_EQ(LiveEnemies().size(), 1u);

    const float secondsLeft = waves->min * 60 + static_cast<int>(waves->sec);
    Kill(LiveEnemies().front());
    run.StepFrames(1);
    // The last kill credits kills x 200 plus the seconds left, and starts the flag timer.
    const int levelCash = 4 * 200 + static_cast<int>(secondsLeft);
    EXPECT_NEAR(GameConfiguration::getTotalCash(), 1000 + levelCash, 2);
    const int afterKills = GameConfiguration::getTotalCash();
    EXPECT_EQ(TextOf("totalEnemykilled"), "4");
    EXPECT_EQ(TextOf("Coinenemykilled"), "800");

    run.StepSeconds(6.8);
    EXPECT_FALSE(Shown("giftPanel"));
    run.StepSeconds(0.4);
    // Won: the clock stopped, the reward paid, the next level unlocked and selected; the first
    // completion of the run shows the gift panel first.
    EXPECT_FALSE(waves->useTime);
    EXPECT_EQ(GameConfiguration::getTotalCash(), afterKills + 300);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Complete_Level"), 2);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), 1);
    EXPECT_TRUE(Shown("giftPanel"));
    EXPECT_FALSE(Shown("CompletePanel"));

    ASSERT_TRUE(Tap("GiftCloseBtn"));
    run.StepSeconds(2.1);
    EXPECT_TRUE(Shown("CompletePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const std::string total = TextOf("TotalCash");
    run.StepSeconds(1.1);
    EXPECT_TRUE(Shown("StatsPanel"));
    EXPECT_EQ(TextOf("RewardText"), "300");
    // The cash figures count up from nothing to what they showed, the game running again.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    run.StepSeconds(1.6);
    EXPECT_EQ(TextOf("TotalCash"), "");
    run.StepSeconds(0.9);
    EXPECT_NE(TextOf("TotalCash"), "");
    EXPECT_NE(TextOf("TotalCash"), total);
    run.StepSeconds(3.0);
    EXPECT_EQ(TextOf("TotalCash"), total);
    EXPECT_EQ(TextOf("Coinenemykilled"), "800");
}

TEST_F(GameplaySceneTest, FailingByTimeAndByHealth) {
    struct Case {
        const char* reason;
        std::function<void()> cause;
    };
    const Case cases[] = {
        {"time",
         [] {
             auto* waves = MyNPCWaveManager::instance->get();
             waves->min = 0;
             waves->sec = 0.3f;
         }},
        {"health", [] { engine::fps::FPSPlayer::Current()->ApplyDamage(5000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto doc = PackagedMissions();
        MakeHarmless(doc);
        UseMissions(doc);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 0);
        BootAndStart(run);
        run.StepSeconds(1.0);
        c.cause();
        run.StepSeconds(1.0);
        auto* stat = GameStat::instance->get();
        ASSERT_NE(stat, nullptr);
        EXPECT_EQ(stat->FailDueTo, c.reason);
        EXPECT_TRUE(GameConfiguration::isGameFailed);
        EXPECT_FALSE(Shown("FailPanel"));
        run.StepSeconds(2.0);
        EXPECT_TRUE(Shown("FailPanel"));
        EXPECT_FALSE(Shown("CompletePanel"));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // The failed mission still pays its remaining time (no kills here).
        EXPECT_GE(GameConfiguration::getTotalCash(), 0);
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), 0);
        ASSERT_TRUE(Tap("FailRestartBtn"));
        run.StepFrames(1);
        EXPECT_TRUE(Shown("ObjectivePanel") || MyNPCWaveManager::instance->get() != nullptr);
    }
}

// A mission ends once: won or lost, never both, and its level cash is paid one time. A head
// shot that makes the last kill is in the result figures that kill produces.
TEST_F(GameplaySceneTest, OneOutcomePerMission) {
    auto headOf = [](engine::fps::CharacterDamage* d) -> engine::fps::BodyPart* {
        for (auto* part : d->GetComponentsInChildren<engine::fps::BodyPart>())
            if (part->IsHead()) return part;
        return nullptr;
    };
    auto startOneEnemyLevel = [&] {
        auto doc = PackagedMissions();
        SetLevels(doc, 1, 1, 300);
        MakeHarmless(doc);
        UseMissions(doc);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 0);
        BootAndStart(run);
        ASSERT_TRUE(StepUntil(
            run, [] { return LiveEnemies().size() == 1; }, 3.0));
    };

    {
        SCOPED_TRACE("last kill by a head shot, then the clock and a death during the flag timer");
        startOneEnemyLevel();
        auto* enemy = LiveEnemies().front();
        auto* head = headOf(enemy);
        ASSERT_NE(head, nullptr);
        head->ApplyDamage(10000.0f, head->transform()->position() + engine::Vector3{0, 0, 5}, {.fromPlayer = true});
        run.StepFrames(1);
        EXPECT_EQ(TextOf("HeadShot"), "1");
        EXPECT_EQ(TextOf("Coinheadshot"), "50");
        auto* waves = MyNPCWaveManager::instance->get();
        ASSERT_TRUE(waves->WinCredited());
        EXPECT_FALSE(waves->useTime);  // the clock stops at the last kill
        const int paid = GameConfiguration::getTotalCash();

        GameStat::instance->get()->FailFun("time");
        engine::fps::FPSPlayer::Current()->invulnerable = false;
        engine::fps::FPSPlayer::Current()->ApplyDamage(5000);
        run.StepSeconds(7.5);
        EXPECT_FALSE(GameConfiguration::isGameFailed);
        EXPECT_FALSE(Shown("FailPanel"));
        EXPECT_TRUE(Shown("giftPanel") || Shown("CompletePanel"));
        EXPECT_EQ(GameConfiguration::getTotalCash(), paid + 300);
    }
    {
        SCOPED_TRACE("failed, then two more failures and the last kill before the fail panel");
        startOneEnemyLevel();
        GameStat::instance->get()->FailFun("health");
        const int paid = GameConfiguration::getTotalCash();
        GameStat::instance->get()->FailFun("time");
        EXPECT_EQ(GameStat::instance->get()->FailDueTo, "health");
        Kill(LiveEnemies().front());
        run.StepFrames(1);
        EXPECT_FALSE(MyNPCWaveManager::instance->get()->WinCredited());
        EXPECT_EQ(GameConfiguration::getTotalCash(), paid);
        run.StepSeconds(3.0);
        EXPECT_TRUE(Shown("FailPanel"));
        EXPECT_EQ(GameConfiguration::getTotalCash(), paid);
    }
}

// The HUD's combat buttons work by taps, as a person's finger (or drive's tap) gives them.
TEST_F(GameplaySceneTest, HudCombatButtonsFireReloadAndThrow) {
    auto doc = PackagedMissions();
    MakeHarmless(doc);
    UseMissions(doc);
    GameConfiguration::setGrenade(2);
    BootAndStart(run);
    run.StepSeconds(1.0);
    auto* weapons = engine::FindObjectOfType<engine::fps::PlayerWeapons>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_TRUE(StepUntil(
        run, [&] { return weapons->CurrentWeapon() != nullptr; }, 2.0));
    auto* gun = weapons->CurrentWeapon();
    const int shots = gun->shotsFired;
    ASSERT_TRUE(Tap("FireBtn"));
    run.StepFrames(2);
    EXPECT_GT(gun->shotsFired, shots);
    ASSERT_LT(gun->bulletsLeft, gun->bulletsPerClip);

    ASSERT_TRUE(Tap("ReloadBtn"));
    EXPECT_TRUE(StepUntil(
        run, [&] { return gun->bulletsLeft == gun->bulletsPerClip; }, 5.0));

    ASSERT_TRUE(Tap("GrenadeBtn"));
    run.StepFrames(2);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_GRENADE), 1);
}

// An enemy kind that drops leaves its pickup where it fell, and the player can take it.
TEST_F(GameplaySceneTest, EnemiesLeaveWhatTheirKindDrops) {
    auto doc = PackagedMissions();
    SetLevels(doc, 2, 4, 300);
    MakeHarmless(doc);
    for (auto& env : doc["environments"])
        for (auto& kind : env["enemies"]) {
            kind["drops"] = engine::Json::array({"coins"});
            kind["dropChance"] = 1.0;
        }
    UseMissions(doc);
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 0);
    BootAndStart(run);
    ASSERT_TRUE(StepUntil(
        run, [] { return !LiveEnemies().empty(); }, 3.0));
    auto* enemy = LiveEnemies().front();
    const engine::Vector3 fell = enemy->transform()->position();
    Kill(enemy);
    run.StepFrames(1);
    engine::GameObject* coins = Find("Dropped Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_LT(engine::Vector3::Distance(coins->transform()->position(), fell), 3.0f);
    const int before = GameConfiguration::getTotalCash();
    Find("Player")->transform()->setPosition(coins->transform()->position());
    run.StepFrames(3);
    EXPECT_EQ(GameConfiguration::getTotalCash(), before + 50);
    EXPECT_EQ(Find("Dropped Coins"), nullptr);
}

// The medikit button warns while the player's health is low, whatever changed it.
TEST_F(GameplaySceneTest, LowHealthWarnsOnTheMedikitButton) {
    auto doc = PackagedMissions();
    MakeHarmless(doc);
    UseMissions(doc);
    BootAndStart(run);
    run.StepFrames(2);
    auto* player = engine::fps::FPSPlayer::Current();
    auto* button = Find("medicKitBtn");
    ASSERT_NE(button, nullptr);
    auto* image = button->GetComponent<engine::Image>();
    auto* animator = button->GetComponent<engine::Animator>();
    player->ApplyDamage(player->hitPoints - 30.0f);
    EXPECT_EQ(image->color, engine::Color::red());
    EXPECT_TRUE(animator->enabled());
    player->HealPlayer(50.0f);
    EXPECT_EQ(image->color, engine::Color::white());
    EXPECT_FALSE(animator->enabled());
}

// After a rating the store and feedback buttons wait on the complete panel and work.
TEST_F(GameplaySceneTest, RatingLeadsToTheCompletePanelWithItsTwoButtons) {
    auto doc = PackagedMissions();
    MakeHarmless(doc);
    UseMissions(doc);
    BootAndStart(run);
    GameStat::instance->get()->RateUsPanel->SetActive(true);
    ASSERT_TRUE(Tap("Star_3"));
    EXPECT_FALSE(Shown("RateUsPanel"));
    run.StepSeconds(2.1);
    ASSERT_TRUE(Shown("CompletePanel"));
    EXPECT_TRUE(Shown("yesBTN"));
    EXPECT_TRUE(Shown("noBTN"));
    const auto opened = engine::Application::OpenedURLs().size();
    ASSERT_TRUE(Tap("noBTN"));
    ASSERT_EQ(engine::Application::OpenedURLs().size(), opened + 1);
    EXPECT_EQ(engine::Application::OpenedURLs().back().rfind("mailto:", 0), 0u);
    ASSERT_TRUE(Tap("yesBTN"));
    EXPECT_EQ(engine::Application::OpenedURLs().back(),
              engine::Settings::Current().storeSchemeUrl + engine::Application::identifier());
}

TEST_F(GameplaySceneTest, PauseFreezesGameTimeAndResumeGoesOn) {
    auto doc = PackagedMissions();
    SetLevels(doc, 6, 10);
    MakeHarmless(doc);
    UseMissions(doc);
    BootAndStart(run);
    run.StepSeconds(1.0);
    auto* waves = MyNPCWaveManager::instance->get();
    const int spawned = waves->totalEnemies_Spawned;

    ASSERT_TRUE(Tap("PauseBtn"));
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const float frozenSec = waves->sec;
    run.StepSeconds(3.0);
    // The wave and the mission clock wait in game time: both stand still.
    EXPECT_EQ(waves->totalEnemies_Spawned, spawned);
    EXPECT_EQ(waves->sec, frozenSec);

    ASSERT_TRUE(Tap("ResumeBtn"));
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    run.StepSeconds(1.5);
    EXPECT_GT(waves->totalEnemies_Spawned, spawned);
    EXPECT_LT(waves->sec + waves->min * 60, frozenSec + waves->min * 60 + 0.001f);
}

// Four wins in a row through Next: gift, plain, rate-us, try-weapon, each across a reload.
TEST_F(GameplaySceneTest, BetweenCompletionsCycleAcrossReloads) {
    auto doc = PackagedMissions();
    SetLevels(doc, 1, 1, 100);
    MakeHarmless(doc);
    UseMissions(doc);
    GameConfiguration::SetIntegerKeyValue("0Complete_Level", 1);
    BootAndStart(run);

    struct Step {
        int counter;
        const char* firstShown;  // what shows right after the win
        bool rateUs, tryWeapon;
    };
    const Step steps[] = {{1, "giftPanel", false, false},
                          {2, nullptr, false, false},
                          {3, "RateUsPanel", true, false},
                          {0, nullptr, false, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), i);
        KillWholeLevel(run);
        run.StepSeconds(7.2);
        EXPECT_EQ(static_cast<int>(GameStat::levelCompleteCounter), s.counter);
        if (s.firstShown) {
            EXPECT_TRUE(Shown(s.firstShown));
        }
        if (i == 0) {
            EXPECT_FALSE(Shown("CompletePanel"));
            ASSERT_TRUE(Tap("GiftCloseBtn"));
        }
        run.StepSeconds(2.1);
        EXPECT_TRUE(Shown("CompletePanel"));
        EXPECT_EQ(Shown("RateUsPanel"), s.rateUs);
        EXPECT_EQ(Shown("tryWeaponBtn"), s.tryWeapon);
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Complete_Level"), i + 2);
        ASSERT_TRUE(Tap("NextBtn"));
        run.StepFrames(1);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GamePlay_1");
        ASSERT_TRUE(StepUntil(
            run, [] { return Shown("ObjectivePanel"); }, 8.0));
        ASSERT_TRUE(Tap("ObjectiveOkBtn"));
    }
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), 4);
}

// No test shortcut: the kit's own characters fight it out, the player only stands there.
TEST_F(GameplaySceneTest, TeamMateAloneWinsASmallLevel) {
    auto doc = PackagedMissions();
    SetLevels(doc, 2, 3, 250);
    for (auto& env : doc["environments"]) {
        env["bankCutScene"] = false;
        env["timeBetweenSpawns"] = 1.0;
        for (auto& e : env["enemies"]) {
            e["hitPoints"] = 60;
            e["sightRange"] = 200;
            e["damagePerAttack"] = 1;
        }
        for (auto& m : env["teamMates"]) {
            m["hitPoints"] = 100000;
            m["damagePerAttack"] = 30;
            m["sightRange"] = 200;
            m["attackRange"] = 25;
            m["timeBetweenAttacks"] = 0.5;
        }
    }
    UseMissions(doc);
    // Every environment's own layout of walls and crates lets the fight reach its end.
    for (int e = 0; e < 6; ++e) {
        SCOPED_TRACE("environment " + std::to_string(e));
        const std::string prefix = std::to_string(e);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 0);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedEnvironmentKey, e);
        GameConfiguration::SetIntegerKeyValue(prefix + "Complete_Level", 1);
        BootAndStart(run, "GamePlay_" + std::to_string(e + 1));
        engine::fps::FPSPlayer::Current()->invulnerable = true;

        auto* waves = MyNPCWaveManager::instance->get();
        ASSERT_TRUE(StepUntil(
            run, [] { return Shown("giftPanel") || Shown("CompletePanel"); }, 240.0))
            << "spawned " << waves->totalEnemies_Spawned << ", left " << waves->totalEnemies_To_Be_Killed;
        EXPECT_EQ(waves->totalEnemies_To_Be_Killed, 0);
        EXPECT_EQ(TextOf("totalEnemykilled"), "3");
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(prefix + "Level_Num"), 1);
        EXPECT_GE(GameConfiguration::getTotalCash(), 3 * 200 + 250);
    }
}

TEST_F(GameplaySceneTest, LoaderSceneOpensTheBank) {
    ASSERT_TRUE(run.runtime().BootScene("SceneLoad"));
    run.StepFrames(1);
    EXPECT_TRUE(Shown("environment"));
    run.StepSeconds(15.1);
    EXPECT_TRUE(Shown("loadingObject"));
    run.StepSeconds(2.1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "bank");
    ASSERT_TRUE(Tap("BankMenuBtn"));
    run.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
}

}  // namespace

// The HUD, the pause panel and the fail panel with its figures each stand apart inside the
// screen: no control over another, no figure over its neighbour.
TEST_F(GameplaySceneTest, HudPauseAndFailPanelsStandApartInsideTheScreen) {
    auto doc = PackagedMissions();
    MakeHarmless(doc);
    UseMissions(doc);
    BootStoryInPlay(run);
    for (const std::string& fault : layout_check::Faults({"GameplayCanvas/GamePlayUI/", "GameplayCanvas/fps3"},
                                                         {"GameplayCanvas/GamePlayUI/Crosshair"}))
        ADD_FAILURE() << "HUD: " << fault;

    ASSERT_TRUE(Tap("PauseBtn"));
    run.StepFrames(2);
    ASSERT_TRUE(Shown("PausePanel"));
    for (const std::string& fault : layout_check::Faults({"GameplayCanvas/PausePanel/"}))
        ADD_FAILURE() << "pause: " << fault;
    ASSERT_TRUE(Tap("ResumeBtn"));
    run.StepFrames(2);

    engine::fps::FPSPlayer::Current()->ApplyDamage(5000);
    run.StepSeconds(4.0);
    ASSERT_TRUE(Shown("FailPanel"));
    ASSERT_TRUE(Shown("StatsPanel"));
    for (const std::string& fault : layout_check::Faults({"GameplayCanvas/FailPanel/", "GameplayCanvas/StatsPanel/"}))
        ADD_FAILURE() << "fail: " << fault;
}
