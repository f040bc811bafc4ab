// The game's side of the daily-rewards kit: what a claimed prize's key and amount mean.
// "Cash" adds the amount to the wallet; any other key is overwritten with the amount.
#pragma once

#include <string>

#include "platform/kits/dailyrewards/daily_rewards.h"

class DailyRewardsHook {
public:
    static constexpr const char* kEventPrefix = "DailyReward_Day_";

    // Plugged into the kit's onClaim slot by the scene.
    static void OnClaim(engine::dailyrewards::DailyRewards& kit, const engine::dailyrewards::DailyPrize& prize);
    // The analytics event of a claim made `days` whole days after the previous one (-1: first).
    static std::string EventName(int days);
};
