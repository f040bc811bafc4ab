// The side panels' content (resources/content/panels.json): the grenade and medikit shop's
// prices and descriptions, and the ranking's players (name, player icon, rank icon).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenes/content/content_reader.h"

struct RankingPlayerContent {
    std::string name, icon, rank;
};

struct PanelsContent {
    int grenadePrice = 0;
    int medicKitPrice = 0;
    std::string grenadeDescription, medicKitDescription;
    std::vector<RankingPlayerContent> rankingPlayers;
};

inline constexpr const char* kPanelsFile = "content/panels.json";

PanelsContent LoadPanelsContent();
PanelsContent ParsePanelsContent(std::string_view text, const std::string& file);
ContentResult<PanelsContent> ReadPanelsContent(const std::string& file, std::string_view text);
