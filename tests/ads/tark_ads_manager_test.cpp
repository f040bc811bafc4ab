// The ads manager over the simulated networks: ordered fallback per placeholder, the
// re-request one second after a show, the rewarded callback paid exactly once and only for
// the video it asked for, the alert when nothing is ready, the banner rules, ads off, and a
// second manager removing itself.
#include <gtest/gtest.h>

#include "ads/ad_mediation_server_controller.h"
#include "ads/tark_ads_manager.h"
#include "platform/android/android_bridge.h"
#include "platform/audio/audio.h"
#include "platform/kits/adnetworks/ad_kit.h"
#include "platform/kits/adnetworks/applovin.h"
#include "platform/kits/adnetworks/unity_ads.h"
#include "platform/ui/ui_query.h"
#include "sdk_common/tark_logs_manager.h"
#include "support/runtime_fixture.h"

using namespace engine;
using adnet::AdKit;
using adnet::Network;

namespace {

// This is a piece of JSON with no outer braces, so it only becomes valid when Doc places it
// between "AllEnabled" and "AdType". The ends of the Admob ids matter to the tests: the one ending
// in 4444444444 is expected back in interstitial LoadAd calls, the one ending in 5555555555 in
// rewarded ones.
constexpr const char* kIds = R"("AdIDs": {
    "AdmobAppID": "ca-app-pub-1111111111111111~2222222222",
    "AdmobBannerID": "ca-app-pub-1111111111111111/3333333333",
    "AdmobInterstitialID": "ca-app-pub-1111111111111111/4444444444",
    "AdmobRewardedID": "ca-app-pub-1111111111111111/5555555555",
    "UnityAppID": "3718254",
    "AppLovinSDKKey": "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"})";

// A document with ads on, the given banner networks and one placeholder of each kind.
std::string Doc(const std::string& interstitial, const std::string& rewarded, const std::string& banner = "[]",
                const std::string& allEnabled = "true") {
    // The network arguments are pasted in as raw JSON, so each must be a whole array such as
    // ["Unity", "Admob"]; "[]" leaves the placeholder present with no network to try. allEnabled
    // is put between quotes here and reaches the parser as a string, not as a JSON boolean.
    return std::string(R"({"AllEnabled": ")") + allEnabled + "\", " + kIds + R"(, "AdType": {
        "BanerAd": {"Enabled": "true", "Position": "BottomCentre", "Network": )" +
           banner + R"(},
        "Interstitial": {"placeholder": {"PauseBtn": {"Network": )" +
           interstitial + R"(}}},
        "Rewarded": {"placeholder": {"MainMenuRewarded": {"Network": )" +
           rewarded + R"(}}}}})";
}

// Being a Behaviour, the payee lives on a game object that a test can destroy while a video is
// still on show.
struct Payee : Behaviour {
    std::vector<std::string> paid;
    // Both arguments go into one string, so a single comparison with kPaid checks the state and
    // the tag together.
    void Paid(const std::string& state, const std::string& tag) { paid.push_back(state + " " + tag); }
};

// One run with a logger, a manager, a payee and every network answering in 0.1 s.
struct Rig : TestRun {
    // The member initialisers run before this body, so the manager and the payee already exist
    // when the logger is spawned and the networks get their settings. Nothing has loaded by then,
    // because loading waits for Configure.
    Rig() {
        Spawn<TarkLogsManager>("TarkLogsManager")->_DebugLog = true;
        // The first number is the answer delay in seconds. Tests that need a network without an
        // advert set the second to 0, and must do so before Configure, since that is when the
        // first requests go out.
        for (Network n : {Network::AdMob, Network::UnityAds, Network::AppLovin}) AdKit::SetConfig(n, {0.1, 100});
    }

    // The networks start loading when the document is read; 0.2 s later all have answered.
    void Configure(const std::string& doc) {
        // The document goes straight to the controller, with no download. A failed ASSERT leaves
        // only this function, which is also why it has to return void.
        ASSERT_TRUE(AdMediationServerController::Instance().populateTarkAdsParamsFromFile(doc, *manager));
        StepSeconds(0.2);
    }
    // The line must match in full and its time must be strictly later than `after`. The load made
    // during Configure writes the same text as the later re-request, so passing the time of the
    // show is what tells them apart; the default of -1 lets in entries from time zero on.
    bool HistoryHas(Network n, const std::string& line, double after = -1) const {
        for (const auto& h : AdKit::History())
            if (h.network == n && h.line == line && h.time > after) return true;
        return false;
    }
    static std::size_t Alerts() { return NativePopupStandIn::ShownMessages().size(); }
    // The extra 0.1 s carries the clock past the end of the video, so the reward and the closing
    // have happened when this returns.
    void WatchToTheEnd() { StepSeconds(AdKit::kRewardedSeconds + 0.1); }
    // The callback is bound to the payee object and its method, which lets the manager find out at
    // payment time whether the receiver still exists.
    TarkAdsManager::OnRewardedComplete Pay() { return TarkAdsManager::Bind(payee, &Payee::Paid); }

    TarkAdsManager* manager = Spawn<TarkAdsManager>("AdsManager");
    Payee* payee = Spawn<Payee>("Payee");
    // This is what Payee::Paid stores for one reward: the state, a space, then the tag.
    const std::string kPaid = "incentivized_result_complete Tark_rewardedReceiveReward";
};

// GoogleTest builds a new fixture object for each test, so each one gets its own Rig. The table
// tests are plain TESTs that build a Rig inside the loop, giving each row a fresh run with no
// adverts, alerts or log lines from the row before.
class TarkAdsManagerTest : public ::testing::Test, public Rig {};

TEST_F(TarkAdsManagerTest, InterstitialFallsBackInOrderAndRequestsAgainOneSecondAfterTheShow) {
    // Unity answers but has nothing to show, so the walk has to go on to Admob, the second name in
    // the list.
    AdKit::SetConfig(Network::UnityAds, {0.1, 0});
    Configure(Doc(R"(["Unity", "Admob"])", "[]"));
    manager->ShowInterstitial(PlaceholderName::PauseBtn);
    EXPECT_TRUE(LogContains("TarkLogsManager: TarkAdsManager: Unity Ad not available"));
    auto up = AdKit::Current();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->network, Network::AdMob);
    double shownAt = Time::unscaledTime();

    // The re-request waits a second of real time, also with the game frozen.
    Time::setTimeScale(0);
    // The two steps bracket the delay: nothing may be requested 0.9 s after the show, and the
    // request must be there at 1.1 s. A re-request made at once or much too late fails one of the
    // two checks.
    StepSeconds(0.9);
    EXPECT_FALSE(HistoryHas(Network::AdMob, "call LoadAd ca-app-pub-1111111111111111/4444444444", shownAt));
    StepSeconds(0.2);
    EXPECT_TRUE(HistoryHas(Network::AdMob, "call LoadAd ca-app-pub-1111111111111111/4444444444", shownAt));
}

// Each row gives one network alone in its list, so the advert on show can only come from that
// network. Together the rows check that a shown interstitial leads to an interstitial request and
// a rewarded video to a rewarded one.
TEST(TarkAdsManagerTable, TheNetworkThatShowsIsAskedForItsNextAdvertOfTheSameKindASecondLater) {
    struct Case {
        bool rewarded;
        const char* list;
        Network network;
        const char* found;    // the walk's line for the network it tried
        const char* request;  // what the network is asked for after the show
    } cases[] = {
        {false, R"(["Unity"])", Network::UnityAds, "ShowInterstitial(): Adnetwork UNITY Found", "call Load video"},
        {false, R"(["Applovin"])", Network::AppLovin, "ShowInterstitial(): Adnetwork APPLOVIN Found",
         "call PreloadInterstitial"},
        {true, R"(["Admob"])", Network::AdMob, "ShowRewardedVideo(): Adnetwork ADMOB Found",
         "call LoadAd ca-app-pub-1111111111111111/5555555555"},
        {true, R"(["Unity"])", Network::UnityAds, "ShowRewardedVideo(): Adnetwork UNITY Found",
         "call Load rewardedVideo"},
        {true, R"(["Applovin"])", Network::AppLovin, "ShowRewardedVideo(): Adnetwork APPLOVIN Found",
         "call LoadRewardedInterstitial"},
    };
    for (const Case& c : cases) {
        Rig run;
        // The kind not under test gets an empty list.
        run.Configure(c.rewarded ? Doc("[]", c.list) : Doc(c.list, "[]"));
        // Taken after the first loads have been answered, so those requests are too early to count
        // as the re-request.
        const double shownAt = Time::unscaledTime();
        if (c.rewarded)
            run.manager->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, run.Pay());
        else
            run.manager->ShowInterstitial(PlaceholderName::PauseBtn);
        ASSERT_TRUE(AdKit::Current()) << c.list;
        EXPECT_EQ(AdKit::Current()->network, c.network) << c.list;
        EXPECT_TRUE(run.LogContains(std::string("TarkLogsManager: TarkAdsManager: ") + c.found)) << c.found;
        run.StepSeconds(0.9);
        EXPECT_FALSE(run.HistoryHas(c.network, c.request, shownAt)) << c.found;
        run.StepSeconds(0.2);
        EXPECT_TRUE(run.HistoryHas(c.network, c.request, shownAt)) << c.found;
        EXPECT_EQ(Rig::Alerts(), 0u);
    }
}

// The Admob entry behind the first name shows what the walk did: if it is on show, the first name
// was passed over; if nothing is, the walk ended there. In the Mopub row the interstitial reaches
// Admob, while the rewarded attempt stops before it although Admob has a video ready.
TEST(TarkAdsManagerTable, UnsupportedNetworksInAListAreSkippedOrEndTheAttempt) {
    struct Case {
        const char* interstitial;
        const char* rewarded;
        bool interstitialShown;
        bool rewardedShown;
        std::size_t alerts;
        const char* rewardedLine;  // what the rewarded walk says of its first network, null for nothing
    } cases[] = {
        // Interstitials skip what they cannot show; rewarded lists stop at it, without an alert.
        {R"(["Mopub", "Admob"])", R"(["Mopub", "Admob"])", true, false, 0,
         "ShowRewardedVideo(): Adnetwork MOPUB Not Found Write in Json Server File or in Code"},
        {R"(["Vungle", "Admob"])", R"(["TarkAds", "Admob"])", true, false, 0,
         "ShowRewardedVideo(): Adnetwork TARKADS Not Found Write in Json Server File or in Code"},
        // Facebook and IronSource are passed over silently in both.
        {R"(["Facebook", "Admob"])", R"(["IronSource", "Admob"])", true, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        Rig run;
        run.Configure(Doc(c.interstitial, c.rewarded));
        run.manager->ShowInterstitial(PlaceholderName::PauseBtn);
        EXPECT_EQ(AdKit::Current().has_value(), c.interstitialShown) << c.interstitial;
        // The interstitial must be over before the rewarded attempt. Otherwise Current() would
        // still hold it, and the next has_value() check would pass or fail because of the wrong
        // advert.
        run.StepSeconds(AdKit::kInterstitialSeconds + 0.1);
        run.manager->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, run.Pay());
        EXPECT_EQ(AdKit::Current().has_value(), c.rewardedShown) << c.rewarded;
        EXPECT_EQ(Rig::Alerts(), c.alerts) << c.rewarded;
        if (c.rewardedLine)
            EXPECT_TRUE(run.LogContains(std::string("TarkLogsManager: TarkAdsManager: ") + c.rewardedLine));
        // The captured log covers both attempts of the row, so this checks the interstitial and
        // the rewarded walk at once.
        for (const auto& line : Log::Captured()) {
            EXPECT_EQ(line.text.find("Adnetwork FACEBOOK"), std::string::npos) << "passed over without a word";
            EXPECT_EQ(line.text.find("Adnetwork IRONSOURCE"), std::string::npos);
        }
    }
}

// Two ways to end up without a video are told apart: a network that was tried and had nothing
// leads to the alert, while an unknown placeholder leads only to a log line.
TEST_F(TarkAdsManagerTest, NothingReadyShowsTheAlertAndNeverPays) {
    AdKit::SetConfig(Network::AdMob, {0.1, 0});
    Configure(Doc("[]", R"(["Admob"])"));
    manager->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Pay());
    EXPECT_EQ(NativePopupStandIn::ShownMessages(), std::vector<std::string>{TarkAdsManager::kNoVideoMessage});
    // A stray reward report finds no video of this request on show.
    manager->onAppLovinEventReceived("REWARDAPPROVEDINFO|10|Coins");
    // Waits as long as a whole video would take, so a payment that came late would also be caught.
    WatchToTheEnd();
    EXPECT_TRUE(payee->paid.empty());

    // A placeholder the document lacks: logged, no alert.
    manager->ShowRewardedVideo(PlaceholderName::RewardedLocation3, Pay());
    // The one alert is still the one from the first attempt.
    EXPECT_EQ(Alerts(), 1u);
    EXPECT_TRUE(
        LogContains("TarkLogsManager: TarkAdsManager: ShowRewardedVideo(): PlaceholderName RewardedLocation3 "
                    "Not Found Write in Json Server File or in Code"));
}

// The manager has to pay once however many reports arrive. In the AppLovin row there are three:
// two from the plug-in and the one sent by hand after the video has ended.
TEST(TarkAdsManagerTable, EachNetworkPaysAWatchedVideoOnceAndASkippedOneNotAtAll) {
    struct Case {
        const char* list;
        Network network;
        bool skip;
        std::size_t paid;
    } cases[] = {
        {R"(["Admob"])", Network::AdMob, false, 1},       {R"(["Unity"])", Network::UnityAds, false, 1},
        {R"(["Applovin"])", Network::AppLovin, false, 1}, {R"(["Unity"])", Network::UnityAds, true, 0},
        {R"(["Admob"])", Network::AdMob, true, 0},
    };
    for (const Case& c : cases) {
        Rig run;
        applovin::AppLovin::SetSendRewardTwice(true);  // the plug-in's known double report
        run.Configure(Doc("[]", c.list));
        TarkAdsManager* m = run.manager;
        Payee* who = run.payee;
        m->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, run.Pay());
        ASSERT_TRUE(AdKit::Current()) << c.list;
        EXPECT_EQ(AdKit::Current()->network, c.network);
        // Game audio is paused while the video is up and has to be running again at the end,
        // whether the video was watched or skipped.
        EXPECT_TRUE(AudioListener::pause.get());
        run.StepSeconds(2);
        // The skip comes two seconds in, before the reward is due.
        if (c.skip) ASSERT_TRUE(ui::FindButton("AdSkipBtn")->Click());
        // Added to the two seconds already stepped, this goes past the full length of the video.
        run.StepSeconds(AdKit::kRewardedSeconds);
        // A late report of the same reward pays nothing more.
        m->onAppLovinEventReceived("REWARDAPPROVEDINFO|10|Coins");
        EXPECT_EQ(who->paid.size(), c.paid) << c.list << (c.skip ? " skipped" : "");
        if (c.paid) EXPECT_EQ(who->paid[0], run.kPaid);
        // This has meaning only for the rows that pay: there the stored callback must be gone, so
        // that no later report can use it again. For skipped rows the condition is false whatever
        // the manager holds.
        EXPECT_FALSE(m->hasPendingCallback() && c.paid);
        EXPECT_FALSE(AudioListener::pause.get());
    }
}

// A reward text needs three parts separated by "|", with a plain finite decimal number in the
// middle. The rows break this one way at a time: missing parts, a word, an empty amount,
// hexadecimal, infinity, and 1e999, which is too large for a double. The valid text comes last to
// show that the same set-up does pay.
TEST_F(TarkAdsManagerTest, AppLovinTextsThatAreNotAWholeRewardPayNothing) {
    Configure(Doc("[]", R"(["Applovin"])"));
    struct Case {
        const char* text;
        bool pays;
    } cases[] = {{"REWARD", false},
                 {"LOADEDREWARDED", false},
                 {"REWARDAPPROVEDINFO|10", false},
                 {"REWARDAPPROVEDINFO|ten|Coins", false},
                 {"REWARDAPPROVEDINFO||Coins", false},
                 {"REWARDAPPROVEDINFO|0x10|Coins", false},
                 {"REWARDAPPROVEDINFO|inf|Coins", false},
                 {"REWARDAPPROVEDINFO|1e999|Coins", false},
                 {"REWARDAPPROVEDINFO|10|Coins", true}};
    for (const Case& c : cases) {
        // All rows share one manager and one payee, so earlier payments must be cleared for the
        // count to belong to this row.
        payee->paid.clear();
        manager->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Pay());
        ASSERT_TRUE(AdKit::Current());
        manager->onAppLovinEventReceived(c.text);
        EXPECT_EQ(payee->paid.size(), c.pays ? 1u : 0u) << c.text;
        // Skipping closes the video without a reward of its own, so the text sent above is the
        // only thing that could have paid.
        ASSERT_TRUE(ui::FindButton("AdSkipBtn")->Click());
        StepSeconds(1.5);  // the next rewarded video has been requested and has loaded
    }
}

TEST_F(TarkAdsManagerTest, ACallbackWhoseScreenIsGoneIsSkipped) {
    Configure(Doc("[]", R"(["Admob"])"));
    manager->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Pay());
    // The receiver goes away while the video is on show, after the callback was stored.
    Destroy(payee->gameObject());
    WatchToTheEnd();
    EXPECT_FALSE(manager->hasPendingCallback());
    // The reward itself was still reported and recorded; only the call to the destroyed payee was
    // left out.
    EXPECT_EQ(manager->recentRewards().size(), 1u);
}

// Closing the interstitial may bring the banner back only if the interstitial was what hid it. The
// first half hides the banner by hand and expects it to stay hidden; the second leaves it shown
// and expects it to return.
TEST_F(TarkAdsManagerTest, HiddenAppLovinBannerStaysHiddenAfterACrossPromotionInterstitial) {
    auto promo = std::make_shared<TarkCrossPromoInterstitial>();
    bool shown = false;
    promo->isLoaded = [] { return true; };
    promo->showInterstitial = [&] { shown = true; };
    TarkAdsManager::crossPromoInterstitial = promo;
    Configure(Doc(R"(["TarkAds"])", "[]", R"(["Applovin"])"));
    EXPECT_EQ(manager->_currentBannerNetwork, AdNetworkName::APPLOVIN);
    EXPECT_TRUE(applovin::AppLovin::bannerVisible());

    manager->hideBanner();
    manager->ShowInterstitial(PlaceholderName::PauseBtn);
    EXPECT_TRUE(shown);
    promo->onAdClosed.Invoke("video");
    EXPECT_FALSE(applovin::AppLovin::bannerVisible());

    // Shown banner: the interstitial hides it, closing brings it back.
    manager->showBanner();
    manager->ShowInterstitial(PlaceholderName::PauseBtn);
    EXPECT_FALSE(applovin::AppLovin::bannerVisible());
    promo->onAdClosed.Invoke("video");
    EXPECT_TRUE(applovin::AppLovin::bannerVisible());
}

TEST_F(TarkAdsManagerTest, AdmobBannerFollowsShowAndHide) {
    Configure(Doc("[]", "[]", R"(["Admob", "Applovin"])"));
    ASSERT_TRUE(manager->bannerView);
    EXPECT_TRUE(manager->bannerView->visible());
    manager->hideBanner();
    EXPECT_FALSE(manager->bannerView->visible());
    // The banner is shown again first, so that its disappearance below is the work of
    // destroyBanner and not left over from hideBanner.
    manager->showBanner();
    manager->destroyBanner();
    EXPECT_FALSE(manager->bannerView->visible());
    // Destroying the banner does not reset the chosen network, and the view can still be asked
    // whether it is visible.
    EXPECT_EQ(manager->_currentBannerNetwork, AdNetworkName::ADMOB);
}

// Admob is listed for both kinds and would have adverts ready, so the "AllEnabled" value is the
// only thing that stops them. The rewarded callback must not be kept either, or it would wait for
// a video that never comes.
TEST_F(TarkAdsManagerTest, WithAdsOffNothingIsStoredShownOrAlerted) {
    Configure(Doc(R"(["Admob"])", R"(["Admob"])", "[]", "false"));
    manager->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Pay());
    manager->ShowInterstitial(PlaceholderName::PauseBtn);
    EXPECT_FALSE(manager->hasPendingCallback());
    EXPECT_FALSE(AdKit::Current());
    EXPECT_EQ(Alerts(), 0u);
    EXPECT_TRUE(LogContains("TarkLogsManager: TarkAdsManager: Ads are disabled From Server"));
    EXPECT_FALSE(manager->networksSetUp());
}

TEST_F(TarkAdsManagerTest, ASecondManagerRemovesItself) {
    // Held through a Ref, which tests false once the object is destroyed; a raw pointer could not
    // be checked after that.
    Ref<TarkAdsManager> second = Spawn<TarkAdsManager>("AdsManager");
    StepFrames(1);
    EXPECT_EQ(TarkAdsManager::Instance(), manager);
    EXPECT_FALSE(second);
    // A count of one means that the second manager left no handler behind; with two, each document
    // would be handled twice.
    EXPECT_EQ(AdMediationServerController::onPopulateTarkAdsParmsCallback->count(), 1u);
}

}  // namespace
