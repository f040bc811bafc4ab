// What every gameplay scene places in its level (resources/content/level_objects.json):
// health kits, coins, ammunition, the two pick-up weapons, doors, capture flags and the
// rocket launcher on the player's launcher weapon.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mission/kit_hooks.h"
#include "platform/core/math.h"
#include "scenes/content/content_reader.h"

struct FlagDef {
    engine::Vector3 position{};
    float radius = 2.0f;
};

struct DoorDef {
    engine::Vector3 position{};
    engine::Vector3 size{2, 3, 0.3f};
};

struct PickupDef {
    engine::Vector3 position{};
    int amount = 0;  // heal, coins, or spare rounds
};

// Only the two weapons the enemy counter tracks can lie in a level.
struct WeaponPickupDef {
    engine::Vector3 position{};
    int weaponNumber = kM64PickUpWeapon;
};

struct RocketLauncherDef {
    int weaponNumber = 17;
    float nextFireTime = 2.0f;
    float missileVelocity = 2000.0f;  // times the physics step: metres per second
    float blastRadius = 5.0f;
    float blastDamage = 250.0f;
};

struct LevelObjectsContent {
    std::vector<PickupDef> healthKits, coins, bullets;
    std::vector<WeaponPickupDef> weaponPickups;
    std::vector<DoorDef> doors;
    std::vector<FlagDef> flags;
    bool withRocketLauncher = false;
    RocketLauncherDef rocketLauncher;
};

inline constexpr const char* kLevelObjectsFile = "content/level_objects.json";

LevelObjectsContent LoadLevelObjectsContent();
LevelObjectsContent ParseLevelObjectsContent(std::string_view text, const std::string& file);
ContentResult<LevelObjectsContent> ReadLevelObjectsContent(const std::string& file, std::string_view text);

// A list of capture flags (position, optional radius) under `key`; shared by the level
// objects and the infinite mode.
std::vector<FlagDef> ParseFlags(const ContentReader& r, const engine::Json& doc, const char* key);
