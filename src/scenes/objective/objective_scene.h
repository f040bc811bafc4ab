// The objective levels' scene "GamePlay", from resources/content/objective_levels.json over
// the story environments' layouts and the player's weapons of missions.json. The tree:
//   "NPC Manager" (registry of live enemies), "Levels" (see objective_levels.h),
//   "Player" (the kit's rig with the mission's player controller; the camera carries the
//     view switch), "GameController", and the canvas of objective_hud.h.
// The stored 1-based "SelectedLevel" picks the level in play; "SelectedItem" the weapon.
#pragma once

#include "platform/core/scene.h"
#include "scenes/content/missions_content.h"
#include "scenes/content/objective_content.h"

void BuildObjectiveScene(const ObjectiveContent& campaign, const MissionsContent& missions);

// The build-list entry: its build calls LoadObjectiveContent and LoadMissionsContent.
engine::SceneEntry ObjectiveSceneEntry();
