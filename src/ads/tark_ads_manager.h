// The ads manager: the one place the game asks for adverts. Interstitials and rewarded
// videos are mediated by ordered fallback per placeholder over AdMob, Unity Ads, AppLovin and
// the in-house cross-promotion interstitial; the banner comes from the first network of the
// banner list. The configuration comes from the ads configuration document
// (ad_mediation_server_controller.h); until it arrives, ads are off.
//
// The manager lives on the survivor object "AdsManager" (AppLovin's texts are sent to that
// name). A rewarded video pays through the callback handed to ShowRewardedVideo, at most
// once: the pending callback is taken when it is called, and it is paid only by the network
// that showed the video it was stored for. Callers bind callbacks with Bind(), which holds a
// handle to their screen, so a callback whose screen is gone is skipped.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ads/tark_ads_types.h"
#include "platform/engine.h"
#include "platform/kits/adnetworks/admob.h"
#include "platform/kits/adnetworks/applovin.h"
#include "platform/ui/event.h"

// The in-house interstitial as the manager sees it; the cross-promotion client fills it.
// Without one, TARKADS has nothing loaded.
struct TarkCrossPromoInterstitial {
    std::function<bool()> isLoaded;
    std::function<void()> showInterstitial;
    engine::Event<std::string> onAdLoaded, onAdOpening, onAdClosed;
};

class TarkAdsManager : public engine::Behaviour, public engine::applovin::AppLovinEventReceiver {
public:
    static constexpr const char* kClassName = "TarkAdsManager";
    static constexpr const char* kObjectName = "AdsManager";
    static constexpr const char* kRewardedComplete = "incentivized_result_complete";
    static constexpr const char* kRewardedTag = "Tark_rewardedReceiveReward";
    static constexpr const char* kNoVideoMessage = "Rewarded video not available, Try again later.";
    static constexpr std::size_t kRecentLimit = 32;

    using OnRewardedComplete = std::function<void(const std::string& adState, const std::string& adTag)>;

    // A callback that reaches `target` through a handle: skipped once the target is gone.
    template <class T>
    static OnRewardedComplete Bind(T* target, void (T::*method)(const std::string&, const std::string&)) {
        return [ref = engine::Ref<T>(target), method](const std::string& state, const std::string& tag) {
            if (T* t = ref.get()) (t->*method)(state, tag);
        };
    }

    // Configuration (written by the configuration controller).
    bool _AllEnabled = false;
    bool _TestMode = false;
    TarkAdType _tarkAdType;
    TarkAdNetworkIDS _tarkAdNetworkIDS;

    bool isFromAwake = false;
    bool _isDevBannerHide = false;
    OnRewardedComplete tmpOnRewardedComplete;
    std::string UnityAdRewardPlacement = "rewardedVideo";
    std::string UnityAdVideoPlacement = "video";
    std::shared_ptr<engine::admob::BannerView> bannerView;
    std::shared_ptr<engine::admob::InterstitialAd> AM_Interstitial;
    std::shared_ptr<engine::admob::RewardedAd> AM_rewardedAd;
    AdNetworkName _currentBannerNetwork = AdNetworkName::NONE;

    static inline engine::ClassState<engine::Ref<TarkAdsManager>> _instance{};
    static inline engine::ClassState<std::shared_ptr<TarkCrossPromoInterstitial>> crossPromoInterstitial{};
    // For the run's report: rewarded callbacks called, and the cash balance they added.
    static inline engine::ClassState<int> videosPaid{0};
    static inline engine::ClassState<std::int64_t> videoCashPaid{0};

    // The live manager, found among the loaded scenes on first use; null when there is none.
    static TarkAdsManager* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void ShowInterstitial(PlaceholderName placeholderName);
    void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete callback);
    void showBanner();
    void hideBanner();
    void destroyBanner();
    bool ShouldProceedForAds();

    // Set-up, run when the configuration has been read.
    void AdMediationServerController_onPopulateTarkAdsParmsCallback();
    void IntializeAdnetworks();
    void initializeAdmob();
    void intializeAdmobAppID();
    void intializeAdmobBanner();
    void intializeAdmobInterstitial();
    void RequestAdmobBanner();
    void RequestAdmobInterstitial();
    void RequestAdmobRewardedVideo();
    void intializeUnityAds();
    void RequestUnityInterstitial();
    void RequestUnityRewardedAds();
    void intializeTarkVrossPromotion();
    void InitializeAppLovin();
    void InitializeAppLovinBanner();
    void RequestAppLovinInterstitial();
    void RequestAppLovinRewarded();

    bool showAdmobInterstitial();
    bool ShowUnityInterstitial();
    bool ShowTarkAdsInterstitial();
    bool ShowAppLovinInterstitial();
    bool showAdmobRewardedAds();
    bool ShowUnityRewardedAds();
    bool ShowApplovinRewarded();

    engine::Routine RequestInterstitialCR(AdNetworkName network);
    engine::Routine RequestRewardedCR(AdNetworkName network);

    void onAppLovinEventReceived(const std::string& text) override;

    // The download's hooks.
    engine::Routine GetAdsJson(std::shared_ptr<engine::WebRequest> request);
    void SaveAdsDataToFile(const std::string& text);
    void ReadJsonAdsDataFromFile();

    // What drive reads: the latest shows and paid rewards, newest last.
    struct ShowRecord {
        double time;
        bool rewarded;
        PlaceholderName placeholder;
        AdNetworkName network;
    };
    struct RewardRecord {
        double time;
        AdNetworkName network;
        bool paid;  // false: no callback was pending for that network
    };
    const std::deque<ShowRecord>& recentShows() const { return recentShows_; }
    const std::deque<RewardRecord>& recentRewards() const { return recentRewards_; }
    bool hasPendingCallback() const { return static_cast<bool>(tmpOnRewardedComplete); }
    AdNetworkName pendingNetwork() const { return pendingNetwork_; }
    bool networksSetUp() const { return networksSetUp_; }

private:
    enum class AdKind { Interstitial, Rewarded };
    struct NetworkOps;
    static const NetworkOps* FindNetworkOps(AdNetworkName network);
    bool ShowFirstAvailable(AdKind kind, PlaceholderName placeholderName);
    engine::Routine RequestNextCR(AdKind kind, AdNetworkName network);
    void SetBannerShown(bool shown);
    bool BannerComesFrom(AdNetworkName network, const char* notFirstLog, const TarkId& id, const char* emptyIdLog);
    bool TakeAdmobId(TarkId& id, const char* emptyLog, const char* testId);

    // A network reports that the user earned the reward of the video it showed.
    void RewardMoment(AdNetworkName network);
    bool ShowWhenReady(const TarkId& id, const char* emptyLog, bool ready, const char* notReadyLog,
                       const std::function<void()>& show);
    bool ShowOrRequest(bool ready, const std::function<void()>& show, const char* missLog,
                       const std::function<void()>& request);
    void NoteShow(bool rewarded, PlaceholderName placeholder, AdNetworkName network);
    const PlaceHolder* FindPlaceholder(const std::vector<PlaceHolder>& list, PlaceholderName name) const;
    void Log(const std::string& text) const;
    void LogError(const std::string& text) const;

    std::uint64_t populateListener_ = 0;
    AdNetworkName pendingNetwork_ = AdNetworkName::NONE;
    bool networksSetUp_ = false;
    bool unityListening_ = false;
    std::deque<ShowRecord> recentShows_;
    std::deque<RewardRecord> recentRewards_;
};

// Puts the ads manager on its survivor object "AdsManager", ads off until the configuration
// arrives. The splash scene calls it with the other services.
TarkAdsManager* BuildAdsManager();
