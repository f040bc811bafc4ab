// The objective levels' drive command. See drive_objective_commands.h.
#include "app/drive_objective_commands.h"

#include "app/drive.h"
#include "mission/game_controller.h"
#include "mission/level_controller.h"
#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"

namespace squad {
namespace {

using engine::Json;
using engine::PlayerPrefs;

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later. A value outside the enum falls through to "?".
const char* KindName(LevelType type) {
    switch (type) {
        case LevelType::SimpleMode: return "Simple";
        case LevelType::WaveMode: return "Wave";
        case LevelType::DestinationMode: return "Destination";
    }
    return "?";
}

// The stored progress is in each answer, with 0 for a key never written. The fields about the
// level itself need both controllers.
DriveAnswer Objective(DriveSession& s, DriveArgs&) {
    Json fields = {{"selectedLevel", PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey, 0)},
                   {"completedLevels", PlayerPrefs::GetInt(GameConfiguration::CompletedLevelsKey, 0)}};
    GameController* game = GameController::instance->get();
    LevelController* level = LevelController::instance->get();
    // Tells a reader whether the level fields follow: with either controller missing this is false
    // and they are absent.
    fields["inPlay"] = game && level;
    if (game && level) {
        // currentLevel counts from zero, so with ten levels a value of 0 is reported as level 1 of
        // 10.
        fields["level"] = game->currentLevel + 1;
        fields["levels"] = game->Levels.size();
        fields["kind"] = KindName(level->levelType);
        fields["enemiesLeft"] = level->totalNumOfEnemies;
        fields["time"] = DriveFloat(level->timeForTHisLevel);
        fields["kills"] = game->enemyKilled;
        fields["headshots"] = game->headshotCount;
        fields["completed"] = level->isLevelCompleted;
        fields["failed"] = level->isLevelFailed;
        fields["reward"] = game->reward;
        // A level without a destination point reports false, and the null test must come first.
        fields["destinationOn"] = level->DestinationPoint && level->DestinationPoint->activeInHierarchy();
    }
    return SettleDriveAnswer(s, std::move(fields));
}

}  // namespace

void AddObjectiveDriveCommands(DriveRegistry& registry) {
    registry.Add({"objective",
                  {},
                  true,
                  "objective: the objective level in play (kind, enemies left, clock, kills, head shots, won or "
                  "lost, reward) and the stored progress",
                  Objective});
}

}  // namespace squad
