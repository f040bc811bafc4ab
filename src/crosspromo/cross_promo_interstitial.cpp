// The cross-promotion interstitial. See cross_promo_interstitial.h.
#include "crosspromo/cross_promo_interstitial.h"

#include "analytics/tark_analytics_manager.h"
#include "ads/tark_ads_manager.h"
#include "platform/device/application.h"
#include "sdk_common/tark_logs_manager.h"

using namespace engine;

void CrossPromoInterstitial::Log(const std::string& text) const { TarkLogsManager::DebugLog(*this, text); }

void CrossPromoInterstitial::Awake() {
    if (!ClaimSingleInstance(this, Instance, KeepAcrossLoads::Yes)) return;
    // The ads manager sets its networks up when its configuration arrives, which is after
    // this wakes with the other services; it finds the in-house interstitial here.
    auto promo = std::make_shared<TarkCrossPromoInterstitial>();
    Ref<CrossPromoInterstitial> self(this);
    // The shared object can outlive this component, so both callbacks test the Ref: once it is
    // gone, isLoaded answers false and showing does nothing.
    promo->isLoaded = [self] { return self && self->isLoaded(); };
    promo->showInterstitial = [self] {
        if (self) self->showInterstitial();
    };
    TarkAdsManager::crossPromoInterstitial = promo;
}

void CrossPromoInterstitial::Start() {
    // Only the instance that won the claim in Awake listens; a second copy would otherwise handle
    // each list as well.
    if (Instance->get() != this) return;
    _crossPromoAppsData.clear();
    if (Button* install = _installButton.get())
        install->onClick.AddListener([self = Ref<CrossPromoInterstitial>(this)] {
            if (self) self->OnClick();
        });
    listener_ = CrossPromotionServerController::_onInterstitialLoaded->Add(
        [self = Ref<CrossPromoInterstitial>(this)](const std::vector<AppDetails>& list) {
            if (self) self->CrossPromotionServerController__onInterstitialLoaded(list);
        });
}

void CrossPromoInterstitial::OnDestroy() {
    CrossPromotionServerController::_onInterstitialLoaded->Remove(listener_);
    // The check keeps a surplus copy, when destroyed, from emptying the slot the claimed instance
    // filled.
    if (Instance->get() == this) TarkAdsManager::crossPromoInterstitial = nullptr;
}

// Each Raise function tells two audiences, the listeners of this class's own event and those of
// the ads manager's object, if it is still there.
void CrossPromoInterstitial::RaiseLoaded(const std::string& text) {
    _onAdLoaded->Raise(text);
    if (auto promo = TarkAdsManager::crossPromoInterstitial.get()) promo->onAdLoaded.Invoke(text);
}

void CrossPromoInterstitial::RaiseOpening(const std::string& text) {
    _onAdOpening->Raise(text);
    if (auto promo = TarkAdsManager::crossPromoInterstitial.get()) promo->onAdOpening.Invoke(text);
}

void CrossPromoInterstitial::RaiseClosed(const std::string& text) {
    _onAdClosed->Raise(text);
    if (auto promo = TarkAdsManager::crossPromoInterstitial.get()) promo->onAdClosed.Invoke(text);
}

void CrossPromoInterstitial::CrossPromotionServerController__onInterstitialLoaded(const std::vector<AppDetails>& list) {
    Log("CrossPromotionServerController__onInterstitialLoaded()");
    RaiseLoaded("Interstitial");
    _isLoaded = true;
    _crossPromoAppsData = list;
    // Two closes per app: three apps allow six. imprCount is not reset here, so closes made under
    // an earlier list still count.
    maxCount = 2 * static_cast<int>(list.size());
    // The picture and its URL are put in place now, so that showInterstitial only has to open the
    // panel.
    ShowCurrent();
}

void CrossPromoInterstitial::ShowCurrent() {
    // An empty list leaves the previous picture, URL and package as they are.
    if (_crossPromoAppsData.empty()) return;
    // The index is not reset by a new list, which may be shorter.
    if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= _crossPromoAppsData.size()) currentIndex = 0;
    const AppDetails& app = _crossPromoAppsData[static_cast<std::size_t>(currentIndex)];
    if (Image* image = _adImage.get()) image->sprite = app.icon;
    currentURL = app.url;
    currentPackage = app.packageName;
}

void CrossPromoInterstitial::showInterstitial() {
    // When not loaded, nothing is raised, counted or logged.
    if (!_isLoaded) return;
    RaiseOpening("video");
    if (GameObject* panel = _interstitialPanel.get()) panel->SetActive(true);
    ++impressions_;
    // currentPackage still names the app on show, because the index moves on only when the
    // interstitial closes.
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent("cp_inter_Impr_" + currentPackage);
}

void CrossPromoInterstitial::hideInterstitial() { Close(); }

void CrossPromoInterstitial::OnClick() {
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent("cp_inter_clk_" + currentPackage);
    // The URL must be used before Close, which moves to the next app and overwrites currentURL and
    // currentPackage.
    if (!currentURL.empty()) Application::OpenURL(currentURL);
    Close();
}

// Every way of closing goes through here, so that each one raises the event, counts towards
// maxCount and prepares the next app.
void CrossPromoInterstitial::Close() {
    RaiseClosed("video");
    if (GameObject* panel = _interstitialPanel.get()) panel->SetActive(false);
    // Done after the panel is switched off, so the change of picture is not seen.
    populateButtonData();
}

void CrossPromoInterstitial::populateButtonData() {
    ++imprCount;
    // At or past: a new, shorter list may arrive after more closes than it allows.
    if (imprCount >= maxCount) _isLoaded = false;
    if (_crossPromoAppsData.empty()) return;
    // Wraps to the first app after the last: with two apps, 0, 1, 0.
    currentIndex = static_cast<std::size_t>(currentIndex) + 1 >= _crossPromoAppsData.size() ? 0 : currentIndex + 1;
    ShowCurrent();
}

bool CrossPromoInterstitial::showing() const {
    const GameObject* panel = _interstitialPanel.get();
    return panel && panel->activeSelf();
}
