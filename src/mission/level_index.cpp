// The level index reader and the per-level table clamp.
#include "mission/level_index.h"

#include <string>

#include "state/game_configuration.h"

// Reads the stored level under its environment's key and fits an index to a table's size, so one
// past the end reads the last entry.
int LevelIndex::StoredEnvironment() {
    return GameConfiguration::GetIntegerKeyValue(GameConfiguration::SelectedEnvironmentKey);
}

int LevelIndex::Stored() { return StoredFor(StoredEnvironment()); }

int LevelIndex::StoredFor(int environment) {
    return GameConfiguration::GetIntegerKeyValue(GameConfiguration::LevelNumKey(environment));
}

// Returns -1 for an empty table, otherwise the nearest valid index: with 10 entries, level 10
// gives 9 and level -2 gives 0.
int LevelIndex::ClampQuietly(int index, std::size_t size) {
    if (size == 0) return -1;
    if (index < 0) return 0;
    const int last = static_cast<int>(size) - 1;
    return index > last ? last : index;
}

// Logs on each call that has to move the index, so per-frame readers use ClampQuietly.
int LevelIndex::ClampToTable(int index, std::size_t size, std::string_view table) {
    const int clamped = ClampQuietly(index, size);
    if (clamped < 0) {
        engine::Log::Warning(std::string(table) + " has no entries; level " + std::to_string(index) +
                             " reads nothing from it");
    } else if (clamped != index) {
        engine::Log::Info(std::string(table) + ": level " + std::to_string(index) + " is past the table of " +
                          std::to_string(size) + ", reading level " + std::to_string(clamped));
    }
    return clamped;
}
