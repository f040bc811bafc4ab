// A level of the objective-level flow. See level_controller.h.
#include "mission/level_controller.h"

#include <cmath>
#include <cstdio>

#include "mission/game_controller.h"
#include "mission/ui_controller.h"
#include "platform/kits/fps/player.h"

using namespace engine;

void LevelController::Awake() { instance = Ref<LevelController>(this); }

void LevelController::FixedUpdate() {
    // A level that is over keeps its clock where it stopped: a win must not turn into a loss
    // while its complete panel is on its way.
    if (!isLevelCompleted && !isLevelFailed) UpdateTimeForThisLevel();
}

void LevelController::Init() {
    totalNumOfEnemies = static_cast<int>(enemies.size());
    GameController* game = GameController::instance->get();
    if (game && game->PlayerCharacter && InitialPlayerPos) {
        Transform* player = game->PlayerCharacter->transform();
        player->setPosition(InitialPlayerPos->position());
        // The look component turns the player on top of its base, so the start point's
        // heading becomes that base; a character without one is turned directly.
        if (auto* look = game->PlayerCharacter->GetComponentInChildren<fps::LookController>())
            look->SetBaseOrientation(InitialPlayerPos->rotation());
        else
            player->setRotation(InitialPlayerPos->rotation());
    }
    CheckForLevelType();
    if (auto* ui = UIController::instance->get()) ui->EnemyCountUpdate(totalNumOfEnemies);
}

void LevelController::CheckForLevelType() {
    if (auto* ui = UIController::instance->get()) ui->SHowEnemyCountObj(levelType != LevelType::WaveMode);
}

std::string LevelController::ClockText(float seconds) {
    // Whole seconds: a reading of 59.7 shows 00:59, never 00:60.
    const int whole = static_cast<int>(std::floor(std::max(seconds, 0.0f)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

void LevelController::UpdateTimeForThisLevel() {
    if (timeForTHisLevel <= 0.5f) {
        isLevelFailed = true;
        if (auto* game = GameController::instance->get()) game->ShowLevelFailedPanel();
        return;
    }
    timeForTHisLevel -= Time::fixedDeltaTime();
    if (auto* ui = UIController::instance->get())
        if (ui->timeTxt) ui->timeTxt->text = ClockText(timeForTHisLevel);
}

void LevelController::UpdateEnemyCount() {
    GameController* game = GameController::instance->get();
    if (game) game->enemyKilled += 1;
    totalNumOfEnemies -= 1;
    if (auto* ui = UIController::instance->get()) ui->EnemyCountUpdate(totalNumOfEnemies);
    Log::Info("Total Enemies :  " + std::to_string(totalNumOfEnemies));
    if (totalNumOfEnemies >= 1) return;
    switch (levelType) {
        case LevelType::DestinationMode:
            if (DestinationPoint) DestinationPoint->SetActive(true);
            break;
        case LevelType::SimpleMode:
            Log::Info("Level Complete");
            if (game) game->SetLevelComplete();
            break;
        case LevelType::WaveMode: break;  // the wave sequencer ends the level
    }
}
