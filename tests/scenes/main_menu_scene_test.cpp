// The real main menu scene: the privacy notice once, the back key on each panel with the
// panel builders' own handlers in the same frame, the mode panel, the daily reward through
// the kit's dialog.
#include <gtest/gtest.h>

#include "frontend/main_menu_controller.h"
#include "layout_check.h"
#include "platform/kits/dailyrewards/daily_rewards.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_query.h"
#include "scenes/build_list.h"
#include "scenes/content/main_menu_content.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

class MainMenuScene : public RuntimeFixture {
protected:
    void Boot() {
        runtime().SetBuildList(BuildList());
        ASSERT_TRUE(runtime().BootScene(kMainMenuSceneName));
        ASSERT_FALSE(runtime().failed()) << runtime().fatalError();
        StepFrames(1);
        menu = MainMenuController::instance.get().get();
        ASSERT_NE(menu, nullptr);
    }
    void Tap(const char* target) {
        ui::PressResult r = ui::Press(target);
        ASSERT_TRUE(r.delivered) << target << ": " << r.reason();
        StepFrames(1);
    }
    void Back() {
        Input::Press(KeyCode::Escape);
        StepFrames(1);
        Input::Release(KeyCode::Escape);
        StepFrames(1);
    }
    bool Shown(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }
    MainMenuController* menu = nullptr;
};

TEST_F(MainMenuScene, PrivacyNoticeShowsOnTheFirstVisitOnly) {
    Boot();
    EXPECT_NE(GameObject::Find("PrivacyNotice"), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("OnlyOnce"), 1);
    Tap("PrivacyNoticeOkBtn");
    EXPECT_EQ(GameObject::Find("PrivacyNotice"), nullptr);
    // The next visit of the scene hides it before it is drawn.
    SceneManager::LoadScene(kMainMenuSceneName);
    StepFrames(2);
    EXPECT_EQ(GameObject::Find("PrivacyNotice"), nullptr);
}

TEST_F(MainMenuScene, BackKeyOnEachPanel) {
    Boot();
    Tap("PrivacyNoticeOkBtn");  // the first visit shows the notice over the menu
    ASSERT_TRUE(Shown(menu->MainMenuPanel));
    EXPECT_FALSE(Shown(menu->LevelSelectionPanel));
    EXPECT_FALSE(Shown(menu->ItemSelectionPanel));

    // Start: the mode panel over the level selection; story goes on to the levels.
    Tap("StartBtn");
    EXPECT_TRUE(Shown(menu->LevelSelectionPanel));
    EXPECT_NE(GameObject::Find("ModePanel"), nullptr);
    Tap("StoryModeBtn");
    EXPECT_EQ(PlayerPrefs::GetString("InfiniteMode"), "No");
    EXPECT_EQ(GameObject::Find("ModePanel"), nullptr);

    // A level opens the shop; one press closes only the shop.
    Tap("Level_1");
    ASSERT_TRUE(Shown(menu->ItemSelectionPanel));
    Back();
    EXPECT_FALSE(Shown(menu->ItemSelectionPanel));
    EXPECT_TRUE(Shown(menu->LevelSelectionPanel));
    EXPECT_FALSE(Shown(menu->ExitPanel));

    // On the levels, one press goes back to the main panel and no further.
    Back();
    EXPECT_FALSE(Shown(menu->LevelSelectionPanel));
    EXPECT_TRUE(Shown(menu->MainMenuPanel));
    EXPECT_FALSE(Shown(menu->ExitPanel));

    // On the main panel it asks whether to quit, with the preview cameras off meanwhile.
    Back();
    EXPECT_TRUE(Shown(menu->ExitPanel));
    EXPECT_FALSE(GameObject::Find("PreviewCamera_1"));
    Tap("exitNoBtn");
    StepFrames(1);
    EXPECT_FALSE(Shown(menu->ExitPanel));
    EXPECT_NE(GameObject::Find("PreviewCamera_1"), nullptr);
}

TEST_F(MainMenuScene, InfiniteModeGoesStraightToTheShop) {
    Boot();
    Tap("PrivacyNoticeOkBtn");  // the first visit shows the notice over the menu
    Tap("StartBtn");
    Tap("InfiniteModeBtn");
    EXPECT_EQ(PlayerPrefs::GetString("InfiniteMode"), "Yes");
    EXPECT_TRUE(Shown(menu->ItemSelectionPanel));
}

// The shop opened from the menu: a weapon one short of its price brings up the notice with
// the content's text; its button closes it, and with the cash the same taps buy the weapon.
TEST_F(MainMenuScene, ShortPurchaseShowsTheNoticeUntilItsButtonClosesIt) {
    PlayerPrefs::SetInt("Cash", 499);
    Boot();
    Tap("PrivacyNoticeOkBtn");
    Tap("GunShopBtn");
    ASSERT_TRUE(Shown(menu->ItemSelectionPanel));
    Tap("Entry_PLUSER");
    GameObject* camera = GameObject::Find("Canvas/ItemSelectionPanel/itemViewCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(GameObject::Find("SorryPanel"), nullptr);

    Tap("purchaseBtn");
    ASSERT_NE(GameObject::Find("Canvas/ItemSelectionPanel/SorryPanel"), nullptr);
    EXPECT_EQ(ui::FindText("SorryText")->text, LoadMainMenuContent().notEnoughCash);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_EQ(GameConfiguration::getTotalCash(), 499);
    EXPECT_EQ(PlayerPrefs::GetInt("PLUSER", -1), 0);

    Tap("SorryCloseBtn");
    EXPECT_EQ(GameObject::Find("SorryPanel"), nullptr);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_TRUE(Shown(menu->ItemSelectionPanel));

    PlayerPrefs::SetInt("Cash", 500);
    Tap("purchaseBtn");
    EXPECT_EQ(GameObject::Find("SorryPanel"), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("PLUSER"), 1);
    EXPECT_EQ(GameConfiguration::getTotalCash(), 0);
}

TEST_F(MainMenuScene, DailyRewardThroughTheKitsDialog) {
    dailyrewards::RewardClock::SetFixed(1'700'000'000.0);
    PlayerPrefs::SetInt("0Complete_Level", 3);
    Boot();
    Tap("PrivacyNoticeOkBtn");
    EXPECT_EQ(ui::Press("DailyRewardBtn").reason(), "not interactable");  // locked at three levels
    PlayerPrefs::SetInt("0Complete_Level", 4);
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("LockDailyReward"), nullptr);
    Tap("DailyRewardBtn");
    ASSERT_NE(GameObject::Find("dailyRewardPanel/DailyRewardDialog"), nullptr);
    const int before = GameConfiguration::getTotalCash();
    Tap("ClaimBtn");
    EXPECT_EQ(GameConfiguration::getTotalCash(), before + 500);
    Tap("DailyCloseBtn");
    EXPECT_EQ(GameObject::Find("dailyRewardPanel"), nullptr);
}

}  // namespace

// Every button a screen shows can be pressed where it is drawn: no widget of the same screen
// lies over its centre (a layout that overlaps takes the taps of its neighbour).
TEST_F(MainMenuScene, EveryShownButtonOfEachScreenTakesATap) {
    PlayerPrefs::SetInt("0Complete_Level", 5);
    PlayerPrefs::SetInt("Cash", 100000);
    Boot();
    Tap("PrivacyNoticeOkBtn");
    struct Screen {
        const char* panel;
        const char* reachedBy;  // tapped before looking; nullptr for the first screen
    };
    const Screen screens[] = {
        {"Canvas/MainMenuPanel/", nullptr},
        {"Canvas/LevelSelectionPanel/ModePanel/", "StartBtn"},
        {"Canvas/LevelSelectionPanel/", "StoryModeBtn"},
        {"Canvas/ItemSelectionPanel/", "Level_1"},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.panel);
        if (screen.reachedBy) Tap(screen.reachedBy);
        int seen = 0;
        for (Button* b : FindObjectsOfType<Button>()) {
            const std::string path = b->transform()->Path();
            if (path.rfind(screen.panel, 0) != 0 || !b->interactable()) continue;
            if (std::string_view(screen.panel) == "Canvas/LevelSelectionPanel/" &&
                path.find("/ModePanel/") != std::string::npos)
                continue;
            ++seen;
            ui::PressResult r = ui::CheckPress(*b);
            EXPECT_TRUE(r.delivered) << path << ": " << r.reason();
        }
        EXPECT_GT(seen, 0);
    }
}

// What each menu screen draws stands apart inside the screen, so no caption hides under a
// neighbour and no button runs off the edge.
TEST_F(MainMenuScene, EachScreensWidgetsStandApartInsideTheScreen) {
    PlayerPrefs::SetInt("0Complete_Level", 5);
    Boot();
    Tap("PrivacyNoticeOkBtn");
    struct Screen {
        std::vector<std::string> drawn, skipped;
        const char* reachedBy;
    };
    const Screen screens[] = {
        {{"Canvas/MainMenuPanel/"}, {}, nullptr},
        {{"Canvas/LevelSelectionPanel/ModePanel/"}, {}, "StartBtn"},
        {{"Canvas/LevelSelectionPanel/"}, {"Canvas/LevelSelectionPanel/ModePanel"}, "StoryModeBtn"},
        {{"Canvas/ItemSelectionPanel/"}, {}, "Level_1"},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.drawn.front());
        if (screen.reachedBy) Tap(screen.reachedBy);
        for (const std::string& fault : layout_check::Faults(screen.drawn, screen.skipped)) ADD_FAILURE() << fault;
    }
}
