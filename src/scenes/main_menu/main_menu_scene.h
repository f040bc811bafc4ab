// The main menu scene "MainMenu" (build position 1), built from resources/content/main_menu.json
// (see content/main_menu_content.h).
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
//     "StoryModeBtn", "InfiniteModeBtn", "ObjectiveModeBtn" and "ModeBackBtn"; before it the
//     objective levels' list "ObjectiveLevelsPanel" (scenes/objective/objective_level_list.h).
//   "SettingsPanel" (settingCloseBtn, "GraphicsBtn"), "graphicsQualityPanel"
//     ("LowQualityBtn", "MediumQualityBtn", "HighQualityBtn" carrying the three images),
//   "PrivacyPanel", "RateUsPanel", "MoreGamesPanel", "ExitPanel" with their yes/no buttons,
//   "teamSelectionPanel" and "talentPanel" (progression_panels.h), "rankingPanel" and the
//     grenade and medikit screen (scenes/panels/panels_builders.h),
//   "dailyRewardPanel" whose first child "DailyRewardDialog" is the kit's dialog
//     ("Day_1".. with "Claimed", "DailyStatusText", "ClaimBtn", "DailyCloseBtn"),
//   "RewardPanel", "PrivacyNotice" (NewPrivacyPolicy: "PrivacyPolicyBtn",
//     "PrivacyNoticeOkBtn"), and "LoadingScreenObj" (Loading: "LoadingBackground", "TipsText").
#pragma once

inline constexpr const char* kMainMenuSceneName = "MainMenu";

void BuildMainMenuScene();
