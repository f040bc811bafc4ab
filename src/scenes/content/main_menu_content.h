// The main menu's content (resources/content/main_menu.json): the loading backgrounds and
// tips, the daily prizes and the panels' texts (the shop's "not enough cash" notice among
// them). The splash reads its loading backgrounds and tips too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/dailyrewards/daily_rewards.h"
#include "scenes/content/content_reader.h"

struct MainMenuContent {
    std::vector<std::string> loadingBackgrounds;
    std::vector<std::string> tips;
    std::vector<engine::dailyrewards::DailyPrize> dailyPrizes;
    std::string exitQuestion, privacyQuestion, privacyNotice, rateUsQuestion, moreGamesQuestion, rewardBanner,
        loadingText, dailyRewardTitle, notEnoughCash;
};

inline constexpr const char* kMainMenuFile = "content/main_menu.json";

MainMenuContent LoadMainMenuContent();
MainMenuContent ParseMainMenuContent(std::string_view text, const std::string& file);
ContentResult<MainMenuContent> ReadMainMenuContent(const std::string& file, std::string_view text);
