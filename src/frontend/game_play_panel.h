// The in-game panel of the objective levels' scene ("GamePlay"), used for pause and for the
// level results: home, replay, resume and next buttons, the sound and music switches and the
// touch-look slider. It shows the top bar while it is up and hides it again when it closes.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/kits/fps/player.h"
#include "platform/ui/widgets.h"

class GamePlayPanel : public engine::Behaviour {
public:
    static constexpr const char* kGameplayScene = "GamePlay";

    // Scene data, in declared order.
    engine::Ref<engine::Button> HomeBtn, ReplayBtn, resumeBtn, nextBtn;
    engine::Ref<engine::Text> RewardsTxt, enemykillsTxt, headshotCountTxt;
    engine::Sprite ONSprite, OFFSprite;
    engine::Ref<engine::Image> SoundImg, MusicImg;
    engine::Ref<engine::Slider> SmoothMouseSlider;
    engine::Ref<engine::fps::LookController> TouchPadFar;
    engine::Ref<engine::Text> soundsOnOffText, musicOnOffText;
    std::string sceneName;

    // Binds home, resume and next when the panel is first shown, so a tap in that same frame
    // already reaches them.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnHomeBtnClick();
    void OnReplayBtnCLick();
    void OnResumeBtnClick();
    void OnNextBtnClick();
    void OnSoundBtnClick();
    void OnMusicBtnClick();
    void ChangetouchSmoothValue();

private:
    void ButtonPressed();
    void ShowLoadingPanel();  // the objective levels' controller's, when it lives
    void ShowSwitch(const engine::Ref<engine::Text>& caption, const engine::Ref<engine::Image>& image, bool on);
};
