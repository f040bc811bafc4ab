// The HUD of the scene "GamePlay" under its canvas "GameplayCanvas": the UIController on
// "UIController", the player's controls (the gameplay HUD "GamePlayUI" with the combat
// buttons, the player's bar, the cross-hair and the pause button "PauseBtn") and over them:
//   "ObjectiveHUD" (gamePlayUIObj): "TimePanel" (timeTxt), "EnemyCountObj" (enemyCountTxt),
//     headshotTxt (hidden), changeViewBtn,
//   ObjectivePanel ("ObjectivesTxt", "OkBtn"),
//   the in-game panels (GamePlayPanel, see scenes/panels/panels_builders.h) "PausePanel"
//   (with "resumeBtn"), "LevelCompletePanel" (with "nextBtn"; its "RewardsTxt",
//   "enemykillsTxt" and "headshotCountTxt" show what the level paid) and "LevelFailedPanel",
//   each with "HomeBtn", "ReplayBtn", the switches and the slider,
//   LoadingPanel, and last "FaderImg" (the fade over the cut scene; it never catches taps).
#pragma once

#include "platform/engine.h"
#include "platform/kits/fps/fps.h"

class UIController;

UIController* BuildObjectiveHud(const engine::fps::PlayerRig& rig);
