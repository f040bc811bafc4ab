// The optional bank cut scene before a mission, and the switch from it to play: the HUD,
// the fire button and the level's play objects come on when the cut scene ends (or at once
// when the scene plays none).
#pragma once

#include <vector>

#include "platform/engine.h"

class CutSceneScript : public engine::Behaviour {
public:
    static inline engine::ClassState<engine::Ref<CutSceneScript>> instance{};

    engine::Ref<engine::GameObject> CutSceneObject;
    engine::Ref<engine::GameObject> GamePlayUI;
    std::vector<engine::Ref<engine::GameObject>> Camera1OfLevels, Camera2OfLevels;
    std::vector<engine::Ref<engine::GameObject>> LevelCutScenes;       // not read
    std::vector<float> TimeToOnSecondCamera, TimeToOnGamePlayObjects;  // not read
    float RealTime = 0.0f, RealTime2 = 0.0f;                           // not read
    engine::Ref<engine::GameObject> FadeImage, FadeImage2;
    int SelectedLevel = 0;
    engine::Ref<engine::GameObject> FireButton;
    engine::Ref<engine::GameObject> LevelAssetGroup;
    bool OnCutscene = false;
    engine::Ref<engine::GameObject> BankCutscene;
    float CutTime = 0.0f;

    void Start() override;

    bool SingleTon();
    engine::Routine PlayBankCut();
    void OnGamePlay();
    void OnSecondCamera();
};
