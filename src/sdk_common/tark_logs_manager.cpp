// See tark_logs_manager.h.
#include "sdk_common/tark_logs_manager.h"

TarkLogsManager* TarkLogsManager::instance() {
    if (TarkLogsManager* current = _instance->get()) return current;
    TarkLogsManager* found = engine::FindObjectOfType<TarkLogsManager>();
    if (!found) return nullptr;
    _instance = engine::Ref<TarkLogsManager>(found);
    // Only roots survive a load, so the tree holding the logger is kept whole.
    engine::DontDestroyOnLoad(found->transform()->root()->gameObject());
    return found;
}

bool TarkLogsManager::Enabled() {
    const TarkLogsManager* logger = instance();
    return logger && logger->_DebugLog;
}

std::string TarkLogsManager::FormatLine(std::string_view className, std::string_view text) {
    std::string line = "TarkLogsManager: ";
    line.append(className).append(": ").append(text);
    return line;
}

void TarkLogsManager::DebugLogNamed(std::string_view className, std::string_view text) {
    if (Enabled()) engine::Log::Info(FormatLine(className, text));
}

void TarkLogsManager::DebugLogErrorNamed(std::string_view className, std::string_view text) {
    if (Enabled()) engine::Log::Error(FormatLine(className, text));
}
