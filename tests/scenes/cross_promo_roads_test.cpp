// The cross-promotion icon on the player's road, from the splash on, against the sample
// configuration server root served on 127.0.0.1: it arrives during the splash, is placed for
// the main menu, hides behind the menu's panels, comes back on the way home, takes the
// shop's and the loading screen's places, hides for the mission's objectives and shows for
// the pause panel; a tap on it opens the store page of the app it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/config_server.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "mission_scene_support.h"
#include "platform/device/application.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_query.h"
#include "road_support.h"

namespace {

using namespace engine;
using namespace mission_test;

class CrossPromoRoads : public road_test::Road<> {
protected:
    CrossPromoRoads() {
        std::string error;
        EXPECT_TRUE(server.Start(std::filesystem::path(SQUAD_RESOURCES_DIR) / "config-server", 0, &error)) << error;
        Settings s = Settings::Current();
        s.configServerBrisco = server.BaseUrl();
        Settings::SetCurrent(s);
    }
    ~CrossPromoRoads() override { server.Stop(); }

    // Where the icon is now: the screen it was last placed for, or "hidden".
    static std::string Icon() {
        CrossPromoClientController* c = CrossPromoClientController::Instance->get();
        if (!c) return "no client";
        if (!c->visible()) return "hidden";
        return ToString(static_cast<ScreeName>(c->placement()));
    }

    squad::ConfigServer server;
};

TEST_F(CrossPromoRoads, TheIconFollowsTheScreensFromTheMenuIntoTheMission) {
    ToMainMenu();
    EXPECT_EQ(Icon(), "MainMenu");

    CrossPromoClientController* client = CrossPromoClientController::Instance->get();
    ASSERT_EQ(client->apps().size(), 3u) << "the own package is not promoted";
    const std::string shown = client->currentPackage;
    TapOk("CrossPromoCanvas/_CrossPromoPannel/_crossPromoBtn");
    EXPECT_EQ(Application::OpenedURLs().back(), Settings::Current().storeUrl + shown);
    const auto& events = analyticssdk::Analytics::Recent();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [&](const analyticssdk::EventRecord& e) { return e.name == "cp_icon_clk_" + shown; }))
        << "the tap is logged for the app on show";

    TapOk("StartBtn");
    EXPECT_EQ(Icon(), "hidden");
    TapOk("StoryModeBtn");
    TapOk("LevelSelectionBackBtn");
    EXPECT_EQ(Icon(), "MainMenu");
    TapOk("StartBtn");
    TapOk("StoryModeBtn");
    TapOk("Level_1");
    EXPECT_EQ(Icon(), "ItemSelection");
    TapOk("selectBtn");
    EXPECT_EQ(Icon(), "Loading");
    TapOk("GernadeNextBtn");
    EXPECT_EQ(Icon(), "Loading");
    run.StepSeconds(2.5);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "GamePlay_1");
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 30.0));
    TapOk("ObjectiveOkBtn");
    EXPECT_EQ(Icon(), "hidden");
    TapOk("PauseBtn");
    EXPECT_EQ(Icon(), "GamePlay");
    EXPECT_TRUE(client->_hideButton->activeSelf()) << "the GamePlay placement shows the hide button";
}

}  // namespace
