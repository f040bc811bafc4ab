// The analytics service's SDK as the game reaches it: a start-up builder (crash reporting,
// its own log switch and level, the API key) and the one-argument event call. This is our
// own small kit in place of the phone SDK, so that a developer can read what the game logged.
//
// Once started, every event is recorded in order with the session's number and the time:
//   - always in this run's memory (the newest kRecentLimit, for drive and tests);
//   - with a disk store (the preference store is a file), also as one JSON line per event
//     in kEventsFile in the data folder, appended and flushed per event:
//         {"session":3,"time":12.5,"utc":"2026-12-25T04:00:00Z","event":"play-btn-click"}
//     "time" is seconds of real time since the session started. When the file would pass
//     kRotateBytes it becomes kRotatedFile (replacing the previous one) and a new file begins.
// Session numbers count starts: 1 in memory; on disk one more than the last line on file.
//
// Before it is started the SDK records nothing (the event call answers NotStarted), as the
// phone SDK drops events it cannot send. The API key decides nothing here beyond being
// well-formed, and it is never written to a log or a file.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::analyticssdk {

enum class SdkLogLevel { Verbose, Debug, Info, Warn, Error };
const char* ToString(SdkLogLevel level);

enum class EventResult { Recorded, NotStarted, Refused };

struct EventRecord {
    std::uint64_t session = 0;
    double time = 0;  // seconds since the session started
    std::string utc;  // wall-clock time, ISO 8601
    std::string name;
};

class Analytics {
public:
    static constexpr const char* kEventsFile = "analytics-events.jsonl";
    static constexpr const char* kRotatedFile = "analytics-events.1.jsonl";
    static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
    static constexpr std::size_t kMaxNameBytes = 255;  // the phone SDK refuses longer names
    static constexpr std::size_t kRecentLimit = 4096;

    class Builder {
    public:
        Builder& withCrashReporting(bool on);
        Builder& withLogEnabled(bool on);
        Builder& withLogLevel(SdkLogLevel level);
        // Starts the session. False (and one log line that never shows the key) when the
        // key is not 20 upper-case letters or digits, or when a session already runs.
        bool build(std::string_view apiKey);

    private:
        bool crashReporting_ = false;
        bool logEnabled_ = false;
        SdkLogLevel logLevel_ = SdkLogLevel::Warn;
    };

    // Records `name` when started; the name must be 1..kMaxNameBytes bytes.
    static EventResult logEvent(std::string_view name);

    static bool isStarted();
    static std::uint64_t session();
    static bool crashReporting();
    static bool logEnabled();
    static SdkLogLevel logLevel();

    // This run's records, oldest first, and how many were ever recorded in this run (a
    // reader keeps the count it saw to ask for what came since).
    static const std::deque<EventRecord>& Recent();
    static std::uint64_t RecordedCount();
    // Event calls of this run, recorded or not.
    static std::uint64_t CallCount();
    // How often each name was recorded in this run. Past kMaxCountedNames distinct names,
    // the rest are counted under kOtherNames, so a name carrying a number stays bounded.
    static constexpr std::size_t kMaxCountedNames = 1024;
    static constexpr const char* kOtherNames = "(other names)";
    static const std::map<std::string, std::uint64_t, std::less<>>& CountsByName();

    // The events file of this run (disk store only), once started.
    static std::optional<std::filesystem::path> EventsFile();
    // Tests name a folder instead of the preference store's.
    static void SetEventsFolder(std::optional<std::filesystem::path> folder);
    // The folder events go to: the override, else the disk store's folder, else none.
    static std::optional<std::filesystem::path> EventsFolder();

    static bool IsValidApiKey(std::string_view key);

    // One line of an events file; nothing when it is not one (a torn last line, garbage).
    static std::optional<EventRecord> ParseLine(std::string_view line);
    static std::string FormatLine(const EventRecord& record);
    // The records of a data folder, oldest first: the rotated file, then the current one.
    // Unreadable lines are skipped and counted in `skipped`.
    static std::vector<EventRecord> ReadFolder(const std::filesystem::path& folder, std::size_t* skipped = nullptr);
};

}  // namespace engine::analyticssdk
