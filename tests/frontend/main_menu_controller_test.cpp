// The main menu controller on a small fixture of named panels: creation and activation
// steps, the daily-reward lock, the video gift's remembered cash, the quality choice, the
// back key, the preview cameras, the development switch, the loader's scene mapping, the
// button wiring and the mode panel.
#include <gtest/gtest.h>

#include <limits>

#include "frontend/main_menu_controller.h"
#include "frontend/mode_selection.h"
#include "mission/game_stat.h"
#include "platform/device/application.h"
#include "platform/device/cursor.h"
#include "platform/device/quality_settings.h"
#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Sets the active state right after creation, so MakeMenu can hand the controller panels that
// start open and check that it closes them, or start closed and check that it opens them.
GameObject* Panel(const char* name, bool active) {
    GameObject* g = GameObject::Create(name);
    g->SetActive(active);
    return g;
}

// The button hangs under its panel's transform, so the panel has to exist first; MakeMenu
// therefore creates all panels before the buttons.
Button* Btn(const char* name, GameObject* parent) {
    return GameObject::Create(name, parent->transform())->AddComponent<Button>();
}

// Builds the controller with its panels, buttons, images and cameras assigned. With `wake` set, a
// WakeScope spans the whole build and ends only after the last field is filled; the scene-loading
// test passes false and uses the function as a scene's builder, so no scope is opened here.
MainMenuController* MakeMenu(bool wake = true) {
    auto build = [] {
        auto* menu = GameObject::Create("MenuController")->AddComponent<MainMenuController>();
        menu->MainMenuPanel = Panel("MainMenuPanel", true);
        menu->LevelSelectionPanel = Panel("LevelSelectionPanel", false);
        // Starts open on purpose: the creation test expects it closed afterwards, which would
        // prove nothing if it began closed.
        menu->ItemSelectionPanel = Panel("ItemSelectionPanel", true);
        // Both fields refer to one object, so a check on ItemSelectionPanel also covers whatever
        // is opened or closed through gunSelectionPanel.
        menu->gunSelectionPanel = menu->ItemSelectionPanel;
        menu->ExitPanel = Panel("ExitPanel", false);
        menu->SettingsPanel = Panel("SettingsPanel", false);
        menu->PrivacyPanel = Panel("PrivacyPanel", false);
        menu->RateUsPanel = Panel("RateUsPanel", false);
        menu->MoreGamesPanel = Panel("MoreGamesPanel", false);
        menu->LoadingScreenObj = Panel("LoadingScreenObj", false);
        menu->RewardPanel = Panel("RewardPanel", false);
        // Starts open, so a test that needs no panel lying over the main one has to close it
        // first, as the back-key test does.
        menu->graphicsQualityPanel = Panel("graphicsQualityPanel", true);
        menu->LockDailyReward = Panel("LockDailyReward", true);
        GameObject* daily = Panel("dailyRewardPanel", true);
        // The dialog must stay the panel's first child, because the daily-reward test reaches it
        // with GetChild(0).
        GameObject::Create("DailyRewardDialog", daily->transform());
        menu->dailyRewardPanel = daily;
        menu->DailyRewardBtn = Btn("DailyRewardBtn", menu->MainMenuPanel.get());
        menu->StartBtn = Btn("StartBtn", menu->MainMenuPanel.get());
        menu->exitBtn = Btn("exitBtn", menu->MainMenuPanel.get());
        menu->privacyBtn = Btn("privacyBtn", menu->MainMenuPanel.get());
        menu->exitNoBtn = Btn("exitNoBtn", menu->ExitPanel.get());
        menu->privacyYesBtn = Btn("privacyYesBtn", menu->PrivacyPanel.get());
        menu->privacyLink = "https://example.org/privacy";
        // The first letter alone picks the field: 'l' is low, 'm' is medium and anything else
        // lands in high, so a renamed entry must keep its initial.
        for (const char* q : {"low", "medium", "high"})
            (q[0] == 'l'   ? menu->lowQualityImage
             : q[0] == 'm' ? menu->mediumQualityImage
                           : menu->highQualityImage) =
                GameObject::Create(q, menu->graphicsQualityPanel->transform())->AddComponent<Image>();
        // Two cameras rather than one, so the camera tests notice when only the first entry of the
        // list is switched.
        for (const char* cam : {"PreviewCamera_1", "PreviewCamera_2"})
            menu->otherCams.push_back(GameObject::Create(cam)->AddComponent<Camera>());
        return menu;
    };
    if (!wake) return build();
    // The scope is a local, so it is still open while build() runs and closes as the function
    // returns.
    WakeScope scope;
    return build();
}

// Empty, but needed for its name: gtest refuses TEST and TEST_F in the same suite. Tests that loop
// over cases stay in the plain MainMenu suite and make a TestRun per case; those content with one
// run use this fixture.
class MainMenuTest : public RuntimeFixture {};

// DummyVar 1 opens the level panel in addition to the main panel, which stays active in both
// cases.
TEST(MainMenu, CreationOpensTheMainPanelOrTheLevelsAfterAMission) {
    for (int dummy : {0, 1}) {
        TestRun run;
        // All of this has to be set before MakeMenu, since creation is what reads and resets it.
        // The locked, hidden cursor and the stopped clock differ from the expected values, so the
        // checks below can only pass if creation changed them.
        GameStat::DummyVar = dummy;
        Cursor::lockState = CursorLockMode::Locked;
        Cursor::visible = false;
        Time::setTimeScale(0);
        MainMenuController* menu = MakeMenu();
        EXPECT_EQ(MainMenuController::instance.get().get(), menu);
        EXPECT_EQ(Cursor::lockState.get(), CursorLockMode::None);
        EXPECT_TRUE(Cursor::visible.get());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(menu->ItemSelectionPanel->activeSelf());
        EXPECT_EQ(menu->LevelSelectionPanel->activeSelf(), dummy == 1);
        EXPECT_TRUE(menu->MainMenuPanel->activeSelf());
    }
}

// The two screen flags are rewritten whenever the menu wakes, while CutScenePlay is written only
// if it is missing: an absent key becomes 0, a stored 1 survives.
TEST(MainMenu, ActivationWritesScreenFlagsAndCutScenePlayOnce) {
    for (int stored : {-1, 1}) {
        TestRun run;
        PlayerPrefs::SetInt(GameConfiguration::IsGamePlay, 1);
        // Here -1 means that nothing is stored, which leaves the key absent for the first case.
        if (stored >= 0) PlayerPrefs::SetInt("CutScenePlay", stored);
        MakeMenu();
        EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::IsMainMenu), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::IsGamePlay), 0);
        ASSERT_TRUE(PlayerPrefs::HasKey("CutScenePlay"));
        EXPECT_EQ(PlayerPrefs::GetInt("CutScenePlay", -1), stored >= 0 ? stored : 0);
    }
}

// The lock opens above three levels: 3 still keeps the button disabled and the lock shown, 4
// enables the button and hides the lock.
TEST(MainMenu, DailyRewardOpensAboveThreeLevelsOfTheFirstEnvironment) {
    struct Case {
        int levels;
        bool open;
    };
    for (Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{20, true}}) {
        TestRun run;
        PlayerPrefs::SetInt("0Complete_Level", c.levels);
        PlayerPrefs::SetInt("1Complete_Level", 9);  // other environments do not count
        MainMenuController* menu = MakeMenu();
        // The dialog is requested in every case, locked or not, and the frame that follows
        // decides. With 3 levels the panel and its dialog end up closed despite the request; with
        // 4 they stay open.
        menu->OpenDailyRewardDialogue();
        run.StepFrames(1);
        EXPECT_EQ(menu->DailyRewardBtn->interactable(), c.open) << c.levels;
        EXPECT_EQ(menu->LockDailyReward->activeSelf(), !c.open) << c.levels;
        EXPECT_EQ(menu->dailyRewardPanel->activeSelf(), c.open) << c.levels;
        EXPECT_EQ(menu->dailyRewardPanel->transform()->GetChild(0)->gameObject()->activeSelf(), c.open) << c.levels;
    }
}

// The two sources disagree on purpose: the store's 10 would unlock the reward, the field's 2 keeps
// it locked. The field must also still be 2 after the frame, so the store was not copied over it.
TEST_F(MainMenuTest, TestDailyrewardUsesTheFieldInsteadOfTheStore) {
    PlayerPrefs::SetInt("0Complete_Level", 10);
    MainMenuController* menu = MakeMenu();
    menu->testDailyreward = true;
    menu->levels = 2;
    StepFrames(1);
    EXPECT_FALSE(menu->DailyRewardBtn->interactable());
    EXPECT_EQ(menu->levels, 2);
}

// The gift is 100 and is added to the balance seen at the click, not to the current one: 200
// remembered + 100 = 300, although the wallet holds 250 when the video ends.
TEST_F(MainMenuTest, VideoGiftPaysOnTheCashRememberedAtTheClick) {
    GameConfiguration::setTotalCash(200);
    MainMenuController* menu = MakeMenu();
    // This click is what remembers the 200, so it has to come before the balance changes.
    menu->OnWatchVideoBtnClick();
    GameConfiguration::setTotalCash(250);  // 50 arrive while the video plays
    // A skipped video pays nothing and shows no reward, and it does not use up the remembered
    // balance: the complete result below still pays without another click.
    menu->WatchVideoCallback("incentivized_result_skipped", "MainMenuRewarded");
    EXPECT_EQ(GameConfiguration::getTotalCash(), 250);
    EXPECT_FALSE(menu->RewardPanel->activeSelf());

    menu->WatchVideoCallback("incentivized_result_complete", "MainMenuRewarded");
    EXPECT_EQ(GameConfiguration::getTotalCash(), 300);
    EXPECT_TRUE(TestRun::LogContains("test0 : Rewarded Video Successful"));
    EXPECT_TRUE(menu->RewardPanel->activeSelf());
    // The two steps bracket the closing time: the reward panel is still open after 2.4 seconds and
    // closed after 2.6.
    StepSeconds(2.4);
    EXPECT_TRUE(menu->RewardPanel->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(menu->RewardPanel->activeSelf());

    // A wallet at the top of the int range stays there rather than wrapping.
    GameConfiguration::setTotalCash(std::numeric_limits<int>::max() - 50);
    // A new click is needed so that the new balance is the one remembered. It lies 50 below the
    // maximum, so adding 100 would overflow by 50, and the sum is held at the maximum instead.
    menu->OnWatchVideoBtnClick();
    menu->WatchVideoCallback("incentivized_result_complete", "MainMenuRewarded");
    EXPECT_EQ(GameConfiguration::getTotalCash(), std::numeric_limits<int>::max());
}

// Two numberings meet here: the stored value counts from 1 and the engine level from 0, so Medium
// is stored as 2 but sets level 1.
TEST_F(MainMenuTest, QualityChoiceTintsStoresAndSetsTheEngineLevel) {
    MainMenuController* menu = MakeMenu();
    struct Case {
        // A member pointer lets one loop call all three setters and check them alike.
        void (MainMenuController::*op)();
        int stored;
        int level;
        const char* name;  // the engine's name for the level, as the button says it
    };
    const Case cases[] = {{&MainMenuController::SetMediumQuality, 2, 1, "Medium"},
                          {&MainMenuController::SetLowQuality, 1, 0, "Low"},
                          {&MainMenuController::SetHighQuality, 3, 2, "High"}};
    for (const Case& c : cases) {
        // Each choice closes the panel, so it is opened again for every case; otherwise the check
        // that it closes would pass by itself after the first.
        menu->graphicsQualityPanel->SetActive(true);
        (menu->*c.op)();
        EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel"), c.stored);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(QualitySettings::names().at(static_cast<std::size_t>(c.level)), c.name);
        EXPECT_FALSE(menu->graphicsQualityPanel->activeSelf());
        // The order has to follow the engine levels, because the loop compares the image index
        // with c.level.
        const Image* images[] = {menu->lowQualityImage.get(), menu->mediumQualityImage.get(),
                                 menu->highQualityImage.get()};
        for (int i = 0; i < 3; ++i) {
            // The chosen image keeps full colour and the others are halved: level 1 gives 0.5,
            // 1.0, 0.5. Both values are exact in a float, so comparing without a tolerance is
            // fine.
            float expect = i == c.level ? 1.0f : 0.5f;
            EXPECT_EQ(images[i]->color.r, expect) << c.stored << " image " << i;
            EXPECT_EQ(images[i]->color.g, expect);
            EXPECT_EQ(images[i]->color.b, expect);
        }
    }
}

// Escape opens the exit question only with the main panel active, the level and shop panels closed
// and nothing lying over it. When one of the listed panels is open on top, the same key closes
// that panel instead, the exit question itself included.
TEST(MainMenu, BackKeyOpensTheExitQuestionOnlyOnTheMainPanel) {
    struct Case {
        bool levels, shop, main, exitOpens;
        // Null means that no panel lies over the main one; the first four cases leave it so.
        Ref<GameObject> MainMenuController::*over = nullptr;  // a panel open over the main panel
    };
    for (Case c :
         {Case{false, false, true, true}, Case{true, false, true, false}, Case{false, true, true, false},
          Case{false, false, false, false}, Case{false, false, true, false, &MainMenuController::SettingsPanel},
          Case{false, false, true, false, &MainMenuController::dailyRewardPanel},
          Case{false, false, true, false, &MainMenuController::graphicsQualityPanel},
          Case{false, false, true, false, &MainMenuController::ExitPanel}}) {
        TestRun run;
        MainMenuController* menu = MakeMenu();
        menu->LevelSelectionPanel->SetActive(c.levels);
        menu->ItemSelectionPanel->SetActive(c.shop);
        menu->MainMenuPanel->SetActive(c.main);
        // MakeMenu leaves this panel open, so without closing it every case would have a panel on
        // top and the first would never reach the exit question.
        menu->graphicsQualityPanel->SetActive(false);
        menu->testDailyreward = true;  // the daily-reward lock leaves its panel alone
        // Four is the lowest count that unlocks the daily reward; with fewer, the frame below
        // would close dailyRewardPanel whether or not the back key did.
        menu->levels = 4;
        menu->dailyRewardPanel->SetActive(false);
        if (c.over) (menu->*c.over)->SetActive(true);
        // The key has to be down before the frame starts, because the controller looks at it
        // during its update.
        Input::Press(KeyCode::Escape);
        run.StepFrames(1);
        Input::Release(KeyCode::Escape);
        EXPECT_EQ(menu->ExitPanel->activeSelf(), c.exitOpens) << c.levels << c.shop << c.main;
        // With a panel on top, what counts is that it was closed. In the other cases the preview
        // camera must be off exactly when the exit question came up.
        if (c.over)
            EXPECT_FALSE((menu->*c.over)->activeSelf()) << "the panel on top is closed";
        else
            EXPECT_EQ(menu->otherCams[0]->gameObject()->activeSelf(), !c.exitOpens);
    }
}

// CamsAreoff tells the menu that the cameras are meant to be off. Closing the exit question then
// must not switch them back on, while without the flag they return.
TEST(MainMenu, PreviewCamerasComeBackAfterTheExitQuestionUnlessCamsAreoff) {
    for (bool camsOff : {false, true}) {
        TestRun run;
        MainMenuController* menu = MakeMenu();
        MainMenuController::CamsAreoff = camsOff;
        // The flag does not switch the cameras itself, so the test puts them in the state that
        // goes with it.
        if (camsOff)
            for (auto& cam : menu->otherCams) cam->gameObject()->SetActive(false);
        run.StepFrames(1);
        menu->exitBtn->Click();
        // The cameras follow the panels during the frame update, not in the click handler, so a
        // frame has to run before they are checked, here and after the No button.
        run.StepFrames(1);
        for (auto& cam : menu->otherCams) EXPECT_FALSE(cam->gameObject()->activeSelf());
        EXPECT_TRUE(menu->ExitPanel->activeSelf());
        menu->exitNoBtn->Click();
        EXPECT_FALSE(menu->ExitPanel->activeSelf());
        run.StepFrames(1);
        for (auto& cam : menu->otherCams) EXPECT_EQ(cam->gameObject()->activeSelf(), !camsOff) << camsOff;
    }
}

// The first frame runs with the flag off and must leave the key alone, which shows that the later
// loss comes from DelPrefs and not from the update as such.
TEST_F(MainMenuTest, DelPrefsClearsTheStoreEveryFrame) {
    MainMenuController* menu = MakeMenu();
    PlayerPrefs::SetInt("Cash", 10);
    StepFrames(1);
    EXPECT_TRUE(PlayerPrefs::HasKey("Cash"));
    menu->DelPrefs = true;
    StepFrames(1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
}

// The scene number is the stored environment plus one, so 4 loads GamePlay_5. Values outside 0..5,
// such as 9 and -1, fall back to GamePlay_1.
TEST(MainMenu, LoadingScreenLoadsTheChosenEnvironmentsSceneTwoSecondsLater) {
    struct Case {
        int stored;
        const char* scene;
    };
    const Case cases[] = {{0, "GamePlay_1"}, {1, "GamePlay_2"}, {4, "GamePlay_5"},
                          {5, "GamePlay_6"}, {9, "GamePlay_1"}, {-1, "GamePlay_1"}};
    for (const Case& c : cases) {
        // The menu sits at index 0, the one booted below, and is built without its own WakeScope.
        // The six GamePlay scenes are empty, since only the name of the active scene is checked.
        std::vector<SceneEntry> list{{"MainMenu", [] { MakeMenu(false); }}};
        for (int e = 1; e <= 6; ++e) list.push_back({"GamePlay_" + std::to_string(e), [] {}});
        TestRun run(list);
        ASSERT_TRUE(run.runtime().BootScene(0));
        // Written after the menu has been created, so the choice must be read when the loading
        // screen is shown, not at creation.
        PlayerPrefs::SetInt("SelectedEnvironment", c.stored);
        if (c.stored >= 0) PlayerPrefs::SetInt(GameConfiguration::CompleteLevelKey(c.stored), 1);
        // The scene's builder drops the pointer that MakeMenu returns, so the static instance is
        // the way to reach this menu.
        MainMenuController* menu = MainMenuController::instance.get().get();
        ASSERT_NE(menu, nullptr);
        menu->ShowLoadingScreen();
        EXPECT_TRUE(menu->LoadingScreenObj->activeSelf());
        EXPECT_TRUE(TestRun::LogContains("loading "));
        // Together the steps make 2.1 seconds: at 1.9 the menu scene must still be active, at 2.1
        // the chosen one must have taken over.
        run.StepSeconds(1.9);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
        run.StepSeconds(0.2);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene) << c.stored;
    }
}

TEST_F(MainMenuTest, WiredButtonsOpenAndCloseTheirPanels) {
    MainMenuController* menu = MakeMenu();
    menu->StartBtn->Click();
    EXPECT_FALSE(menu->MainMenuPanel->activeSelf());
    EXPECT_TRUE(menu->LevelSelectionPanel->activeSelf());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::IsMainMenu, -1), 0);

    // Start has just closed the main panel, and the privacy button hangs under it, so it is opened
    // again before the next click.
    menu->MainMenuPanel->SetActive(true);
    menu->privacyBtn->Click();
    EXPECT_TRUE(menu->PrivacyPanel->activeSelf());
    menu->privacyYesBtn->Click();
    EXPECT_FALSE(menu->PrivacyPanel->activeSelf());
    ASSERT_EQ(Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(Application::OpenedURLs()[0], "https://example.org/privacy");

    // A link the system may not be handed is refused; the dialog closes all the same.
    menu->privacyLink = "file:///etc/passwd";
    menu->OnPrivacyBtnClick();
    menu->privacyYesBtn->Click();
    EXPECT_FALSE(menu->PrivacyPanel->activeSelf());
    EXPECT_EQ(Application::OpenedURLs().size(), 1u);

    menu->OnExitYes();
    EXPECT_TRUE(TestRun::LogContains("Working"));
    // Quitting shows up as a request that can be read back, so the test process itself runs on.
    EXPECT_TRUE(Application::isQuitRequested());
}

// The mode is stored as text: going to the guns writes "Yes", going to the levels writes "No".
// Each of the three ways on also hides the mode panel.
TEST_F(MainMenuTest, ModeSelectionStoresTheModeAndOpensTheNextPanel) {
    MainMenuController* menu = MakeMenu();
    auto* mode = TestRun::Spawn<ModeSelection>("ModePanel");
    menu->ItemSelectionPanel->SetActive(false);
    mode->ShowGunSelection();
    EXPECT_EQ(PlayerPrefs::GetString("InfiniteMode"), "Yes");
    EXPECT_TRUE(menu->ItemSelectionPanel->activeSelf());
    EXPECT_FALSE(mode->gameObject()->activeSelf());

    // The previous step hid the mode panel, so it is shown again; otherwise the check that it
    // hides would hold without the call doing anything.
    mode->gameObject()->SetActive(true);
    mode->ShowLevelSelection();
    EXPECT_EQ(PlayerPrefs::GetString("InfiniteMode"), "No");
    EXPECT_TRUE(menu->LevelSelectionPanel->activeSelf());
    EXPECT_FALSE(mode->gameObject()->activeSelf());

    mode->gameObject()->SetActive(true);
    // The main panel has been open since creation, so it is closed first to make GoToMenu
    // responsible for opening it.
    menu->MainMenuPanel->SetActive(false);
    mode->GoToMenu();
    EXPECT_TRUE(menu->MainMenuPanel->activeSelf());
    EXPECT_FALSE(mode->gameObject()->activeSelf());
}

}  // namespace
