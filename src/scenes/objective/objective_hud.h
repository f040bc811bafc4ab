// The HUD of the scene "GamePlay" under its canvas "GamePlayCanvas": the UIController on
// "UIController", the player's controls (the gameplay HUD "GamePlayUI" with the combat
// buttons, the player's bar, the cross-hair and the pause button "PauseBtn") and over them:
//   "ObjectiveHUD" (gamePlayUIObj): "TimePanel" (timeTxt), "EnemyCountObj" (enemyCountTxt),
//     headshotTxt (hidden), changeViewBtn,
//   ObjectivePanel ("ObjectivesTxt", "OkBtn"),
//   PausePanel ("PauseResumeBtn", "PauseReplayBtn", "PauseHomeBtn"),
//   LevelCompletePanel ("rewardTxt", "CompleteNextBtn", "CompleteReplayBtn", "CompleteHomeBtn"),
//   LevelFailedPanel ("FailedReplayBtn", "FailedHomeBtn"),
//   LoadingPanel, and last "FaderImg" (the fade over the cut scene; it never catches taps).
// Home loads "MainMenu"; Replay loads "GamePlay"; Next stores the following "SelectedLevel"
// and loads "GamePlay"; Resume closes the pause panel. Each sets the time scale back to 1.
#pragma once

#include "platform/engine.h"
#include "platform/kits/fps/fps.h"

class UIController;

inline constexpr const char* kObjectiveSceneName = "GamePlay";

UIController* BuildObjectiveHud(const engine::fps::PlayerRig& rig);
