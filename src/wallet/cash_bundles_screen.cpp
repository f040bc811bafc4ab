// The cash screen. See cash_bundles_screen.h.
#include "wallet/cash_bundles_screen.h"

#include "crosspromo/cross_promo_client_controller.h"
#include "ads/tark_ads_manager.h"
#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"
#include "wallet/video_offers.h"

using namespace engine;

// Pays the free claim and two video offers, and shows or hides the screen's root object. Each
// video button starts a rewarded video with a bound callback, and the callback pays only on the
// completed state. The free claim rests on one stored key: Start reads it to lock the button, and
// the click reads it again before paying. Opening the screen hides the cross-promotion icons, and
// closing it brings back those of whichever screen flag is set.
CashBundlesScreen* CashBundlesScreen::Instance() { return _instance->get(); }

void CashBundlesScreen::Awake() { ClaimSingleInstance(this, _instance, KeepAcrossLoads::Yes); }

void CashBundlesScreen::Start() {
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_FREE_CLAIM_1000) == 1 && _ClaimFreeBtn)
        _ClaimFreeBtn->setInteractable(false);
}

void CashBundlesScreen::ShowCashBundleScreen() {
    CrossPromoHideIcons();
    if (_UIRoot) _UIRoot->SetActive(true);
    Transform* bar = topBarTransform->get();
    // Sibling indexes can only be compared under one parent, so a bar placed elsewhere leaves the
    // order alone. With the screen at 1 and the bar at 4, the screen moves to 3 and the bar stays
    // at 4, still after it.
    if (bar && bar->parent() == transform()->parent()) transform()->SetSiblingIndex(bar->GetSiblingIndex() - 1);
}

void CashBundlesScreen::HideCashBundleScreen() {
    if (_UIRoot) _UIRoot->SetActive(false);
    ShowIcon();
}

// The screen flags say which screen the player is on; each is tested on its own, in order.
void CashBundlesScreen::ShowIcon() {
    if (!CrossPromoClientController::Instance->get()) return;
    // Hiding comes first so that icons left from another screen go away; with none of the three
    // flags at 1, they stay hidden.
    CrossPromoHideIcons();
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::IsMainMenu) == 1)
        CrossPromoShowIcons(ScreeName::MainMenu);
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::IsItemSelection) == 1)
        CrossPromoShowIcons(ScreeName::ItemSelection);
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::IsGamePlay) == 1)
        CrossPromoShowIcons(ScreeName::GamePlay);
}

// Goes by the active scene's name instead of the stored flags that ShowIcon reads, and hides
// nothing beforehand.
void CashBundlesScreen::CheckScene() {
    if (SceneManager::GetActiveScene().name == "MainMenu") CrossPromoShowIcons(ScreeName::MainMenu);
}

void CashBundlesScreen::ClaimFreeBtnClick() {
    // The stored key is what limits the claim to one payment; the locked button only displays it.
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_FREE_CLAIM_1000) != 0) return;
    {
        PrefsBatch claim;  // the cash and the claimed flag land together or not at all
        GameConfiguration::AddCash(kFreeClaim);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_FREE_CLAIM_1000, 1);
    }
    if (_ClaimFreeBtn) _ClaimFreeBtn->setInteractable(false);
}

void CashBundlesScreen::WatchVideoCoinsBtnClick() {
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::RewardedLocation2,
                               TarkAdsManager::Bind(this, &CashBundlesScreen::WatchVideoCoinsCallback));
}

void CashBundlesScreen::WatchVideoCoinsCallback(const std::string& adState, const std::string&) {
    if (adState != TarkAdsManager::kRewardedComplete) return;
    VideoOffers::PayCoinsWithPopup(kOneVideo);
    // The only offer that rewrites the top bar's figure at once.
    if (refreshTopBarCoins.get()) refreshTopBarCoins.get()();
}

void CashBundlesScreen::ThreeVideosBtnClick() {
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::RewardedLocation2,
                               TarkAdsManager::Bind(this, &CashBundlesScreen::ThreeVideosCallback));
}

void CashBundlesScreen::ThreeVideosCallback(const std::string& adState, const std::string&) {
    if (adState != TarkAdsManager::kRewardedComplete) return;
    // The first and second completed videos only raise the count. The third sets it back to 0 and
    // pays 3000, so the fourth begins a new round.
    if (++videosCount < 3) return;
    videosCount = 0;
    VideoOffers::PayCoinsWithPopup(kThreeVideos);
}
