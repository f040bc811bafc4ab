// The gameplay scene's additions beyond the story mission's spine: the infinite mode's
// spawner with its content, capture flags with their triggers and minimap items, doors, the
// infinite-mode fail panel's figures. The gameplay builder calls these on the objects it
// has already made; each function only adds.
//
// The infinite mode is played in the same gameplay scene as the story ("GamePlay_1"): when
// the stored "InfiniteMode" is "Yes" the builder calls AddInfiniteMode instead of setting up
// the wave manager. One scene keeps the HUD, panels and outcome flow identical in both modes.
//
// Their content is read by content/infinite_content and content/level_objects_content.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/fps/templates.h"
#include "scenes/content/infinite_content.h"
#include "scenes/content/level_objects_content.h"

class GameStat;
class EnemyCounter;
class CustomCharacterController;
class AutomateLevelManager;

// What the gameplay builder has made before the additions run.
struct GameplayParts {
    engine::fps::PlayerRig rig;
    engine::Ref<engine::GameObject> hud;  // the HUD canvas; buttons and panels go under it
    engine::Ref<GameStat> outcome;        // with the enemy counter on the same object
    engine::Ref<EnemyCounter> counter;
    engine::Ref<CustomCharacterController> controller;  // may be empty
};

// An enemy template whose death moves the enemy counter (DecreaseEnemyCounter on its root).
engine::Template CountedEnemyTemplate(engine::fps::CharacterDef def);

// The infinite mode: start points, enemy spawn points, the enemy kinds, the spawner
// "AutomateLevelManager", the counter's kill count from 0 (no story flag timer), the flags,
// and the infinite-mode fail panel's figures.
AutomateLevelManager* AddInfiniteMode(const GameplayParts& parts, const InfiniteContent& content);

// Capture flags (tag "Flag", trigger sphere, minimap item with icon and circle area) under
// "Flags"; the enemy counter lists them in levelFlags.
std::vector<engine::GameObject*> AddFlags(const GameplayParts& parts, const std::vector<FlagDef>& flags);

// Everything of `content` in the scene: health kits ("pickuphealthkit"), coins
// ("pickupcoins"), ammunition ("pickupbullets"), weapon pickups, doors, flags, and the rocket
// launcher on the rig's launcher weapon with its missile, dust and dummy fire button.
void AddLevelObjects(const GameplayParts& parts, const LevelObjectsContent& content);

// What an enemy's death may leave: "coins" (a coin pickup) or "ammo" (an ammunition pickup);
// an empty template for any other name.
engine::Template DropTemplate(const std::string& kind);

// The launcher's missile: the kit's explosive flagged as a missile, driven by MissileAddForce.
engine::Template MissileTemplate(const RocketLauncherDef& def);

// Doors (tag "Door", solid box, an animator that is enabled when the player touches it).
std::vector<engine::GameObject*> AddDoors(const std::vector<DoorDef>& doors);

// The infinite-mode fail panel's four figures and labels, on the outcome controller's
// "FailPanelInifiniteMode" (made, hidden, with Restart and Home, when it has none yet).
engine::GameObject* AddInfiniteFailPanel(const GameplayParts& parts);
