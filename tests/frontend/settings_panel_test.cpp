// The kept settings panel: what it shows on opening, the slider stored as "touchsmooths" and
// given to the look component (clamped to the slider's 0..1), the switches and the audio they
// leave playing, the quality buttons, and one panel per run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/main_menu_controller.h"
#include "frontend/settings_panel.h"
#include "platform/device/quality_settings.h"
#include "platform/kits/fps/player.h"
#include "platform/ui/ui_query.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/splash/splash_scene.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Builds the sound manager before the settings panel, since the switches act on its audio sources.
// Tests go through Show and real presses on the panel's buttons, and read the result from the
// store, the audio sources and the labels.
class SettingsPanelTest : public RuntimeFixture {
protected:
    void SetUp() override {
        sound = BuildSoundManager();
        sound->audioClips.push_back(AudioClips::Register("Music_MainMenu", 30));
        panel = BuildSettingsPanel();
        StepFrames(1);
    }
    void Open() {
        panel->Show();
        StepFrames(1);
    }
    // The path starts at the panel's own root, so the press is aimed at this panel's button. A
    // failed ASSERT ends only this helper; the calling test goes on.
    void Tap(const std::string& name) {
        auto r = ui::Press("SettingsPanel/_UIRoot/" + name);
        ASSERT_TRUE(r.delivered) << name << ": " << r.reason();
    }
    // Valid values start at 0, so the fallback of -1 shows that nothing was stored.
    static float Stored() { return PlayerPrefs::GetFloat(PrefKey::TouchSmooths, -1.0f); }

    TarkSoundManager* sound = nullptr;
    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, AFreshStoreShowsTheDefaults) {
    Open();
    // The slider shows a third of the setting, so the default of 0.4 appears as about 0.133.
    EXPECT_FLOAT_EQ(panel->smoothMouse->value(), 0.4f / 3.0f);
    EXPECT_EQ(panel->soundsOnOffText->text, "ON");
    EXPECT_EQ(panel->musicOnOffText->text, "ON");
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKey::TouchSmooths)) << "opening stores nothing";
}

// The slider's value is clamped to 0..1, stored times three, and the stored value times three
// again is the look sensitivity: 0.5 gives 1.5 and 4.5. For 1.7 the clamp gives 1 first, hence 3
// and 9 rather than 5.1 and 15.3.
TEST_F(SettingsPanelTest, SliderStoresThreeTimesAndTheLookTurnsAtNineTimes) {
    auto* look = TestRun::Spawn<fps::LookController>("Look");
    Open();
    struct Case {
        float min, max, moved;
        float stored, sensitivity;
    };
    const Case cases[] = {
        {0, 1, 0.5f, 1.5f, 4.5f},
        {0, 1, 1.0f, 3.0f, 9.0f},
        {0, 1, 0.0f, 0.0f, 0.0f},
        // A slider with wider bounds than the setting's: clamped to 0..1 first.
        {-1, 2, 1.7f, 3.0f, 9.0f},
        {-1, 2, -0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        panel->smoothMouse->setMinValue(c.min);
        panel->smoothMouse->setMaxValue(c.max);
        // No case moves to 0.25, so each drag is a real change, and setting it without
        // notification keeps the reset itself from storing anything.
        panel->smoothMouse->SetValueWithoutNotify(0.25f);
        ASSERT_TRUE(panel->smoothMouse->Drag(c.moved)) << c.moved;
        EXPECT_FLOAT_EQ(Stored(), c.stored) << c.moved;
        EXPECT_FLOAT_EQ(look->sensitivityX, c.sensitivity) << c.moved;
        EXPECT_FLOAT_EQ(look->sensitivityY, c.sensitivity) << c.moved;
    }
    // The last case stored 0, so the reopened slider must show 0 / 3 = 0 even though its bounds
    // still allow -1.
    panel->Hide();
    Open();
    EXPECT_FLOAT_EQ(panel->smoothMouse->value(), 0.0f) << "reopening shows the stored value";
}

TEST_F(SettingsPanelTest, WithoutALookComponentTheSliderOnlyStores) {
    Open();
    ASSERT_TRUE(panel->smoothMouse->Drag(0.5f));
    EXPECT_FLOAT_EQ(Stored(), 1.5f);
}

// The effects source doubles as a witness for the click sound: switching sound off must silence
// the very tap that does it, and switching it on must make that tap audible.
TEST_F(SettingsPanelTest, SwitchesChangeWhatPlays) {
    Open();
    AudioSource* sfx = sound->_audioSourceSFX.get();
    AudioSource* music = sound->_audioSourceMusic.get();
    sound->PlayBGMusic("Music_MainMenu");
    ASSERT_TRUE(music->isPlaying());

    Tap("Sound");  // off: the click is not heard
    EXPECT_FALSE(TarkSoundManager::isSoundON());
    EXPECT_EQ(panel->soundsOnOffText->text, "OFF");
    EXPECT_FALSE(sfx->isPlaying());
    Tap("Sound");  // on: the click is heard
    EXPECT_EQ(panel->soundsOnOffText->text, "ON");
    EXPECT_TRUE(sfx->isPlaying());

    Tap("Music");
    EXPECT_FALSE(TarkSoundManager::isMusicON());
    EXPECT_EQ(panel->musicOnOffText->text, "OFF");
    EXPECT_FALSE(music->isPlaying());
    // Asking for the track while music is off must not start it, so the switch also governs later
    // requests and not just what was playing.
    sound->PlayBGMusic("Music_MainMenu");
    EXPECT_FALSE(music->isPlaying()) << "music switched off stays off";
}

// Switching music on picks the track by the active scene's name: MainMenu and GamePlay have one
// each, while GamePlay_1 gets none although the switch still reads ON.
TEST(SettingsPanelScenes, MusicComesBackByScene) {
    struct Case {
        const char* scene;
        const char* clip;  // null: no music starts
    };
    const Case cases[] = {{"MainMenu", "Music_MainMenu"}, {"GamePlay", "GamePlayBG"}, {"GamePlay_1", nullptr}};
    for (const Case& c : cases) {
        TestRun run({{c.scene, [] {
                          TarkSoundManager* sound = BuildSoundManager();
                          // Both clips are registered in every scene, so a silent GamePlay_1
                          // cannot be put down to a missing clip.
                          for (const char* clip : {"Music_MainMenu", "GamePlayBG"})
                              sound->audioClips.push_back(AudioClips::Register(clip, 30));
                          BuildSettingsPanel();
                      }}});
        ASSERT_TRUE(run.runtime().BootScene(0));
        run.StepFrames(1);
        TarkSoundManager* sound = TarkSoundManager::Instance();
        // Music starts switched off, so the single press below turns it on. The volume of 0.2
        // differs from the expected 0.7, which shows that the switch sets it.
        TarkSoundManager::setMusicValue(0);
        sound->_audioSourceMusic->setVolume(0.2f);
        SettingsPanel::Instance()->Show();
        auto r = ui::Press("SettingsPanel/_UIRoot/Music");
        ASSERT_TRUE(r.delivered) << r.reason();
        EXPECT_TRUE(TarkSoundManager::isMusicON()) << c.scene;
        EXPECT_EQ(SettingsPanel::Instance()->musicOnOffText->text, "ON") << c.scene;
        EXPECT_EQ(sound->_audioSourceMusic->isPlaying(), c.clip != nullptr) << c.scene;
        if (c.clip) {
            EXPECT_EQ(sound->_audioSourceMusic->clip->name, c.clip) << c.scene;
            EXPECT_FLOAT_EQ(sound->_audioSourceMusic->volume(), 0.7f) << c.scene;
        }
    }
}

TEST_F(SettingsPanelTest, QualityButtonsStoreAndSetTheLevel) {
    Open();
    Tap("mediumQualityImage");
    // The store counts from 1 and the engine from 0, so medium is 2 here and level 1 below.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::QualityLevel, 0), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(panel->mediumQualityImage->color, Color::white());
    EXPECT_NE(panel->lowQualityImage->color, Color::white());
    Tap("lowQualityImage");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKey::QualityLevel, 0), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

// Opening turns the preview cameras off and raises the shared CamsAreoff flag, which also keeps
// the main menu from switching its cameras back on; closing undoes both.
TEST_F(SettingsPanelTest, PreviewCamerasAreOffWhileItShows) {
    auto* cam = TestRun::Spawn<Camera>("PreviewCamera");
    panel->otherCams = {Ref<Camera>(cam)};
    Open();
    EXPECT_FALSE(cam->gameObject()->activeSelf());
    EXPECT_TRUE(MainMenuController::CamsAreoff.get());
    Tap("settingCloseBtn");
    StepFrames(1);
    EXPECT_FALSE(panel->_UIRoot->activeSelf());
    EXPECT_TRUE(cam->gameObject()->activeSelf());
    EXPECT_FALSE(MainMenuController::CamsAreoff.get());
}

TEST_F(SettingsPanelTest, OnePanelPerRun) {
    EXPECT_EQ(BuildSettingsPanel(), panel) << "the builder answers the live panel";
    // Spawning the component directly goes round the builder, which would just return the live
    // panel, and so really creates a second one.
    auto* second = TestRun::Spawn<SettingsPanel>("SecondSettings");
    // The Ref is taken while the object still lives and turns false once it is destroyed, so it
    // can be tested after the frame where the raw pointer could not.
    const Ref<GameObject> secondObject(second->gameObject());
    StepFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SettingsPanel::Instance(), panel);
}

}  // namespace
