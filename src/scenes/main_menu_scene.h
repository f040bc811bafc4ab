// The main menu scene "MainMenu" (build position 1) and the content it reads
// (resources/content/main_menu.json: loading backgrounds and tips, the daily prizes, the
// panels' texts, the shop's "not enough cash" notice among them).
//
// Objects are named after the MainMenuController fields that hold them. Besides those:
// "Main Camera" (tag MainCamera, with the menu's music player), "PreviewCamera_1" and
// "PreviewCamera_2" (the `otherCams`), "MenuController" (the controller; built first, so
// its back-key check runs before the panels' own), and under "Canvas":
//   "MainMenuPanel": StartBtn, privacyBtn, rateUsBtn, exitBtn, rankingBtn, talentBtn,
//     "settingsBtn", "moreGamesBtn", "WatchVideoBtn", "TeamBtn", "GunShopBtn",
//     "MusicCheckBtn", "DailyRewardBtn" (with "LockDailyReward") and the cash label "CashText".
//   "LevelSelectionPanel" and "ItemSelectionPanel" (the panel builders'); the mode panel
//     "ModePanel" is the level panel's last child, shown by StartBtn over it, with
//     "StoryModeBtn", "InfiniteModeBtn" and "ModeBackBtn".
//   "SettingsPanel" (settingCloseBtn, "GraphicsBtn"), "graphicsQualityPanel"
//     ("LowQualityBtn", "MediumQualityBtn", "HighQualityBtn" carrying the three images),
//   "PrivacyPanel", "RateUsPanel", "MoreGamesPanel", "ExitPanel" with their yes/no buttons,
//   "teamSelectionPanel" ("TeamBackBtn"), "talentPanel" ("TalentCloseBtn"), "rankingPanel"
//     ("RankingCloseBtn"): placeholders until those screens exist,
//   "dailyRewardPanel" whose first child "DailyRewardDialog" is the kit's dialog
//     ("Day_1".. with "Claimed", "DailyStatusText", "ClaimBtn", "DailyCloseBtn"),
//   "RewardPanel", "PrivacyNotice" (NewPrivacyPolicy: "PrivacyPolicyBtn",
//     "PrivacyNoticeOkBtn"), and "LoadingScreenObj" (Loading: "LoadingBackground", "TipsText").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/dailyrewards/daily_rewards.h"

inline constexpr const char* kMainMenuSceneName = "MainMenu";

struct MainMenuContent {
    std::vector<std::string> loadingBackgrounds;
    std::vector<std::string> tips;
    std::vector<engine::dailyrewards::DailyPrize> dailyPrizes;
    std::string exitQuestion, privacyQuestion, privacyNotice, rateUsQuestion, moreGamesQuestion, rewardBanner,
        loadingText, dailyRewardTitle, notEnoughCash;
};

// From the packaged resource "content/main_menu"; a wrong file throws engine::ContentError.
MainMenuContent LoadMainMenuContent();
MainMenuContent ParseMainMenuContent(std::string_view text, const std::string& file);

void BuildMainMenuScene();
