// The level objects of the scene "GamePlay": one root "Levels" with "Level_1" ... "Level_n"
// (all switched off; the game controller switches the one in play on), each carrying its
// LevelController and:
//   "Layout" ("Floor", "Cover_i" from the environment's cover),
//   "InitialPlayerPos" (the start point, turned to the level's heading),
//   "Enemies" ("Enemy_i", the listed enemies at the environment's spawn points),
//   "DestinationPoint" (Destination levels: a trigger tagged "FinalDestination", off),
//   "WaveManagerObj" (Wave levels: the kit's wave sequencer over "SpawnPoints", off),
//   "CutScene" (levels with a cut scene: its camera "CutSceneCamera", off).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "scenes/content/missions_content.h"
#include "scenes/content/objective_content.h"

// Builds every level of `campaign` over the environments of `missions`; throws
// engine::ContentError (naming the objective levels' file) when a level asks for an enemy
// kind or spawn point its environment does not have.
std::vector<engine::Ref<engine::GameObject>> BuildObjectiveLevels(const ObjectiveContent& campaign,
                                                                  const MissionsContent& missions);
