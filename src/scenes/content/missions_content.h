// The content data of the gameplay scenes (resources/content/missions.json): per environment
// its scene name, spawn points, patrol routes, enemy kinds, team mates and the level table
// (initial wave, kill target, fixed reward); shared by all of them the player's weapons and
// the gameplay clips. Read and checked when a gameplay scene is built: a wrong file is refused
// by the content reader (file, entry, problem), so a level without a kill target stops the
// run at the build rather than failing inside a frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "scenes/content/content_reader.h"

// The team screen offers three team mates (stored "TeamMember" 0..2); every gameplay scene
// needs a template for each.
inline constexpr int kTeamMateChoices = 3;
// A wave manager draws enemy points while skipping the player's: three points leave two.
inline constexpr int kMinSpawnPoints = 3;
// respawnEnemies draws from the indices 0..9 of the remaining points.
inline constexpr int kMinSpawnPointsWithRespawn = 10;
// Team mates and the enemy cycle use route 1.
inline constexpr int kMinPatrolRoutes = 2;

struct EnemyKindContent {
    std::string name;
    float hitPoints = 100, damagePerAttack = 5, sightRange = 40, attackRange = 20, timeBetweenAttacks = 1;
    float walkSpeed = 2.5f, runSpeed = 4;
    bool isHelicopter = false;
    int gunWeaponNumber = 9;
    // What a death may leave behind ("coins", "ammo"), one of them drawn at a death that drops.
    std::vector<std::string> drops;
    float dropChance = 0;  // share of deaths that leave something
};

struct TeamMateContent {
    std::string name;
    std::string portrait;  // the companion image's picture
    float hitPoints = 200, damagePerAttack = 10, sightRange = 40, attackRange = 20, timeBetweenAttacks = 1;
    float walkSpeed = 2.5f, runSpeed = 4;
};

struct LevelContent {
    int wave = 0;        // enemies_PerLevel_AtStart while this level is played
    int killTarget = 0;  // enemies_ToBe_Killed_PerLevel
    int reward = 0;      // RewardOfLevels
};

// A piece of level geometry: a solid box (a wall, a crate, a building) that stops walkers,
// sight and bullets.
struct CoverContent {
    engine::Vector3 position;  // centre; a y of 0 stands the box on the ground
    engine::Vector3 size;
};

struct MissionEnvironmentContent {
    int environment = 0;  // 0-based, as stored in "SelectedEnvironment"
    std::string scene;    // "GamePlay_<environment + 1>"
    std::string label;    // EnvironmentLogic.level_Name
    std::string skybox;   // material name; empty: the scene keeps its sky
    float timeBetweenSpawns = 2.0f;
    bool bankCutScene = false;  // CutSceneScript.OnCutscene
    float cutTime = 6.0f;
    bool respawnEnemiesWired = false;  // a scene event calls respawnEnemies
    std::vector<engine::Vector3> spawnPoints;
    std::vector<std::vector<engine::Vector3>> patrolRoutes;
    std::vector<CoverContent> cover;  // the environment's own layout; may be empty
    std::vector<EnemyKindContent> enemies;
    std::vector<TeamMateContent> teamMates;
    std::vector<LevelContent> levels;
};

struct MissionWeaponContent {
    int weaponNumber = 1;
    std::string name;
    float damage = 20, range = 200, reloadTime = 1.5f, fireRate = 0.1f;
    int ammo = 90, maxAmmo = 180, bulletsPerClip = 30;
    bool isGrenade = false;
    bool pickUpOnly = false;  // not carried until a pickup grants it
    bool projectile = false;  // fires what a launcher on it makes, no hit ray
};

struct MissionClipContent {
    std::string name;
    double length = 0;
};

struct MissionsContent {
    float playerHitPoints = 100;
    std::vector<MissionWeaponContent> weapons;
    std::vector<MissionClipContent> clips;
    std::vector<MissionEnvironmentContent> environments;

    // The environment whose scene is `scene`; nullptr when none.
    const MissionEnvironmentContent* ForScene(std::string_view scene) const;
};

inline constexpr const char* kMissionsFile = "content/missions.json";

// From the packaged resource kMissionsFile (tests may register their own).
MissionsContent LoadMissionsContent();
// The checks themselves, over a document's text; `file` names it in the messages.
MissionsContent ParseMissionsContent(std::string_view text, const std::string& file);
// The same, answering the records or the refusal.
ContentResult<MissionsContent> ReadMissionsContent(const std::string& file, std::string_view text);
