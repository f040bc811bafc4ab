// The ads manager: set-up of the networks, mediation, the banner and the rewarded callback.
// See tark_ads_manager.h.
#include "ads/tark_ads_manager.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "ads/ad_mediation_server_controller.h"
#include "analytics/tark_analytics_manager.h"
#include "platform/audio/audio.h"
#include "platform/kits/adnetworks/unity_ads.h"
#include "platform/resources/resources.h"
#include "sdk_common/tark_logs_manager.h"
#include "services/native_dialogs.h"
#include "state/game_configuration.h"

using namespace engine;
namespace admob = engine::admob;
using engine::applovin::AppLovin;
using engine::unityads::Advertisement;
using engine::unityads::ShowResult;

namespace {

// Appends first and trims afterwards, so the newest entry stays and the oldest ones leave from the
// front. A list already holding kRecentLimit entries grows by one, loses its first entry and ends
// at the same length.
template <class T>
void PushBounded(std::deque<T>& list, T value) {
    list.push_back(std::move(value));
    while (list.size() > TarkAdsManager::kRecentLimit) list.pop_front();
}

// The three shows the analytics record, logged just before the advert opens.
void LogShow(const char* event) {
    // Without an analytics manager the event is dropped and the caller goes on to open its advert.
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(event);
}

// The stream's default precision of six significant digits applies: 10.0 gives "10", 0.5 gives
// "0.5" and 1234567 gives "1.23457e+06". That is enough for log text, which is what the callers
// here use it for.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

TarkAdsManager* BuildAdsManager() {
    // The ad kit is prepared before the component exists, so none of the manager's own start-up
    // code can run ahead of it.
    adnet::AdKit::Prepare();
    GameObject* g = GameObject::Create(TarkAdsManager::kObjectName);
    return g->AddComponent<TarkAdsManager>();
}

TarkAdsManager* TarkAdsManager::Instance() { return FindSingleInstance(_instance); }

void TarkAdsManager::Log(const std::string& text) const { TarkLogsManager::DebugLog(*this, text); }
void TarkAdsManager::LogError(const std::string& text) const { TarkLogsManager::DebugLogError(*this, text); }

void TarkAdsManager::Awake() {
    // A second manager does not become the stored instance. OnEnable and Start compare that
    // instance with this component and return early for a duplicate, so the claim has to be made
    // here, before either of them runs.
    ClaimSingleInstance(this, _instance, KeepAcrossLoads::Yes);
    isFromAwake = true;
}

void TarkAdsManager::OnEnable() {
    if (_instance->get() != this) return;
    // The event object is static and can outlive this component. The listener therefore captures a
    // Ref and tests it instead of holding a bare pointer.
    populateListener_ =
        AdMediationServerController::onPopulateTarkAdsParmsCallback->Add([self = Ref<TarkAdsManager>(this)] {
            if (self) self->AdMediationServerController_onPopulateTarkAdsParmsCallback();
        });
}

void TarkAdsManager::OnDisable() {
    AdMediationServerController::onPopulateTarkAdsParmsCallback->Remove(populateListener_);
    // Cleared after the removal, so a second disable does not hand the old handle to Remove again.
    populateListener_ = 0;
}

void TarkAdsManager::Start() {
    if (_instance->get() != this) return;
    // OnEnable has already added the listener, so the population that follows this download finds
    // the manager subscribed and leads to IntializeAdnetworks.
    AdMediationServerController::Instance().DownloadAdsData(*this);
}

// The ads-on gate shared by set-up, shows and banner calls. It reads _AllEnabled afresh at every
// call, so a change brought by a newly read document takes effect at the next call.
bool TarkAdsManager::ShouldProceedForAds() {
    if (_AllEnabled) return true;
    Log("Ads are disabled From Server");
    return false;
}

void TarkAdsManager::AdMediationServerController_onPopulateTarkAdsParmsCallback() { IntializeAdnetworks(); }

void TarkAdsManager::IntializeAdnetworks() {
    // The event is raised once per population; a second document must not set the SDKs up twice.
    if (!Instance() || !Instance()->_AllEnabled || networksSetUp_) return;
    // Set before the networks are touched, so a re-entrant population event returns at the test
    // above. A population with ads disabled returns before this line and leaves the flag clear, so
    // a later document that enables ads can still set the networks up.
    networksSetUp_ = true;
    initializeAdmob();
    intializeUnityAds();
    intializeTarkVrossPromotion();
    InitializeAppLovin();
}

// ---- AdMob ----

void TarkAdsManager::initializeAdmob() {
    // The app id step comes first because it initialises the SDK that the units belong to. Banner,
    // interstitial and rewarded video each check their own id, so one missing unit id does not
    // hold back the other kinds.
    if (!ShouldProceedForAds()) return;
    intializeAdmobAppID();
    intializeAdmobBanner();
    intializeAdmobInterstitial();
    RequestAdmobRewardedVideo();
}

// An AdMob id as the set-up uses it: present, and in test mode the network's published test id.
bool TarkAdsManager::TakeAdmobId(TarkId& id, const char* emptyLog, const char* testId) {
    // The empty test comes before the test-mode swap, so a unit left out of the configuration
    // stays off in test mode too.
    if (IsEmptyId(id)) {
        Log(emptyLog);
        return false;
    }
    // Writes through the reference into the stored configuration. Later readers of the same id,
    // such as the checks made before a show, see the test id as well.
    if (_TestMode) id = testId;
    return true;
}

void TarkAdsManager::intializeAdmobAppID() {
    if (!ShouldProceedForAds()) return;
    TarkId& appId = _tarkAdNetworkIDS._admobAppID;
    if (!TakeAdmobId(appId, "Admob App Id empty", admob::TestIds::AppId)) return;
    // The dereference relies on TakeAdmobId having answered true, which it does only for an id
    // that is present.
    admob::MobileAds::Initialize(*appId);
}

void TarkAdsManager::intializeAdmobBanner() {
    if (!ShouldProceedForAds()) return;
    auto& ids = _tarkAdNetworkIDS;
    if (!BannerComesFrom(AdNetworkName::ADMOB, "Admob Banner Ad not at No.1 in list", ids._admobBannerID,
                         "AdmobBanner Id empty"))
        return;
    // Swapped only after BannerComesFrom has accepted the configured id, the same order that
    // TakeAdmobId keeps.
    if (_TestMode) ids._admobBannerID = admob::TestIds::Banner;
    const auto& banner = _tarkAdType._tarkBannerMediation;
    auto size = TarkUtils::GetAdmobBannerSizeFromTarkBannerSize(banner._size);
    // A size the plug-in has no name for would be its null size; the standard banner is the sound stand-in.
    bannerView = std::make_shared<admob::BannerView>(*ids._admobBannerID, size.value_or(admob::AdSize::Banner),
                                                     TarkUtils::GetAdmobBannerPosFromTarkBannerPos(banner._position));
    RequestAdmobBanner();
}

// Only the first network of the banner list may show a banner; there is no banner fallback.
bool TarkAdsManager::BannerComesFrom(AdNetworkName network, const char* notFirstLog, const TarkId& id,
                                     const char* emptyIdLog) {
    const auto& banner = _tarkAdType._tarkBannerMediation;
    if (!banner._isEnabled) {
        Log("Banner Ad Disbale");
        return false;
    }
    // The list may be empty, so that is tested before front() is read. With the list {APPLOVIN,
    // ADMOB}, the AdMob call is refused here and the AppLovin call passes; if the AppLovin key is
    // then empty, no banner is set up at all.
    if (banner._adNetworkName.empty() || banner._adNetworkName.front() != network) {
        Log(notFirstLog);
        return false;
    }
    if (IsEmptyId(id)) {
        Log(emptyIdLog);
        return false;
    }
    return true;
}

void TarkAdsManager::RequestAdmobBanner() {
    if (!bannerView) return;
    bannerView->LoadAd(admob::AdRequest{});
    // Recorded when the load is requested, not when the banner arrives. SetBannerShown uses this
    // value to pick the network to show or hide, so it must be set even while the banner is
    // hidden.
    _currentBannerNetwork = AdNetworkName::ADMOB;
    // The game may have hidden the banner before it existed; the network shows it when loaded.
    if (_isDevBannerHide) bannerView->Hide();
}

void TarkAdsManager::intializeAdmobInterstitial() {
    if (!ShouldProceedForAds()) return;
    TarkId& unitId = _tarkAdNetworkIDS._admobInterstitialID;
    if (!TakeAdmobId(unitId, "AdmobInterstitial ID Empty", admob::TestIds::Interstitial)) return;
    AM_Interstitial = std::make_shared<admob::InterstitialAd>(*unitId);
    // The ad object's listeners capture this Ref and test it, so a callback that comes late does
    // not reach a destroyed manager.
    Ref<TarkAdsManager> self(this);
    AM_Interstitial->OnAdLoaded.AddListener([self](const std::string& text) {
        if (self) self->Log("AM_Interstitial_OnAdLoaded " + text);
    });
    AM_Interstitial->OnAdFailedToLoad.AddListener([self](const std::string& message) {
        if (self) self->Log("AM_Interstitial_OnAdFailedToLoad " + message);
    });
    // Requested after the listeners are attached, so the outcome of the first load is logged as
    // well.
    RequestAdmobInterstitial();
}

void TarkAdsManager::RequestAdmobInterstitial() {
    // Loads into the existing object, which keeps its listeners from one advert to the next. The
    // pointer is null when the unit id was empty at set-up, and the request then does nothing.
    if (AM_Interstitial) AM_Interstitial->LoadAd(admob::AdRequest{});
}

void TarkAdsManager::RequestAdmobRewardedVideo() {
    if (!ShouldProceedForAds()) return;
    TarkId& unitId = _tarkAdNetworkIDS._admobRewardedID;
    if (!TakeAdmobId(unitId, "Admob Rewarded ID Empty", admob::TestIds::Rewarded)) return;
    // Unlike the interstitial, a new object is built for each request, because an AdMob rewarded
    // ad serves a single show. Every listener must therefore be attached again below, and the
    // assignment drops the manager's hold on the previous ad.
    AM_rewardedAd = std::make_shared<admob::RewardedAd>(*unitId);
    Ref<TarkAdsManager> self(this);
    auto& ad = *AM_rewardedAd;
    ad.OnAdLoaded.AddListener([self](const std::string&) {
        if (self) self->Log("HandleRewardedAdLoaded event received");
    });
    ad.OnAdFailedToLoad.AddListener([self](const std::string& message) {
        if (self) self->Log("HandleRewardedAdFailedToLoad event received with message: " + message);
    });
    ad.OnAdOpening.AddListener([self] {
        if (self) self->Log("HandleRewardedAdOpening event received");
    });
    ad.OnAdFailedToShow.AddListener([self](const std::string& message) {
        if (self) self->Log("HandleRewardedAdFailedToShow event received with message: " + message);
    });
    // Payment hangs on the earned-reward event, not on closing, so a video closed before that
    // point pays nothing. The network's amount and type go to the log only; RewardMoment decides
    // whether the waiting callback is paid.
    ad.OnUserEarnedReward.AddListener([self](double amount, const std::string& type) {
        if (!self) return;
        self->Log("HandleRewardedAdRewarded event received for " + Number(amount) + " " + type);
        self->RewardMoment(AdNetworkName::ADMOB);
    });
    // The show already asked for the next rewarded ad one second on; closing asks for none.
    ad.OnAdClosed.AddListener([self] {
        if (self) self->Log("HandleRewardedAdClosed event received");
    });
    // Comes last so that all the listeners are in place before any load result can arrive.
    ad.LoadAd(admob::AdRequest{});
}

// ---- Unity Ads ----

void TarkAdsManager::intializeUnityAds() {
    if (!ShouldProceedForAds()) return;
    if (IsEmptyId(_tarkAdNetworkIDS._unityAppID)) {
        Log("Unity Ads ID Empty");
        return;
    }
    // Unity takes test mode as a flag at initialisation, so the configured id is passed unchanged,
    // whereas the AdMob ids are swapped.
    Advertisement::Initialize(*_tarkAdNetworkIDS._unityAppID, _TestMode);
    // Keeps the listener single if this method runs again; a second one would handle every
    // finished advert twice.
    if (!unityListening_) {
        unityListening_ = true;
        Ref<TarkAdsManager> self(this);
        unityads::Listener l;
        l.OnUnityAdsReady = [self](const std::string& placement) {
            if (self) self->Log("Unity ads: OnUnityAdsReady " + placement);
        };
        l.OnUnityAdsDidError = [self](const std::string& message) {
            if (self) self->LogError("Unity ads: OnUnityAdsDidError " + message);
        };
        l.OnUnityAdsDidStart = [](const std::string&) {};
        l.OnUnityAdsDidFinish = [self](const std::string& placement, ShowResult result) {
            if (!self) return;
            self->Log("Unity Ads: OnUnityAdsDidFinish() " + placement + unityads::ToString(result));
            // A skipped or failed advert stops here: the audio pause is left as it is and no
            // reward is considered.
            if (result != ShowResult::Finished) return;
            // Applies to a finished interstitial as well as to a rewarded video, which is why it
            // stands before the placement test.
            AudioListener::pause = false;
            // Both placements report through this one listener. The comparison keeps a finished
            // interstitial from being taken for a rewarded video.
            if (placement == self->UnityAdRewardPlacement) self->RewardMoment(AdNetworkName::UNITY);
        };
        Advertisement::AddListener(std::move(l));
    }
    // Loaded after the listener is registered, so the ready and error reports for these two
    // placements are seen.
    Advertisement::Load(UnityAdVideoPlacement);
    Advertisement::Load(UnityAdRewardPlacement);
}

void TarkAdsManager::RequestUnityInterstitial() { Advertisement::Load(UnityAdVideoPlacement); }

void TarkAdsManager::RequestUnityRewardedAds() {
    if (ShouldProceedForAds()) Advertisement::Load(UnityAdRewardPlacement);
}

// ---- In-house interstitial ----

void TarkAdsManager::intializeTarkVrossPromotion() {
    if (!ShouldProceedForAds()) return;
    auto promo = crossPromoInterstitial.get();
    if (!promo) return;
    Ref<TarkAdsManager> self(this);
    promo->onAdLoaded.AddListener([self](const std::string& text) {
        if (self) self->Log("_onAdLoaded: " + text);
    });
    promo->onAdOpening.AddListener([](const std::string&) {});
    // The counterpart of the hiding in ShowTarkAdsInterstitial: the AppLovin banner comes back
    // when the promotion closes. The hide flag is read at closing time, so a hideBanner call made
    // while the promotion was open is respected.
    promo->onAdClosed.AddListener([self](const std::string&) {
        if (self && !self->_isDevBannerHide && self->_currentBannerNetwork == AdNetworkName::APPLOVIN)
            AppLovin::ShowAd();
    });
}

// ---- AppLovin ----

void TarkAdsManager::InitializeAppLovin() {
    if (!ShouldProceedForAds()) return;
    if (IsEmptyId(_tarkAdNetworkIDS._AppLovinSDKKey)) {
        Log("AppLovin SDK Key empty");
        return;
    }
    // The key has to be in place before InitializeSdk, and the banner and both preloads follow the
    // initialisation they depend on.
    AppLovin::SetSdkKey(*_tarkAdNetworkIDS._AppLovinSDKKey);
    AppLovin::InitializeSdk();
    InitializeAppLovinBanner();
    AppLovin::PreloadInterstitial();
    AppLovin::LoadRewardedInterstitial();
    // The plug-in addresses its event texts to a game object by name. This must stay the name
    // BuildAdsManager gives the object, or the texts, rewards among them, would not reach
    // onAppLovinEventReceived.
    AppLovin::SetUnityAdListener(kObjectName);
}

void TarkAdsManager::InitializeAppLovinBanner() {
    // AppLovin has no separate banner id here, so the SDK key is what gets tested for presence.
    if (!BannerComesFrom(AdNetworkName::APPLOVIN,
                         "Applovin Banner Ad not at No.1 in list therefore Applovin Banner is not showing",
                         _tarkAdNetworkIDS._AppLovinSDKKey, "Applovin Banner Id empty"))
        return;
    const auto& banner = _tarkAdType._tarkBannerMediation;
    // The three named sizes get their own widths and every other size falls to 320: Leaderboard
    // gives 728, for example, while a standard banner gives 320.
    int width = banner._size == BannerSize::MediumRectangle ? 300
                : banner._size == BannerSize::IABBanner     ? 468
                : banner._size == BannerSize::Leaderboard   ? 728
                                                            : 320;
    AppLovin::SetAdWidth(width);
    constexpr float C = AppLovin::AD_POSITION_CENTER, L = AppLovin::AD_POSITION_LEFT, R = AppLovin::AD_POSITION_RIGHT,
                    T = AppLovin::AD_POSITION_TOP, B = AppLovin::AD_POSITION_BOTTOM;
    // A banner the game hid before the networks were up stays hidden; showBanner brings it back.
    auto show = [this](float x, float y) {
        if (!_isDevBannerHide) AppLovin::ShowAd(x, y);
    };
    // A position without a case shows nothing at this point, but the network is still recorded
    // below, so a later showBanner can address it.
    switch (banner._position) {
        case BannerPosition::Top: show(C, T); break;
        case BannerPosition::Bottom: show(C, B); break;
        case BannerPosition::TopLeft: show(L, T); break;
        case BannerPosition::TopRight: show(R, T); break;
        case BannerPosition::BottomLeft: show(L, B); break;
        case BannerPosition::BottomRight: show(R, B); break;
        default: break;
    }
    // Set even if the banner was kept hidden above; without it showBanner would not know that
    // AppLovin is the network to call.
    _currentBannerNetwork = AdNetworkName::APPLOVIN;
}

void TarkAdsManager::RequestAppLovinInterstitial() { AppLovin::PreloadInterstitial(); }
void TarkAdsManager::RequestAppLovinRewarded() { AppLovin::LoadRewardedInterstitial(); }

// ---- Mediation ----

const PlaceHolder* TarkAdsManager::FindPlaceholder(const std::vector<PlaceHolder>& list, PlaceholderName name) const {
    // NONE is what unknown keys read as; a request for it must not find them.
    if (name == PlaceholderName::NONE) return nullptr;
    // The first match wins when a placeholder is listed twice. The returned pointer refers into
    // the list, so it holds only as long as the list is not changed.
    for (const PlaceHolder& p : list)
        if (p._placeholderName == name) return &p;
    return nullptr;
}

void TarkAdsManager::NoteShow(bool rewarded, PlaceholderName placeholder, AdNetworkName network) {
    // Unscaled time keeps running when the game's time scale is zero, so shows made while the game
    // is frozen still get distinct times.
    PushBounded(recentShows_, ShowRecord{Time::unscaledTime(), rewarded, placeholder, network});
}

// What each network can do, one row per network; a missing show is a kind it does not serve,
// a missing request a network that loads its next advert by itself.
struct TarkAdsManager::NetworkOps {
    AdNetworkName network;
    // True from either show ends the walk in ShowFirstAvailable, while false sends it on to the
    // next network in the list.
    bool (TarkAdsManager::*showInterstitial)();
    bool (TarkAdsManager::*showRewarded)();
    void (TarkAdsManager::*requestInterstitial)();
    void (TarkAdsManager::*requestRewarded)();
};

const TarkAdsManager::NetworkOps* TarkAdsManager::FindNetworkOps(AdNetworkName network) {
    // Static storage keeps the returned row pointers valid after the call. A network without a row
    // gives null, which the callers must test before reading a member.
    static constexpr NetworkOps kNetworks[] = {
        {AdNetworkName::ADMOB, &TarkAdsManager::showAdmobInterstitial, &TarkAdsManager::showAdmobRewardedAds,
         &TarkAdsManager::RequestAdmobInterstitial, &TarkAdsManager::RequestAdmobRewardedVideo},
        {AdNetworkName::UNITY, &TarkAdsManager::ShowUnityInterstitial, &TarkAdsManager::ShowUnityRewardedAds,
         &TarkAdsManager::RequestUnityInterstitial, &TarkAdsManager::RequestUnityRewardedAds},
        {AdNetworkName::TARKADS, &TarkAdsManager::ShowTarkAdsInterstitial, nullptr, nullptr, nullptr},
        {AdNetworkName::APPLOVIN, &TarkAdsManager::ShowAppLovinInterstitial, &TarkAdsManager::ShowApplovinRewarded,
         &TarkAdsManager::RequestAppLovinInterstitial, &TarkAdsManager::RequestAppLovinRewarded},
    };
    for (const NetworkOps& ops : kNetworks)
        if (ops.network == network) return &ops;
    return nullptr;
}

// The one mediation walk: the placeholder's networks in order until one shows. A network the
// kind has no show for is logged; an interstitial goes on to the next, a rewarded attempt ends
// there. Facebook and IronSource are passed over without a word. Answers whether the list ran
// out without a show.
bool TarkAdsManager::ShowFirstAvailable(AdKind kind, PlaceholderName placeholderName) {
    // False does not prove that an advert opened: it also covers an unknown placeholder and a
    // rewarded walk stopped by a network without a rewarded show. For the rewarded list {FACEBOOK,
    // ADMOB, UNITY} with AdMob not loaded and Unity ready, Facebook is skipped, AdMob answers
    // false, Unity shows and the result is false.
    const bool rewarded = kind == AdKind::Rewarded;
    const std::string op = rewarded ? "ShowRewardedVideo(): " : "ShowInterstitial(): ";
    const std::vector<PlaceHolder>& placeholders = rewarded ? _tarkAdType._tarkRewardedMediation._placeHolder
                                                            : _tarkAdType._tarkInterstitialMediation._placeHolder;
    std::string name = ToString(placeholderName);
    const PlaceHolder* found = FindPlaceholder(placeholders, placeholderName);
    // Answers false rather than true, so a placeholder missing from the configuration is logged
    // but does not bring up the no-video message in ShowRewardedVideo.
    if (!found) {
        Log(op + "PlaceholderName " + name + " Not Found Write in Json Server File or in Code");
        return false;
    }
    Log(op + "PlaceholderName " + name + " Found");
    // A copy of the list: a show may lead to a new configuration being read.
    std::vector<AdNetworkName> networks = found->_adNetworkName;
    for (AdNetworkName network : networks) {
        if (network == AdNetworkName::FACEBOOK || network == AdNetworkName::IRONSOURCE) continue;
        std::string net = ToString(network);
        const NetworkOps* ops = FindNetworkOps(network);
        // Null stands for two cases at once: a network without a row, and a row whose member for
        // this kind is null. TARKADS has an interstitial show but no rewarded one, so a rewarded
        // list {TARKADS, ADMOB} ends at its first entry and AdMob is not tried.
        bool (TarkAdsManager::*show)() = !ops ? nullptr : rewarded ? ops->showRewarded : ops->showInterstitial;
        if (!show) {
            Log(op + "Adnetwork " + net + " Not Found Write in Json Server File or in Code");
            if (rewarded) return false;
            continue;
        }
        Log(op + "Adnetwork " + net + " Found");
        // Set before the show: a network may report the reward from within it.
        if (rewarded) pendingNetwork_ = network;
        if ((this->*show)()) {
            NoteShow(rewarded, placeholderName, network);
            // A null request, as for TARKADS, starts no routine. The others are asked for their
            // next advert after the wait in RequestNextCR.
            if (rewarded ? ops->requestRewarded : ops->requestInterstitial)
                StartCoroutine(rewarded ? RequestRewardedCR(network) : RequestInterstitialCR(network));
            return false;
        }
        // The failed attempt gives up its claim, so a stray report from this network cannot
        // collect the reward while later networks are tried or after the list has run out.
        if (rewarded) pendingNetwork_ = AdNetworkName::NONE;
    }
    // An empty network list ends here as well, so a rewarded request for such a placeholder shows
    // the no-video message.
    return true;
}

void TarkAdsManager::ShowInterstitial(PlaceholderName placeholderName) {
    if (!ShouldProceedForAds()) return;
    ShowFirstAvailable(AdKind::Interstitial, placeholderName);
}

void TarkAdsManager::ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete callback) {
    if (!ShouldProceedForAds()) return;
    // Replaces a callback still waiting from an earlier request, which is then dropped uncalled.
    // If no network shows, the new callback stays stored, but pendingNetwork_ is back at NONE and
    // matches none of the reporting networks.
    tmpOnRewardedComplete = std::move(callback);
    // Paid only by the network that shows this request's video, once one does.
    pendingNetwork_ = AdNetworkName::NONE;
    if (ShowFirstAvailable(AdKind::Rewarded, placeholderName))
        TarkNativePopup::TarkNativeAlert::showAlertBox(kNoVideoMessage);
}

void TarkAdsManager::RewardMoment(AdNetworkName network) {
    AudioListener::pause = false;
    // Two conditions must hold: a callback is waiting, and the report comes from the network whose
    // show was last begun. With UNITY pending, a report from ADMOB is recorded with pays false,
    // and the callback stays in place for Unity.
    bool pays = tmpOnRewardedComplete && pendingNetwork_ == network;
    PushBounded(recentRewards_, RewardRecord{Time::unscaledTime(), network, pays});
    if (!pays) return;
    // Taken before the call: a second report of the same reward (or a late one) finds nothing.
    OnRewardedComplete callback = std::move(tmpOnRewardedComplete);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; the
    // test above relies on an empty callback meaning that nothing is owed.
    tmpOnRewardedComplete = nullptr;
    pendingNetwork_ = AdNetworkName::NONE;
    // The amount paid is measured, not assumed: a total of 500 before the callback and 750 after
    // it adds 250 to videoCashPaid. This counts only what the callback credits before it returns.
    const int before = GameConfiguration::getTotalCash();
    // The waiting state is already cleared here, so a callback that requests another rewarded
    // video can store its own callback without it being wiped afterwards.
    callback(kRewardedComplete, kRewardedTag);
    ++videosPaid;
    // The new total is widened to 64 bits before the subtraction, so the difference cannot
    // overflow an int.
    videoCashPaid += static_cast<std::int64_t>(GameConfiguration::getTotalCash()) - before;
}

// ---- Per-network shows ----

// AdMob's and Unity's shows: ads on, the network's id present, an advert ready, then show.
bool TarkAdsManager::ShowWhenReady(const TarkId& id, const char* emptyLog, bool ready, const char* notReadyLog,
                                   const std::function<void()>& show) {
    // The caller works out ready before this body runs, so the network is asked about its advert
    // even when ads are off. The show function, by contrast, runs only after all three checks have
    // passed.
    if (!ShouldProceedForAds()) return false;
    if (IsEmptyId(id)) {
        Log(emptyLog);
        return false;
    }
    if (!ready) {
        // AdMob's two callers pass null here, so an AdMob advert that is not ready is passed over
        // without a log line.
        if (notReadyLog) Log(notReadyLog);
        return false;
    }
    show();
    return true;
}

// AppLovin's: no ads-on test or id check of their own; a miss asks for the next advert.
bool TarkAdsManager::ShowOrRequest(bool ready, const std::function<void()>& show, const char* missLog,
                                   const std::function<void()>& request) {
    if (ready) {
        show();
        return true;
    }
    Log(missLog);
    // A miss requests the next advert at once, without the one-second wait that follows a
    // successful show. The false below lets the walk go on meanwhile, so the requested advert
    // serves a later call.
    request();
    return false;
}

bool TarkAdsManager::showAdmobInterstitial() {
    // The pointer is tested before IsLoaded because the ad object does not exist when set-up was
    // skipped. The lambda needs no test of its own, as it runs only when this condition was true.
    return ShowWhenReady(_tarkAdNetworkIDS._admobInterstitialID, "AdmobInterstitial ID Empty",
                         AM_Interstitial && AM_Interstitial->IsLoaded(), nullptr, [this] { AM_Interstitial->Show(); });
}

bool TarkAdsManager::ShowUnityInterstitial() {
    return ShowWhenReady(_tarkAdNetworkIDS._unityAppID, "Unity Ads ID Empty",
                         Advertisement::IsReady(UnityAdVideoPlacement), "Unity Ad not available", [] {
                             LogShow("ShowUnityInterstitial");
                             Advertisement::Show();
                         });
}

bool TarkAdsManager::ShowTarkAdsInterstitial() {
    if (!ShouldProceedForAds()) return false;
    auto promo = crossPromoInterstitial.get();
    // isLoaded is itself a callable that may be unset, so it is tested before it is called;
    // calling an empty one would fail.
    if (!promo || !promo->isLoaded || !promo->isLoaded()) {
        Log("TarkAd Ad not available");
        return false;
    }
    // Makes room for the promotion when an AppLovin banner is up. The onAdClosed listener from
    // intializeTarkVrossPromotion shows it again.
    if (!_isDevBannerHide && _currentBannerNetwork == AdNetworkName::APPLOVIN) AppLovin::HideAd();
    if (promo->showInterstitial) promo->showInterstitial();
    return true;
}

bool TarkAdsManager::ShowAppLovinInterstitial() {
    return ShowOrRequest(
        AppLovin::HasPreloadedInterstitial(), [] { AppLovin::ShowInterstitial(); },
        "AppLovin Interstitial Ad Not Ready. Requesting again ...", [] { AppLovin::PreloadInterstitial(); });
}

bool TarkAdsManager::showAdmobRewardedAds() {
    return ShowWhenReady(_tarkAdNetworkIDS._admobRewardedID, "AdmobRewarded ID Empty",
                         AM_rewardedAd && AM_rewardedAd->IsLoaded(), nullptr, [this] {
                             LogShow("showAdmobRewardedAds");
                             AM_rewardedAd->Show();
                         });
}

bool TarkAdsManager::ShowUnityRewardedAds() {
    return ShowWhenReady(_tarkAdNetworkIDS._unityAppID, "Unity Ads ID Empty",
                         Advertisement::IsReady(UnityAdRewardPlacement), "Unity Rewarded Ad not available", [this] {
                             LogShow("ShowUnityRewardedAds");
                             // The placement is named because the finish listener compares the
                             // reported placement with this one before it treats the advert as
                             // rewarded.
                             Advertisement::Show(UnityAdRewardPlacement);
                         });
}

bool TarkAdsManager::ShowApplovinRewarded() {
    return ShowOrRequest(
        AppLovin::IsIncentInterstitialReady(), [] { AppLovin::ShowRewardedInterstitial(); },
        "AppLovin Rewarded Not available. Requesting again....", [] { AppLovin::LoadRewardedInterstitial(); });
}

// One second of real time after a show (the game may be frozen behind the advert), the
// network that showed is asked for its next advert of the same kind.
Routine TarkAdsManager::RequestNextCR(AdKind kind, AdNetworkName network) {
    co_await WaitForSecondsRealtime(1.0);
    const NetworkOps* ops = FindNetworkOps(network);
    if (!ops) co_return;
    void (TarkAdsManager::*request)() = kind == AdKind::Rewarded ? ops->requestRewarded : ops->requestInterstitial;
    // What the request does depends on the network: AdMob reloads its interstitial object but
    // builds a new rewarded one, while Unity loads the placement again.
    if (request) (this->*request)();
}

Routine TarkAdsManager::RequestInterstitialCR(AdNetworkName network) {
    // Not a coroutine itself: it passes on the routine made by RequestNextCR, which StartCoroutine
    // then runs.
    return RequestNextCR(AdKind::Interstitial, network);
}

Routine TarkAdsManager::RequestRewardedCR(AdNetworkName network) { return RequestNextCR(AdKind::Rewarded, network); }

// ---- Banner ----

void TarkAdsManager::showBanner() { SetBannerShown(true); }
void TarkAdsManager::hideBanner() { SetBannerShown(false); }

// The game's last word on the banner is kept, so a banner that comes up later obeys it.
void TarkAdsManager::SetBannerShown(bool shown) {
    if (!ShouldProceedForAds()) return;
    _isDevBannerHide = !shown;
    // Before any banner network is recorded, neither branch applies and only the flag changes.
    // RequestAdmobBanner and InitializeAppLovinBanner read that flag when their banner comes up.
    if (_currentBannerNetwork == AdNetworkName::APPLOVIN)
        shown ? AppLovin::ShowAd() : AppLovin::HideAd();
    else if (_currentBannerNetwork == AdNetworkName::ADMOB && bannerView)
        shown ? bannerView->Show() : bannerView->Hide();
}

void TarkAdsManager::destroyBanner() {
    if (!ShouldProceedForAds()) return;
    // Acts on the AdMob view alone; an AppLovin banner is not affected by this call.
    if (bannerView) bannerView->Destroy();
}

// ---- AppLovin texts ----

void TarkAdsManager::onAppLovinEventReceived(const std::string& text) {
    Log("onAppLovinEventReceived: " + text);
    // Two filters, from wide to narrow. A text that merely contains REWARD logs "1" and stops at
    // the next test; only an approved reward gets as far as being split.
    if (text.find("REWARD") == std::string::npos) return;
    Log("1");
    if (text.find("REWARDAPPROVEDINFO") == std::string::npos) return;
    Log("2");
    // "REWARDAPPROVEDINFO|amount|currency": anything short of that, or an amount that is not
    // a number, is not a reward.
    std::vector<std::string> fields;
    std::size_t start = 0;
    // "REWARDAPPROVEDINFO|10|Coins" splits into three fields, with the amount at index 1 and the
    // currency at index 2. Splitting stops once a fourth field is stored, so a text with many bars
    // cannot grow the list further, and the extra fields are ignored.
    for (;;) {
        std::size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos || fields.size() > 3) break;
        start = bar + 1;
    }
    if (fields.size() < 3) return;
    const std::string& amountText = fields[1];
    // A decimal number: strtod alone would also take hexadecimal, "inf" and "nan".
    if (amountText.empty() || amountText.find_first_not_of("0123456789.+-eE") != std::string::npos) return;
    char* end = nullptr;
    double amount = std::strtod(amountText.c_str(), &end);
    // The whole field must have been consumed: "1.5e" passes the character test, but strtod stops
    // at the "e" and it is refused. "1e999" is consumed in full but overflows to infinity, which
    // isfinite refuses. An empty field had to be turned away earlier, since its end pointer would
    // already stand on the terminator.
    if (!end || *end != '\0' || !std::isfinite(amount)) return;
    const std::string& currency = fields[2];
    Log("onAppLovinEventReceived" + text + " currency: " + currency + " Amount: " + Number(amount));
    // The parsed amount serves as proof of a well-formed reward and as log text. It is not passed
    // on; what the player receives is up to the waiting callback.
    RewardMoment(AdNetworkName::APPLOVIN);
}

// ---- Download hooks ----

Routine TarkAdsManager::GetAdsJson(std::shared_ptr<WebRequest> request) {
    return TarkConfigDownload::SendAndWait(std::move(request));
}

void TarkAdsManager::SaveAdsDataToFile(const std::string& text) { AdMediationServerController::LastGood().Save(text); }

void TarkAdsManager::ReadJsonAdsDataFromFile() {
    auto& controller = AdMediationServerController::Instance();
    auto text = Resources::LoadText(TarkConstants::FILE_PATH_ADSDATA);
    // Without packaged text there is nothing to parse, so the controller's empty population is
    // used and the method returns before the text is dereferenced.
    if (!text) {
        LogError("the packaged ads configuration is missing");
        controller.populateTarkAdsParamsEmpty(*this);
        return;
    }
    Log("jsonString: " + *text);
    controller.populateTarkAdsParamsFromFile(*text, *this);
}
