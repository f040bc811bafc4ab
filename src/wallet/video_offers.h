// The rewarded-video offers that pay cash with the shared popup, and the top bar's hook.
//
// The top bar's video-coins button (TopBarGameplay.RewardedVideoCoins) calls
// TopBarRewardedVideoCoins(): a rewarded video at RewardedLocation1 that pays "Cash" + 1000
// and announces it with the popup ("Success", " 1000 Coins"). Its callback holds no reference
// to the top bar, so it pays even when the bar is gone by then.
#pragma once

#include <string>

namespace VideoOffers {

inline constexpr int kTopBarVideoCoins = 1000;

// "Cash" + amount through the saturating credit, then the popup "Success", " <amount> Coins"
// if the scene has the shared popup (a scene without one just pays).
void PayCoinsWithPopup(int amount);

void TopBarRewardedVideoCoins();

}  // namespace VideoOffers
