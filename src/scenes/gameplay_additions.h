// The gameplay scene's additions beyond the story mission's spine: the infinite mode's
// spawner with its content, capture flags with their triggers and minimap items, doors, the
// infinite-mode fail panel's figures. The gameplay builder calls these on the objects it
// has already made; each function only adds.
//
// The infinite mode is played in the same gameplay scene as the story ("GamePlay_1"): when
// the stored "InfiniteMode" is "Yes" the builder calls AddInfiniteMode instead of setting up
// the wave manager. One scene keeps the HUD, panels and outcome flow identical in both modes.
//
// Content: resources/content/infinite.json (checked when read; a bad file stops the scene
// build with a ContentError naming the file, the entry and the problem).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/fps/templates.h"

class GameStat;
class EnemyCounter;
class CustomCharacterController;
class AutomateLevelManager;

// What the gameplay builder has made before the additions run.
struct GameplayParts {
    engine::fps::PlayerRig rig;
    engine::Ref<engine::GameObject> hud;          // the HUD canvas; buttons and panels go under it
    engine::Ref<GameStat> outcome;                 // with the enemy counter on the same object
    engine::Ref<EnemyCounter> counter;
    engine::Ref<CustomCharacterController> controller;   // may be empty
};

struct InfinitePoint {
    engine::Vector3 position{};
    engine::Vector3 euler{};   // degrees
};

struct InfiniteLevel {
    int enemies = 0;             // enemies sent in the run
    float damageToPlayer = 0;    // each enemy attack
};

struct FlagDef {
    engine::Vector3 position{};
    float radius = 2.0f;
};

struct DoorDef {
    engine::Vector3 position{};
    engine::Vector3 size{2, 3, 0.3f};
};

struct InfiniteContent {
    std::vector<InfinitePoint> playerSpawnPoints;
    std::vector<engine::Vector3> enemySpawnPoints;
    std::vector<engine::fps::CharacterDef> enemyKinds;
    std::vector<InfiniteLevel> levels;           // by level index
    float timeBeforeStartSpawning = 5.0f;
    float timeBetweenSpawns = 3.0f;
    std::vector<FlagDef> flags;
};

inline constexpr const char* kInfiniteContentName = "content/infinite";

InfiniteContent ParseInfiniteContent(std::string_view text, const std::string& file);
// The packaged resource kInfiniteContentName (or one registered under that name).
InfiniteContent LoadInfiniteContent();

// An enemy template whose death moves the enemy counter (DecreaseEnemyCounter on its root).
engine::Template CountedEnemyTemplate(engine::fps::CharacterDef def);

// The infinite mode: start points, enemy spawn points, the enemy kinds, the spawner
// "AutomateLevelManager", the counter's kill count from 0 (no story flag timer), the flags,
// and the infinite-mode fail panel's figures.
AutomateLevelManager* AddInfiniteMode(const GameplayParts& parts, const InfiniteContent& content);

// Capture flags (tag "Flag", trigger sphere, minimap item with icon and circle area) under
// "Flags"; the enemy counter lists them in levelFlags.
std::vector<engine::GameObject*> AddFlags(const GameplayParts& parts, const std::vector<FlagDef>& flags);

// Doors (tag "Door", solid box, an animator that is enabled when the player touches it).
std::vector<engine::GameObject*> AddDoors(const std::vector<DoorDef>& doors);

// The infinite-mode fail panel's four figures and labels, on the outcome controller's
// "FailPanelInifiniteMode" (made, hidden, with Restart and Home, when it has none yet).
engine::GameObject* AddInfiniteFailPanel(const GameplayParts& parts);
