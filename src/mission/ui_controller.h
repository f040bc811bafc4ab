// The HUD of the objective-level flow: the objective panel that holds the level until OK,
// the player's controls, the enemy count and clock, the head-shot note, the pause, complete
// and fail panels with their adverts, the level's cut scene and the fade over it.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace engine::fps {
class CameraView;
}

class UIController : public engine::Behaviour {
public:
    static inline engine::ClassState<engine::Ref<UIController>> instance{};

    static constexpr float kHeadshotSeconds = 1.2f;
    static constexpr float kCutSceneSeconds = 5.0f;
    static constexpr float kFadeSeconds = 2.0f;
    static constexpr float kFadeStep = 0.01f;
    static constexpr int kSelectedWeapon = 6;

    // Scene data.
    engine::Ref<engine::GameObject> playerControlsObj, gamePlayUIObj;
    engine::Ref<engine::Button> pauseBtn, changeViewBtn;
    engine::Ref<engine::fps::CameraView> cameraControl;
    engine::Ref<engine::Text> headshotTxt;
    engine::Ref<engine::GameObject> TimePanel;
    engine::Ref<engine::Text> timeTxt;
    engine::Ref<engine::GameObject> EnemyCountObj;
    engine::Ref<engine::Text> enemyCountTxt;
    engine::Ref<engine::GameObject> LevelCompletePanel, LevelFailedPanel, PausePanel, ObjectivePanel;
    engine::Ref<engine::Text> ObjectivesTxt;
    engine::Ref<engine::Button> OkBtn;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::Image> FaderImg;
    // The complete panel's figures: what the won level paid, its kills and head shots.
    engine::Ref<engine::Text> rewardTxt, enemyKillsTxt, headshotCountTxt;

    void Awake() override;

    void ShowPlayerCOntrols(bool b);
    void SHowEnemyCountObj(bool b);
    void EnemyCountUpdate(int n);
    void SelectWeapon();
    void OnChangeViewClick();
    void ShowHeadshotTxt();
    void hideHeadshotTxt();
    void ShowLevelCompletePanel();
    void ShowLevelFailedPanel();
    void ShowPausePanel();
    void ShowObjectivePanel(const std::string& text);
    void OnOkBtnCick();
    void StartHidingScene();
    void HideCutscene();
    engine::Routine FadeIn();
    engine::Routine FadeOut();

private:
    void SetFade(float alpha);
};
