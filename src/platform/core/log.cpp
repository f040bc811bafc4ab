#include "platform/core/log.h"
#include "platform/json/json.h"

#include <cstdio>

#include "platform/core/time.h"

namespace engine {
namespace {
struct LogState {
    std::vector<LogEntry> lines;
    bool echo = false;
    LogLevel echoMinimum = LogLevel::Info;
    std::size_t limit = Log::DefaultCaptureLimit;
    std::uint64_t written = 0;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.lines.size() >= s.limit && !s.lines.empty()) {
        // Drop the older half at once so trimming stays amortised O(1) per line.
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<long>(s.lines.size() / 2));
    }
    s.lines.push_back(LogEntry{level, std::string(text), Time::frameCount()});
    ++s.written;
    if (s.echo && level >= s.echoMinimum) {
        // Log lines carry outside texts (content names, server answers): what a terminal would
        // obey, a line break among them, is echoed escaped. The captured line stays as written.
        const std::string shown = ForTerminal(text);
        std::fprintf(stderr, "[%s] %s\n", ToString(level), shown.c_str());
    }
}

const std::vector<LogEntry>& Log::Captured() { return State().lines; }
void Log::ClearCapture() { State().lines.clear(); }
std::uint64_t Log::WrittenCount() { return State().written; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

std::size_t Log::Count(std::string_view text) {
    std::size_t n = 0;
    for (const auto& e : State().lines) n += (e.text == text);
    return n;
}

void Log::SetEcho(bool echo, LogLevel minimum) {
    State().echo = echo;
    State().echoMinimum = minimum;
}

void Log::SetCaptureLimit(std::size_t limit) { State().limit = limit == 0 ? 1 : limit; }

}  // namespace engine
