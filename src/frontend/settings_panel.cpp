// See settings_panel.h.
#include "frontend/settings_panel.h"

#include "crosspromo/cross_promo_client_controller.h"
#include <algorithm>
#include <cmath>

#include "crosspromo/cross_promo_client_controller.h"
#include "frontend/main_menu_controller.h"
#include "frontend/sound_switches.h"
#include "frontend/top_bar_gameplay.h"
#include "platform/device/quality_settings.h"
#include "platform/prefs/prefs_store.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"
#include "wallet/cash_bundles_screen.h"

using namespace engine;

namespace {
// Shows the stored sound, music and sensitivity settings and writes the player's changes back.
// Opening fills the widgets through SetValues, which also switches the other cameras off.
// SettingsPanelRoot repeats that fill when the root object is shown and calls PanelHidden when it
// goes, so the cameras follow the root's visibility whoever toggles it. Each change handler stores
// or flips its value first-hand, without waiting for the panel to close.
constexpr Color kUnchosenTint{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

SettingsPanel* SettingsPanel::Instance() { return _instance->get(); }

void SettingsPanel::Awake() { ClaimSingleInstance(this, _instance, KeepAcrossLoads::Yes); }

void SettingsPanel::Show() {
    CrossPromoHideIcons();
    SetValues();
    // Enabling the root may run SetValues a second time through SettingsPanelRoot; it writes the
    // same stored values again.
    if (_UIRoot) _UIRoot->SetActive(true);
    // Drawn under the top bar: in a shared parent the panel goes just before it; as root
    // canvases the bar's higher sorting order already puts it on top.
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        Transform* barT = bar->transform();
        if (barT->parent() && barT->parent() == transform()->parent())
            transform()->SetSiblingIndex(barT->GetSiblingIndex() - 1);
    }
}

// The cameras are not restored here: switching the root off reaches PanelHidden through
// SettingsPanelRoot::OnDisable.
void SettingsPanel::Hide() {
    if (_UIRoot) _UIRoot->SetActive(false);
    if (auto* screen = CashBundlesScreen::Instance()) screen->ShowIcon();
}

void SettingsPanel::SetValues() {
    // Filling the slider this way raises no change event. A stored 1.5 puts it at 0.5.
    if (smoothMouse)
        smoothMouse->SetValueWithoutNotify(PlayerPrefs::GetFloat(PrefKey::TouchSmooths, PrefKey::TouchSmoothsDefault) /
                                           3.0f);
    SetCamerasOff(true);
    ShowSwitch(soundsOnOffText, soundImage, TarkSoundManager::isSoundON());
    ShowSwitch(musicOnOffText, musicImage, TarkSoundManager::isMusicON());
}

void SettingsPanel::PanelHidden() { SetCamerasOff(false); }

void SettingsPanel::SetCamerasOff(bool off) {
    for (const Ref<Camera>& cam : otherCams)
        if (cam) cam->gameObject()->SetActive(!off);
    // A panel with no camera list leaves the shared flag as it was.
    if (!otherCams.empty()) MainMenuController::CamsAreoff = off;
}

void SettingsPanel::ShowSwitch(const Ref<Text>& caption, const Ref<Image>& image, bool on) {
    sound_switches::Show(caption.get(), image.get(), on, onSprite, offSprite);
}

void SettingsPanel::ChangeSensitivity() {
    if (!smoothMouse) return;
    float v = smoothMouse->value();
    // The finite test comes first because clamping a NaN would give NaN back. A value of 1.4
    // becomes 1 and is stored as 3; NaN or infinity becomes 0.
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    // The look component of the scene on show (the kept panel may hold one of a scene gone).
    smoothMouseLook = Ref<fps::LookController>(FindObjectOfType<fps::LookController>());
    if (smoothMouseLook) smoothMouseLook->SetTouchSmoothing(v * 3.0f);
    // Stored even when the scene has no look component to receive it.
    PlayerPrefs::SetFloat(PrefKey::TouchSmooths, v * 3.0f);
}

void SettingsPanel::OnSoundBtnClick() {
    const bool on = sound_switches::FlipSound();
    ShowSwitch(soundsOnOffText, soundImage, on);
    Log::Info(on ? "ON" : "OFF");
}

void SettingsPanel::OnMusicBtnClick() {
    sceneName = SceneManager::GetActiveScene().name;
    const char* music = sceneName == "MainMenu" ? "Music_MainMenu" : sceneName == "GamePlay" ? "GamePlayBG" : nullptr;
    ShowSwitch(musicOnOffText, musicImage, sound_switches::FlipMusic(music));
}

void SettingsPanel::SetQuality(int choice) {
    const Ref<Image>* images[] = {&lowQualityImage, &mediumQualityImage, &highQualityImage};
    for (int i = 0; i < 3; ++i)
        if (*images[i]) (*images[i])->color = i == choice ? Color::white() : kUnchosenTint;
    // The stored number is one above the engine's level: high is level 2 and is stored as 3.
    PlayerPrefs::SetInt(PrefKey::QualityLevel, choice + 1);
    QualitySettings::SetQualityLevel(choice);
    if (auto* sound = TarkSoundManager::Instance()) sound->PlayBtnClickSound();
}

void SettingsPanel::SetLowQuality() { SetQuality(0); }
void SettingsPanel::SetMediumQuality() { SetQuality(1); }
void SettingsPanel::SetHighQuality() { SetQuality(2); }

void SettingsPanelRoot::OnEnable() {
    if (panel) panel->SetValues();
}

void SettingsPanelRoot::OnDisable() {
    if (panel) panel->PanelHidden();
}
