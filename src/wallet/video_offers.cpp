// See video_offers.h.
#include "wallet/video_offers.h"

#include "ads/tark_ads_manager.h"
#include "frontend/generic_popup.h"
#include "state/game_configuration.h"

namespace VideoOffers {

// Starts the top bar's rewarded video and, on its completed state, pays through the same function
// as the cash screen's video offers. The cash is added before the popup is looked up, so the
// announcement cannot hold back the payment.
void PayCoinsWithPopup(int amount) {
    GameConfiguration::AddCash(amount);
    if (auto* popup = GenericPopup::Instance())
        popup->SetMessageText("Success", " " + std::to_string(amount) + " Coins");
}

void TopBarRewardedVideoCoins() {
    auto* ads = TarkAdsManager::Instance();
    if (!ads) return;
    ads->ShowRewardedVideo(PlaceholderName::RewardedLocation1, [](const std::string& adState, const std::string&) {
        if (adState == TarkAdsManager::kRewardedComplete) PayCoinsWithPopup(kTopBarVideoCoins);
    });
}

}  // namespace VideoOffers
