// The gameplay scene's world: the registry of live enemies, the environment (floor, cover,
// spawn points, patrol routes) and the player's rig with the content's weapons.
#pragma once

#include "platform/engine.h"
#include "platform/kits/fps/fps.h"
#include "scenes/content/missions_content.h"
#include "scenes/content/progression_content.h"

struct World {
    engine::Ref<engine::GameObject> environment;        // "Environment", off until the wave manager sets the level up
    engine::Ref<engine::GameObject> spawnPoints;        // "Environment/SpawnPoints"
    engine::Ref<engine::GameObject> routes;             // "Environment/PatrolRoutes"
    engine::Ref<engine::fps::NPCRegistry> npcRegistry;  // on "NPC Manager"
};

// "NPC Manager", then "Environment" with "Floor", "Cover" ("Cover_i"), "SpawnPoints"
// ("SP_i") and "PatrolRoutes" ("Route_i" with "Waypoint i").
World BuildWorld(const MissionEnvironmentContent& env);

// "Player": the kit's rig with one child of "Main Camera/Weapons" per weapon of the content,
// at the content's hit points, and an animator on the camera.
engine::fps::PlayerRig BuildPlayer(const MissionsContent& content);

// The rig's look component takes the touch-look smoothing the settings keep ("touchsmooths",
// 0 to 3: it turns at three times it), read as the in-game panel reads it when it opens: 0.4
// when never stored, and stored back. A value out of the slider's range is brought into it,
// one that is no number at all counts as never stored.
void ApplyStoredTouchSmoothing(const engine::fps::PlayerRig& rig);

// The kit's character definitions from an environment's enemy kinds and team mates.
engine::fps::CharacterDef EnemyKind(const EnemyKindContent& c);
// A team mate's figures are the environment's scaled by the team screen's stats of the entry
// (0..1 each; 0.5 keeps a figure): health its hit points, damage its damage per attack, fire
// rate how often it attacks, accuracy how far it hits from.
engine::fps::CharacterDef TeamMate(const TeamMateContent& c, const TeamMemberContent& stats);
// The factor a stat of 0..1 puts on its figure: 0.5 to 1.5.
float TeamStatFactor(float stat);
