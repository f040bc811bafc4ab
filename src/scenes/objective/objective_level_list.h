// The objective levels' list "ObjectiveLevelsPanel" (LevelManager) that the mode panel's third
// mode opens in the main menu: one button per level of the campaign, "ObjectiveLevel_1" ...
// (children "Label" and "Marker", the selection marker), "ObjectiveBackBtn",
// "ObjectiveSelectBtn" (on to the weapon shop), "ObjectiveUnlockBtn" (one more level for a
// rewarded video) and the cash figure "ObjectiveCashTxt". Built switched off under `parent`.
#pragma once

#include "platform/engine.h"

class LevelManager;

// Reads the campaign (resources/content/objective_levels.json) for its length.
LevelManager* BuildObjectiveLevelList(engine::Transform* parent);
