// The infinite mode's content (resources/content/infinite.json): the player's start points,
// the enemies' spawn points, the enemy kinds, the levels (enemies sent and their damage),
// the spawner's timing and its capture flags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/fps/templates.h"
#include "scenes/content/content_reader.h"
#include "scenes/content/level_objects_content.h"

struct InfinitePoint {
    engine::Vector3 position{};
    engine::Vector3 euler{};  // degrees
};

struct InfiniteLevel {
    int enemies = 0;           // enemies sent in the run
    float damageToPlayer = 0;  // each enemy attack
};

struct InfiniteContent {
    std::vector<InfinitePoint> playerSpawnPoints;
    std::vector<engine::Vector3> enemySpawnPoints;
    std::vector<engine::fps::CharacterDef> enemyKinds;
    std::vector<InfiniteLevel> levels;  // by level index
    float timeBeforeStartSpawning = 5.0f;
    float timeBetweenSpawns = 3.0f;
    std::vector<FlagDef> flags;
};

inline constexpr const char* kInfiniteFile = "content/infinite.json";

InfiniteContent LoadInfiniteContent();
InfiniteContent ParseInfiniteContent(std::string_view text, const std::string& file);
ContentResult<InfiniteContent> ReadInfiniteContent(const std::string& file, std::string_view text);
