// The one settings panel of the game, kept across scenes: the sound and music switches, the
// touch-look sensitivity slider and the graphics quality buttons. The top bar's settings
// button and the main menu's open it; its switches and slider show the stored values each
// time it opens.
//
// The slider runs 0..1 and is stored as "touchsmooths" = slider x 3 (the look component turns
// at slider x 9). A value from outside the slider's range (a scripted move, a scene whose
// slider has other bounds) is clamped to 0..1 before it is stored or handed on.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/fps/player.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"

class SettingsPanel : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> _UIRoot;
    engine::Ref<engine::Button> Sound, Music;
    engine::Ref<engine::Image> soundImage, musicImage;
    engine::Ref<engine::Image> lowQualityImage, mediumQualityImage, highQualityImage;
    engine::Sprite offSprite, onSprite;
    std::vector<engine::Ref<engine::Camera>> otherCams;
    engine::Ref<engine::Slider> smoothMouse;
    engine::Ref<engine::fps::LookController> smoothMouseLook;
    engine::Ref<engine::Text> soundsOnOffText, musicOnOffText;
    std::string sceneName;

    static inline engine::ClassState<engine::Ref<SettingsPanel>> _instance{};
    static SettingsPanel* Instance();

    void Awake() override;

    void Show();
    void Hide();
    void SetValues();
    void ChangeSensitivity();
    void OnSoundBtnClick();
    void OnMusicBtnClick();
    void SetLowQuality();
    void SetMediumQuality();
    void SetHighQuality();

    // The panel stopped showing: the cameras it switched off come back.
    void PanelHidden();

private:
    void SetQuality(int choice);  // 0 low, 1 medium, 2 high
    void ShowSwitch(const engine::Ref<engine::Text>& caption, const engine::Ref<engine::Image>& image, bool on);
    void SetCamerasOff(bool off);
};

// Sits on the panel's `_UIRoot` and tells the panel each time that object is shown or hidden,
// whoever shows it (the panel's own Show, or a menu that switches the object on).
class SettingsPanelRoot : public engine::Behaviour {
public:
    engine::Ref<SettingsPanel> panel;
    void OnEnable() override;
    void OnDisable() override;
};
