// The objective levels' campaign (resources/content/objective_levels.json): one entry per
// level of the scene "GamePlay", in play order. Each level is laid out over one of the story
// environments (its cover, spawn points and enemy kinds from missions.json) and is of one of
// three kinds: "Simple" (kill the listed enemies), "Destination" (kill them, then reach the
// destination) or "Wave" (survive the waves).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mission/level_controller.h"
#include "scenes/content/content_reader.h"

struct ObjectiveEnemyContent {
    int kind = 0;        // index into the environment's enemy kinds
    int spawnPoint = 0;  // index into the environment's spawn points
};

struct ObjectiveLevelContent {
    LevelType type = LevelType::SimpleMode;
    int environment = 0;
    std::string objective;
    int reward = 0;
    float time = 0;  // seconds on the level's clock
    engine::Vector3 start{};
    float startHeading = 0;  // degrees about the vertical
    std::vector<ObjectiveEnemyContent> enemies;
    engine::Vector3 destination{};        // Destination levels
    std::vector<std::vector<int>> waves;  // Wave levels: the enemy kinds of each wave
    bool cutScene = false;
};

struct ObjectiveContent {
    float timeBetweenWaves = 3.0f;
    float timeBetweenSpawns = 0.5f;
    std::vector<ObjectiveLevelContent> levels;
};

inline constexpr const char* kObjectiveFile = "content/objective_levels.json";

ObjectiveContent LoadObjectiveContent();
ObjectiveContent ParseObjectiveContent(std::string_view text, const std::string& file);
ContentResult<ObjectiveContent> ReadObjectiveContent(const std::string& file, std::string_view text);
