// The infinite mode: the spawner's placement and its timed stream of enemies, the kill count
// bound to each enemy's death, and the fail panel's bests across runs and application starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "infinite_test_scene.h"
#include "mission/custom_character_controller.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace {

// The scene is not built in a SetUp(), because each test passes its own counts, waits and damage
// to Build(), and the mode-key test only uses its static helpers.
class InfiniteModeTest : public RuntimeFixture {
protected:
    InfiniteScene scene;
};

TEST_F(InfiniteModeTest, SendsTheLevelsCountAfterTheFirstWaitEachHuntingWithTheLevelsDamage) {
    scene.Build({/*counts*/ {40}, /*damage*/ {6.5f}, /*beforeStart*/ 3.0f, /*between*/ 0.5f});
    // 2.95 and then 3.05 seconds bracket the first wait of 3 seconds.
    StepSeconds(2.95);
    EXPECT_EQ(InfiniteScene::Enemies().size(), 0u);
    StepSeconds(0.1);
    EXPECT_EQ(InfiniteScene::Enemies().size(), 1u);

    // 40 enemies at 0.5 seconds apart take about 20 seconds. The 10 seconds on top show that the
    // stream stops at the level's count.
    StepSeconds(40 * 0.5 + 10.0);
    auto enemies = InfiniteScene::Enemies();
    EXPECT_EQ(enemies.size(), 40u);
    EXPECT_EQ(scene.spawner->enemiesSent, 40);
    EXPECT_EQ(scene.spawner->remainingEnemies, 40);
    for (auto* npc : enemies) {
        // The template has huntPlayer off and a damage of 1.0, so both values here must have been
        // set by the spawner.
        EXPECT_TRUE(npc->huntPlayer);
        EXPECT_FLOAT_EQ(npc->damagePerAttack, 6.5f);
        const engine::Vector3 at = npc->transform()->position();
        bool onASpawnPoint = false;
        // Harmless enemies have no speed, so even after 30 seconds they stand where they were
        // placed and can be matched to a spawn point.
        for (auto& p : scene.npcPoints) onASpawnPoint |= (p->transform()->position() - at).magnitude() < 1e-3f;
        EXPECT_TRUE(onASpawnPoint);
    }
}

TEST_F(InfiniteModeTest, PlacesThePlayerOnAStartPointAndKeepsTheGrenadeStock) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_GRENADE, 4);
    // With a single start point the choice is certain, and the test can expect an exact position.
    scene.Build({{5}, {1.0f}, 1.0f, 0.5f, /*playerPoints*/ 1});
    scene.playerPoints[0]->transform()->setLocalPosition({3, 0, -7});
    scene.playerPoints[0]->transform()->setLocalRotation(engine::Quaternion::Euler({10, 90, 30}));
    engine::fps::WeaponDef grenadeDef;
    grenadeDef.weaponNumber = 17;
    grenadeDef.isGrenade = true;
    auto* grenade = engine::GameObject::Create("Grenades")->AddComponent<engine::fps::WeaponBehavior>();
    scene.spawner->gernadeWeaaponBehaviour = engine::Ref<engine::fps::WeaponBehavior>(grenade);
    // The start point and the grenade weapon are changed after Build() but before this first
    // frame, in which the spawner places the player and hands out the stock.
    StepFrames(1);

    EXPECT_LT((scene.player->transform()->position() - engine::Vector3{3, 0, -7}).magnitude(), 1e-4f);
    // The start point is tilted by {10, 90, 30}, but the expected view has a roll of 0: pitch and
    // yaw are taken over and the roll is dropped.
    const float off = engine::Quaternion::Angle(scene.look->baseOrientation, engine::Quaternion::Euler({10, 90, 0}));
    EXPECT_LT(off, 0.01f);
    EXPECT_EQ(scene.spawner->totalGernades, 4);
    EXPECT_EQ(grenade->ammo, 4);
    EXPECT_TRUE(scene.spawner->completeFlag);
}

TEST_F(InfiniteModeTest, EachDeathRaisesTheKillCountShownAlone) {
    scene.Build({{3}, {1.0f}, 0.5f, 0.2f});
    // The third enemy is due at about 0.5 + 2 * 0.2 = 0.9 seconds, so all three are there after 2.
    StepSeconds(2.0);
    ASSERT_EQ(InfiniteScene::Enemies().size(), 3u);
    EXPECT_EQ(scene.remainingText->text, "0");
    int kills = 0;
    for (auto* npc : InfiniteScene::Enemies()) {
        InfiniteScene::Kill(npc->GetComponent<engine::fps::CharacterDamage>());
        // The count changes within the killing call, while the text follows on the next frame.
        // That is why the text is checked only after a step.
        EXPECT_EQ(scene.counter->RemainingEnemies, ++kills);
        StepFrames(1);
        EXPECT_EQ(scene.remainingText->text, std::to_string(kills));
    }
    // A kill count above zero never starts the story's flag timer.
    StepSeconds(10.0);
    EXPECT_FALSE(scene.failPanel->activeSelf());
}

TEST_F(InfiniteModeTest, TheModeKeyDecidesTheDirectionOfTheCount) {
    struct Case {
        const char* mode;
        int expected;
    };
    // Starting from 5, "Yes" counts up to 6 and "No" counts down to 4. Any other text leaves the 5
    // alone, and the match is case-sensitive, as "yes" shows.
    for (const Case& c : {Case{"Yes", 6}, Case{"No", 4}, Case{"", 5}, Case{"yes", 5}}) {
        SCOPED_TRACE(c.mode);
        auto* obj = engine::GameObject::Create("Counter");
        auto* counter = obj->AddComponent<EnemyCounter>();
        StepFrames(1);
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, c.mode);
        // Set after the counter's first frame, so that nothing its start-up writes can replace the
        // 5.
        counter->RemainingEnemies = 5;
        auto* enemy = engine::Instantiate(InfiniteScene::CountedEnemy(engine::fps::EnemyDef()));
        InfiniteScene::Kill(enemy->GetComponent<engine::fps::CharacterDamage>());
        EXPECT_EQ(counter->RemainingEnemies, c.expected);
        // Each round removes its counter, so the next death can't reach an old one. The last check
        // below also relies on none being left.
        engine::Destroy(obj);
        engine::Destroy(enemy);
        StepFrames(1);
    }
    // Without a counter a death is simply not counted.
    auto* enemy = engine::Instantiate(InfiniteScene::CountedEnemy(engine::fps::EnemyDef()));
    InfiniteScene::Kill(enemy->GetComponent<engine::fps::CharacterDamage>());
    StepFrames(1);
}

// One ended infinite run: the counter and the player controller hold the run's figures when
// the fail panel is switched on; returns the four texts in panel order.
std::vector<std::string> EndRun(TestRun& run, int kills, int flags) {
    GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "Yes");
    auto* root = engine::GameObject::Create("Run");
    auto* counter = engine::GameObject::Create("GameStat", root->transform())->AddComponent<EnemyCounter>();
    auto* controller =
        engine::GameObject::Create("Player", root->transform())->AddComponent<CustomCharacterController>();
    auto* panelObject = engine::GameObject::Create("FailPanelInifiniteMode", root->transform());
    // The panel stays inactive while it is wired up and the figures are set. Switching it on is
    // what makes it read them, so that has to come last.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<FailPanelInfinitMode>();
    std::vector<engine::Text*> texts;
    for (const char* n :
         {"previousEnemyKillsText", "currentEnemyKillsText", "previousFlagsCapturedText", "currentFlagsCapturedText"})
        texts.push_back(engine::GameObject::Create(n, panelObject->transform())->AddComponent<engine::Text>());
    panel->previousEnemyKillsText = texts[0];
    panel->currentEnemyKillsText = texts[1];
    panel->previousFlagsCapturedText = texts[2];
    panel->currentFlagsCapturedText = texts[3];
    run.StepFrames(1);
    counter->RemainingEnemies = kills;
    controller->flagCapturedNumbers = flags;
    panelObject->SetActive(true);
    run.StepFrames(1);
    std::vector<std::string> out;
    // The texts are copied out before the root is destroyed, as their components go with it.
    for (auto* t : texts) out.push_back(t->text);
    engine::Destroy(root);
    run.StepFrames(1);
    return out;
}

using Texts = std::vector<std::string>;

int Stored(const char* key) { return GameConfiguration::GetIntegerKeyValue(key); }

TEST(InfiniteBests, KeptAcrossTwoRunsAndAnApplicationRestart) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // store.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("infinite_bests_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since the first run expects
    // an empty store.
    std::filesystem::remove_all(dir);
    {
        TestRun run;
        engine::PlayerPrefs::SetStore(engine::SqlitePrefsStore::Open(dir));
        // The first run that ends: nothing stored yet, so the bests shown are 0.
        EXPECT_EQ(EndRun(run, 12, 1), (Texts{"0", "12", "0", "1"}));
        EXPECT_EQ(Stored(PrefKey::PreviousEnemyKills), 12);
        EXPECT_EQ(Stored(PrefKey::PreviousFlagCaptured), 1);
        EXPECT_EQ(Stored(PrefKey::Once), 1);
        // A later run: the stored bests shown beside this run's; only the better flag count is kept.
        EXPECT_EQ(EndRun(run, 8, 3), (Texts{"12", "8", "1", "3"}));
        EXPECT_EQ(Stored(PrefKey::PreviousEnemyKills), 12);
        EXPECT_EQ(Stored(PrefKey::PreviousFlagCaptured), 3);
    }
    {
        // A new run over the same directory plays the part of a restart: the bests have to come
        // back from the store and not from memory.
        TestRun restarted;
        engine::PlayerPrefs::SetStore(engine::SqlitePrefsStore::Open(dir));
        // The stored bests 12 and 3 are shown beside this run's 15 and 2. Each is kept on its own:
        // 15 beats 12 and replaces it, while 2 does not beat 3.
        EXPECT_EQ(EndRun(restarted, 15, 2), (Texts{"12", "15", "3", "2"}));
        EXPECT_EQ(Stored(PrefKey::PreviousEnemyKills), 15);
        EXPECT_EQ(Stored(PrefKey::PreviousFlagCaptured), 3);
        EXPECT_EQ(Stored(PrefKey::Once), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(InfiniteModeTest, TheFailPanelTakesItsFiguresWhenTheOutcomeShowsIt) {
    scene.Build({{2}, {1.0f}, 0.2f, 0.1f});
    StepSeconds(1.0);
    for (auto* npc : InfiniteScene::Enemies()) InfiniteScene::Kill(npc->GetComponent<engine::fps::CharacterDamage>());
    StepFrames(1);
    scene.outcome->FailFun("health");
    StepSeconds(2.4);
    EXPECT_FALSE(scene.failPanel->activeSelf());
    StepSeconds(0.2);
    ASSERT_TRUE(scene.failPanel->activeSelf());
    StepFrames(1);
    EXPECT_EQ(scene.currentKills->text, "2");
    // The text shows the best from before this run, 0, although the 2 kills have already been
    // stored as the new best.
    EXPECT_EQ(scene.previousKills->text, "0");
    EXPECT_EQ(Stored(PrefKey::PreviousEnemyKills), 2);
    EXPECT_EQ(Stored(PrefKey::Once), 1);
}

}  // namespace
