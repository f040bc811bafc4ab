// The cross-promotion interstitial: a full-screen picture of a promoted app with an install
// and a close button, shown by the ads manager as the network TARKADS. It shows the apps in
// turn; after two closes per app (`maxCount`) it reports itself not loaded for the rest of
// the run, unless a new list arrives.
//
// The ads manager reaches it through TarkAdsManager::crossPromoInterstitial, which the first
// interstitial to wake fills (isLoaded, showInterstitial, and the loaded, opening and closed
// notices, raised together with this class's own events).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "crosspromo/cross_promotion_server_controller.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"

struct TarkCrossPromoInterstitial;

using CrossPromoAdEvent = CrossPromoEvent<const std::string&>;

class CrossPromoInterstitial : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "CrossPromoInterstitial";

    engine::Ref<engine::GameObject> _interstitialPanel;
    engine::Ref<engine::Button> _installButton;
    engine::Ref<engine::Image> _adImage;
    int currentIndex = 0;
    std::vector<AppDetails> _crossPromoAppsData;
    bool _isLoaded = false;
    std::string currentURL, currentPackage;
    int imprCount = 0;
    int maxCount = 0;

    static inline engine::ClassState<engine::Ref<CrossPromoInterstitial>> Instance{};
    static inline engine::ClassState<CrossPromoAdEvent> _onAdLoaded{}, _onAdFailedToLoad{}, _onAdFailedToShow{},
        _onAdOpening{}, _onAdClosed{}, _onUserEarnedReward{};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool isLoaded() const { return _isLoaded; }
    void showInterstitial();
    void hideInterstitial();
    void OnClick();
    void populateButtonData();

    // Shown since the last showInterstitial and not closed yet.
    bool showing() const;
    int impressions() const { return impressions_; }  // showInterstitial calls that showed

private:
    void CrossPromotionServerController__onInterstitialLoaded(const std::vector<AppDetails>& list);
    void Close();
    void ShowCurrent();
    void RaiseLoaded(const std::string& text);
    void RaiseOpening(const std::string& text);
    void RaiseClosed(const std::string& text);
    void Log(const std::string& text) const;

    std::uint64_t listener_ = 0;
    int impressions_ = 0;
};
