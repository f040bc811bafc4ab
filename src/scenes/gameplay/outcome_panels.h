// The gameplay scene's outcome side, under the gameplay canvas: the outcome controller
// "GameStat" (with the enemy counter) and its panels, the result figures' "StatsPanel", and
// the overlays that come after them (in-mission weapon panel, gift, rating, loading, fades).
//
// Each builder creates its objects in the order the scene draws them; a hand-built mission
// scene calls the same builders to get the same panels.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "mission/my_npc_wave_manager.h"
#include "platform/engine.h"

class EnemyCounter;
class GameStat;
class GiftPanel;
class RateUsPanelNew;

struct OutcomePanels {
    engine::Ref<GameStat> stat;
    engine::Ref<EnemyCounter> counter;           // on the same object
    engine::Ref<engine::GameObject> objectives;  // "ObjectivePanel"
    engine::Ref<engine::Button> objectiveOk;     // its "ObjectiveOkBtn", wired by whoever owns the objectives
};

// The root "GameStat" (GameStat + EnemyCounter), then under `canvas`: "ObjectivePanel"
// (`objective` in "ObjectiveText", "ObjectiveOkBtn"), "talentsBar" with its six entries,
// "PausePanel" ("ResumeBtn", "PauseRestartBtn", "PauseHomeBtn", "talentsBarForPause"),
// "CompletePanel" (RewardText, KillReward, "NextBtn", "CompleteRestartBtn",
// "CompleteHomeBtn", doubleRewardedVideoBtn, tryWeaponBtn, moreCoinsBtn), "FailPanel" and
// "FailPanelInifiniteMode", each with Restart and Home. Every button is wired to the
// outcome controller.
OutcomePanels BuildOutcomePanels(engine::Transform* canvas, const std::string& objective);

// The result figures: each text's name, the wave manager's member that fills it, and its
// place in the panel's count-up (the total last; -1: shown at once).
struct ResultFigure {
    const char* name;
    engine::Ref<engine::Text> MyNPCWaveManager::*field;
    int countUp;
};
inline constexpr ResultFigure kResultFigures[] = {
    {"TotalCash", &MyNPCWaveManager::TotalCash, 4},
    {"HeadShot", &MyNPCWaveManager::HeadShot, -1},
    {"Timeremain", &MyNPCWaveManager::Timeremain, -1},
    {"totalEnemykilled", &MyNPCWaveManager::totalEnemykilled, -1},
    {"NoofCollectcoinpack", &MyNPCWaveManager::NoofCollectcoinpack, -1},
    {"Coincollected", &MyNPCWaveManager::Coincollected, 1},
    {"Coinheadshot", &MyNPCWaveManager::Coinheadshot, 2},
    {"Cointime", &MyNPCWaveManager::Cointime, 3},
    {"Coinenemykilled", &MyNPCWaveManager::Coinenemykilled, 0},
};

struct StatsPanel {
    engine::Ref<engine::GameObject> panel;
    std::array<engine::Ref<engine::Text>, std::size(kResultFigures)> figures;  // as kResultFigures
};

// "StatsPanel" with one text per result figure and the count-up over the cash figures; the
// outcome controller shows it a second after the result panel.
StatsPanel BuildStatsPanel(engine::Transform* canvas, GameStat& stat);
// The wave manager's result-figure members, from the panel.
void ConnectResultFigures(MyNPCWaveManager& waves, const StatsPanel& stats);

struct Overlays {
    engine::Ref<GiftPanel> gift;
    engine::Ref<RateUsPanelNew> rateUs;
    engine::Ref<engine::GameObject> fade, fade2;
};

// "GamePlayWeaponSelection" (switching the player controller's weapon), "giftPanel"
// ("giftImage", "GiftVideoBtn", "GiftCloseBtn"), "RateUsPanel" ("Star_1".."Star_5" with
// "fillStar", "RateLaterBtn"; its yesBTN and noBTN wait on the complete panel),
// "LoadingPanel", "FadeImage" and "FadeImage2"; the outcome controller holds each.
Overlays BuildOverlays(engine::Transform* canvas, GameStat& stat);
