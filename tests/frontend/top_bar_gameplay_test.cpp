// The top bar: one bar per run, its figure following the wallet, the button states other
// screens set, the exit question, and the cash screen it opens.
#include <gtest/gtest.h>

#include "frontend/settings_panel.h"
#include "frontend/top_bar_gameplay.h"
#include "platform/device/application.h"
#include "platform/ui/ui_query.h"
#include "scenes/main_menu/menu_panels.h"
#include "scenes/panels/panels_builders.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"
#include "wallet/cash_bundles_screen.h"

using namespace engine;

namespace {

// Drives the top bar through named button presses and direct calls, then reads its text, the
// visibility of named objects and the quit flag. The fixture fills the wallet with 250 before
// building the bar and steps one frame, so each test starts from a bar already showing that
// figure. Changes to the wallet are read after a further frame, which Tap adds by itself.
class TopBarTest : public RuntimeFixture {
protected:
    void SetUp() override {
        GameConfiguration::setTotalCash(250);
        bar = BuildTopBar();
        StepFrames(1);
    }
    void Tap(const char* name) {
        auto r = ui::Press(name);
        // A failed ASSERT returns from Tap only: the frame is skipped and the calling test carries
        // on.
        ASSERT_TRUE(r.delivered) << name << ": " << r.reason();
        StepFrames(1);
    }
    TopBarGameplay* bar = nullptr;
};

TEST_F(TopBarTest, ASecondBarRemovesItselfAndTheFirstKeepsServing) {
    EXPECT_EQ(TopBarGameplay::Instance(), bar);
    TopBarGameplay* second = BuildTopBar();
    // Taken before the frame because the raw pointer must not be used once the second bar is gone;
    // the Ref turns false instead.
    const Ref<GameObject> secondObject(second->gameObject());
    StepFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(TopBarGameplay::Instance(), bar);
    GameConfiguration::AddCash(50);
    StepFrames(1);
    // 250 from the fixture plus 50: the first bar still updates after the second has gone.
    EXPECT_EQ(bar->_TextCoinsTOtal->text, "300");
}

TEST_F(TopBarTest, TheFigureFollowsTheWallet) {
    EXPECT_EQ(bar->_TextCoinsTOtal->text, "250");
    GameConfiguration::setTotalCash(40);  // a purchase under the bar
    StepFrames(1);
    EXPECT_EQ(bar->_TextCoinsTOtal->text, "40");
}

TEST_F(TopBarTest, ButtonsOtherScreensShowAndHide) {
    bar->MoreGameBtnStatus(false);
    EXPECT_TRUE(TestRun::LogContains("More Games Disable"));
    bar->SettingBtnStatus(false);
    bar->WatchVideoBtnStatus(false);
    bar->HideExitBtn();
    for (const char* name : {"_MoreGamesBtn", "_SettingBtn", "_WatchvideoBtn", "_ExitBtn"})
        EXPECT_FALSE(ui::Find(name)) << name;
    // The control: a button nobody hid is still found, so the four misses above come from hiding.
    EXPECT_TRUE(ui::Find("CashPlusBtn"));
    bar->MoreGameBtnStatus(true);
    EXPECT_TRUE(TestRun::LogContains("More Games Enable"));
    EXPECT_TRUE(ui::Find("_MoreGamesBtn"));
    bar->HideTopBar();
    // Only the root under the bar is hidden; the component stays usable, which lets ShowTopBar
    // bring it back.
    EXPECT_FALSE(ui::Find("TopBarGameplay/_UIRoot"));
    bar->ShowTopBar();
    EXPECT_TRUE(ui::Find("TopBarGameplay/_UIRoot"));
}

TEST_F(TopBarTest, ExitQuestion) {
    Tap("_ExitBtn");
    EXPECT_TRUE(ui::Find("_ExitPanel"));
    EXPECT_FALSE(ui::Find("TopBarGameplay/_UIRoot"));
    Tap("TopBarExitNoBtn");
    EXPECT_FALSE(ui::Find("_ExitPanel"));
    EXPECT_TRUE(ui::Find("TopBarGameplay/_UIRoot"));
    EXPECT_FALSE(Application::isQuitRequested());
    // Works only because answering No brought the bar's root, and this button with it, back.
    Tap("_ExitBtn");
    Tap("TopBarExitYesBtn");
    // Only the request is checked, so the test run itself goes on.
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(TopBarTest, CashAndSettingsButtonsOpenTheirScreensUnderTheBar) {
    CashBundlesScreen* screen = BuildCashBundlesScreen();
    SettingsPanel* settings = BuildSettingsPanel();
    // Both screens get a frame before the first tap, so they are in place when the bar's buttons
    // look to open them.
    StepFrames(1);
    Tap("CashPlusBtn");
    EXPECT_TRUE(screen->_UIRoot->activeSelf());
    Tap("TopBarGameplay/_UIRoot/_SettingBtn");  // still pressable: the bar is drawn over the screen
    EXPECT_TRUE(settings->_UIRoot->activeSelf());
}

}  // namespace
