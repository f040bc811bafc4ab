#include "platform/device/quality_settings.h"

#include "platform/core/log.h"

namespace engine {
namespace {

struct QualityState {
    int level = QualitySettings::DefaultLevel;
    bool applyExpensive = true;
};

ClassState<QualityState>& State() {
    static ClassState<QualityState> state{};
    return state;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    // The game uses three levels: the menu's Low, Medium and High buttons choose 0, 1 and 2,
    // and the splash's memory check picks among the same three.
    static const std::vector<std::string> table = {"Low", "Medium", "High"};
    return table;
}

int QualitySettings::GetQualityLevel() { return State()->level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    int last = static_cast<int>(names().size()) - 1;
    int clamped = level < 0 ? 0 : (level > last ? last : level);
    if (clamped != level) {
        Log::Warning("QualitySettings: level " + std::to_string(level) + " is outside 0.." + std::to_string(last) +
                     ", using " + std::to_string(clamped));
    }
    State()->level = clamped;
    State()->applyExpensive = applyExpensiveChanges;
    Log::Info("QualitySettings: level " + std::to_string(clamped) + " (" + names()[clamped] + ")");
}

bool QualitySettings::lastApplyExpensiveChanges() { return State()->applyExpensive; }

}  // namespace engine
