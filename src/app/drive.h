// `squad drive`: a scripted session over the engine runtime with the simulated clock.
//
// One command per line (a JSON object, or the word form `cmd key=value ...`), one JSON
// answer per line: {"ok":true,...} or {"ok":false,"error":"..."}. A bad line is answered
// with an error naming the problem and the session goes on; only `quit` or the end of the
// input ends it. Blank lines and lines starting with '#' are comments and get no answer.
//
// Commands live in one registry (DriveRegistry): each names its fields, says whether it
// needs a booted scene and holds its handler. Adding a command is one Add() call in the
// module that owns what it drives; DefaultDriveRegistry() lists those modules.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/json/json.h"
#include "platform/settings/settings.h"

namespace squad {

class ReplayRecorder;
class SessionClock;
struct StateDigest;

struct DriveOptions {
    engine::SettingsSource source;              // reloaded, with a boot's own overrides, at every boot
    engine::Settings settings;                  // as loaded from `source`
    std::vector<engine::SceneEntry> buildList;  // empty: the game's build list
    // Each run's clock; empty: the simulated 1/60 s frame (the window passes its real clock).
    std::function<std::unique_ptr<engine::Clock>()> clock;
    // One frame of a run; empty: Runtime::Step. The window steps, draws and shows a frame.
    std::function<void(engine::Runtime&)> stepFrame;
};

struct DriveAnswer {
    bool ok = true;
    std::string error;
    engine::Json fields = engine::Json::object();

    static DriveAnswer Ok(engine::Json fields = engine::Json::object());
    static DriveAnswer Fail(std::string error);
    engine::Json ToJson() const;
};

// Outside texts in messages, escaped for a terminal (see engine::Quoted).
using engine::Quoted;

// The fields of one command, read with the checks every command shares. A read that
// fails records the first problem; the handler then answers args.Fail().
class DriveArgs {
public:
    DriveArgs(std::string cmd, const engine::Json& object) : cmd_(std::move(cmd)), object_(object) {}

    const std::string& cmd() const { return cmd_; }
    const engine::Json& object() const { return object_; }
    bool Has(std::string_view key) const { return object_.contains(key); }

    std::optional<std::string> String(std::string_view key);
    // Numbers are range-checked where they are read: outside min..max (or not finite) is a problem.
    std::optional<std::int64_t> Int(std::string_view key, std::int64_t min, std::int64_t max);
    std::optional<double> Number(std::string_view key, double min, double max);
    std::optional<bool> Bool(std::string_view key);
    // An optional field: `otherwise` when it is absent.
    std::optional<bool> Bool(std::string_view key, bool otherwise);
    const engine::Json* Object(std::string_view key);

    // Records a problem of the handler's own (unknown object, wrong component...).
    void Problem(std::string text) {
        if (error_.empty()) error_ = std::move(text);
    }
    const std::string& error() const { return error_; }
    // The answer to a command that met a problem: the first one recorded.
    DriveAnswer Fail() const { return DriveAnswer::Fail(error_.empty() ? "failed" : error_); }

private:
    std::string cmd_;
    const engine::Json& object_;
    std::string error_;
};

class DriveSession;
using DriveHandler = std::function<DriveAnswer(DriveSession&, DriveArgs&)>;

struct DriveCommand {
    std::string name;
    std::vector<std::string> fields;  // accepted fields besides "cmd"; others are refused
    bool needsBoot = true;
    std::string usage;  // one line for `help`
    DriveHandler handler;
};

class DriveRegistry {
public:
    void Add(DriveCommand command);
    const DriveCommand* Find(std::string_view name) const;
    const std::map<std::string, DriveCommand, std::less<>>& commands() const { return commands_; }

private:
    std::map<std::string, DriveCommand, std::less<>> commands_;
};

// Every module's commands.
DriveRegistry DefaultDriveRegistry();
// `squad drive`'s options beyond the session's: a file to record the session to.
struct DriveRunOptions {
    std::ostream* record = nullptr;
};
// The engine's own: boot, advance, tap, slider, text, pref, setpref, tree, audio, log, back,
// scene, daily_clock, help, quit.
void AddEngineDriveCommands(DriveRegistry& registry);

class DriveSession {
public:
    DriveSession(DriveOptions options, DriveRegistry registry);
    ~DriveSession();
    DriveSession(const DriveSession&) = delete;
    DriveSession& operator=(const DriveSession&) = delete;

    // One input line to its answer; nothing for a blank or comment line.
    std::optional<engine::Json> Handle(std::string_view line);
    bool finished() const { return finished_; }

    // For handlers.
    bool booted() const { return runtime_ != nullptr; }
    // Runs started so far (each boot is one): tells a new runtime from an old one at the same address.
    std::uint64_t runsStarted() const { return runsStarted_; }
    engine::Runtime& runtime() { return *runtime_; }
    const DriveOptions& options() const { return options_; }
    const DriveRegistry& registry() const { return registry_; }
    // Starts a new run: the old runtime (if any) ends first, class-wide state resets.
    void StartRun(const engine::Settings& settings, std::uint64_t seed);
    void EndRun();
    // Frames of the run through the session's stepper, stopping early on a failed or quit run;
    // seconds as the runtime counts them (the nearest number of frames, at least one).
    void StepFrames(int frames);
    void StepSeconds(double seconds);
    void Finish() { finished_ = true; }
    // Replays (drive_replay.h). From now on the session is written to `out` as a replay script.
    void Record(std::ostream& out);
    bool recording() const { return recorder_ != nullptr; }
    // A portable command a front end carried out by itself, outside any command of the script
    // (the window's focus going and coming back: `pause`, `resume`), written to the recording
    // where it happened so the replay carries it out there too.
    void RecordOutside(const engine::Json& command);
    // The run's clock (null before a boot): a replay forces its recorded steps through it.
    SessionClock* clock() { return clock_; }
    // Set once recorded frames were played: the session ends by printing its digest.
    bool replaying = false;
    // The end of the session: a recording gets its digest line; a recording or a replay prints
    // "state digest HEX at frame N" to `errors`. The run is still there for that.
    void Close(std::ostream* errors, const char* tool);
    // Number of log lines written when the log was last read.
    std::uint64_t logMark = 0;
    // Numbers for objects a script names by number (the characters of `enemies`): the first
    // sighting in a run gives the next number, which then names that object for the whole run.
    int StableId(engine::GameObject& object);
    // The object given that number, or null when it is gone (or never was).
    engine::GameObject* ByStableId(std::int64_t id) const;

private:
    DriveOptions options_;
    DriveRegistry registry_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<engine::Ref<engine::GameObject>> stableIds_;  // id n is element n - 1
    bool finished_ = false;
    std::uint64_t runsStarted_ = 0;
    void FrameStarting(double step);
    bool RecordsFrames() const;
    bool Portable(std::string_view name) const;
    std::vector<std::string> portable_;  // the commands a replay without a window knows
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<StateDigest> quitDigest_;  // the state when `quit` came
    SessionClock* clock_ = nullptr;  // owned by the runtime
    std::string handling_;           // the command running; empty between commands
    bool closed_ = false;
};

// Shared by every module's handlers.
// The object a command's "target" field names: a path from a root ("Canvas/Panel/Btn")
// or a name (the first active match in scene order, else the first inactive one).
// Inactive objects are found too, so a press on one can be answered "not delivered".
engine::GameObject* FindDriveTarget(DriveSession& session, DriveArgs& args);
// The answer of a command that ran game code: an error if the run stopped on bad content
// (the run ends), "quit":true if the game asked to quit (the session ends), and the frame.
DriveAnswer SettleDriveAnswer(DriveSession& session, engine::Json fields);
// The shortest decimal that reads back as the same float, so 0.3f answers 0.3.
inline engine::Json DriveFloat(float value) { return engine::JsonFloat(value); }

// Reads commands until `quit` or the end of `in`, writing one answer line per command.
// Returns 0, or 1 when the input could not be read or a line was over the limit (the session
// then ends: the rest of such a line cannot be told from the next command); `errors` hears why.
int RunDrive(std::istream& in, std::ostream& out, const DriveOptions& options, std::ostream* errors = nullptr,
             DriveRunOptions run = {});

// Text of a JSON value as an answer line: invalid UTF-8 from game texts is replaced, never thrown.
std::string AnswerLine(const engine::Json& answer);

}  // namespace squad
