// The simulated analytics SDK. See analytics_sdk.h.
#include "platform/kits/analyticssdk/analytics_sdk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/json/json.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace engine::analyticssdk {
namespace {

namespace fs = std::filesystem;

// Runs one analytics session: the Builder checks the key, numbers the session and picks the file,
// then logEvent stamps each accepted name and stores it. Append writes the record as one JSON
// line, opening the file at the first record and rotating it when full, while memory keeps the
// latest records and counts by name. Session numbers come from the lines of earlier runs, so
// FormatLine and ParseLine must stay in step. A file failure ends writing but not recording.
struct SessionState {
    bool started = false;
    std::uint64_t session = 0;
    double startTime = 0;
    bool crashReporting = false;
    bool logEnabled = false;
    SdkLogLevel logLevel = SdkLogLevel::Warn;
    // Empty when no folder is available; Append then does nothing and events live in memory alone.
    std::optional<fs::path> file;
    std::shared_ptr<std::FILE> out;  // open for appending while the session runs
    // Kept up to date by hand, so the rotation test needs no file-system query per record.
    std::uintmax_t fileBytes = 0;
    bool writeFailed = false;  // said once; the records stay in memory
    std::deque<EventRecord> recent;
    std::uint64_t recorded = 0;
    std::uint64_t calls = 0;
    // The transparent comparison lets logEvent look up a string_view without building a string for
    // each call.
    std::map<std::string, std::uint64_t, std::less<>> counts;
};

ClassState<SessionState> state{};
// Kept outside SessionState so it can be set before a session starts. It is read when the session
// starts; changing it later does not move the running session's file.
ClassState<std::optional<fs::path>> folderOverride{};

void SdkLog(SdkLogLevel level, const std::string& text) {
    // Relies on the levels being declared from least to most severe: with logLevel at Warn, an
    // Info text is dropped and an Error passes.
    if (!state->logEnabled || level < state->logLevel) return;
    LogLevel engineLevel = level >= SdkLogLevel::Error  ? LogLevel::Error
                           : level >= SdkLogLevel::Warn ? LogLevel::Warning
                                                        : LogLevel::Info;
    Log::Write(engineLevel, "Analytics SDK: " + text);
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills the caller's own struct instead of the shared buffer of gmtime. The text
    // takes 20 characters and its terminator, well within the 32 bytes.
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// The session of the last readable line of a file, read from its tail only (the file may
// be a megabyte); a line torn by a killed run is passed over.
std::optional<std::uint64_t> LastSessionIn(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0) return std::nullopt;
    // A file of 1,000,000 bytes is read from 991,808. The tail may begin inside a line; that
    // fragment fails to parse and is passed over like a torn one.
    std::streamoff from = std::max<std::streamoff>(0, size - 8192);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t end = tail.size();
    // Walks back line by line. For "A\nB\n" end is 4: the newline at 3 leaves an empty piece,
    // which does not parse, so end becomes 3; the newline at 1 then gives "B". The test for zero
    // also keeps end - 1 from wrapping round.
    while (end > 0) {
        std::size_t start = tail.rfind('\n', end - 1);
        std::size_t first = start == std::string::npos ? 0 : start + 1;
        if (auto record = Analytics::ParseLine(std::string_view(tail).substr(first, end - first)))
            return record->session;
        if (start == std::string::npos) break;
        end = start;
    }
    return std::nullopt;
}

std::uint64_t LastSession(const fs::path& folder) {
    // The current file holds the newer lines, so it is asked first; the rotated one serves when
    // the current file is missing or has no readable line. The 0 for neither makes the first
    // session number 1.
    for (const char* name : {Analytics::kEventsFile, Analytics::kRotatedFile})
        if (auto session = LastSessionIn(folder / name)) return *session;
    return 0;
}

bool OpenFile() {
    std::FILE* f = std::fopen(state->file->c_str(), "ab");
    if (!f) return false;
    // The deleter closes the file when the pointer is reset, as rotation does, or when the session
    // state goes away.
    state->out.reset(f, [](std::FILE* p) { std::fclose(p); });
    std::error_code ec;
    auto size = fs::file_size(*state->file, ec);
    state->fileBytes = ec ? 0 : size;
    // An empty file has no last byte, and seeking one back from its end would fail.
    if (state->fileBytes > 0) {
        // A run killed in the middle of a line left it without its end: close it, or the
        // next record would be glued to the torn one.
        std::ifstream last(*state->file, std::ios::binary);
        last.seekg(-1, std::ios::end);
        if (last.get() != '\n' && std::fputc('\n', f) != EOF) ++state->fileBytes;
    }
    return true;
}

void WriteFailed(const std::string& why) {
    if (state->writeFailed) return;
    state->writeFailed = true;
    // Not through the SDK's own switch: losing the file is the developer's business either way.
    Log::Warning("Analytics SDK: events are kept in memory only from now on: " + why);
}

void Append(const EventRecord& record) {
    if (!state->file || state->writeFailed) return;
    std::string line = Analytics::FormatLine(record) + "\n";
    // A line that exactly reaches kRotateBytes still fits; one byte more rotates first. The test
    // for a non-empty file stops a very long line from rotating an empty one. The size is known
    // once the file is open, so a session's first record goes into the file as found.
    if (state->out && state->fileBytes > 0 && state->fileBytes + line.size() > Analytics::kRotateBytes) {
        // Closed before the rename, so that the test below opens a fresh file under the old name.
        // The rename replaces an earlier rotated file, which bounds the history to two files.
        state->out.reset();
        std::error_code ec;
        fs::rename(*state->file, state->file->parent_path() / Analytics::kRotatedFile, ec);
        if (ec) return WriteFailed("could not rotate " + state->file->string() + ": " + ec.message());
    }
    if (!state->out && !OpenFile()) return WriteFailed("could not open " + state->file->string());
    bool ok = std::fwrite(line.data(), 1, line.size(), state->out.get()) == line.size();
    // Flushed for each record, so lines already written survive a killed process. fflush stands
    // before ok so that it runs even after a short write.
    ok = std::fflush(state->out.get()) == 0 && ok;
    if (!ok) return WriteFailed("could not write " + state->file->string());
    state->fileBytes += line.size();
}

}  // namespace

const char* ToString(SdkLogLevel level) {
    switch (level) {
        case SdkLogLevel::Verbose: return "verbose";
        case SdkLogLevel::Debug: return "debug";
        case SdkLogLevel::Info: return "info";
        case SdkLogLevel::Warn: return "warn";
        case SdkLogLevel::Error: return "error";
    }
    return "warn";
}

Analytics::Builder& Analytics::Builder::withCrashReporting(bool on) {
    // Options are held in the builder and reach the session in build, so changing them afterwards
    // has no effect on it.
    crashReporting_ = on;
    return *this;
}
Analytics::Builder& Analytics::Builder::withLogEnabled(bool on) {
    logEnabled_ = on;
    return *this;
}
Analytics::Builder& Analytics::Builder::withLogLevel(SdkLogLevel level) {
    logLevel_ = level;
    return *this;
}

bool Analytics::Builder::build(std::string_view apiKey) {
    // Both refusals come before any change to the state, so a running session keeps its options,
    // and after a bad key the start can be tried again.
    if (state->started) {
        Log::Warning("Analytics SDK: a session already runs; the second start is ignored");
        return false;
    }
    if (!IsValidApiKey(apiKey)) {
        Log::Error("Analytics SDK: the API key is not 20 upper-case letters or digits; analytics not started");
        return false;
    }
    SessionState& s = state.get();
    s.started = true;
    s.crashReporting = crashReporting_;
    s.logEnabled = logEnabled_;
    s.logLevel = logLevel_;
    s.startTime = Time::unscaledTime();
    s.file.reset();
    // Without a folder there are no earlier runs to read, so the number stays 1.
    s.session = 1;
    if (auto folder = EventsFolder()) {
        s.file = *folder / kEventsFile;
        // A last line from session 7 makes this one 8. The number comes from written lines, so a
        // session that wrote none leaves no mark and its number is given again.
        s.session = LastSession(*folder) + 1;
    }
    SdkLog(SdkLogLevel::Info, "session " + std::to_string(s.session) + " started" +
                                  (s.crashReporting ? " with crash reporting" : "") +
                                  (s.file ? ", events in " + s.file->string() : ", events in memory"));
    return true;
}

EventResult Analytics::logEvent(std::string_view name) {
    // Counted before any test, so CallCount minus RecordedCount is the number of calls turned
    // away.
    ++state->calls;
    if (!state->started) return EventResult::NotStarted;
    // The limit is in bytes, not characters, so a name in a multi-byte script reaches it with
    // fewer letters.
    if (name.empty() || name.size() > kMaxNameBytes) {
        SdkLog(SdkLogLevel::Warn, "event refused: a name is 1 to 255 bytes, this one " + std::to_string(name.size()));
        return EventResult::Refused;
    }
    EventRecord record{state->session, Time::unscaledTime() - state->startTime, UtcNow(), std::string(name)};
    SdkLog(SdkLogLevel::Verbose, "event " + Quoted(name));
    // Must come before the push below, which moves the record away.
    Append(record);
    state->recent.push_back(std::move(record));
    while (state->recent.size() > kRecentLimit) state->recent.pop_front();
    // Goes on rising after old records leave recent, so it can exceed the size of that queue.
    ++state->recorded;
    auto& counts = state->counts;
    // Once kMaxCountedNames names are held, further new names share the kOtherNames entry while
    // names already known keep their own count. That shared entry may come on top, so the map
    // holds at most kMaxCountedNames + 1 entries.
    if (auto it = counts.find(name); it != counts.end())
        ++it->second;
    else if (counts.size() < kMaxCountedNames)
        counts.emplace(std::string(name), 1);
    else
        ++counts[kOtherNames];
    return EventResult::Recorded;
}

bool Analytics::isStarted() { return state->started; }
std::uint64_t Analytics::session() { return state->session; }
bool Analytics::crashReporting() { return state->crashReporting; }
bool Analytics::logEnabled() { return state->logEnabled; }
SdkLogLevel Analytics::logLevel() { return state->logLevel; }
// The caller gets the live queue: a later logEvent may drop its oldest element, so copy what must
// outlast the next event.
const std::deque<EventRecord>& Analytics::Recent() { return state->recent; }
std::uint64_t Analytics::RecordedCount() { return state->recorded; }
std::uint64_t Analytics::CallCount() { return state->calls; }
const std::map<std::string, std::uint64_t, std::less<>>& Analytics::CountsByName() { return state->counts; }
std::optional<fs::path> Analytics::EventsFile() { return state->file; }

void Analytics::SetEventsFolder(std::optional<fs::path> folder) { folderOverride = std::move(folder); }

std::optional<fs::path> Analytics::EventsFolder() {
    // Passing nullopt to SetEventsFolder brings back the persistent store's folder.
    if (folderOverride.get()) return folderOverride.get();
    return PersistentStoreFolder();
}

bool Analytics::IsValidApiKey(std::string_view key) {
    if (key.size() != 20) return false;
    // unsigned char matters, since isdigit is undefined for negative values. Letters are compared
    // by range, so the locale cannot let others in.
    for (unsigned char c : key)
        if (!std::isdigit(c) && !(c >= 'A' && c <= 'Z')) return false;
    return true;
}

std::string Analytics::FormatLine(const EventRecord& record) {
    // The compact dump has no line breaks and escapes those inside a name, so one record is one
    // line, as ReadFolder and LastSessionIn need.
    Json line = Json::object();
    line["session"] = record.session;
    // Narrowed to float, so a time read back can differ slightly from the one in memory.
    line["time"] = JsonFloat(static_cast<float>(record.time));
    line["utc"] = record.utc;
    line["event"] = record.name;
    // Names can carry outside text (a promoted package's name); bytes that are not UTF-8 are
    // replaced rather than thrown on.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<EventRecord> Analytics::ParseLine(std::string_view line) {
    auto parsed = ParseJson(line, JsonLimits{4, 4096});
    if (!parsed.ok() || !parsed.value->is_object()) return std::nullopt;
    const Json& v = *parsed.value;
    std::string error;
    auto session = JsonGetInt(v, "session", &error);
    auto time = JsonGetNumber(v, "time", &error);
    auto event = JsonGetString(v, "event", &error);
    // A negative session is refused before the cast, which would turn -1 into the largest 64-bit
    // number and spoil the numbering of the next run.
    if (!session || *session < 0 || !time || !event) return std::nullopt;
    EventRecord record{static_cast<std::uint64_t>(*session), *time, {}, *event};
    // The utc text is optional: a line without it still counts as a record, with an empty string
    // there.
    if (auto utc = v.find("utc"); utc != v.end() && utc->is_string()) record.utc = utc->get<std::string>();
    return record;
}

std::vector<EventRecord> Analytics::ReadFolder(const fs::path& folder, std::size_t* skipped) {
    std::vector<EventRecord> out;
    std::size_t bad = 0;
    // The rotated file is older, so reading it first returns the records in the order they were
    // written. A missing file gives no lines and adds nothing to skipped.
    for (const char* name : {kRotatedFile, kEventsFile}) {
        std::ifstream in(folder / name, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // Empty lines are passed over without counting as bad; a torn or foreign line is
            // counted and reading goes on.
            if (line.empty()) continue;
            if (auto record = ParseLine(line))
                out.push_back(std::move(*record));
            else
                ++bad;
        }
    }
    if (skipped) *skipped = bad;
    return out;
}

}  // namespace engine::analyticssdk
