// See tark_logs_manager.h.
#include "sdk_common/tark_logs_manager.h"

// Finds the current logger and writes a service's line to the engine log, as information or as an
// error, only while that logger's switch is on.
TarkLogsManager* TarkLogsManager::instance() { return engine::FindSingleInstance(_instance); }

bool TarkLogsManager::Enabled() {
    const TarkLogsManager* logger = instance();
    return logger && logger->_DebugLog;
}

std::string TarkLogsManager::FormatLine(std::string_view className, std::string_view text) {
    std::string line = "TarkLogsManager: ";
    line.append(className).append(": ").append(text);
    return line;
}

// The switch is tested first, so no line is put together while logging is off.
void TarkLogsManager::DebugLogNamed(std::string_view className, std::string_view text) {
    if (Enabled()) engine::Log::Info(FormatLine(className, text));
}

void TarkLogsManager::DebugLogErrorNamed(std::string_view className, std::string_view text) {
    if (Enabled()) engine::Log::Error(FormatLine(className, text));
}
