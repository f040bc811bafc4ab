// The objective-level HUD. See ui_controller.h.
#include "mission/ui_controller.h"

#include <algorithm>

#include "ads/tark_ads_manager.h"
#include "analytics/tark_analytics_manager.h"
#include "mission/game_controller.h"
#include "mission/level_controller.h"
#include "platform/kits/fps/camera_view.h"
#include "platform/kits/fps/weapons.h"
#include "platform/prefs/prefs_store.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {
// Drives the level HUD, from the objective panel through play to the pause, complete and failed
// panels, each of which stops game time when shown. OnOkBtnCick sets time running again and, in a
// level without a cut scene, switches on the controls and any waves at once. With a cut scene
// those steps wait: StartHidingScene starts the fade after kCutSceneSeconds, and HideCutscene
// brings in the controls and waves kFadeSeconds later. Sound, adverts and analytics are skipped
// when their managers are absent.
void ClickSound() {
    if (auto* sound = TarkSoundManager::Instance()) sound->PlayBtnClickSound();
}
void PlayClip(const std::string& name) {
    if (auto* sound = TarkSoundManager::Instance()) sound->PlaySound(name);
}
void Interstitial(PlaceholderName at) {
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(at);
}
}  // namespace

void UIController::Awake() {
    instance = Ref<UIController>(this);
    // The listeners capture this reference and test it before use, so a click does nothing once it
    // no longer points to a live controller.
    Ref<UIController> self = this;
    if (pauseBtn)
        pauseBtn->onClick.AddListener([self] {
            if (self) self.get()->ShowPausePanel();
        });
    Show(LoadingPanel, false);
    if (OkBtn)
        OkBtn->onClick.AddListener([self] {
            if (self) self.get()->OnOkBtnCick();
        });
    if (changeViewBtn)
        changeViewBtn->onClick.AddListener([self] {
            if (self) self.get()->OnChangeViewClick();
        });
    // A camera view assigned in the scene takes precedence; the search runs only when none is set.
    if (!cameraControl) cameraControl = FindObjectOfType<fps::CameraView>();
    // The controls stay hidden until OK is pressed or, in a level with a cut scene, until
    // HideCutscene runs.
    ShowPlayerCOntrols(false);
}

void UIController::ShowPlayerCOntrols(bool b) {
    Show(playerControlsObj, b);
    Show(gamePlayUIObj, b);
}

void UIController::SHowEnemyCountObj(bool b) { Show(EnemyCountObj, b); }

void UIController::EnemyCountUpdate(int n) {
    if (enemyCountTxt) enemyCountTxt->text = std::to_string(n);
}

void UIController::SelectWeapon() {
    if (auto* weapons = FindObjectOfType<fps::PlayerWeapons>()) weapons->SelectWeapon(kSelectedWeapon);
}

void UIController::OnChangeViewClick() {
    if (auto* view = cameraControl.get()) view->SetThirdPerson(!view->thirdPerson);
}

void UIController::ShowHeadshotTxt() {
    // The count goes up even when no label is set, because the level-complete panel reads it
    // later.
    if (auto* game = GameController::instance->get()) game->headshotCount += 1;
    Log::Info("Headshot kill");
    if (headshotTxt) headshotTxt->gameObject()->SetActive(true);
    Invoke(
        "hideHeadshotTxt", [this] { hideHeadshotTxt(); }, kHeadshotSeconds);
}

void UIController::hideHeadshotTxt() {
    if (headshotTxt) headshotTxt->gameObject()->SetActive(false);
}

void UIController::ShowLevelCompletePanel() {
    Time::setTimeScale(0.0f);
    PlayClip("LevelCOmplete");
    // Without a game controller the panel still opens, with its figures left as they were.
    if (auto* game = GameController::instance->get()) {
        if (rewardTxt) rewardTxt->text = std::to_string(game->reward);
        if (enemyKillsTxt) enemyKillsTxt->text = std::to_string(game->enemyKilled);
        if (headshotCountTxt) headshotCountTxt->text = std::to_string(game->headshotCount);
    }
    Show(LevelCompletePanel, true);
    Interstitial(PlaceholderName::GamePlayComplete);
    Log::Info("UICONTROLLER: LevelComplete");
}

void UIController::ShowLevelFailedPanel() {
    Time::setTimeScale(0.0f);
    Log::Error("UICONTROLLER: Levelfail");
    PlayClip("Failed");
    Show(LevelFailedPanel, true);
    Interstitial(PlaceholderName::GamePlayFail);
    // The event carries the stored level selection, or 0 when none has been stored.
    if (auto* analytics = TarkAnalyticsManager::Instance())
        analytics->LogEvent(TarkAnalyticsEvent::LevelFailed,
                            PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey, 0));
}

void UIController::ShowPausePanel() {
    ClickSound();
    Time::setTimeScale(0.0f);
    Log::Error("UICONTROLLER: LevelPause");
    Show(PausePanel, true);
    Interstitial(PlaceholderName::PauseBtn);
}

void UIController::ShowObjectivePanel(const std::string& text) {
    Show(ObjectivePanel, true);
    if (ObjectivesTxt) ObjectivesTxt->text = text;
    // The level holds still while its objective is read: OK sets the time scale to 1.
    Time::setTimeScale(0.0f);
}

void UIController::OnOkBtnCick() {
    ClickSound();
    if (LevelController* level = LevelController::instance->get()) {
        // A cut scene takes the place of the controls for now: neither they nor the wave manager
        // are switched on in this branch, as HideCutscene does both later.
        if (level->hasCutScene) {
            Show(level->cutSceneObj, true);
            Invoke(
                "StartHidingScene", [this] { StartHidingScene(); }, kCutSceneSeconds);
        } else {
            if (level->levelType == LevelType::WaveMode) Show(level->WaveManagerObj, true);
            ShowPlayerCOntrols(true);
        }
    }
    // Done on every path, even without a level controller. The fades measure game time and would
    // stand still at a scale of 0.
    Time::setTimeScale(1.0f);
    Show(ObjectivePanel, false);
}

void UIController::StartHidingScene() {
    // The fade and the timer below both last kFadeSeconds, so the cut scene is swapped for play at
    // about the moment the fader is opaque. Keep the two durations equal, or the swap becomes
    // visible.
    StartCoroutine(FadeIn());
    Invoke(
        "HideCutscene", [this] { HideCutscene(); }, kFadeSeconds);
}

void UIController::HideCutscene() {
    ShowPlayerCOntrols(true);
    LevelController* level = LevelController::instance->get();
    // The controls are already on at this point, so a missing level controller only skips the cut
    // scene and wave steps.
    if (!level) return;
    if (level->hasCutScene) Show(level->cutSceneObj, false);
    // A wave level with a cut scene starts its waves when play begins; left off, the level
    // could never be won.
    if (level->levelType == LevelType::WaveMode) Show(level->WaveManagerObj, true);
}

void UIController::SetFade(float alpha) {
    // A missing fader makes this a no-op while the routines keep their timing, so the cut scene
    // sequence does not depend on the image.
    if (FaderImg) FaderImg->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

// Both fades follow the game time that has passed, read every hundredth of a second.
Routine UIController::FadeIn() {
    // The fader may be switched off beforehand, and changing its alpha alone would then show
    // nothing. FadeOut leaves it switched on at alpha 0.
    if (FaderImg && !FaderImg->gameObject()->activeSelf()) FaderImg->gameObject()->SetActive(true);
    const float start = Time::time();
    // Elapsed time is read from the clock and not summed from the steps, because a wait can last
    // longer than asked. If passes come 0.033 seconds apart, adding 0.01 each time would stretch
    // the fade to more than three times its length.
    for (float elapsed = 0.0f; elapsed < kFadeSeconds; elapsed = Time::time() - start) {
        SetFade(elapsed / kFadeSeconds);
        co_await WaitForSeconds(kFadeStep);
    }
    // The loop ends without having set the full value, since it runs only while elapsed is below
    // kFadeSeconds. This makes the fader opaque before FadeOut takes over.
    SetFade(1.0f);
    StartCoroutine(FadeOut());
}

Routine UIController::FadeOut() {
    const float start = Time::time();
    for (float elapsed = 0.0f; elapsed < kFadeSeconds; elapsed = Time::time() - start) {
        // The mirror of FadeIn: a quarter of the way through, the alpha is 0.75.
        SetFade(1.0f - elapsed / kFadeSeconds);
        co_await WaitForSeconds(kFadeStep);
    }
    // Clears the small remainder the last pass leaves, so no tint stays over the game.
    SetFade(0.0f);
}
