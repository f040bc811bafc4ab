// The mission outcome controller on a hand-built scene: creation, level unlocking, the
// between-completions cycle across scene reloads, the fail path, the rewarded extras, the
// talent strip, pause and leaving the scene.
#include <gtest/gtest.h>

#include "mission/game_stat.h"
#include "mission/game_stat_scene.h"
#include "platform/audio/audio.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using engine::PlayerPrefs;
using engine::Time;

namespace {

// A missing key reads as 0, so an expectation of 0 holds both for a stored zero and for a key that
// was never written.
int Int(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
void SetInt(const std::string& key, int v) { PlayerPrefs::SetInt(key, v); }

// Fixture for the tests that need one scene and no reload. A test stores its preferences, calls
// Boot(), then drives the controller by calling its methods and stepping the clock.
class GameStatTest : public RuntimeFixture {
protected:
    // Preferences that creation depends on have to be stored before this call: the level, the
    // autoshoot switch and the selected gun are taken from them by the end of the first frame.
    void Boot() {
        stat = scene.Build();
        StepFrames(1);
    }
    GameStatScene scene;
    // A plain pointer is enough because no test on this fixture gets as far as unloading the
    // scene. The cycle tests do reload it and therefore go through the Ref in the scene.
    GameStat* stat = nullptr;
};

TEST_F(GameStatTest, CreationSetsFlagsKeepsAutoshootAndShowsTheLevelReward) {
    // Both flags are raised first, so finding them false afterwards shows that creation clears
    // them and not just that they start out false.
    GameConfiguration::isGameFailed = true;
    GameConfiguration::isGameComplete = true;
    // Levels count from 0: level 2 of environment 1 reads entry 2 of the default table {100, 200,
    // 300, ...}, which gives the "300" expected below.
    SetInt(GameConfiguration::SelectedEnvironmentKey, 1);
    SetInt(GameConfiguration::LevelNumKey(1), 2);
    // The two other screen keys start at 1, so the test sees creation clear them and leave
    // IsGamePlay as the one that is set.
    SetInt(GameConfiguration::IsMainMenu, 1);
    SetInt(GameConfiguration::IsItemSelection, 1);
    Boot();
    EXPECT_FALSE(GameConfiguration::isGameFailed.get());
    EXPECT_FALSE(GameConfiguration::isGameComplete.get());
    // Reading the value alone would give 0 even if nothing had been written, so HasKey proves that
    // creation stored the default.
    EXPECT_TRUE(prefs().HasKey(PrefKey::Autoshoot));
    EXPECT_EQ(Int(PrefKey::Autoshoot), 0);
    EXPECT_EQ(Int(GameConfiguration::IsMainMenu), 0);
    EXPECT_EQ(Int(GameConfiguration::IsItemSelection), 0);
    EXPECT_EQ(Int(GameConfiguration::IsGamePlay), 1);
    EXPECT_EQ(stat->SelectedLevel, 2);
    EXPECT_EQ(stat->RewardText->text, "300");
    EXPECT_TRUE(stat->doubleRewardedVideoBtn->interactable());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameStat::instance->get(), stat);
}

TEST_F(GameStatTest, StoredAutoshootIsKept) {
    SetInt(PrefKey::Autoshoot, 1);
    Boot();
    EXPECT_EQ(Int(PrefKey::Autoshoot), 1);
}

TEST_F(GameStatTest, SecondControllerRemovesItself) {
    Boot();
    auto* other = engine::GameObject::Create("GameStat2")->AddComponent<GameStat>();
    // A Ref turns false once its object is destroyed, while the raw pointer would dangle, so the
    // removal is checked through the Ref.
    engine::Ref<engine::GameObject> otherObject = other->gameObject();
    StepFrames(2);
    EXPECT_FALSE(otherObject);
    EXPECT_EQ(GameStat::instance->get(), stat);
}

TEST(GameStatUnlock, CompletionPaysAndUnlocksOnlyAtTheFurthestLevel) {
    struct Case {
        const char* what;
        int level, completed;
        int expectCompleted;
    };
    // The level is an index and the completed figure is a count, so the furthest level is the one
    // where level + 1 equals the count. 2 + 1 is 3, so 3 becomes 4; 0 + 1 is not 3, so a replay
    // leaves it; 19 + 1 is 20, but 20 is the top and stays.
    const Case cases[] = {
        {"furthest level", 2, 3, 4},
        {"replay of an earlier level", 0, 3, 3},
        {"last level of the environment", 19, 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own run and scene, so neither the cash nor the level keys of one case
        // reach the next. That is why this is a plain TEST without the fixture.
        TestRun run;
        SetInt(GameConfiguration::SelectedEnvironmentKey, 1);
        SetInt(GameConfiguration::LevelNumKey(1), c.level);
        SetInt(GameConfiguration::CompleteLevelKey(1), c.completed);
        SetInt(GameConfiguration::CashKey, 50);
        GameStatScene s;
        GameStat* gs = s.Build();
        run.StepFrames(1);
        gs->CompleteFun();
        EXPECT_EQ(Int(GameConfiguration::CompleteLevelKey(1)), c.expectCompleted);
        // The level number moves on in each case, including the replay and the last level, where
        // it becomes 20. Only the completed count is conditional.
        EXPECT_EQ(Int(GameConfiguration::LevelNumKey(1)), c.level + 1);
        // Level keys are kept per environment: a win in environment 1 must leave environment 0
        // alone.
        EXPECT_EQ(Int(GameConfiguration::CompleteLevelKey(0)), 0);
        // The reward table has six entries: later levels read its last one.
        const int reward = gs->RewardOfLevels[static_cast<std::size_t>(std::min(c.level, 5))];
        // The starting 50 shows that the reward is added to the cash and does not replace it: 350,
        // 150 and 650 for the three cases.
        EXPECT_EQ(Int(GameConfiguration::CashKey), 50 + reward);
        EXPECT_TRUE(run.LogContains("Current Level Number : " + std::to_string(c.level)));
        // The log carries the count from before the win, so the first case logs 3 although 4 is
        // stored by now.
        EXPECT_TRUE(run.LogContains("Completed Level Number : " + std::to_string(c.completed)));
    }
}

TEST_F(GameStatTest, WinningLevelIndexFourStoresFive) {
    // No environment is selected, so the figures are those of environment 0. 4 + 1 equals the
    // stored count 5, which makes this the furthest level and raises the count to 6.
    SetInt(GameConfiguration::LevelNumKey(0), 4);
    SetInt(GameConfiguration::CompleteLevelKey(0), 5);
    Boot();
    stat->CompleteFun();
    EXPECT_EQ(Int(GameConfiguration::LevelNumKey(0)), 5);
    EXPECT_EQ(Int(GameConfiguration::CompleteLevelKey(0)), 6);
}

TEST(GameStatTryWeapon, TriedWeaponIsHandedBackOnceOnWinAndOnLoss) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        TestRun run;
        SetInt(PrefKey::SelectedGun, 3);
        SetInt(PrefKey::TryWeapon, 0);
        GameStatScene s;
        GameStat* gs = s.Build();
        run.StepFrames(1);
        // The player's own gun is checked before the loan, because GaveTryWeapon() is about to
        // overwrite SelectedGun and 3 is the number that must come back.
        EXPECT_EQ(engine::fps::PlayerWeapons::rememberedWeaponNumber.get(), 3);
        gs->GaveTryWeapon(8);  // lent for the next mission
        EXPECT_EQ(Int(PrefKey::SelectedGun), 8);
        if (win)
            gs->CompleteFun();
        else
            gs->FailFun("time");
        // Both outcomes must end the loan: the gun goes back to 3 and TryWeapon to 0, so the next
        // mission starts with the player's own weapon.
        EXPECT_EQ(Int(PrefKey::SelectedGun), 3);
        EXPECT_EQ(Int(PrefKey::TryWeapon), 0);
    }
}

TEST_F(GameStatTest, GaveTryWeaponShowsThePictureOfWeaponsSixToNine) {
    Boot();
    stat->GaveTryWeapon(8);
    EXPECT_EQ(Int(PrefKey::SelectedGun), 8);
    EXPECT_EQ(Int(PrefKey::TryWeapon), 1);
    // The button has two faces, the weapon's picture and the video prompt. A loan swaps the prompt
    // for the picture and turns the button off, so it can't be pressed again.
    EXPECT_EQ(stat->tryWeaponImage->sprite.name, "PDR");
    EXPECT_TRUE(stat->tryWeaponImage->gameObject()->activeSelf());
    EXPECT_FALSE(stat->watchVideoImage->gameObject()->activeSelf());
    EXPECT_FALSE(stat->tryWeaponBtn->GetComponent<engine::Button>()->interactable());
}

TEST_F(GameStatTest, GaveTryWeaponOutsideSixToNineOnlyTurnsTheButtonOff) {
    SetInt(PrefKey::SelectedGun, 2);
    Boot();
    // 10 is the first number above the range. The gun and the TryWeapon flag keep their values,
    // yet the button is still turned off.
    stat->GaveTryWeapon(10);
    EXPECT_EQ(Int(PrefKey::SelectedGun), 2);
    EXPECT_EQ(Int(PrefKey::TryWeapon), 0);
    EXPECT_FALSE(stat->tryWeaponBtn->GetComponent<engine::Button>()->interactable());
}

TEST_F(GameStatTest, TryWeaponVideoDrawsSixToNineAndLendsOnlyForAnEarnedReward) {
    Boot();
    // The draw is random, so one call could easily miss a wrong bound. If 10 came up one time in
    // five, fifty draws would all miss it with a chance of 0.8^50, about 1 in 70,000.
    for (int i = 0; i < 50; ++i) {
        stat->WatchVideoForTryWeapon();
        ASSERT_GE(stat->randomNumberForWeapon, 6);
        ASSERT_LE(stat->randomNumberForWeapon, 9);
    }
    // The result string decides: anything but kRewardEarned must leave the loan undone. The weapon
    // lent afterwards is the one the last draw left in randomNumberForWeapon.
    stat->TryWeaponCallback("incentivized_result_skipped", "LvlSelectionRewarded");
    EXPECT_EQ(Int(PrefKey::TryWeapon), 0);
    stat->TryWeaponCallback(GameStat::kRewardEarned, "LvlSelectionRewarded");
    EXPECT_EQ(Int(PrefKey::TryWeapon), 1);
    EXPECT_EQ(Int(PrefKey::SelectedGun), stat->randomNumberForWeapon);
}

TEST_F(GameStatTest, CompletePanelFreezesTheGameAndShowsStatsInRealTime) {
    Boot();
    stat->LevelCompletePanelActive();
    // 1.9 and then 2.1 seconds bracket the 2 second delay, with a margin of 0.1 seconds on each
    // side for the frame steps.
    StepSeconds(1.9);
    EXPECT_FALSE(GameStatScene::Shown(stat->CompletePanel));
    StepSeconds(0.2);
    EXPECT_TRUE(GameStatScene::Shown(stat->CompletePanel));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume.get(), 0.0f);
    EXPECT_FALSE(GameStatScene::Shown(stat->StatsPanel));
    // The stats panel follows about a second after the complete panel. The time scale is already 0
    // by then, so this wait can only end if it is counted in real time.
    StepSeconds(1.1);
    EXPECT_TRUE(GameStatScene::Shown(stat->StatsPanel));
}

TEST_F(GameStatTest, OwnedMoreCoinsTalentShowsItsBonusWhileTheResultPanelIsUp) {
    // The more-coins talent is item 1. It needs both keys: the first marks it as owned and the
    // second gives its level, where level 2 is worth 30 percent.
    SetInt(GameConfiguration::ItemUnlockedKey(1), 1);
    SetInt(GameConfiguration::ItemLevelKey(1), 2);
    Boot();
    stat->Complete1();
    stat->Complete1();  // the rating panel closing early asks again
    // 9.5 and then 10.5 seconds bracket a wait of 10 seconds, counted from Complete1().
    StepSeconds(9.5);
    EXPECT_FALSE(GameStatScene::Shown(stat->moreCoinsBtn));
    StepSeconds(1.0);
    EXPECT_TRUE(GameStatScene::Shown(stat->moreCoinsBtn));
    EXPECT_EQ(stat->moreCoinsText->text, "+30%");
    EXPECT_EQ(stat->coinsLvl, 2);
    EXPECT_EQ(stat->percentageCoins, 30);

    // Zeroing the level makes a second payment visible, as MoreCoins() would otherwise read the
    // stored 2 back into it.
    stat->coinsLvl = 0;
    stat->MoreCoins();  // paid once per scene
    EXPECT_EQ(stat->coinsLvl, 0);
}

TEST_F(GameStatTest, MoreCoinsLevelOutsideTheTableKeepsThePercentage) {
    SetInt(GameConfiguration::ItemUnlockedKey(1), 1);
    // Level 5 has no entry in the percentage table, so the percentage stays at its starting 0. The
    // text is still written, as "+0%".
    SetInt(GameConfiguration::ItemLevelKey(1), 5);
    Boot();
    stat->MoreCoins();
    EXPECT_EQ(stat->percentageCoins, 0);
    EXPECT_EQ(stat->moreCoinsText->text, "+0%");
}

TEST_F(GameStatTest, DoubleRewardPaysOnlyForAnEarnedVideo) {
    Boot();
    ASSERT_TRUE(stat->doubleRewardedVideoBtn->interactable());
    // A skipped video leaves the button usable for another try. Only an earned reward turns it
    // off, which keeps the reward from being doubled twice.
    stat->DoubleRewardCallback("incentivized_result_skipped", "LvlSelectionRewarded");
    EXPECT_TRUE(stat->doubleRewardedVideoBtn->interactable());
    stat->DoubleRewardCallback(GameStat::kRewardEarned, "LvlSelectionRewarded");
    EXPECT_FALSE(stat->doubleRewardedVideoBtn->interactable());
}

TEST(GameStatFail, FailShowsThePanelOfTheModeAfterTwoAndAHalfSeconds) {
    struct Case {
        const char* mode;
        const char* reason;
        bool infinite;
    };
    // The stored mode picks the panel and the reason does not: "time" and "health" both lead to
    // FailPanel in the story mode. The reason is only recorded in FailDueTo.
    const Case cases[] = {{"No", "time", false}, {"No", "health", false}, {"Yes", "health", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.reason);
        TestRun run;
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, c.mode);
        GameStatScene s;
        GameStat* gs = s.Build();
        run.StepFrames(1);
        gs->FailFun(c.reason);
        // The flag and the reason are set within the call itself, while the panel waits for its
        // delay.
        EXPECT_TRUE(GameConfiguration::isGameFailed.get());
        EXPECT_EQ(gs->FailDueTo, c.reason);
        // 2.4 and then 2.6 seconds bracket the 2.5 second delay.
        run.StepSeconds(2.4);
        EXPECT_FALSE(GameStatScene::Shown(gs->FailPanel));
        EXPECT_FALSE(GameStatScene::Shown(gs->FailPanelInifiniteMode));
        run.StepSeconds(0.2);
        EXPECT_EQ(GameStatScene::Shown(gs->FailPanel), !c.infinite);
        EXPECT_EQ(GameStatScene::Shown(gs->FailPanelInifiniteMode), c.infinite);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(engine::AudioListener::volume.get(), 0.0f);
        run.StepSeconds(1.1);
        // The stats panel comes a second after the fail panel and belongs to the story mode; in
        // the infinite mode it stays hidden. The wait again passes at time scale 0.
        EXPECT_EQ(GameStatScene::Shown(gs->StatsPanel), !c.infinite);
    }
}

TEST_F(GameStatTest, TalentStripNeedsCombatPointsAndUsesItsTexts) {
    Boot();
    // A raised talent alone is not enough: without combat points the strip stays hidden and the
    // "-" marks from Build() are left in the texts.
    stat->fPSPlayer->healthLevel = 2;
    stat->CheckTalents();
    EXPECT_FALSE(GameStatScene::Shown(stat->talentsBar));
    EXPECT_EQ(stat->health->text, "-");

    SetInt(PrefKey::CombatValue, 1);
    // Build() does not assign weaponBehavior, so a set Ref shows that the controller found the
    // rig's weapon by itself. The assert also guards the dereferences below.
    ASSERT_TRUE(stat->weaponBehavior);
    stat->weaponBehavior->fireRateLevel = 3;
    stat->weaponBehavior->reloadLevel = 4;
    stat->weaponBehavior->ammoLevel = 5;  // past the table: shown, text unchanged
    stat->CheckTalents();
    EXPECT_TRUE(GameStatScene::Shown(stat->talentsBar));
    // Each talent has its own table and format: health level 2 reads 30% (level 1 reads 15% in the
    // pause test), reload level 4 reads 40%, and fire rate level 3 reads 50 without a percent
    // sign.
    EXPECT_EQ(stat->health->text, "30%");
    EXPECT_EQ(stat->rapidFire->text, "50");
    EXPECT_EQ(stat->rapidReload->text, "40%");
    EXPECT_TRUE(GameStatScene::Shown(stat->moreBulletsObject));
    EXPECT_EQ(stat->moreBullets->text, "-");
    // The coin and power levels were not raised in this test, so their entries stay hidden while
    // the strip itself is shown.
    EXPECT_FALSE(GameStatScene::Shown(stat->moreCoinsObject));
    EXPECT_FALSE(GameStatScene::Shown(stat->morePowerObject));
    // The strip hides itself again after about 2 seconds.
    StepSeconds(2.1);
    EXPECT_FALSE(GameStatScene::Shown(stat->talentsBar));
}

TEST_F(GameStatTest, PauseFreezesScheduledCallsWhileRealTimeRoutinesRun) {
    SetInt(PrefKey::CombatValue, 1);
    Boot();
    stat->fPSPlayer->healthLevel = 1;
    stat->headShotImage->SetActive(true);
    // The routine is started before the pause, so the test can see it finish while the game stands
    // still.
    stat->StartCoroutine(stat->DisableHeadShot());
    stat->PauseFun();
    EXPECT_TRUE(stat->isPause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(GameStatScene::Shown(stat->PausePanel));
    // The pause panel has a strip of its own. The figures are filled in as usual, but the one used
    // in play stays hidden.
    EXPECT_TRUE(stat->talentsBarForPause->activeSelf());
    EXPECT_FALSE(stat->talentsBar->activeSelf());
    EXPECT_EQ(stat->health->text, "15%");
    // The call that hides the strip is scheduled all the same. It runs on game time, so it is
    // still pending after 2.2 real seconds.
    EXPECT_TRUE(stat->IsInvoking("DisableTalentsBar"));

    StepSeconds(2.2);
    EXPECT_FALSE(stat->headShotImage->activeSelf());     // real time ran on
    EXPECT_TRUE(stat->IsInvoking("DisableTalentsBar"));  // game time did not

    // The scale is raised by hand while the pause panel is still open, to show that
    // SetTimeScaleToZero() freezes the game again in that state.
    Time::setTimeScale(1.0f);
    stat->SetTimeScaleToZero();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    stat->ResumeFun();
    EXPECT_FALSE(stat->isPause);
    EXPECT_FALSE(GameStatScene::Shown(stat->PausePanel));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    stat->SetTimeScaleToZero();  // the pause panel is closed: nothing freezes
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameStatTest, PanelTogglesAndFireButtons) {
    Boot();
    stat->WeaponSelectionPanel();
    EXPECT_TRUE(stat->weaponSelectionPanel->activeSelf());
    stat->WeaponSelectionPanel();
    EXPECT_FALSE(stat->weaponSelectionPanel->activeSelf());
    // The argument is the state the buttons get, despite the method's name: false hides them and
    // true shows them.
    stat->FireBtnDisable(false);
    for (auto& b : stat->fireBtns) EXPECT_FALSE(b->activeSelf());
    stat->FireBtnDisable(true);
    for (auto& b : stat->fireBtns) EXPECT_TRUE(b->activeSelf());
    stat->Restart();  // no build list here: the reload is refused, the loading panel shows
    EXPECT_TRUE(GameStatScene::Shown(stat->LoadingPanel));
}

TEST_F(GameStatTest, AutoShootFlipsThePlayerAndStoresTheSwitch) {
    Boot();
    ASSERT_FALSE(scene.player->autoFire);
    stat->CheckAutoShoot();
    EXPECT_TRUE(scene.player->autoFire);
    EXPECT_EQ(Int(PrefKey::Autoshoot), 1);
    // The buttons are hidden first, so finding them active below shows that switching autoshoot
    // off brings them back.
    stat->FireBtnDisable(false);
    stat->CheckAutoShoot();
    EXPECT_FALSE(scene.player->autoFire);
    EXPECT_EQ(Int(PrefKey::Autoshoot), 0);
    for (auto& b : stat->fireBtns) EXPECT_TRUE(b->activeSelf());
}

// A build list whose gameplay scene is the outcome scene, so Next and Restart reload it.
std::vector<engine::SceneEntry> OutcomeBuildList(GameStatScene& scene) {
    // A scene's place in this list is its index, so BootScene(2) starts GamePlay_1. Each load of
    // it runs Build() again, which points the Refs in the scene at the new objects.
    return {{"Splash", [] {}},
            {"MainMenu", [] { engine::GameObject::Create("MainMenuRoot"); }},
            {"GamePlay_1", [&scene] { scene.Build(); }}};
}

TEST(GameStatCycle, FourCompletionsAcrossSceneReloads) {
    // Declared before the run because the build list holds a reference to it. Locals are destroyed
    // in reverse order, so the run goes first.
    GameStatScene scene;
    TestRun run(OutcomeBuildList(scene));
    ASSERT_TRUE(run.runtime().BootScene(2));
    run.StepFrames(1);

    auto complete = [&] {
        GameStat* gs = scene.stat.get();
        // Next() raises DummyVar to 1, and it has to be back at 0 by the time the reloaded scene
        // completes.
        EXPECT_EQ(GameStat::DummyVar.get(), 0);
        gs->CompleteFun();
        return gs;
    };
    auto next = [&](GameStat* gs) {
        // The reload replaces scene.stat, so the old controller is kept in a Ref of its own to
        // check that it was destroyed.
        engine::Ref<GameStat> old = gs;
        gs->Next();
        EXPECT_EQ(GameStat::DummyVar.get(), 1);
        run.StepFrames(2);
        EXPECT_FALSE(old);
        // A failed assert leaves only this lambda and not the test around it.
        ASSERT_TRUE(scene.stat);
        // The complete panel left the time scale and the listener volume at 0. Both are global, so
        // without a reset the reloaded level would start frozen and silent.
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(engine::AudioListener::volume.get(), 1.0f);
    };

    // 1: the gift panel, and the complete panel only once it has closed.
    GameStat* gs = complete();
    // The counter is static, so it survives the reloads. It reads 1 and 2 after the first two
    // completions and is back at 0 after the fourth.
    EXPECT_EQ(GameStat::levelCompleteCounter.get(), 1);
    EXPECT_TRUE(GameStatScene::Shown(gs->giftPanel));
    // 5 seconds is well past the usual 2, so the complete panel is held back by the open gift
    // panel and not by a timer. Its 2 seconds start when the gift panel closes.
    run.StepSeconds(5.0);
    EXPECT_FALSE(GameStatScene::Shown(gs->CompletePanel));
    scene.gift->CloseGiftPanel();
    EXPECT_FALSE(GameStatScene::Shown(gs->giftPanel));
    run.StepSeconds(2.1);
    EXPECT_TRUE(GameStatScene::Shown(gs->CompletePanel));
    next(gs);

    // 2: the complete panel 2 seconds later.
    gs = complete();
    EXPECT_EQ(GameStat::levelCompleteCounter.get(), 2);
    EXPECT_FALSE(GameStatScene::Shown(gs->giftPanel));
    run.StepSeconds(1.9);
    EXPECT_FALSE(GameStatScene::Shown(gs->CompletePanel));
    run.StepSeconds(0.2);
    EXPECT_TRUE(GameStatScene::Shown(gs->CompletePanel));
    next(gs);

    // 3: the rating panel beside it, as "rated" is 0.
    gs = complete();
    EXPECT_TRUE(GameStatScene::Shown(gs->RateUsPanel));
    run.StepSeconds(2.1);
    EXPECT_TRUE(GameStatScene::Shown(gs->CompletePanel));
    // The button must still be hidden at the third completion, so that its appearance belongs to
    // the fourth alone.
    EXPECT_FALSE(GameStatScene::Shown(gs->tryWeaponBtn));
    next(gs);

    // 4: the try-weapon button with its video face, and the cycle starts again.
    gs = complete();
    EXPECT_EQ(GameStat::levelCompleteCounter.get(), 0);
    // activeSelf() is used because the button sits on the complete panel, which is still closed;
    // Shown() would be false until it opens 2 seconds later.
    EXPECT_TRUE(gs->tryWeaponBtn->activeSelf()) << "on the complete panel that follows";
    EXPECT_FALSE(gs->tryWeaponImage->gameObject()->activeSelf());
    EXPECT_TRUE(gs->watchVideoImage->gameObject()->activeSelf());
    EXPECT_TRUE(gs->tryWeaponBtn->GetComponent<engine::Button>()->interactable());
    run.StepSeconds(2.1);
    EXPECT_TRUE(GameStatScene::Shown(gs->CompletePanel));
    next(gs);

    gs = complete();
    EXPECT_EQ(GameStat::levelCompleteCounter.get(), 1);
    EXPECT_TRUE(GameStatScene::Shown(gs->giftPanel));
    // Five wins starting from level 0 leave the level number at 5, so it moved up once for each
    // win.
    EXPECT_EQ(Int(GameConfiguration::LevelNumKey(0)), 5);
}

TEST(GameStatCycle, RatedPlayerSeesNoRatingPanel) {
    GameStatScene scene;
    TestRun run(OutcomeBuildList(scene));
    SetInt(PrefKey::Rated, 1);
    ASSERT_TRUE(run.runtime().BootScene(2));
    run.StepFrames(1);
    // Presetting the counter to 2 makes this win the third of the cycle, the one that would ask
    // for a rating.
    GameStat::levelCompleteCounter = 2;
    scene.stat->CompleteFun();
    EXPECT_FALSE(GameStatScene::Shown(scene.stat->RateUsPanel));
    // Skipping the rating must not skip the result panel, so its delayed call still has to be
    // scheduled.
    EXPECT_TRUE(scene.stat->IsInvoking("Complete1"));
}

TEST(GameStatLeaving, HomeLoadsTheMainMenuAndRestartReloads) {
    GameStatScene scene;
    TestRun run(OutcomeBuildList(scene));
    ASSERT_TRUE(run.runtime().BootScene(2));
    run.StepFrames(1);
    // A copy is needed because the reload points scene.stat at the new controller, and the test
    // wants to see the old one gone.
    engine::Ref<GameStat> first = scene.stat;
    first->Restart();
    run.StepFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GamePlay_1");
    EXPECT_EQ(GameStat::DummyVar.get(), 0);

    run.StepFrames(1);
    scene.stat->Complete1();  // the result panel mutes the game
    EXPECT_EQ(engine::AudioListener::volume.get(), 0.0f);
    scene.stat->Home();
    // The volume is back as soon as Home() returns, before the menu has loaded; it is global, so
    // the menu would otherwise inherit the mute.
    EXPECT_EQ(engine::AudioListener::volume.get(), 1.0f);
    run.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
}

TEST(GameStatLeaving, DisablingTheControllerRestoresTheListenerVolume) {
    TestRun run;
    GameStatScene scene;
    GameStat* gs = scene.Build();
    run.StepFrames(1);
    // Muted by hand, so only the disabling of the controller can bring the volume back to 1.
    engine::AudioListener::volume = 0.0f;
    gs->gameObject()->SetActive(false);
    EXPECT_EQ(engine::AudioListener::volume.get(), 1.0f);
}

}  // namespace
