// The objective-level flow's hub. See game_controller.h.
#include "mission/game_controller.h"

#include "analytics/tark_analytics_manager.h"
#include "mission/level_controller.h"
#include "mission/ui_controller.h"
#include "platform/kits/fps/weapons.h"
#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {
// Picks the stored level and weapon at scene start, then settles the win: it pays the reward,
// opens the next level and brings up the panel after a delay. Init reads the saved choices,
// switches on one level and starts its LevelController. SetLevelComplete later uses that
// controller's completed and failed flags to accept a single win. Panels go through UIController
// and are skipped when there is none.
LevelController* LevelOf(GameObject* level) { return level ? level->GetComponent<LevelController>() : nullptr; }
}  // namespace

void GameController::Awake() {
    instance = Ref<GameController>(this);
    if (!playerWeaponComponent) playerWeaponComponent = FindObjectOfType<fps::PlayerWeapons>();
}

void GameController::Start() { Init(); }

void GameController::Init() {
    // Stored levels and items count from 1 while the arrays count from 0: a stored 3 becomes index
    // 2, and a missing value becomes -1.
    currentLevel = PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey, 0) - 1;
    isFirstLevelPlayedFirstTime = PlayerPrefs::GetInt(GameConfiguration::isPlayedFirstTimeKey, 0);
    currentWeaponIndex = PlayerPrefs::GetInt(GameConfiguration::SelectedItemKey, 0) - 1;
    // An index outside the list falls back to the first level and stores 1, so that
    // SetLevelComplete, which reads the key again, sees the level really played. With 5 levels, a
    // stored 6 gives index 5 and is reset.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(Levels.size())) {
        currentLevel = 0;
        PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, 1);
    }
    if (Levels.empty()) {
        Log::Error("GameController: the scene has no levels");
        return;
    }
    // The other levels are switched off before the chosen one is switched on, and the
    // LevelController is initialised after that.
    for (std::size_t i = 0; i < Levels.size(); ++i)
        if (Levels[i] && static_cast<int>(i) != currentLevel) Levels[i]->SetActive(false);
    GameObject* level = Levels[static_cast<std::size_t>(currentLevel)].get();
    if (level) level->SetActive(true);
    GetObjectivesDetail(level);
    if (auto* analytics = TarkAnalyticsManager::Instance())
        analytics->LogEvent(TarkAnalyticsEvent::LevelPlay, currentLevel + 1);
    if (auto* controller = LevelController::instance->get()) controller->Init();
    SelectWeapon();
}

void GameController::GetObjectivesDetail(GameObject* level) {
    LevelController* controller = LevelOf(level);
    if (!controller) return;
    if (auto* ui = UIController::instance->get()) ui->ShowObjectivePanel(controller->LevelObjectiveString);
}

void GameController::SelectWeapon() {
    if (weaponsUsedinGame.empty()) return;
    // "SelectedItem" is 0 until the shop stored an entry, and it is outside input: anything
    // that names no weapon of this scene plays the first one.
    if (currentWeaponIndex < 0 || currentWeaponIndex >= static_cast<int>(weaponsUsedinGame.size()))
        currentWeaponIndex = 0;
    // Ownership is cleared on the whole list first, so the chosen weapon is the one left available
    // from it.
    for (auto& weapon : weaponsUsedinGame)
        if (weapon) weapon->haveWeapon = false;
    fps::WeaponBehavior* chosen = weaponsUsedinGame[static_cast<std::size_t>(currentWeaponIndex)].get();
    if (!chosen) return;
    chosen->haveWeapon = true;
    // The holder is given the weapon's own weaponNumber, which need not equal its position in this
    // list.
    if (auto* weapons = playerWeaponComponent.get()) weapons->SelectWeapon(chosen->weaponNumber);
}

void GameController::SetLevelComplete() {
    LevelController* level = LevelController::instance->get();
    // A level is won once: a second report (the destination reached after the last wave, say)
    // would pay it again, and a level whose clock ran out is lost.
    if (level && (level->isLevelCompleted || level->isLevelFailed)) return;
    // Marked before any payment, so a further report during the panel delay returns early.
    if (level) level->isLevelCompleted = true;

    // From here currentLevel holds the stored number counted from 1, not the array index Init left
    // in it.
    currentLevel = PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey, 0);
    currentCompleteLevel = PlayerPrefs::GetInt(GameConfiguration::CompletedLevelsKey, 0);
    reward = headshotCount + (level ? level->levelCompletionReward : 0) + enemyKilled * kPerKill + kCompletionBonus;
    {
        PrefsBatch won;
        // Replaying an earlier level does not change the list: level 2 with 4 stored is skipped,
        // but the reward is still paid.
        if (currentLevel >= currentCompleteLevel) {
            if (currentLevel == 1 && isFirstLevelPlayedFirstTime == 0)
                PlayerPrefs::SetInt(GameConfiguration::isPlayedFirstTimeKey, 1);
            // The list opens one level past the one won, but never past the scene's last.
            const int open = std::min(currentLevel + 1, static_cast<int>(Levels.size()));
            // With 5 levels, winning level 3 with 3 stored opens 4, and winning level 5 stays at
            // 5. The max keeps the stored value from ever going down.
            PlayerPrefs::SetInt(GameConfiguration::CompletedLevelsKey, std::max(open, currentCompleteLevel));
        }
        GameConfiguration::AddCash(reward);
    }
    if (auto* analytics = TarkAnalyticsManager::Instance())
        analytics->LogEvent(TarkAnalyticsEvent::LevelComplete, currentLevel);
    Invoke(
        "ShowLevelCompletePanel", [this] { ShowLevelCompletePanel(); }, kCompletePanelDelay);
}

void GameController::ShowLevelCompletePanel() {
    if (auto* ui = UIController::instance->get()) ui->ShowLevelCompletePanel();
}

void GameController::ShowLevelFailedPanel() {
    if (auto* ui = UIController::instance->get()) ui->ShowLevelFailedPanel();
}
