// The cash offers played through taps with rewarded videos from the simulated networks: the
// cash screen (free claim once, one video, every third video), the cash-bundle screen (free
// claim, the three-video bundle with its caption, the large bundle, the coins video, the
// confirmation panel) and the cash label's video. Each completed video pays its amount once;
// a skipped one pays nothing.
#include <gtest/gtest.h>

#include "ads/ad_mediation_server_controller.h"
#include "ads/tark_ads_manager.h"
#include "platform/kits/adnetworks/ad_kit.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_query.h"
#include "frontend/top_bar_gameplay.h"
#include "scenes/main_menu/menu_panels.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/scene_widgets.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/cash_bundles_screen.h"
#include "wallet/cash_plus_button.h"
#include "wallet/rewards_by_videos.h"

using namespace engine;

namespace {

constexpr const char* kDoc = R"({"AllEnabled": "true", "TestMode": "true",
    "AdIDs": {"AdmobAppID": "ca-app-pub-1111111111111111~2222222222",
              "AdmobRewardedID": "ca-app-pub-1111111111111111/5555555555"},
    "AdType": {"Interstitial": {"placeholder": {}},
               "Rewarded": {"placeholder": {"RewardedLocation1": {"Network": ["Admob"]},
                                            "RewardedLocation2": {"Network": ["Admob"]}}}}})";

class VideoOffersTest : public RuntimeFixture {
protected:
    void SetUp() override {
        bundles = BuildCashBundlesManager(GameConfiguration::CashKey);
        screen = BuildCashBundlesScreen();
        ads = BuildAdsManager();
        adnet::AdKit::SetConfig(adnet::Network::AdMob, {0.1, 100});
        ASSERT_TRUE(AdMediationServerController::Instance().populateTarkAdsParamsFromFile(kDoc, *ads));
        StepSeconds(0.2);
    }
    void Tap(const char* name) {
        auto r = ui::Press(name);
        ASSERT_TRUE(r.delivered) << name << ": " << r.reason();
    }
    // Taps the offer, then watches its video to the end (or skips it after a few seconds).
    void Watch(const char* button, bool skip = false) {
        Tap(button);
        ASSERT_TRUE(adnet::AdKit::Current()) << button;
        StepSeconds(2);
        if (skip) Tap("AdSkipBtn");
        StepSeconds(adnet::AdKit::kRewardedSeconds);
        ASSERT_FALSE(adnet::AdKit::Current());
    }
    static int Cash() { return GameConfiguration::getTotalCash(); }
    static std::string Caption(const char* button) {
        return ui::Find(std::string(button) + "/Label", ui::Scope::All)->GetComponent<Text>()->text;
    }

    cashBundlesManager* bundles = nullptr;
    CashBundlesScreen* screen = nullptr;
    TarkAdsManager* ads = nullptr;
};

TEST_F(VideoOffersTest, CashScreenPaysItsFreeClaimOnceAndEveryThirdVideo) {
    screen->ShowCashBundleScreen();
    Tap("_ClaimFreeBtn");
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(ui::Press("_ClaimFreeBtn").refusal, ui::Refusal::NotInteractable);
    EXPECT_EQ(PlayerPrefs::GetInt("FREE_CLAIM_1000"), 1);

    Watch("WatchVideoCoinsBtn");
    EXPECT_EQ(Cash(), 2000);
    Watch("WatchVideoCoinsBtn", true);
    EXPECT_EQ(Cash(), 2000);

    Watch("_3VideosBtn");
    Watch("_3VideosBtn", true);  // not counted
    Watch("_3VideosBtn");
    EXPECT_EQ(Cash(), 2000);
    Watch("_3VideosBtn");
    EXPECT_EQ(Cash(), 5000);
    EXPECT_EQ(screen->videosCount, 0);
    Watch("_3VideosBtn");
    EXPECT_EQ(Cash(), 5000);

    Tap("CloseCashScreenBtn");
    EXPECT_FALSE(screen->_UIRoot->activeSelf());
}

// The bar's video pays 1000 once per watched video; the screen's one-video offer rewrites the
// bar's figure at once.
TEST_F(VideoOffersTest, TopBarVideoPaysAThousandAndTheBarShowsIt) {
    TopBarGameplay* bar = BuildTopBar();
    StepFrames(1);
    Watch("_WatchvideoBtn");
    EXPECT_EQ(Cash(), 1000);
    Watch("_WatchvideoBtn", true);
    EXPECT_EQ(Cash(), 1000);
    Tap("CashPlusBtn");
    Watch("WatchVideoCoinsBtn");
    EXPECT_EQ(Cash(), 2000);
    EXPECT_EQ(bar->_TextCoinsTOtal->text, "2000");
}

TEST_F(VideoOffersTest, CashBundleScreenCountsItsBundlesInTheStoreAndConfirmsEachPayout) {
    cashBundlesManager::showCashBundle();
    StepFrames(1);
    EXPECT_EQ(Caption("VideoBundleBtn"), "WATCH 3 VIDEOS");
    EXPECT_EQ(Caption("FreeClaimBtn"), "CLAIM");

    Tap("FreeClaimBtn");
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(Caption("FreeClaimBtn"), "CLAIMED");
    EXPECT_EQ(ui::FindText("confirmCash")->text, "1000 CASH !");
    Tap("ConfirmOkBtn");
    EXPECT_EQ(ui::Press("FreeClaimBtn").refusal, ui::Refusal::NotInteractable);

    Watch("VideoBundleBtn");
    EXPECT_EQ(Caption("VideoBundleBtn"), "WATCH 2 VIDEOS");
    Watch("VideoBundleBtn", true);
    EXPECT_EQ(Caption("VideoBundleBtn"), "WATCH 2 VIDEOS");
    Watch("VideoBundleBtn");
    Watch("VideoBundleBtn");
    EXPECT_EQ(Cash(), 4000);
    EXPECT_EQ(Caption("VideoBundleBtn"), "WATCH 3 VIDEOS");
    EXPECT_EQ(ui::FindText("confirmCash")->text, "3000 CASH !");
    Tap("ConfirmOkBtn");

    // The large bundle pays on its first video, then after every sixth.
    Watch("LargeBundleBtn");
    EXPECT_EQ(Cash(), 4000 + bundles->cashRewards_Videos[2]);
    Tap("ConfirmOkBtn");
    Watch("LargeBundleBtn");
    EXPECT_EQ(Cash(), 4000 + bundles->cashRewards_Videos[2]);
    EXPECT_EQ(PlayerPrefs::GetInt("ppVids2"), 5);

    Watch("CoinsVideoBtn");
    EXPECT_EQ(Cash(), 4100 + bundles->cashRewards_Videos[2]);
}

TEST_F(VideoOffersTest, CashLabelVideoPaysAHundredAndConfirmsIt) {
    GameObject* canvas = SceneWidgets::AddCanvas("Canvas");
    cashPlusButton* label = BuildCashLabel(canvas->transform(), "CashText");
    Button* button = SceneWidgets{}.AddButton("zWatchVideoBtn", canvas->transform(), {-300, 80}, "+100");
    OnTap(button, label, &cashPlusButton::zWatchVideo);
    Watch("zWatchVideoBtn");
    EXPECT_EQ(Cash(), 100);
    // The confirmation is written on the cash-bundle screen's panel, shown or not.
    EXPECT_TRUE(ui::Find("panelConfirmation", ui::Scope::All)->activeSelf());
    EXPECT_EQ(ui::Find("confirmCash", ui::Scope::All)->GetComponent<Text>()->text, "100 cash!");
    EXPECT_EQ(label->message_to_show, "100 cash!");
}

}  // namespace
