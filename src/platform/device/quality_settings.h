// Graphics quality levels: a device switch the game sets and a front end reads. The level
// is class-wide and returns to the default at each new run.
#pragma once

#include <string>
#include <vector>

#include "platform/core/class_state.h"

namespace engine {

class QualitySettings {
public:
    // Index 0 is the lowest: "Low", "Medium", "High".
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Out-of-range levels are clamped to the table (and logged as such).
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool lastApplyExpensiveChanges();

    static constexpr int DefaultLevel = 2;  // "High" until the game chooses
};

}  // namespace engine
