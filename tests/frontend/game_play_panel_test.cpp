// The in-game panel: the slider and look sensitivity from "touchsmooths" on every opening,
// the top bar while it shows, the switches, and its buttons (Next stores the following level).
#include <gtest/gtest.h>

#include "frontend/game_play_panel.h"
#include "frontend/top_bar_gameplay.h"
#include "platform/kits/fps/player.h"
#include "platform/ui/ui_query.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/scene_widgets.h"
#include "scenes/splash/splash_scene.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Opens the in-game panel, works its slider and buttons, and checks the stored preferences, the
// look controller, the top bar and the sound source. SetUp builds the sound manager, top bar and
// look controller before the panel, which is handed the look controller directly. Open and Tap
// each step one frame after acting, so the checks see the settled state. Preferences that an
// opening should pick up have to be written before Open.
class GamePlayPanelTest : public RuntimeFixture {
protected:
    void SetUp() override {
        sound = BuildSoundManager();
        bar = BuildTopBar();
        look = TestRun::Spawn<fps::LookController>("Look");
        Transform* canvas = SceneWidgets::AddCanvas("GamePlayCanvas")->transform();
        panel = BuildGamePlayPanel(canvas, "PausePanel", "Paused", {.resume = true, .next = true}, look);
        // Hidden here so that a visible bar later on can be put down to the panel's opening.
        bar->HideTopBar();
        StepFrames(1);
    }
    void Open() {
        panel->gameObject()->SetActive(true);
        StepFrames(1);
    }
    void Tap(const std::string& name) {
        auto r = ui::Press("PausePanel/" + name);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(r.delivered) << name << ": " << r.reason();
        StepFrames(1);
    }
    TarkSoundManager* sound = nullptr;
    TopBarGameplay* bar = nullptr;
    fps::LookController* look = nullptr;
    GamePlayPanel* panel = nullptr;
};

TEST_F(GamePlayPanelTest, OpeningTakesTheStoredSmoothing) {
    struct Case {
        const char* name;
        bool stored;
        float value;
        float slider, sensitivity, after;
    };
    // The slider holds a third of the stored value and the sensitivity is three times it: 1.5
    // gives 0.5 and 4.5. With nothing stored, 0.4 is used and also written back.
    const Case cases[] = {
        {"never stored", false, 0, 0.4f / 3, 1.2f, 0.4f},
        {"stored 1.5", true, 1.5f, 0.5f, 4.5f, 1.5f},
        {"stored 3", true, 3.0f, 1.0f, 9.0f, 3.0f},
    };
    for (const Case& c : cases) {
        // The value is read on opening, so the panel must be closed before the preference changes
        // and Open runs again.
        panel->gameObject()->SetActive(false);
        PlayerPrefs::DeleteKey(PrefKey::TouchSmooths);
        if (c.stored) PlayerPrefs::SetFloat(PrefKey::TouchSmooths, c.value);
        Open();
        EXPECT_FLOAT_EQ(panel->SmoothMouseSlider->value(), c.slider) << c.name;
        EXPECT_FLOAT_EQ(look->sensitivityX, c.sensitivity) << c.name;
        // The default of -1 tells a missing key from a stored value.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKey::TouchSmooths, -1), c.after) << c.name;
    }
}

TEST_F(GamePlayPanelTest, SliderStoresThreeTimesItsValue) {
    Open();
    // Full travel stores 1.0 * 3 = 3, and the sensitivity follows at once as 3 * 3 = 9.
    ASSERT_TRUE(panel->SmoothMouseSlider->Drag(1.0f));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKey::TouchSmooths, -1), 3.0f);
    EXPECT_FLOAT_EQ(look->sensitivityX, 9.0f);
}

TEST_F(GamePlayPanelTest, TheTopBarShowsWhileThePanelDoes) {
    Open();
    EXPECT_TRUE(bar->_UIRoot->activeSelf());
    // Frozen first, so the scale of 1 below shows that Resume restarts the game.
    Time::setTimeScale(0);
    Tap("resumeBtn");
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(bar->_UIRoot->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GamePlayPanelTest, NextStoresTheFollowingLevel) {
    PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, 4);
    Open();
    Tap("nextBtn");
    EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey, 0), 5);
}

TEST_F(GamePlayPanelTest, SoundSwitchClicksOnlyWhenItComesOn) {
    Open();
    EXPECT_EQ(panel->soundsOnOffText->text, "ON");
    Tap("SoundImg");
    EXPECT_EQ(panel->soundsOnOffText->text, "OFF");
    // Silence after switching off means the sound found playing after the second tap came from
    // switching on.
    EXPECT_FALSE(sound->_audioSourceSFX->isPlaying());
    Tap("SoundImg");
    EXPECT_EQ(panel->soundsOnOffText->text, "ON");
    EXPECT_TRUE(sound->_audioSourceSFX->isPlaying());
}

}  // namespace
