// The infinite-mode fail panel and the stored bests.
#include "mission/fail_panel_infinit_mode.h"

#include <string>

#include "analytics/tark_analytics_manager.h"
#include "mission/custom_character_controller.h"
#include "mission/enemy_counter.h"
#include "state/game_configuration.h"

// Takes the finished run's kills and flags from the live counters, shows them beside the stored
// bests, then raises the stored bests where they were beaten. The Once key tells the first
// recorded run (0) from later ones (1), and the texts are filled before either branch writes. Both
// totals are logged at the end in every case.
void FailPanelInfinitMode::Start() {
    if (auto* counter = EnemyCounter::instance->get()) currentEnemyKills = counter->RemainingEnemies;
    if (auto* controller = CustomCharacterController::instance->get())
        currentFlagCaptured = controller->flagCapturedNumbers;

    // Any value other than 0 or 1 skips both branches, leaving the texts and the bests untouched.
    const int once = GameConfiguration::GetIntegerKeyValue(PrefKey::Once);
    if (once == 0) {
        previousEnemyKills = currentEnemyKills;
        previousFlagCaptured = currentFlagCaptured;
        // The texts are filled before the store: the previous bests shown are those before this run.
        UpdateText();
        GameConfiguration::SetIntegerKeyValue(PrefKey::PreviousEnemyKills, currentEnemyKills);
        GameConfiguration::SetIntegerKeyValue(PrefKey::PreviousFlagCaptured, currentFlagCaptured);
        GameConfiguration::SetIntegerKeyValue(PrefKey::Once, 1);
    } else if (once == 1) {
        previousEnemyKills = GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousEnemyKills);
        previousFlagCaptured = GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousFlagCaptured);
        UpdateText();
        // Kills and flags are compared separately, so one run can raise one best and not the
        // other. With a stored best of 12 kills, a run of 15 shows 12 beside 15 and then stores
        // 15; a run of 12 writes nothing.
        if (currentEnemyKills > previousEnemyKills)
            GameConfiguration::SetIntegerKeyValue(PrefKey::PreviousEnemyKills, currentEnemyKills);
        if (currentFlagCaptured > previousFlagCaptured)
            GameConfiguration::SetIntegerKeyValue(PrefKey::PreviousFlagCaptured, currentFlagCaptured);
    }
    if (auto* analytics = TarkAnalyticsManager::Instance()) {
        analytics->LogEvent("Infinite Mode Level Total Flags Captured: " + std::to_string(currentFlagCaptured));
        analytics->LogEvent("Infinite Mode Level Total Enemies Killed: " + std::to_string(currentEnemyKills));
    }
}

void FailPanelInfinitMode::UpdateText() {
    // The previous bests come straight from the store, not from the previous fields, which is why
    // this must be called before the new values are saved.
    if (previousEnemyKillsText)
        previousEnemyKillsText->text =
            std::to_string(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousEnemyKills));
    if (currentEnemyKillsText) currentEnemyKillsText->text = std::to_string(currentEnemyKills);
    if (previousFlagsCapturedText)
        previousFlagsCapturedText->text =
            std::to_string(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousFlagCaptured));
    if (currentFlagsCapturedText) currentFlagsCapturedText->text = std::to_string(currentFlagCaptured);
}
