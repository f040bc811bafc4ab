// The simulated ad networks: loads answer after their latency and at their fill rate, ids
// are checked for form, ad objects are used once, the advert on show runs on real time with
// its close and skip rules and pauses audio, and AppLovin's texts come from its worker thread
// and reach the receiver on the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/audio/audio.h"
#include "platform/kits/adnetworks/ad_kit.h"
#include "platform/kits/adnetworks/admob.h"
#include "platform/kits/adnetworks/applovin.h"
#include "platform/kits/adnetworks/unity_ads.h"
#include "platform/ui/ui_query.h"
#include "support/runtime_fixture.h"

using namespace engine;
using adnet::AdKit;
using adnet::Network;

namespace {

class AdNetworksTest : public RuntimeFixture {
protected:
    // The latency is in seconds. A fill of 0 makes ordinary loads fail with "No fill", and 100
    // makes them succeed.
    void SetNetwork(Network n, double latency, int fill) { AdKit::SetConfig(n, {latency, fill}); }
    // False means either that no button has this name or that the button refused the click, so a
    // false result alone does not tell which.
    bool Press(const char* name) {
        Button* b = ui::FindButton(name);
        return b && b->Click();
    }
};

TEST_F(AdNetworksTest, AdmobLoadAnswersAfterItsLatencyAndTestIdsAlwaysFill) {
    // With a fill of 0 only the test id can load, so the two ads below differ in nothing but their
    // id.
    SetNetwork(Network::AdMob, 0.5, 0);
    auto test = std::make_shared<admob::InterstitialAd>(admob::TestIds::Interstitial);
    auto real = std::make_shared<admob::InterstitialAd>("ca-app-pub-1111111111111111/2222222222");
    std::vector<std::string> failures;
    real->OnAdFailedToLoad.AddListener([&](const std::string& m) { failures.push_back(m); });
    test->LoadAd({});
    real->LoadAd({});
    // The steps stand on either side of the 0.5 s latency: nothing has answered at 0.4, and both
    // loads have at 0.6.
    StepSeconds(0.4);
    EXPECT_FALSE(test->IsLoaded());
    EXPECT_TRUE(failures.empty());
    StepSeconds(0.2);
    EXPECT_TRUE(test->IsLoaded());
    EXPECT_FALSE(real->IsLoaded());
    EXPECT_EQ(failures, std::vector<std::string>{"No fill"});
}

TEST_F(AdNetworksTest, MalformedIdsFailTheirLoads) {
    // The valid form has sixteen digits, a slash and ten digits. The third id is one digit short
    // before the slash, and the fourth has a letter among the last ten.
    struct Case {
        std::string id;
        bool valid;
    } cases[] = {
        {"ca-app-pub-1111111111111111/2222222222", true},
        {"ca-app-pub-1111111111111111~2222222222", false},  // an app id is not a unit id
        {"ca-app-pub-111111111111111/2222222222", false},
        {"ca-app-pub-1111111111111111/22222222a2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        auto ad = std::make_shared<admob::RewardedAd>(c.id);
        std::string failed;
        ad->OnAdFailedToLoad.AddListener([&](const std::string& m) { failed = m; });
        ad->LoadAd({});
        // The wait has to outlast the load latency, since the refusal is read from the listener
        // after it.
        StepSeconds(1.2);
        // rfind with position 0 is a test for how the text starts. A valid id may still fail for
        // another reason or not fail at all; only the invalid-id text counts here.
        EXPECT_EQ(failed.rfind("Invalid ad unit id", 0) == 0, !c.valid) << c.id;
    }
    EXPECT_TRUE(AdKit::ValidUnityGameId("3718254"));
    EXPECT_FALSE(AdKit::ValidUnityGameId("37a8254"));
    EXPECT_FALSE(AdKit::ValidAppLovinKey("short"));
}

TEST_F(AdNetworksTest, RewardedVideoWatchedToTheEndRewardsThenClosesAndIsUsedOnce) {
    auto ad = std::make_shared<admob::RewardedAd>(admob::TestIds::Rewarded);
    // Three listeners write into one list, so the order between reward, close and failure can be
    // checked as well as their number.
    std::vector<std::string> seen;
    ad->OnUserEarnedReward.AddListener([&](double amount, const std::string& type) {
        seen.push_back("reward " + std::to_string(static_cast<int>(amount)) + " " + type);
    });
    ad->OnAdClosed.AddListener([&] { seen.push_back("closed"); });
    ad->OnAdFailedToShow.AddListener([&](const std::string& m) { seen.push_back("failed " + m); });
    ad->LoadAd({});
    StepSeconds(1.1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    StepFrames(1);
    ASSERT_TRUE(AdKit::Current());
    EXPECT_TRUE(AudioListener::pause.get());
    // A rewarded video offers skipping rather than closing while it runs.
    EXPECT_TRUE(ui::FindButton("AdSkipBtn"));
    EXPECT_FALSE(ui::FindButton("AdCloseBtn"));
    EXPECT_EQ(ui::FindText("AdNetworkText")->text, "AdMob");

    // Just past the full length the advert ends by itself, with no button pressed, and gives the
    // sound back.
    StepSeconds(AdKit::kRewardedSeconds + 0.1);
    EXPECT_FALSE(AdKit::Current());
    EXPECT_FALSE(AudioListener::pause.get());
    EXPECT_EQ(seen, (std::vector<std::string>{"reward 10 coins", "closed"}));

    // The refusal arrives inside the call, with no frame stepped, and the spent ad does not come
    // up again.
    ad->Show();
    EXPECT_EQ(seen.back(), "failed The ad has already been shown");
    EXPECT_FALSE(AdKit::Current());
}

TEST_F(AdNetworksTest, InterstitialClosesOnlyAfterItsWaitAndASkippedVideoPaysNothing) {
    unityads::Advertisement::Initialize("3718254", true);
    std::vector<std::string> finishes;
    unityads::Listener l;
    l.OnUnityAdsDidFinish = [&](const std::string& p, unityads::ShowResult r) {
        finishes.push_back(p + " " + unityads::ToString(r));
    };
    unityads::Advertisement::AddListener(l);
    unityads::Advertisement::Load("video");
    unityads::Advertisement::Load("rewardedVideo");
    StepSeconds(2);
    ASSERT_TRUE(unityads::Advertisement::IsReady("video"));

    // With no placement named, the "video" one is shown, as the first finish below confirms.
    // Showing uses up the load at once.
    unityads::Advertisement::Show();
    EXPECT_FALSE(unityads::Advertisement::IsReady("video"));
    // One second is too early, both for a direct close and for the button. The wait after it adds
    // the whole closable time, so the second press falls safely past it.
    StepSeconds(1);
    EXPECT_FALSE(AdKit::Close());
    EXPECT_FALSE(Press("AdCloseBtn"));
    StepSeconds(AdKit::kInterstitialClosableAfter);
    EXPECT_TRUE(Press("AdCloseBtn"));
    StepFrames(1);

    // The video is skipped after two seconds, which reports Skipped. Its load is then spent, so
    // showing it again without a new Load reports Failed.
    unityads::Advertisement::Show("rewardedVideo");
    StepSeconds(2);
    EXPECT_TRUE(Press("AdSkipBtn"));
    StepFrames(1);
    // A second show while one is up is refused; here nothing is up, but nothing is ready either.
    unityads::Advertisement::Show("rewardedVideo");
    EXPECT_EQ(finishes, (std::vector<std::string>{"video Skipped", "rewardedVideo Skipped", "rewardedVideo Failed"}));
}

class Receiver final : public Behaviour, public applovin::AppLovinEventReceiver {
public:
    std::vector<std::string> texts;
    std::vector<std::thread::id> threads;
    void onAppLovinEventReceived(const std::string& text) override {
        texts.push_back(text);
        // The thread is noted with every text, so a single call made straight from the worker
        // would show up in the test.
        threads.push_back(std::this_thread::get_id());
    }
};

TEST_F(AdNetworksTest, AppLovinReportsFromItsWorkerAndTheReceiverHearsOnTheMainThread) {
    SetNetwork(Network::AppLovin, 0.2, 100);
    // The object's name has to match the one given to SetUnityAdListener below; that is how the
    // texts find their receiver.
    auto* receiver = Spawn<Receiver>("AdsManager");
    applovin::AppLovin::SetSdkKey(std::string(86, 'k'));
    applovin::AppLovin::InitializeSdk();
    applovin::AppLovin::SetUnityAdListener("AdsManager");
    applovin::AppLovin::SetSendRewardTwice(true);
    applovin::AppLovin::LoadRewardedInterstitial();
    StepSeconds(0.3);
    ASSERT_TRUE(applovin::AppLovin::IsIncentInterstitialReady());
    applovin::AppLovin::ShowRewardedInterstitial();
    StepSeconds(AdKit::kRewardedSeconds + 0.1);

    // The reward line stands twice because SetSendRewardTwice is on. It comes before the hidden
    // line, so a receiver learns of the reward before the ad is gone.
    EXPECT_EQ(receiver->texts,
              (std::vector<std::string>{"LOADEDREWARDED", "DISPLAYEDREWARDED", "REWARDAPPROVEDINFO|10|Coins",
                                        "REWARDAPPROVEDINFO|10|Coins", "HIDDENREWARDED"}));
    // The comparison above has already shown that texts arrived, so this loop cannot pass by being
    // empty.
    for (auto id : receiver->threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_NE(applovin::AppLovinWorker::Get().threadId(), std::this_thread::get_id());
    EXPECT_FALSE(applovin::AppLovin::IsIncentInterstitialReady());
}

TEST_F(AdNetworksTest, HistoryIsBounded) {
    unityads::Advertisement::Initialize("3718254", false);
    for (int i = 0; i < 1000; ++i) unityads::Advertisement::Load("video");
    EXPECT_EQ(AdKit::History().size(), AdKit::kHistoryLimit);
    // The newest line is still at the back, so it is the older ones that were dropped to keep the
    // limit.
    EXPECT_EQ(AdKit::History().back().line, "call Load video");
}

}  // namespace
