// The one reader of the level the player chose, and the clamp that every per-level table
// read goes through.
//
// The level selection stores the level under the environment-prefixed key ("<e>Level_Num"
// for the stored "SelectedEnvironment" e); nothing writes the bare "Level_Num", so every
// mission reader follows the prefixed key. After the last level of an environment has been
// won the stored index is one past the table; the tables are then read at their last entry
// while the stored value stays as it is.
#pragma once

#include <cstddef>
#include <string_view>

class LevelIndex {
public:
    // The stored "SelectedEnvironment" (0 when absent).
    static int StoredEnvironment();
    // The stored level index of the stored environment (0 when absent).
    static int Stored();
    // The stored level index of environment `environment`.
    static int StoredFor(int environment);

    // `index` moved into 0..size-1; logs one line naming `table` when it had to move it.
    // An empty table gives -1 (logged): the caller must not index it.
    static int ClampToTable(int index, std::size_t size, std::string_view table);
    // The same without the log line, for readers that run every frame.
    static int ClampQuietly(int index, std::size_t size);
};
