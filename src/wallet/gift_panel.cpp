// The level-complete gift panel. See gift_panel.h.
#include "wallet/gift_panel.h"
#include "ads/tark_ads_manager.h"

#include "mission/game_stat.h"
#include "state/game_configuration.h"

// Draws one of two gifts whenever the panel is enabled, shows its picture, and grants it once the
// rewarded video reports the reward as earned. The drawn number is the state that ties picture and
// grant together. A granted gift also ends in CloseGiftPanel, which asks the outcome controller
// for the level-complete panel before switching this one off.
void GiftPanel::OnEnable() {
    randomNumberForGift = engine::Random::Range(0, 2);
    if (giftImage) giftImage->sprite = randomNumberForGift == 1 ? grenadeSprite : mediKitSprite;
}

void GiftPanel::WatchVideoForGift() {
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::LvlSelectionRewarded,
                               TarkAdsManager::Bind(this, &GiftPanel::GiftVideoCallback));
}

void GiftPanel::GiftVideoCallback(const std::string& adState, const std::string& adTag) {
    // On any other state the panel stays open with the same gift on show, so the player can still
    // try again or close it.
    if (adState != GameStat::kRewardEarned) {
        engine::Log::Info("GiftPanel: no gift, video state " + adState + " (" + adTag + ")");
        return;
    }
    GiveGiftReward(0);
}

void GiftPanel::GiveGiftReward(int /*id*/) {
    // The gift is the one on show now: a panel closed and opened again has drawn anew.
    if (randomNumberForGift == 1)
        GameConfiguration::setGrenade(1);
    else
        GameConfiguration::setMediKit(1);
    CloseGiftPanel();
}

void GiftPanel::CloseGiftPanel() {
    if (auto* outcome = GameStat::instance->get())
        outcome->LevelCompletePanelActive();
    else
        engine::Log::Warning("GiftPanel: no outcome controller to show the level-complete panel");
    gameObject()->SetActive(false);
}
