// The menu's content data: the environments (unlock thresholds, descriptions, levels per
// environment) and the weapon shop's entries. Both are read from resources/content and
// checked when a scene is built; the content reader refuses a wrong file (file, entry, problem).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenes/content/content_reader.h"

struct EnvironmentContent {
    std::string name;
    int unlockAt = 0;
    std::string description;
};

struct EnvironmentsContent {
    int levelsPerEnvironment = 0;
    std::vector<EnvironmentContent> environments;
};

struct ShopEntryContent {
    std::string code;
    int itemIndex = 0;
    int price = 0;
    std::string description;
    float damage = 0, accuracy = 0, range = 0, fireRate = 0, mobility = 0;
};

// The environments of the game, each with its own gameplay scene.
inline constexpr int kEnvironmentCount = 6;

// From the packaged resources "content/environments" and "content/shop".
EnvironmentsContent LoadEnvironmentsContent();
std::vector<ShopEntryContent> LoadShopContent();

// The checks themselves, over a document's text; `file` names it in the messages.
EnvironmentsContent ParseEnvironmentsContent(std::string_view text, const std::string& file);
std::vector<ShopEntryContent> ParseShopContent(std::string_view text, const std::string& file);
// The same, answering the records or the refusal.
ContentResult<EnvironmentsContent> ReadEnvironmentsContent(const std::string& file, std::string_view text);
ContentResult<std::vector<ShopEntryContent>> ReadShopContent(const std::string& file, std::string_view text);
