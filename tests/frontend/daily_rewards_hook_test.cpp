// The daily-rewards kit's calendar and timing, and the game's hook that pays its prizes.
#include <gtest/gtest.h>

#include <limits>

#include "frontend/daily_rewards_hook.h"
#include "platform/prefs/prefs_store.h"
#include "scenes/main_menu/menu_panels.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"
#include "wallet/cash_plus_button.h"

using namespace engine;
using engine::dailyrewards::DailyPrize;
using engine::dailyrewards::DailyRewards;
using engine::dailyrewards::RewardClock;

namespace {

// Claims prizes from a three-day calendar on a controlled clock and checks what each claim leaves
// in the cash, the stored keys and the hook's log. MakeKit pins the clock at kStart, builds the
// dialog and connects its claim to the hook; a test then claims, advances the clock and claims
// again. The clock must be fixed before Advance has an effect, so tests that move time build the
// kit first.
constexpr double kHour = 3600.0;
constexpr double kDay = 24 * kHour;
constexpr double kStart = 1'700'000'000.0;

DailyRewards* MakeKit() {
    RewardClock::SetFixed(kStart);
    // The scope stays open until the return, so prizes, button, text and callback are in place
    // before it closes.
    WakeScope scope;
    GameObject* dialog = GameObject::Create("DailyRewardDialog");
    auto* kit = dialog->AddComponent<DailyRewards>();
    kit->prizes = {{"500 Cash", "Cash", 500}, {"SNIPER", "SNIPER", 1}, {"1000 Cash", "Cash", 1000}};
    kit->claimButton = GameObject::Create("ClaimBtn", dialog->transform())->AddComponent<Button>();
    kit->statusText = GameObject::Create("Status", dialog->transform())->AddComponent<Text>();
    kit->onClaim = &DailyRewardsHook::OnClaim;
    return kit;
}

// Gives the newest hook line without its prefix. With nothing logged it returns an empty string,
// because back() on an empty vector is undefined.
std::string LastEvent() {
    auto lines = TestRun::LogLinesWith("DailyRewardsHook: ", LogLevel::Info);
    return lines.empty() ? "" : lines.back().substr(std::string("DailyRewardsHook: ").size());
}

class DailyRewardsTest : public RuntimeFixture {
protected:
    void SetUp() override { kit = MakeKit(); }
    DailyRewards* kit = nullptr;
};

TEST_F(DailyRewardsTest, FirstClaimPaysDayOneAndReportsMinusOne) {
    // Starting from 100 shows that the prize is added: 100 + 500 = 600, not 500.
    GameConfiguration::setTotalCash(100);
    EXPECT_TRUE(kit->claimButton->interactable());
    EXPECT_EQ(kit->statusText->text, "Day 1 reward is ready!");
    ASSERT_TRUE(kit->claimButton->Click());
    EXPECT_EQ(GameConfiguration::getTotalCash(), 600);
    EXPECT_EQ(LastEvent(), "DailyReward_Day_-1");
    // Same day: nothing more to claim.
    EXPECT_FALSE(kit->claimButton->interactable());
    // 23.9 hours is still zero whole days, so the second claim must return false and leave the
    // cash alone.
    RewardClock::Advance(23.9 * kHour);
    EXPECT_FALSE(kit->Claim());
    EXPECT_EQ(GameConfiguration::getTotalCash(), 600);
}

TEST(DailyRewards, ClaimsByElapsedWholeDays) {
    struct Case {
        double after;   // seconds after the previous claim
        int days;       // what the hook is told
        int cashAfter;  // from 0, after the first claim (500) and this one
        int sniper;
    };
    const Case cases[] = {
        {1.5 * kDay, 1, 500, 1},    // next day: day two's prize, a weapon key overwritten with 1
        {2.5 * kDay, 2, 1000, 7},   // a day missed: back to day one
        {-2.5 * kDay, 2, 1000, 7},  // a clock set back counts its distance
    };
    for (const Case& c : cases) {
        // A new run for each case, so cash and calendar from the case before do not carry over.
        TestRun run;
        DailyRewards* k = MakeKit();
        // 7 separates the possible outcomes: an overwrite gives 1, an addition would give 8, and
        // an untouched key stays 7.
        PlayerPrefs::SetInt("SNIPER", 7);
        ASSERT_TRUE(k->Claim());
        RewardClock::Advance(c.after);
        ASSERT_TRUE(k->Claim()) << c.after;
        EXPECT_EQ(k->elapsedDays(), 0);  // re-evaluated after the claim
        EXPECT_EQ(LastEvent(), "DailyReward_Day_" + std::to_string(c.days)) << c.after;
        EXPECT_EQ(GameConfiguration::getTotalCash(), c.cashAfter) << c.after;
        EXPECT_EQ(PlayerPrefs::GetInt("SNIPER"), c.sniper) << c.after;
    }
}

TEST_F(DailyRewardsTest, TheCalendarWrapsAfterItsLastPrize) {
    // Four claims 25 hours apart pay indices 0, 1, 2 and 0 again. The SNIPER day adds no cash, so
    // the total is 2000 and index 1 is next.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(kit->Claim());
        RewardClock::Advance(kDay + kHour);
    }
    EXPECT_EQ(GameConfiguration::getTotalCash(), 500 + 1000 + 500);
    EXPECT_EQ(kit->currentDay(), 1);
}

TEST_F(DailyRewardsTest, ABrokenStoredClaimTimeCountsAsNoClaim) {
    // The text does not parse as a time and 99 lies outside the three prizes. Evaluate must report
    // no earlier claim (-1) and go back to index 0.
    PlayerPrefs::SetString(DailyRewards::kLastClaimKey, "yesterday");
    PlayerPrefs::SetInt(DailyRewards::kNextDayKey, 99);
    kit->Evaluate();
    EXPECT_EQ(kit->elapsedDays(), -1);
    EXPECT_EQ(kit->currentDay(), 0);
    EXPECT_TRUE(kit->Claim());
    EXPECT_EQ(GameConfiguration::getTotalCash(), 500);
}

TEST_F(DailyRewardsTest, CashPrizeRewritesTheFirstLabelAtOnceAndNeverWraps) {
    cashPlusButton* label = BuildCashLabel(nullptr, "CashText");
    StepFrames(1);
    // Only 100 below the limit, so adding 500 would overflow an int; the total has to stop at the
    // maximum.
    GameConfiguration::setTotalCash(std::numeric_limits<int>::max() - 100);
    ASSERT_TRUE(kit->Claim());
    EXPECT_EQ(GameConfiguration::getTotalCash(), std::numeric_limits<int>::max());
    // No frame is stepped after the claim, so the label must have been rewritten during the claim
    // itself.
    EXPECT_EQ(label->cashText->text, cashPlusButton::Format(std::numeric_limits<int>::max()));
}

TEST(RewardClock, WallClockByDefaultAndWholeDays) {
    TestRun run;
    EXPECT_FALSE(RewardClock::fixed());
    EXPECT_GT(RewardClock::Now(), kStart);
    RewardClock::Advance(10);  // refused on the wall clock
    EXPECT_FALSE(RewardClock::fixed());
    // Fractions are dropped and the sign is ignored: 2.5 days give 2, one second short of a day
    // gives 0, and minus one day gives 1.
    EXPECT_EQ(DailyRewards::WholeDays(2.5 * kDay), 2);
    EXPECT_EQ(DailyRewards::WholeDays(kDay - 1), 0);
    EXPECT_EQ(DailyRewards::WholeDays(-kDay), 1);
}

}  // namespace
