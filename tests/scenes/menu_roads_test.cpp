// Roads a player takes through the built menus, by taps (the shared press, which refuses a
// covered button) and the back key, from the splash on: the mode stored follows the road,
// a locked environment is never loaded, the Weapons road plays a paying story mission, the
// back key closes the panel on top, the music button switches the music, the settings'
// sensitivity is the mission's from its first frame, and the shop's stat figures are the
// values in percent.
#include <gtest/gtest.h>

#include <string>

#include "frontend/main_menu_controller.h"
#include "mission/level_index.h"
#include "mission_scene_support.h"
#include "platform/ui/ui_query.h"
#include "road_support.h"
#include "services/tark_sound_manager.h"

namespace {

using namespace engine;
using namespace mission_test;

class MenuRoads : public road_test::Road<> {
protected:
    void Back() {
        Input::Press(KeyCode::Escape);
        run.StepFrames(1);
        Input::Release(KeyCode::Escape);
        run.StepFrames(1);
    }
    static std::string MusicCaption() {
        MainMenuController* menu = MainMenuController::instance.get().get();
        return menu && menu->musicOnOffText ? menu->musicOnOffText->text : "<no caption>";
    }
    // After the shop's Play: the loading screen, then the mission's objectives.
    void ToMission(const std::string& scene) {
        run.StepSeconds(2.5);
        ASSERT_EQ(SceneManager::GetActiveScene().name, scene);
        ASSERT_TRUE(StepUntil(
            run, [] { return Shown("ObjectivePanel"); }, 30.0));
        TapOk("ObjectiveOkBtn");
    }
};

TEST_F(MenuRoads, InfiniteThenBackThenAStoryLevelPlaysTheStoryMission) {
    ToMainMenu();
    TapOk("StartBtn");
    TapOk("InfiniteModeBtn");
    EXPECT_EQ(GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode), "Yes");
    TapOk("ItemSelectionBackBtn");
    TapOk("Level_1");
    TapOk("selectBtn");
    TapOk("GernadeNextBtn");
    ToMission("GamePlay_1");
    EXPECT_EQ(GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode), "No");
    EXPECT_NE(MyNPCWaveManager::instance->get(), nullptr) << "a story mission has its wave manager";
    EXPECT_TRUE(Shown("gameplayTimeText"));
}

TEST_F(MenuRoads, ALockedEnvironmentIsNeverLoaded) {
    ToMainMenu();
    TapOk("StartBtn");
    TapOk("StoryModeBtn");
    TapOk("Environment_3");
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::SelectedEnvironmentKey), 2)
        << "tapped, and locked";
    TapOk("LevelSelectionBackBtn");
    TapOk("GunShopBtn");
    TapOk("selectBtn");
    TapOk("GernadeNextBtn");
    ToMission("GamePlay_1");
    EXPECT_EQ(LevelIndex::StoredEnvironment(), 0);
    EXPECT_EQ(LevelIndex::Stored(), 0);
}

// The last level won at the cap leaves the stored index one past the open levels: the loader
// plays the furthest open one instead.
TEST_F(MenuRoads, ALevelPastTheOpenOnesIsNeverLoaded) {
    GameConfiguration::SetIntegerKeyValue("0Complete_Level", 20);
    GameConfiguration::SetIntegerKeyValue("0Level_Num", 20);
    ToMainMenu();
    TapOk("GunShopBtn");
    TapOk("selectBtn");
    TapOk("GernadeNextBtn");
    ToMission("GamePlay_1");
    EXPECT_EQ(LevelIndex::Stored(), 19);
}

// A first run that goes Weapons, Play: a story mission that pays its kills and unlocks the
// next level like any other.
TEST_F(MenuRoads, WeaponsThenPlayOnAFreshStoreIsAPayingStoryMission) {
    auto doc = PackagedMissions();
    SetLevels(doc, 1, 2, 100);
    MakeHarmless(doc);
    UseMissions(doc);
    ToMainMenu();
    TapOk("GunShopBtn");
    TapOk("selectBtn");
    TapOk("GernadeNextBtn");
    ToMission("GamePlay_1");
    EXPECT_EQ(GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode), "No");
    KillWholeLevel(run);
    EXPECT_EQ(TextOf("totalEnemykilled"), "2");
    EXPECT_EQ(TextOf("Coinenemykilled"), "400");
    run.StepSeconds(7.5);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("0Complete_Level"), 2) << "the next level is open";
}

// Each panel opened over the main panel closes on the back key, and no exit question waits
// beneath it.
TEST_F(MenuRoads, BackKeyClosesThePanelOnTop) {
    GameConfiguration::SetIntegerKeyValue("0Complete_Level", 4);  // the daily reward is open
    ToMainMenu(false);
    struct Road {
        const char* open;  // tapped to open it (none: the notice is open already)
        const char* panel;
    };
    for (const Road& r : {Road{nullptr, "PrivacyNotice"}, Road{"TeamBtn", "teamSelectionPanel"},
                          Road{"talentBtn", "talentPanel"}, Road{"rankingBtn", "rankingPanel"},
                          Road{"DailyRewardBtn", "dailyRewardPanel"}, Road{"settingsBtn", "SettingsPanel/_UIRoot"}}) {
        SCOPED_TRACE(r.panel);
        if (r.open) TapOk(r.open);
        ASSERT_TRUE(Shown(r.panel));
        Back();
        EXPECT_FALSE(Shown(r.panel));
        EXPECT_FALSE(Shown("ExitPanel"));
        EXPECT_TRUE(Shown("MainMenuPanel"));
    }
    // With nothing over it, the main panel asks; the question then takes the next press.
    Back();
    EXPECT_TRUE(Shown("ExitPanel"));
    Back();
    EXPECT_FALSE(Shown("ExitPanel"));
}

TEST_F(MenuRoads, TheMusicButtonSwitchesTheMusic) {
    ToMainMenu();
    TarkSoundManager* sound = TarkSoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->_audioSourceMusic);
    EXPECT_TRUE(sound->_audioSourceMusic->isPlaying());
    EXPECT_EQ(MusicCaption(), MainMenuController::kMusicOn);
    TapOk("MusicCheckBtn");
    EXPECT_FALSE(sound->_audioSourceMusic->isPlaying());
    EXPECT_FALSE(TarkSoundManager::isMusicON());
    EXPECT_EQ(MusicCaption(), MainMenuController::kMusicOff);
    TapOk("MusicCheckBtn");
    EXPECT_TRUE(sound->_audioSourceMusic->isPlaying());
    EXPECT_EQ(sound->_audioSourceMusic->clip->name, "Music_MainMenu");
    EXPECT_EQ(MusicCaption(), MainMenuController::kMusicOn);
}

// The settings' sensitivity slider, moved in the menu, is the look's sensitivity from the
// mission's first frame (the stored value times three).
TEST_F(MenuRoads, TheSettingsSliderIsTheMissionsLookSensitivity) {
    ToMainMenu();
    TapOk("settingsBtn");
    Slider* slider = ui::FindSlider("SettingsPanel/_UIRoot/smoothMouse");
    ASSERT_NE(slider, nullptr);
    CloseAdvert(run);
    const ui::PressResult moved = ui::Drag(*slider, 0.5f);
    ASSERT_TRUE(moved.delivered) << moved.reason();
    TapOk("settingCloseBtn");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKey::TouchSmooths, -1.0f), 1.5f);
    TapOk("GunShopBtn");
    TapOk("selectBtn");
    TapOk("GernadeNextBtn");
    run.StepSeconds(2.0);
    ASSERT_TRUE(StepUntil(
        run, [] { return SceneManager::GetActiveScene().name == "GamePlay_1"; }, 1.0));
    run.StepFrames(1);
    auto* look = Find("Main Camera")->GetComponent<fps::LookController>();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->sensitivityX, 4.5f);
}

// CQ16's damage is 0.59, which single precision holds as 0.58999997.
TEST_F(MenuRoads, ShopStatFiguresAreThePercentRounded) {
    ToMainMenu();
    TapOk("GunShopBtn");
    TapOk("Entry_CQ16");
    run.StepSeconds(5.0);
    EXPECT_EQ(TextOf("damage"), "59");
}

}  // namespace
