// The ads drive commands. See drive_ads_commands.h.
#include "app/drive_ads_commands.h"

#include <cmath>

#include "ads/ad_mediation_server_controller.h"
#include "ads/tark_ads_manager.h"
#include "app/drive.h"
#include "platform/kits/adnetworks/ad_kit.h"
#include "platform/kits/adnetworks/applovin.h"
#include "platform/kits/adnetworks/unity_ads.h"
#include "platform/net/web_request.h"

namespace squad {
namespace {

using engine::Json;
namespace adnet = engine::adnet;

// Int() takes signed bounds, so the kit's limit is converted once here. A `history` above it is
// refused with an error, not cut down to fit.
constexpr std::int64_t kMaxHistory = static_cast<std::int64_t>(adnet::AdKit::kHistoryLimit);

// Null when no advert is up, so the "showing" key is in the answer either way. The time left is
// held at zero: a length of 30 with 30.02 elapsed gives 0, not -0.02.
Json Showing() {
    auto up = adnet::AdKit::Current();
    if (!up) return nullptr;
    return {{"network", adnet::ToString(up->network)},
            {"kind", adnet::ToString(up->kind)},
            {"placement", up->placement},
            {"secondsLeft", DriveFloat(static_cast<float>(std::max(0.0, up->length - up->elapsed)))},
            {"closable", up->closable},
            {"skippable", up->skippable}};
}

// AdMob's adverts are objects that may not exist yet, so each pointer is tested first and a
// missing one reads as not ready. Unity and AppLovin are asked through class-wide calls, Unity by
// the manager's own placement names.
Json Ready(TarkAdsManager& m) {
    using engine::applovin::AppLovin;
    using engine::unityads::Advertisement;
    // `isLoaded` is itself a callable that may be unset, so the answer tests the object, then the
    // callable, and only then calls it.
    auto promo = TarkAdsManager::crossPromoInterstitial.get();
    return {{"admobInterstitial", m.AM_Interstitial && m.AM_Interstitial->IsLoaded()},
            {"admobRewarded", m.AM_rewardedAd && m.AM_rewardedAd->IsLoaded()},
            {"unityInterstitial", Advertisement::IsReady(m.UnityAdVideoPlacement)},
            {"unityRewarded", Advertisement::IsReady(m.UnityAdRewardPlacement)},
            {"applovinInterstitial", AppLovin::HasPreloadedInterstitial()},
            {"applovinRewarded", AppLovin::IsIncentInterstitialReady()},
            {"tarkAds", promo && promo->isLoaded && promo->isLoaded()}};
}

// Asks only the network the manager has down as carrying the banner. Any network without a case
// here answers false, as does AdMob before its banner view exists.
bool BannerVisible(TarkAdsManager& m) {
    switch (m._currentBannerNetwork) {
        case AdNetworkName::ADMOB: return m.bannerView && m.bannerView->visible();
        case AdNetworkName::APPLOVIN: return engine::applovin::AppLovin::bannerVisible();
        default: return false;
    }
}

// Checks the field before looking for the manager, so a bad `history` is an error even when there
// is no manager to report on. Without a manager the command still succeeds, with "manager": false
// as its one field.
DriveAnswer Ads(DriveSession& s, DriveArgs& args) {
    std::int64_t historyCount = 20;
    if (args.Has("history")) {
        auto n = args.Int("history", 0, kMaxHistory);
        // Empty means a wrong type or a number out of range. Zero is a valid count and gives an
        // empty history list.
        if (!n) return DriveAnswer::Fail({});
        historyCount = *n;
    }
    TarkAdsManager* m = TarkAdsManager::Instance();
    if (!m) return DriveAnswer::Ok({{"manager", false}});
    Json shows = Json::array(), rewards = Json::array(), history = Json::array();
    for (const auto& r : m->recentShows())
        shows.push_back({{"time", DriveFloat(static_cast<float>(r.time))},
                         {"kind", r.rewarded ? "rewarded" : "interstitial"},
                         {"placeholder", ToString(r.placeholder)},
                         {"network", ToString(r.network)}});
    for (const auto& r : m->recentRewards())
        rewards.push_back(
            {{"time", DriveFloat(static_cast<float>(r.time))}, {"network", ToString(r.network)}, {"paid", r.paid}});
    const auto& h = adnet::AdKit::History();
    // Keeps the tail of the history: with 50 lines and a count of 20 it starts at index 30. With
    // 12 lines the comparison picks 0, since the unsigned subtraction would wrap round to a huge
    // index.
    std::size_t from =
        h.size() > static_cast<std::size_t>(historyCount) ? h.size() - static_cast<std::size_t>(historyCount) : 0;
    for (std::size_t i = from; i < h.size(); ++i)
        history.push_back({{"time", DriveFloat(static_cast<float>(h[i].time))},
                           {"network", adnet::ToString(h[i].network)},
                           {"line", h[i].line}});
    // SettleDriveAnswer adds the frame and turns a stopped run or a quit request into the answer,
    // so the fields are handed to it instead of going straight to Ok().
    return SettleDriveAnswer(s, {{"manager", true},
                                 {"enabled", m->_AllEnabled},
                                 {"testMode", m->_TestMode},
                                 {"networksSetUp", m->networksSetUp()},
                                 {"bannerNetwork", ToString(m->_currentBannerNetwork)},
                                 {"bannerVisible", BannerVisible(*m)},
                                 {"bannerHiddenByGame", m->_isDevBannerHide},
                                 {"ready", Ready(*m)},
                                 {"pendingCallback", m->hasPendingCallback()},
                                 {"pendingNetwork", ToString(m->pendingNetwork())},
                                 {"showing", Showing()},
                                 {"shownCount", adnet::AdKit::ShownCount()},
                                 {"recentShows", shows},
                                 {"recentRewards", rewards},
                                 {"history", history}});
}

// Edits a copy of the network's present configuration, so a field left out keeps its value.
// Nothing is applied until every given field has passed its check: a command with a good `latency`
// and a bad `fill` changes neither. A new field's check belongs before the first setter to keep
// this.
DriveAnswer AdNet(DriveSession& s, DriveArgs& args) {
    auto name = args.String("network");
    if (!name) return DriveAnswer::Fail({});
    auto network = adnet::NetworkFromString(*name);
    if (!network)
        return DriveAnswer::Fail("key \"network\": \"" + *name + "\" is not one of AdMob, UnityAds, AppLovin");
    adnet::NetworkConfig config = adnet::AdKit::Config(*network);
    if (args.Has("latency")) {
        auto v = args.Number("latency", 0.0, adnet::AdKit::kMaxLatencySeconds);
        if (!v) return DriveAnswer::Fail({});
        config.latencySeconds = *v;
    }
    if (args.Has("fill")) {
        // A whole percentage; the range check makes the narrowing to int below lossless.
        auto v = args.Int("fill", 0, 100);
        if (!v) return DriveAnswer::Fail({});
        config.fillPercent = static_cast<int>(*v);
    }
    if (args.Has("rewardTwice")) {
        auto v = args.Bool("rewardTwice");
        if (!v) return DriveAnswer::Fail({});
        // The flag is held by the AppLovin class and not by NetworkConfig, so for another network
        // it is refused, even when false. This is the last check, which is why the setter may
        // follow at once.
        if (*network != adnet::Network::AppLovin) return DriveAnswer::Fail("key \"rewardTwice\": AppLovin only");
        engine::applovin::AppLovin::SetSendRewardTwice(*v);
    }
    adnet::AdKit::SetConfig(*network, config);
    // Read back from the kit, so the answer shows the values now in force rather than the ones
    // requested.
    config = adnet::AdKit::Config(*network);
    return SettleDriveAnswer(s, {{"network", adnet::ToString(*network)},
                                 {"latency", DriveFloat(static_cast<float>(config.latencySeconds))},
                                 {"fill", config.fillPercent}});
}

// Reads the configuration controller directly, so it answers whether or not the ads manager
// exists. An empty last URL is answered as an empty string without going through LoggableUrl.
DriveAnswer Config(DriveSession& s, DriveArgs&) {
    auto& c = AdMediationServerController::Instance();
    return SettleDriveAnswer(s, {{"source", ToString(c.source)},
                                 {"url", c.lastUrl.empty() ? "" : engine::WebRequest::LoggableUrl(c.lastUrl)},
                                 {"baseURL", c.baseURL},
                                 {"packagesURL", c.packagesURL}});
}

}  // namespace

// The values fill DriveCommand in member order: name, fields, needsBoot, usage, handler. The field
// list must hold every key the handler reads, because a field not listed is refused.
void AddAdsDriveCommands(DriveRegistry& registry) {
    registry.Add({"ads",
                  {"history"},
                  true,
                  "ads [history=N]: the ads manager, the advert on show and the networks' latest lines",
                  Ads});
    // `network` is listed like the optional fields; it is the handler that insists on it.
    registry.Add({"adnet",
                  {"network", "latency", "fill", "rewardTwice"},
                  true,
                  "adnet network=AdMob|UnityAds|AppLovin [latency=S] [fill=0..100] [rewardTwice=BOOL]: what a "
                  "simulated network answers",
                  AdNet});
    // With an empty field list, the command accepts nothing besides "cmd".
    registry.Add({"config",
                  {},
                  true,
                  "config: where the ads configuration came from (download, last good, packaged, none)",
                  Config});
}

}  // namespace squad
