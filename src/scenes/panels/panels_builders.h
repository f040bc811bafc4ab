// Builders of the side panels and the screen chrome that several scenes share: the grenade
// and medikit shop (menu and in-mission), the kept settings panel, the top bar, the ranking
// panel, the in-game panel of the objective levels and the frame-rate readout.
//
// Objects a game class holds in a named field are named after the field; the rest are named
// below so that `drive` scripts, the bot and tests reach them.
#pragma once

#include <string>

#include "platform/engine.h"
#include "scenes/content/panels_content.h"

class GameStat;
class GamePlayPanel;
class GernadeMedicSelection;
class RankingManager;
class SettingsPanel;
class TopBarGameplay;
class fps3;
namespace engine::fps {
class LookController;
}

// "GernadeMedicPanel" (hidden) carrying GernadeMedicSelection: "gernadeModel",
// "medicKitModel", "gernadeSpecs", "medicKitSpecs", "rightArrow", "leftArrow", "itemPriceText",
// "descriptionText", the counts "totalGernadeText" and "totalMedicKitsText" (each in its box
// "GernadeCount" / "MedicKitCount"), "GernadeBuyBtn", "GernadeBackBtn" and, with `withNext`
// (the menu's screen), "GernadeNextBtn".
GernadeMedicSelection* BuildGernadeMedicPanel(engine::Transform* parent, const PanelsContent& content, bool withNext);

// The mission's grenade and medikit panel under the gameplay canvas, the outcome controller's
// `gernadeMedicKitPanel`, opened by "GrenadeMedicBtn" on the pause panel.
void BuildInMissionGernadePanel(engine::Transform* canvas, GameStat& stat, const PanelsContent& content);

// The kept settings panel of the run, a root canvas "SettingsPanel" drawn over the screens and
// under the top bar: "_UIRoot" (hidden) with "Sound" / "Music" (captions "soundsOnOffText",
// "musicOnOffText", pictures "soundImage", "musicImage"), the slider "smoothMouse", the quality
// buttons "lowQualityImage", "mediumQualityImage", "highQualityImage" and "settingCloseBtn".
// Answers the live panel when one exists already.
SettingsPanel* BuildSettingsPanel();

// A top bar, a root canvas "TopBarGameplay": "_UIRoot" with "_TextCoinsTOtal", "_SettingBtn",
// "_MoreGamesBtn", "_WatchvideoBtn", "CashPlusBtn" and "_ExitBtn", and "_ExitPanel" (hidden)
// with "TopBarExitYesBtn" and "TopBarExitNoBtn". A bar built while another lives removes
// itself when it wakes.
TopBarGameplay* BuildTopBar();

// "rankingPanel" (hidden) carrying RankingManager and TabGroup: the tabs "TalentsTab",
// "KillsTab", "HeadshotsTab" (first child "Selected", the mark), the pages "TalentsPage",
// "KillsPage", "HeadshotsPage", the rows' container "RankingContent" (rows "RankingRow" with
// "nameLabel", "pointsLabel", "iconImage", "iconRank") and "RankingCloseBtn" (not wired).
RankingManager* BuildRankingPanel(engine::Transform* parent, const PanelsContent& content);

struct GamePlayPanelButtons {
    bool resume = false;
    bool next = false;
};
// A panel named `name` (hidden, with the text `title` over it) carrying GamePlayPanel:
// "HomeBtn", "ReplayBtn", optionally
// "resumeBtn" and "nextBtn", the texts "RewardsTxt", "enemykillsTxt", "headshotCountTxt", the
// switches "SoundImg" / "MusicImg" (captions "soundsOnOffText", "musicOnOffText") and the
// slider "SmoothMouseSlider". `look` is the scene's look component, if it has one.
GamePlayPanel* BuildGamePlayPanel(engine::Transform* parent, const std::string& name, const std::string& title,
                                  GamePlayPanelButtons buttons, engine::fps::LookController* look = nullptr);

// The frame-rate readout "fps3" with its text, over the top left corner of `canvas`.
fps3* BuildFps3(engine::Transform* canvas);
