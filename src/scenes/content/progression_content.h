// The content of the two progression screens of the main menu: the talents
// (resources/content/talents.json: the six talents in slot order with their texts, their
// bonus in percent and combat points per level, and the rising upgrade prices) and the team
// (resources/content/team.json: the three team mates with their prices and their four stats).
// The progression panels' builders call LoadTalentsContent and LoadTeamContent; a wrong file
// throws engine::ContentError and stops the menu's build.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/content/content_reader.h"
#include "state/game_configuration.h"

// Levels 0..4: a talent's tables carry one value per level.
inline constexpr int kTalentLevels = 5;

struct TalentContent {
    std::string name;                               // the card's label once unlocked, and the popup's title
    std::string popupName;                          // the popup's talent line
    std::string message;                            // the popup's message
    std::string picture;                            // the popup's picture
    std::array<int, kTalentLevels> levelValues{};   // bonus in percent at levels 0..4
    std::array<int, kTalentLevels> combatPoints{};  // added by the step from level L, at L
};

struct TalentsContent {
    std::vector<int> prices;             // the price of upgrade n at index n; rising
    std::vector<TalentContent> talents;  // GameConfiguration::TalentSlotCount, slot order
};

// The team screen's entries; entry 0 is the team mate owned from the start.
inline constexpr int kTeamMemberCount = 3;
inline constexpr const char* kFreeTeamMember = "Phoniex";

struct TeamMemberContent {
    std::string name;  // also its ownership key
    int price = 0;
    float health = 0, damage = 0, fireRate = 0, accuracy = 0;  // 0..1, shown as bars
};

inline constexpr const char* kTalentsFile = "content/talents.json";
inline constexpr const char* kTeamFile = "content/team.json";

TalentsContent LoadTalentsContent();
std::vector<TeamMemberContent> LoadTeamContent();

TalentsContent ParseTalentsContent(std::string_view text, const std::string& file);
std::vector<TeamMemberContent> ParseTeamContent(std::string_view text, const std::string& file);
ContentResult<TalentsContent> ReadTalentsContent(const std::string& file, std::string_view text);
ContentResult<std::vector<TeamMemberContent>> ReadTeamContent(const std::string& file, std::string_view text);
