// The wave manager on a hand-built scene and the simulated clock: waves and replacements
// against the kill target, the win test and flag timer, team-mate deaths, placement, the
// mission clock and the result arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/level_index.h"
#include "wave_test_scene.h"

namespace {

// Plays the wave manager against a hand-built scene by killing enemies and stepping the simulated
// clock. A scene definition gives the wave size and the kill targets per level, and some tests
// also give the spawn points and the spawn interval. Kills drive replacements, the remaining count
// and the win, while stored cash, the level index, screen texts and log lines show the outcome.
// Tests sharing the fixture set any stored keys before Build, since the manager reads them as it
// starts. Table tests create a new run and scene for each case instead.
class WaveManagerTest : public RuntimeFixture {
protected:
    WaveScene scene;
    void Build(const WaveSceneDef& def = {}) {
        scene.Build(def);
        StepFrames(1);
    }
    int Cash() { return GameConfiguration::GetIntegerKeyValue(GameConfiguration::CashKey); }
    // Kills the live enemies one by one, letting the wave and its replacements come in.
    int KillAll() {
        int kills = 0;
        // The loop doesn't stop when nobody is alive, because a replacement may still be on its
        // way. It therefore runs all 400 rounds of 0.6 s, which is 240 s of simulated time.
        for (int guard = 0; guard < 400; ++guard) {
            if (WaveScene::KillOne()) ++kills;
            StepSeconds(0.6);
        }
        return kills;
    }
};

// The expected spawns and kills equal the larger of wave and target: the whole first wave is sent,
// and replacements only fill the gap up to the target.
struct ReplacementCase {
    int wave, target, spawned, kills;
};

// One fresh run per case.
TEST(WaveManagerCases, ReplacementsRunUpToTheKillTarget) {
    for (ReplacementCase c :
         {ReplacementCase{4, 4, 4, 4}, ReplacementCase{6, 4, 6, 6}, ReplacementCase{4, 10, 10, 10}}) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + " target " + std::to_string(c.target));
        TestRun run;
        WaveScene s;
        s.Build({c.wave, {c.target}});
        // Enemies arrive every 0.5 s, so a wave of 4 is complete after 2.0 s. The extra 0.1 s
        // keeps the check clear of the last spawn.
        run.StepSeconds(0.5 * c.wave + 0.1);
        EXPECT_EQ(static_cast<int>(WaveScene::Enemies().size()), c.wave);
        EXPECT_EQ(s.registry->LiveCount(), c.wave);

        int kills = 0;
        // This loop ends at the first moment with no live enemy, so the 0.6 s step must be long
        // enough for a replacement to appear.
        for (int guard = 0; guard < 200 && WaveScene::KillOne(); ++guard) {
            ++kills;
            run.StepSeconds(0.6);
        }
        EXPECT_EQ(kills, c.kills);
        EXPECT_EQ(s.waves->totalEnemies_Spawned, c.spawned);
        // The remaining count isn't held at zero: a wave of 6 against a target of 4 ends at -2.
        EXPECT_EQ(s.waves->totalEnemies_To_Be_Killed, c.target - c.kills);
        // Kills shown can exceed the target when the wave is larger than it.
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::CashKey), c.kills * 200 + 520);
    }
}

TEST_F(WaveManagerTest, FirstDeathBringsOneReplacementAtOnce) {
    Build({4, {10}});
    StepSeconds(2.1);
    ASSERT_EQ(scene.waves->totalEnemies_Spawned, 4);
    WaveScene::KillOne();
    // The counter is read before any frame passes, so the replacement must be created within the
    // handling of the death itself.
    EXPECT_EQ(scene.waves->totalEnemies_Spawned, 5);
    StepFrames(1);
    // Four were alive, one died and one replaced it.
    EXPECT_EQ(scene.registry->LiveCount(), 4);
    EXPECT_TRUE(LogContains("Total Enemies To Be Killed: 9"));
}

TEST_F(WaveManagerTest, TenthDeathCreditsLevelCashAndFlagTimerCompletesSevenSecondsLater) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 100);
    Build({4, {10}});
    StepSeconds(2.1);
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(WaveScene::KillOne());
        StepSeconds(0.6);
        EXPECT_EQ(Cash(), 100) << "no credit while enemies remain, after death " << i + 1;
    }
    ASSERT_TRUE(WaveScene::KillOne());
    // Each kill pays 200. The clock hasn't been started and still stands at 8:40, which pays one
    // per second left: 8 * 60 + 40 = 520. With the 100 already stored, that makes 2620.
    EXPECT_EQ(Cash(), 100 + 10 * 200 + 520);
    // The first wave of 4 plus 6 replacements reaches the target, and the later deaths bring
    // nobody new.
    EXPECT_EQ(scene.waves->totalEnemies_Spawned, 10);

    // The two steps bracket the seven seconds of the flag timer, at 6.9 s and 7.1 s after the last
    // death. The cash is credited at the death, but the level moves on only when the timer ends.
    StepSeconds(6.9);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), 0) << "completed before the flag timer ran out";
    StepSeconds(0.2);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), 1) << "CompleteFun moves the level on";
}

TEST_F(WaveManagerTest, LoneEnemyOfASmallWaveDoesNotWinWhileReplacementsAreDue) {
    Build({1, {3}});
    StepSeconds(0.6);
    // Killing the only live enemy leaves two kills owed, so a win test that looked just at the
    // number alive would pay out too early.
    ASSERT_TRUE(WaveScene::KillOne());
    StepSeconds(0.6);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(scene.registry->LiveCount(), 1);
    EXPECT_EQ(KillAll(), 2);
    EXPECT_EQ(Cash(), 3 * 200 + 520);
}

// Kills faster than the wave is sent: the registry empties while the initial wave still
// has enemies to create. The win waits for them, and is credited once only.
TEST_F(WaveManagerTest, KillsFasterThanTheWaveWinOnceAfterTheLastSpawn) {
    Build({4, {5}, 5, 2.0f});
    int kills = 0;
    // Kills come every 0.1 s while the wave is sent far more slowly, so the scene is often empty.
    // The guard ends the loop after 20 s if six spawns are never reached.
    for (int guard = 0; guard < 200 && scene.waves->totalEnemies_Spawned < 6; ++guard) {
        if (WaveScene::KillOne()) ++kills;
        StepSeconds(0.1);
    }
    kills += KillAll();
    EXPECT_GT(scene.waves->totalEnemies_Spawned, 5) << "the wave is not limited by the kill target";
    EXPECT_EQ(kills, scene.waves->totalEnemies_Spawned);
    // The completion line may carry either counter value. Adding both counts and expecting 1 shows
    // that the win ran a single time.
    EXPECT_EQ(LogCount("Level Complete Counter : 1") + LogCount("Level Complete Counter : 2"), 1u);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Level_Num"), 1) << "one win moves the level on once";
}

TEST_F(WaveManagerTest, EnemiesNeverUseThePlayersSpawnPoint) {
    // Thirty spawns share four points, so a wrong choice of the player's point has many chances to
    // appear. At 0.5 s each they take 15 s, within the 16 s stepped below.
    Build({30, {30}});
    ASSERT_TRUE(scene.waves->t);
    const engine::Vector3 playerPoint = scene.waves->t->position();
    EXPECT_EQ(scene.player->transform()->position().x, playerPoint.x);
    StepSeconds(16.0);
    EXPECT_EQ(scene.spawnParent->transform()->childCount(), 4) << "the player's point is detached";
    auto enemies = WaveScene::Enemies();
    ASSERT_EQ(enemies.size(), 30u);
    for (auto* e : enemies) EXPECT_NE(e->transform()->position(), playerPoint);
}

TEST_F(WaveManagerTest, TooFewSpawnPointsStopsSpawningInsteadOfHanging) {
    // The only spawn point goes to the player, so a search for another one must be able to give
    // up. If it didn't, the step below would never return.
    Build({4, {4}, 1});
    StepSeconds(1.0);
    EXPECT_EQ(scene.waves->totalEnemies_Spawned, 0);
    EXPECT_TRUE(LogContains("MyNPCWaveManager: no spawn point left apart from the player's; spawning stops"));
}

TEST_F(WaveManagerTest, EnemyBehaviourCycleRunsAcrossSpawns) {
    Build({6, {6}});
    StepSeconds(3.1);
    std::vector<engine::fps::NPCCharacter*> npcs;
    // The checks below treat registry order as spawn order, so new characters must be added at the
    // end.
    for (auto& r : scene.registry->Npcs) npcs.push_back(r.get());
    ASSERT_EQ(npcs.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Roles repeat every three spawns: 0 hunts the player, 1 stands watch without hunting, 2
        // walks a patrol. Indexes 0 to 5 cover the cycle twice.
        const int step = i % 3;
        EXPECT_EQ(npcs[i]->standWatch, step == 1);
        EXPECT_EQ(npcs[i]->walkOnPatrol, step == 2);
        if (step == 0) {
            EXPECT_TRUE(npcs[i]->huntPlayer);
        }
        if (step == 1) {
            EXPECT_FALSE(npcs[i]->huntPlayer);
        }
        if (step < 2) {
            EXPECT_EQ(npcs[i]->patrolRoute.get(), scene.routes->transform()->GetChild(1)->gameObject());
        }
    }
    // Six spawns complete two cycles, so the counter is back at its start.
    EXPECT_EQ(scene.waves->tempCounter, 0);
}

// One fresh run per case.
TEST(WaveManagerCases, TeamMateDeathNeverCountsAndRespawnsOnlyWithMoreThanAMinuteLeft) {
    struct Case {
        float min, sec;
        std::size_t mates;
    };
    // With 2:00 on the clock a mate comes back, while with 1:30 none does, so the limit lies
    // between these two values.
    for (Case c : {Case{2, 0, 1}, Case{1, 30, 0}}) {
        SCOPED_TRACE(c.min);
        TestRun run;
        WaveScene s;
        s.Build({2, {5}});
        run.StepSeconds(1.1);
        // The clock was never started, so the time set here holds until the respawn decision is
        // made.
        s.waves->min = c.min;
        s.waves->sec = c.sec;
        auto mates = WaveScene::TeamMates();
        ASSERT_EQ(mates.size(), 1u);
        const engine::Vector3 start = mates.front()->transform()->position();
        EXPECT_GT(engine::Vector3::Distance(start, s.waves->t->position()), s.waves->teamMateClearance)
            << "the mate keeps out of blast reach of the player's point";
        WaveScene::Kill(mates.front());
        run.StepFrames(1);
        EXPECT_EQ(s.waves->totalEnemies_To_Be_Killed, 5);
        EXPECT_EQ(s.waves->totalEnemies_Spawned, 2);
        EXPECT_TRUE(s.crossImage->gameObject()->activeSelf());
        // This wait and the next one bracket a delay of about three seconds after the death, at
        // the end of which the cross is also hidden.
        run.StepSeconds(2.8);
        EXPECT_TRUE(WaveScene::TeamMates().empty());
        run.StepSeconds(0.3);
        auto after = WaveScene::TeamMates();
        ASSERT_EQ(after.size(), c.mates);
        if (c.mates) {
            EXPECT_EQ(after.front()->transform()->position(), start);
        }
        EXPECT_FALSE(s.crossImage->gameObject()->activeSelf());
    }
}

TEST_F(WaveManagerTest, CompanionHealthBarFollowsHitPointsBeforeTheHit) {
    Build({1, {1}});
    EXPECT_FLOAT_EQ(scene.companionHealthBar->fillAmount(), 1.0f);
    auto* mate = WaveScene::TeamMates().front();
    struct Hit {
        float damage, fill;
    };
    // 200 -> 1.0; 140 -> 0.7; 40 -> 0.2; 30 -> 0.15 which shows as empty.
    for (Hit h : {Hit{60, 1.0f}, Hit{100, 0.7f}, Hit{10, 0.2f}, Hit{5, 0.0f}}) {
        // The bar lags one hit behind. The hit of 100 lands while 140 of 200 points remain, so it
        // shows 0.7 even though only 40 are left afterwards.
        mate->ApplyDamage(h.damage, mate->transform()->position() + engine::Vector3{0, 0, 5});
        EXPECT_NEAR(scene.companionHealthBar->fillAmount(), h.fill, 1e-5f);
    }
}

TEST_F(WaveManagerTest, ClockSecondsRunFromFiftyNineToZero) {
    Build({1, {1}});
    scene.waves->min = 3;
    // Starting just above zero makes the change of minute come after 0.2 s, so 62 s of frames are
    // enough to cross two minute changes.
    scene.waves->sec = 0.2f;
    scene.waves->TimeCounterStart();
    // Every text shown over the turn of two minutes, in order, without repeats.
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60 * 62; ++frame) {
        StepFrames(1);
        if (shown.empty() || shown.back() != scene.clockText->text) shown.push_back(scene.clockText->text);
    }
    ASSERT_GE(shown.size(), 63u);
    EXPECT_EQ(shown[0], "03:00");
    EXPECT_EQ(shown[1], "02:59") << "the new minute starts at 59, not 60";
    // Counting 59 down to 0 gives sixty texts, at indexes 1 to 60, so the next minute begins at
    // index 61.
    EXPECT_EQ(shown[60], "02:00");
    EXPECT_EQ(shown[61], "01:59");
    for (const std::string& text : shown) {
        ASSERT_EQ(text.size(), 5u) << text;
        EXPECT_LE(std::stoi(text.substr(3)), 59) << text;
    }
    EXPECT_TRUE(scene.waves->useTime);
}

TEST_F(WaveManagerTest, ClockStartsAtEightFortyOnlyWhenStarted) {
    Build({1, {1}});
    // A second passes without TimeCounterStart: the text stays blank and the seconds stay at 40.
    StepSeconds(1.0);
    EXPECT_EQ(scene.clockText->text, "");
    EXPECT_EQ(scene.waves->sec, 40.0f);
    scene.waves->TimeCounterStart();
    StepFrames(1);
    EXPECT_EQ(scene.clockText->text, "08:40");
}

TEST_F(WaveManagerTest, ClockRunningOutFailsOnceWithTime) {
    Build({1, {1}});
    scene.waves->min = 0;
    scene.waves->sec = 0.3f;
    scene.waves->TimeCounterStart();
    int frames = 0;
    // At 60 frames per second, 0.3 s takes 18 frames. The limit of 100 ends the loop if the clock
    // never stops itself.
    while (scene.waves->useTime && frames < 100) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 18) << "the frame in which 0.3 s have run down";
    EXPECT_TRUE(GameConfiguration::isGameFailed);
    EXPECT_EQ(scene.outcome->FailDueTo, "time");
    // The cash is read after the failure has been paid, so any later change would mean a second
    // credit.
    const int cashAfterFail = Cash();
    StepSeconds(1.0);
    EXPECT_EQ(Cash(), cashAfterFail) << "the failure credit is paid once";
    EXPECT_EQ(LogCount("Current Cash Before : 0"), 1u);
}

// One fresh run per case.
TEST(WaveManagerCases, ResultArithmetic) {
    struct Case {
        float min, sec;
        int remaining, target, levelCash;
    };
    // The level cash is 200 for each kill, taken as target minus remaining, plus one per second
    // left. Thus 2:07 with no kills gives 127, and six kills at 8:40 give 1200 + 520 = 1720.
    for (Case c : {Case{8, 40, 1, 1, 520}, Case{2, 7, 1, 1, 127}, Case{8, 40, 0, 6, 1200 + 520}}) {
        TestRun run;
        WaveScene s;
        s.Build({1, {c.target}});
        run.StepFrames(1);
        s.waves->min = c.min;
        s.waves->sec = c.sec;
        s.waves->totalEnemies_To_Be_Killed = c.remaining;
        s.counter->HeadSHotCOunter = 1;
        s.waves->CoinsCollected = 2;
        EXPECT_EQ(s.waves->SetGameCompleteTexts(), c.levelCash);
        // The total shown adds 150 for the one head shot and two coins set above, while the
        // returned level cash leaves them out.
        EXPECT_EQ(s.totalCashText->text, std::to_string(150 + c.levelCash));
    }
}

TEST_F(WaveManagerTest, FailureCreditPaysKillsAndTimeLeft) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 1000);
    Build({1, {10}});
    scene.waves->min = 4;
    scene.waves->sec = 10;
    scene.waves->totalEnemies_To_Be_Killed = 7;
    scene.waves->GameFailrComplete();
    // Three of the ten were killed, paying 3 * 200 = 600, and 4:10 on the clock pays 250, so 1000
    // becomes 1850.
    EXPECT_EQ(Cash(), 1000 + 600 + 250);
    EXPECT_TRUE(LogContains("Current Cash Before : 1000"));
    EXPECT_TRUE(LogContains("Current Cash After : 1850"));
}

TEST_F(WaveManagerTest, DoubleCashAndMoreCoins) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 5000);
    Build({1, {1}});
    scene.waves->CoinsCollected = 2;
    scene.counter->HeadSHotCOunter = 1;
    scene.waves->totalcash = 1000;
    // The bonus for one head shot and two coins is 150, so the total is 1150. Doubling shows 2300,
    // but only the second 1150 is added to the stored cash: 5000 + 1150 = 6150.
    scene.waves->DoubleCash();
    EXPECT_EQ(scene.totalCashText->text, "2300");
    EXPECT_EQ(Cash(), 6150);
    EXPECT_TRUE(LogContains("After Double Cash :  6150"));

    // The running total is set again by hand, so this part doesn't depend on what DoubleCash left
    // there. Thirty coins add 360, or 12 each, to the stored cash, the text and the total alike.
    scene.waves->totalcash = 1250;
    scene.waves->AddMoreCoins(30);
    EXPECT_EQ(Cash(), 6150 + 360);
    EXPECT_EQ(scene.totalCashText->text, "1610");
    EXPECT_EQ(scene.waves->totalcash, 1610);
}

TEST_F(WaveManagerTest, LevelFollowsTheEnvironmentKeyAndClampsPastTheTable) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedEnvironmentKey, 1);
    GameConfiguration::SetIntegerKeyValue("1Level_Num", 3);
    // This other environment's index is a decoy: if it were read by mistake, the target would be 6
    // instead of 7.
    GameConfiguration::SetIntegerKeyValue("0Level_Num", 1);
    Build({1, {5, 6, 7}});
    EXPECT_EQ(scene.waves->current_Environment_Number, 1);
    EXPECT_EQ(scene.waves->current_Level_Number, 3);
    // Index 3 is one past a table of three, so the last entry is used, which is 7.
    EXPECT_EQ(scene.waves->totalEnemies_To_Be_Killed, 7);
    EXPECT_EQ(LogCount("enemies_ToBe_Killed_PerLevel: level 3 is past the table of 3, reading level 2"), 1u);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("1Level_Num"), 3) << "the stored index is kept";
}

TEST_F(WaveManagerTest, SecondWaveManagerRemovesItself) {
    Build({1, {1}});
    auto* second = TestRun::Spawn<MyNPCWaveManager>("WaveManager2");
    // The reference is taken before the frame is stepped, because the raw pointer can't tell
    // whether the object has been removed.
    engine::Ref<engine::GameObject> secondObject(second->gameObject());
    StepFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(MyNPCWaveManager::instance->get(), scene.waves.get());
}

}  // namespace
