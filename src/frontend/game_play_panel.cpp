// See game_play_panel.h.
#include "frontend/game_play_panel.h"

#include <algorithm>
#include <cmath>

#include "frontend/sound_switches.h"
#include "frontend/top_bar_gameplay.h"
#include "mission/ui_controller.h"
#include "platform/prefs/prefs_store.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using namespace engine;

// Connects the panel's buttons, switches and touch-look slider to scene loads and saved settings.
// Awake binds three of the buttons, and each listener tests its Ref first, so a press after the
// panel is gone does nothing. The home, replay, resume and next handlers start with ButtonPressed,
// which sets game time running again, and then load a scene or hide the panel. OnEnable and
// ChangetouchSmoothValue share one stored smoothing number, kept as three times the slider's
// position.
void GamePlayPanel::Awake() {
    if (HomeBtn)
        HomeBtn->onClick.AddListener([self = Ref<GamePlayPanel>(this)] {
            if (self) self->OnHomeBtnClick();
        });
    if (resumeBtn)
        resumeBtn->onClick.AddListener([self = Ref<GamePlayPanel>(this)] {
            if (self) self->OnResumeBtnClick();
        });
    if (nextBtn)
        nextBtn->onClick.AddListener([self = Ref<GamePlayPanel>(this)] {
            if (self) self->OnNextBtnClick();
        });
}

void GamePlayPanel::OnEnable() {
    const float smoothing = PlayerPrefs::GetFloat(PrefKey::TouchSmooths, PrefKey::TouchSmoothsDefault);
    // A slider position of 0 to 1 stands for a smoothing of 0 to 3, so a stored 1.5 puts the
    // handle at 0.5. Setting it without notifying keeps this from counting as a player's change.
    if (SmoothMouseSlider) SmoothMouseSlider->SetValueWithoutNotify(smoothing / 3.0f);
    if (TouchPadFar) TouchPadFar->SetTouchSmoothing(SmoothMouseSlider ? SmoothMouseSlider->value() * 3.0f : smoothing);
    if (auto* bar = TopBarGameplay::Instance()) bar->ShowTopBar();
    ShowSwitch(soundsOnOffText, SoundImg, TarkSoundManager::isSoundON());
    ShowSwitch(musicOnOffText, MusicImg, TarkSoundManager::isMusicON());
    // Storing the value just read makes the default explicit on the first opening.
    PlayerPrefs::SetFloat(PrefKey::TouchSmooths, smoothing);
}

void GamePlayPanel::OnDisable() {
    if (auto* bar = TopBarGameplay::Instance()) bar->HideTopBar();
}

void GamePlayPanel::ShowSwitch(const Ref<Text>& caption, const Ref<Image>& image, bool on) {
    // A switch without its caption is left as it is.
    if (caption) sound_switches::Show(caption.get(), image.get(), on, ONSprite, OFFSprite);
}

void GamePlayPanel::ChangetouchSmoothValue() {
    if (!SmoothMouseSlider) return;
    float v = SmoothMouseSlider->value();
    // A NaN or infinite position becomes 0 before it can be stored; a position of 0.4 saves 1.2.
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    PlayerPrefs::SetFloat(PrefKey::TouchSmooths, v * 3.0f);
    if (TouchPadFar) TouchPadFar->SetTouchSmoothing(v * 3.0f);
}

void GamePlayPanel::ButtonPressed() {
    if (auto* sound = TarkSoundManager::Instance()) sound->PlayBtnClickSound();
    Time::setTimeScale(1.0f);
}

void GamePlayPanel::ShowLoadingPanel() {
    if (UIController* ui = UIController::instance->get())
        if (ui->LoadingPanel) ui->LoadingPanel->SetActive(true);
}

void GamePlayPanel::OnHomeBtnClick() {
    ButtonPressed();
    ShowLoadingPanel();
    SceneManager::LoadScene("MainMenu");
}

void GamePlayPanel::OnReplayBtnCLick() {
    ButtonPressed();
    ShowLoadingPanel();
    SceneManager::LoadScene(kGameplayScene);
}

void GamePlayPanel::OnResumeBtnClick() {
    ButtonPressed();
    gameObject()->SetActive(false);
}

void GamePlayPanel::OnNextBtnClick() {
    ButtonPressed();
    // Stored before the load, because the same scene name is loaded again; a missing key counts as
    // 0, so the first press saves 1.
    PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey,
                        PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey, 0) + 1);
    ShowLoadingPanel();
    SceneManager::LoadScene(kGameplayScene);
}

void GamePlayPanel::OnSoundBtnClick() { ShowSwitch(soundsOnOffText, SoundImg, sound_switches::FlipSound()); }

void GamePlayPanel::OnMusicBtnClick() {
    sceneName = SceneManager::GetActiveScene().name;
    // Every gameplay scene ("GamePlay", "GamePlay_1".., and "Chapter" scenes) gets its music
    // back, as the settings panel's switch does in the objective levels' scene.
    const char* music = nullptr;
    if (sceneName == "MainMenu")
        music = "Music_MainMenu";
    else if (sceneName.rfind(kGameplayScene, 0) == 0 || sceneName.find("Chapter") != std::string::npos)
        music = "GamePlayBG";
    // In a scene matched by neither test, music stays null and is passed on so; FlipMusic's result
    // is the state drawn on the switch.
    ShowSwitch(musicOnOffText, MusicImg, sound_switches::FlipMusic(music));
}
