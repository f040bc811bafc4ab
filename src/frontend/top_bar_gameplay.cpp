// See top_bar_gameplay.h.
#include "frontend/top_bar_gameplay.h"

#include "crosspromo/cross_promo_client_controller.h"
#include "ads/tark_ads_manager.h"
#include "analytics/tark_analytics_manager.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "frontend/main_menu_controller.h"
#include "frontend/settings_panel.h"
#include "platform/device/application.h"
#include "state/game_configuration.h"
#include "wallet/cash_bundles_screen.h"
#include "wallet/video_offers.h"

using namespace engine;

namespace {
// Keeps one menu bar in step with the stored cash and passes its button taps on to other screens
// and services. Awake claims the single instance and gives the cash screen a transform and a
// refresh callback; OnDestroy withdraws both. RefreshTotalCoinsTxt remembers the figure it wrote
// in shownCash_, and LateUpdate compares that with the store to catch changes nobody announced.
void SetShown(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

TopBarGameplay* TopBarGameplay::Instance() { return _instance->get(); }

void TopBarGameplay::Awake() {
    // A later bar that loses the claim stops here, leaving the cash screen's hooks pointing at the
    // first one.
    if (!ClaimSingleInstance(this, _instance, KeepAcrossLoads::Yes)) return;
    // The cash screen opens under the bar and rewrites its figure after a paid video.
    CashBundlesScreen::topBarTransform = Ref<Transform>(transform());
    CashBundlesScreen::refreshTopBarCoins = [] {
        // Looked up at call time rather than captured, so the callback does nothing when no bar
        // lives.
        if (auto* bar = Instance()) bar->RefreshTotalCoinsTxt();
    };
}

void TopBarGameplay::OnEnable() { RefreshTotalCoinsTxt(); }

void TopBarGameplay::LateUpdate() {
    if (Instance() != this) return;
    // The text is rebuilt only on a difference: with 500 shown and 350 stored it is rewritten
    // once, then left alone until the next change.
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::CashKey) != shownCash_) RefreshTotalCoinsTxt();
}

void TopBarGameplay::OnDestroy() {
    // A duplicate being destroyed must not clear the hooks that the living bar set.
    if (Instance() != this) return;
    CashBundlesScreen::topBarTransform = Ref<Transform>();
    CashBundlesScreen::refreshTopBarCoins = nullptr;
}

void TopBarGameplay::RefreshTotalCoinsTxt() {
    // Stored even when the label is missing; otherwise LateUpdate would find a difference on each
    // frame.
    shownCash_ = GameConfiguration::GetIntegerKeyValue(GameConfiguration::CashKey);
    if (_TextCoinsTOtal) _TextCoinsTOtal->text = std::to_string(shownCash_);
}

void TopBarGameplay::ShowTopBar() { SetShown(_UIRoot, true); }
void TopBarGameplay::HideTopBar() { SetShown(_UIRoot, false); }

void TopBarGameplay::MoreGameBtnStatus(bool state) {
    SetShown(_MoreGamesBtn, state);
    Log::Info(state ? "More Games Enable" : "More Games Disable");
}
void TopBarGameplay::SettingBtnStatus(bool state) { SetShown(_SettingBtn, state); }
void TopBarGameplay::WatchVideoBtnStatus(bool state) { SetShown(_WatchvideoBtn, state); }
void TopBarGameplay::HideExitBtn() { SetShown(_ExitBtn, false); }
void TopBarGameplay::ShowExitBtn() {}

void TopBarGameplay::OpenSettingPanel() {
    if (auto* settings = SettingsPanel::Instance()) settings->Show();
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::SettingsBtn);
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(TarkAnalyticsEvent::SettingsBtn);
}

void TopBarGameplay::RewardedVideoCoins() { VideoOffers::TopBarRewardedVideoCoins(); }

void TopBarGameplay::OpenMainMenu() { SceneManager::LoadScene(_sceneName); }

void TopBarGameplay::OpenMoreGames() {
    if (auto* menu = MainMenuController::instance.get().get()) menu->OnMoreGamesBtnClick();
}

void TopBarGameplay::CashPlusBtnClick() {
    if (auto* screen = CashBundlesScreen::Instance()) screen->ShowCashBundleScreen();
}

void TopBarGameplay::ExitBtnClick() {
    CrossPromoHideIcons();
    // The question takes the place of the bar; OnExitNO reverses this swap.
    SetShown(_ExitPanel, true);
    SetShown(_UIRoot, false);
}

void TopBarGameplay::OnExitYes() { Application::Quit(); }

void TopBarGameplay::OnExitNO() {
    SetShown(_ExitPanel, false);
    SetShown(_UIRoot, true);
}
