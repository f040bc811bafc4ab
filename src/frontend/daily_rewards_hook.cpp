// Paying a daily prize.
#include "frontend/daily_rewards_hook.h"

#include "analytics/tark_analytics_manager.h"
#include "state/game_configuration.h"
#include "wallet/cash_plus_button.h"

using namespace engine;

void DailyRewardsHook::OnClaim(dailyrewards::DailyRewards& kit, const dailyrewards::DailyPrize& prize) {
    if (prize.prefKey == GameConfiguration::CashKey) {
        GameConfiguration::AddCash(prize.amount);
        // Only the first label is rewritten at once; the rest follow on their next frame.
        auto& labels = cashPlusButton::instances.get();
        if (!labels.empty() && labels.front()) labels.front()->refreshCash(false);
    } else {
        GameConfiguration::SetIntegerKeyValue(prize.prefKey, prize.amount);
    }
    Log::Info("DailyRewardsHook: " + EventName(kit.elapsedDays()));
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(EventName(kit.elapsedDays()));
}

std::string DailyRewardsHook::EventName(int days) { return kEventPrefix + std::to_string(days); }
