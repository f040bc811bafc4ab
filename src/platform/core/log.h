// The engine log: one place that formats and records every debug line of the game and
// the engine. Lines are captured in memory for tests and `drive`, and echoed to stderr
// when the log switch asks for it. Nothing here ever reaches the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    int frame;  // Time::frameCount when the line was written
};

const char* ToString(LogLevel level);

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Captured lines of this run, oldest first. The capture keeps the newest `CaptureLimit`
    // lines so a long soak cannot grow without bound.
    static const std::vector<LogEntry>& Captured();
    static void ClearCapture();
    static bool Contains(std::string_view text);  // any captured line equal to text
    static std::size_t Count(std::string_view text);
    // Lines written since the process started, trimmed or cleared ones included: a reader
    // that keeps this number can find the lines that came after its last read.
    static std::uint64_t WrittenCount();

    // Switches (settings): echo to stderr, and the lowest level echoed.
    static void SetEcho(bool echo, LogLevel minimum = LogLevel::Info);
    static void SetCaptureLimit(std::size_t limit);

    static constexpr std::size_t DefaultCaptureLimit = 20000;
};

}  // namespace engine
