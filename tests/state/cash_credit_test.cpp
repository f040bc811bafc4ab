// Every road that pays cash, started one below the int limit: the balance stops at the limit,
// never wraps to a negative number, whichever road paid it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "frontend/daily_rewards_hook.h"
#include "frontend/item_selection_manager.h"
#include "frontend/main_menu_controller.h"
#include "mission/pickup_coins.h"
#include "mission/wave_test_scene.h"
#include "platform/kits/dailyrewards/daily_rewards.h"
#include "scenes/main_menu/menu_panels.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"
#include "wallet/cash_bundles_manager.h"

namespace {

// Drives a table of cash payouts, each in its own run, and checks that a balance of INT_MAX - 1
// ends at exactly INT_MAX. A road builds its scene, panel or kit first, then sets the balance,
// then triggers the payout, so nothing done during setup shifts the starting figure. Starting one
// short of the limit tells the outcomes apart: a road that pays nothing stays at INT_MAX - 1, and
// one that adds without a check overflows. The second test covers the reading side, where stored
// numbers out of range are clamped.
constexpr int kNearLimit = INT_MAX - 1;

// Kills the mission's only enemy, through the head when asked.
void KillTheEnemy(bool headShot) {
    auto enemies = WaveScene::Enemies();
    // ASSERT leaves only this helper, not the test that called it. The test then goes on to its
    // balance checks.
    ASSERT_EQ(enemies.size(), 1u);
    engine::fps::BodyPart* part = nullptr;
    // There is no break, so the last matching part is the one hit.
    for (auto* p : enemies.front()->GetComponentsInChildren<engine::fps::BodyPart>(true))
        if (p->IsHead() == headShot) part = p;
    ASSERT_NE(part, nullptr);
    part->ApplyDamage(10000.0f, part->transform()->position() + engine::Vector3{0, 0, 10}, {.fromPlayer = true});
}

// A one-enemy story mission, running, with coins and a head shot already earned so every
// mission payout has something to pay.
void WithMission(TestRun& run, const std::function<void(WaveScene&)>& pay) {
    WaveSceneDef def;
    def.wave = 1;
    def.killTargets = {1};
    WaveScene scene;
    scene.Build(def);
    run.StepSeconds(0.1);
    // Written after the first frames, so anything the scene's startup puts in these fields is
    // overwritten before the payout reads them.
    scene.waves->CoinsCollected = 3;
    scene.waves->totalcash = 1000;
    GameConfiguration::setTotalCash(kNearLimit);
    // The scene is a local and is gone before the test reads the balance, so the payout must have
    // reached the store by the time this returns.
    pay(scene);
}

// A road's label for failure messages and the function that sets the near-limit balance and then
// pays on top of it.
struct CreditCase {
    const char* road;
    std::function<void(TestRun&)> pay;
};

TEST(CashCredit, EveryRoadStopsAtTheIntLimit) {
    const CreditCase cases[] = {
        {"mission won", [](TestRun& run) { WithMission(run, [](WaveScene&) { KillTheEnemy(false); }); }},
        {"head shot", [](TestRun& run) { WithMission(run, [](WaveScene&) { KillTheEnemy(true); }); }},
        {"mission failed", [](TestRun& run) { WithMission(run, [](WaveScene& s) { s.waves->GameFailrComplete(); }); }},
        {"doubled reward", [](TestRun& run) { WithMission(run, [](WaveScene& s) { s.waves->DoubleCash(); }); }},
        {"more-coins bonus", [](TestRun& run) { WithMission(run, [](WaveScene& s) { s.waves->AddMoreCoins(60); }); }},
        {"level reward",
         [](TestRun& run) {
             WithMission(run, [](WaveScene& s) {
                 // A reward of 300 on 2147483646 would pass the limit by 299.
                 s.outcome->RewardOfLevels = {300};
                 s.outcome->CompleteFun();
             });
         }},
        {"coin pickup",
         [](TestRun& run) {
             // Captures the run, unlike the other mission roads, because the coin needs a frame of
             // its own before it is picked up.
             WithMission(run, [&](WaveScene&) {
                 auto* coin = TestRun::Spawn<PickupCoins>("Coin");
                 coin->CoinstoAdd = 50;
                 run.StepFrames(1);
                 coin->PickUpItem();
             });
         }},
        {"daily prize",
         [](TestRun&) {
             auto* kit = TestRun::Spawn<engine::dailyrewards::DailyRewards>("DailyRewardDialog");
             GameConfiguration::setTotalCash(kNearLimit);
             DailyRewardsHook::OnClaim(*kit, {"500 Cash", GameConfiguration::CashKey, 500});
         }},
        {"main menu video gift",
         [](TestRun&) {
             auto* menu = TestRun::Spawn<MainMenuController>("MainMenu");
             GameConfiguration::setTotalCash(kNearLimit);
             // The click comes first, then the video's result is handed to the callback directly,
             // so the test does not wait for a video to finish.
             menu->OnWatchVideoBtnClick();
             menu->WatchVideoCallback("incentivized_result_complete", "MainMenuRewarded");
         }},
        {"weapon shop video gift",
         [](TestRun&) {
             ItemSelectionManager* shop = BuildItemSelectionPanel(nullptr, "Not enough cash");
             GameConfiguration::setTotalCash(kNearLimit);
             shop->OnWatchVideoBtnClick2();
             shop->CashGiftVideoCallback("incentivized_result_complete", "");
         }},
        {"cash offer",
         [](TestRun& run) {
             BuildCashBundlesManager(GameConfiguration::CashKey);
             // The manager takes over its balance key when it first runs. Until then the key is
             // "PlayerCash", and addCash would credit a balance this test never reads.
             run.StepFrames(1);
             GameConfiguration::setTotalCash(kNearLimit);
             cashBundlesManager::addCash(1000);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // A new run per road keeps objects and class-wide state of one road away from the next.
        TestRun run;
        c.pay(run);
        EXPECT_EQ(GameConfiguration::getTotalCash(), INT_MAX);
        // The getter shows a negative balance as 0, so the raw value is read too: it proves that
        // the stored number itself stopped at the limit.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GameConfiguration::CashKey, 0), INT_MAX);
    }
}

TEST(CashCredit, StoredCountsOutOfRangeReadClampedWithOneWarning) {
    TestRun run;
    // 25 is above the default levelCount of 20, so the read comes back as 20.
    engine::PlayerPrefs::SetInt(GameConfiguration::CompleteLevelKey(2), 25);
    engine::PlayerPrefs::SetInt(GameConfiguration::KEY_MEDIKIT, -3);
    engine::PlayerPrefs::SetInt(GameConfiguration::CashKey, -40);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GameConfiguration::UnlockedLevelCount(2), GameConfiguration::levelCount.get());
        EXPECT_EQ(GameConfiguration::StockCount(GameConfiguration::KEY_MEDIKIT), 0);
        EXPECT_EQ(GameConfiguration::getTotalCash(), 0);
    }
    // Three keys read three times each make nine clamped reads but three warnings, one per key.
    EXPECT_EQ(TestRun::LogLinesWith("is outside", engine::LogLevel::Warning).size(), 3u);
    // A credit on a broken balance starts from what the game shows, not from below zero.
    EXPECT_EQ(GameConfiguration::AddCash(10), 10);
}

}  // namespace
