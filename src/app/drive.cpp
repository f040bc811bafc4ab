// The drive session: line parsing, the checks every command shares, and dispatch through
// the registry. Handlers never see a malformed line, an unknown field or a missing boot.
#include "app/drive.h"
#include "app/drive_ads_commands.h"
#include "app/drive_crosspromo_commands.h"
#include "app/drive_analytics_commands.h"
#include "app/drive_talents_commands.h"
#include "app/drive_mission_commands.h"
#include "app/drive_objective_commands.h"
#include "app/drive_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <istream>
#include <ostream>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_query.h"
#include "scenes/build_list.h"

namespace squad {

using engine::Json;

namespace {

// Runs a session of text commands, one answer line for each command. RunDrive reads a line, Handle
// turns it into a JSON object, checks it against the registry and calls the command's handler,
// which reads its fields through DriveArgs. The DriveSession keeps the engine runtime alive
// between lines and replaces it on StartRun. When recording, Handle writes commands and the
// session clock's callback writes frames, with handling_ deciding which of the two stands for a
// piece of work. Close has to come before EndRun, because the final digest is computed from the
// live run.
constexpr std::size_t kMaxLineBytes = 1024 * 1024;

// A bound as people read it: 100000, 0.5, 1e+07.
std::string Readable(double v) {
    char buf[32];
    // Ten significant digits: 10000000 is printed in full, and the exponent form starts at 1e+10.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The word form: `cmd key=value ...`. A value that reads as JSON (a number, true, false,
// null, a quoted string, an object) is that value; anything else is a plain string, so
// `tap target=Canvas/StartBtn` needs no quotes.
std::optional<Json> ParseWords(std::string_view line, std::string* error) {
    // For example `tap target="A B" n=3` becomes {"cmd":"tap","target":"A B","n":3}. A key given
    // twice keeps its last value.
    Json object = Json::object();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipBlanks();
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    object["cmd"] = std::string(line.substr(start, i - start));
    while (true) {
        skipBlanks();
        if (i >= line.size()) break;
        std::size_t wordStart = i;
        bool quoted = false;
        // A quoted value may hold blanks: scan to its closing quote.
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            // A quote after a backslash does not end the value. With no closing quote the word
            // runs to the end of the line.
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
            ++i;
        }
        std::string_view word = line.substr(wordStart, i - wordStart);
        // Only the first = separates, so a=b=c gives key a the value b=c. A word that starts with
        // = has no key and is refused.
        auto eq = word.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            *error = "expected key=value, found " + Quoted(word);
            return std::nullopt;
        }
        std::string key(word.substr(0, eq));
        std::string_view text = word.substr(eq + 1);
        auto parsed = engine::ParseJson(text, {16, kMaxLineBytes});
        object[key] = parsed.ok() ? std::move(*parsed.value) : Json(std::string(text));
    }
    return object;
}

}  // namespace

// ---- fields -----------------------------------------------------------------------------

std::optional<std::string> DriveArgs::String(std::string_view key) {
    // An absent or mistyped field gives nullopt and its reason goes to Problem. A handler can then
    // fail without a text of its own, since Handle falls back on args.error().
    std::string err;
    auto v = engine::JsonGetString(object_, key, &err);
    if (!v) Problem(err);
    return v;
}

std::optional<std::int64_t> DriveArgs::Int(std::string_view key, std::int64_t min, std::int64_t max) {
    std::string err;
    auto v = engine::JsonGetInt(object_, key, &err);
    if (!v) {
        Problem(err);
        return std::nullopt;
    }
    // Both bounds are allowed values: with 1..100, 1 and 100 pass and 0 is refused.
    if (*v < min || *v > max) {
        Problem("key " + Quoted(key) + ": " + std::to_string(*v) + " is outside " + std::to_string(min) + ".." +
                std::to_string(max));
        return std::nullopt;
    }
    return v;
}

std::optional<double> DriveArgs::Number(std::string_view key, double min, double max) {
    std::string err;
    auto v = engine::JsonGetNumber(object_, key, &err);
    if (!v) {
        Problem(err);
        return std::nullopt;
    }
    // Must come before the range check: every comparison with NaN is false, so NaN would pass as
    // inside the range.
    if (!std::isfinite(*v)) {
        Problem("key " + Quoted(key) + ": expected a finite number");
        return std::nullopt;
    }
    if (*v < min || *v > max) {
        Problem("key " + Quoted(key) + ": " + Readable(*v) + " is outside " + Readable(min) + ".." + Readable(max));
        return std::nullopt;
    }
    return v;
}

std::optional<bool> DriveArgs::Bool(std::string_view key) {
    std::string err;
    auto v = engine::JsonGetBool(object_, key, &err);
    if (!v) Problem(err);
    return v;
}

std::optional<bool> DriveArgs::Bool(std::string_view key, bool otherwise) {
    // The default stands in for an absent key only; a key that is present with the wrong kind is
    // still a problem.
    if (!Has(key)) return otherwise;
    return Bool(key);
}

const Json* DriveArgs::Object(std::string_view key) {
    auto it = object_.find(key);
    if (it == object_.end()) {
        Problem("missing key " + Quoted(key));
        return nullptr;
    }
    if (!it->is_object()) {
        Problem("key " + Quoted(key) + ": expected an object, found " + engine::JsonKindName(*it));
        return nullptr;
    }
    // Points into the arguments' own object, which belongs to one Handle call, so a handler must
    // copy what it wants to keep.
    return &*it;
}

// ---- answers and registry -----------------------------------------------------------------

DriveAnswer DriveAnswer::Ok(Json fields) {
    DriveAnswer a;
    a.fields = std::move(fields);
    return a;
}

DriveAnswer DriveAnswer::Fail(std::string error) {
    DriveAnswer a;
    a.ok = false;
    a.error = std::move(error);
    return a;
}

Json DriveAnswer::ToJson() const {
    Json out = Json::object();
    out["ok"] = ok;
    if (!ok) {
        out["error"] = error;
        return out;
    }
    // A failed answer has left above without its fields. Fields are copied after the flag, so a
    // handler must not name one "ok", or it would replace the flag.
    if (fields.is_object())
        for (const auto& [k, v] : fields.items()) out[k] = v;
    return out;
}

std::string AnswerLine(const Json& answer) {
    // Without indentation the answer is one line, as line breaks inside strings are escaped. Bytes
    // that are not UTF-8 are replaced instead of making dump throw, which matters because RunDrive
    // calls this outside any try block.
    return answer.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

void DriveRegistry::Add(DriveCommand command) {
    // Copied first because the command itself is moved into the map. A later command of the same
    // name replaces the earlier one.
    std::string name = command.name;
    commands_.insert_or_assign(std::move(name), std::move(command));
}

const DriveCommand* DriveRegistry::Find(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

DriveRegistry DefaultDriveRegistry() {
    // This list also defines what a recording may hold as commands: Record takes the names from
    // here, not from the session's own registry.
    DriveRegistry registry;
    AddEngineDriveCommands(registry);
    AddMissionDriveCommands(registry);
    AddAdsDriveCommands(registry);
    AddCrossPromoDriveCommands(registry);
    AddAnalyticsDriveCommands(registry);
    AddObjectiveDriveCommands(registry);
    AddTalentsDriveCommands(registry);
    AddReplayDriveCommands(registry);
    return registry;
}

// ---- session ------------------------------------------------------------------------------

DriveSession::DriveSession(DriveOptions options, DriveRegistry registry)
    : options_(std::move(options)), registry_(std::move(registry)) {
    if (options_.buildList.empty()) options_.buildList = BuildList();
}

DriveSession::~DriveSession() { EndRun(); }

void DriveSession::StartRun(const engine::Settings& settings, std::uint64_t seed) {
    // The old run is torn down completely before the new one is built, so the two never overlap.
    EndRun();
    engine::RuntimeOptions ro;
    ro.seed = seed;
    ro.buildList = options_.buildList;
    if (options_.clock) ro.clock = options_.clock();
    auto clock = std::make_unique<SessionClock>(std::move(ro.clock));
    // Wrapping the clock lets the recorder see frames whichever way they are stepped, through the
    // stepFrame hook or the runtime itself.
    clock->onStep = [this](double step) { FrameStarting(step); };
    // Only a borrowed pointer: the runtime takes ownership of the clock, and EndRun clears this
    // before destroying it.
    clock_ = clock.get();
    ro.clock = std::move(clock);
    if (recorder_) recorder_->RunStarted();
    runtime_ = std::make_unique<engine::Runtime>(std::move(ro));
    ++runsStarted_;
    // A new run reset every class-wide value, the current settings among them.
    engine::Settings::SetCurrent(settings);
    // Taken last, so lines logged while the run was being built lie before the mark.
    logMark = engine::Log::WrittenCount();
}

void DriveSession::StepFrames(int frames) {
    // The conditions are tested again before each frame, so a run that fails or asks to quit stops
    // early. Fewer frames than asked for may have run, and the caller is not told.
    for (int i = 0; i < frames && booted() && !runtime_->failed() && !runtime_->quitRequested(); ++i) {
        if (options_.stepFrame)
            options_.stepFrame(*runtime_);
        else
            runtime_->Step();
    }
}

void DriveSession::StepSeconds(double seconds) {
    if (!booted()) return;
    double dt = runtime_->clock().frameSeconds();
    // Rounded to the nearest whole frame, but at least one: with frames of 0.02 s, 0.055 s is 2.75
    // and runs 3 frames, and 0.001 s still runs 1.
    StepFrames(std::max(1, static_cast<int>(std::llround(seconds / dt))));
}

int DriveSession::StableId(engine::GameObject& object) {
    // An id is the place in the list plus one: the first object asked about is 1, the next new one
    // 2. The list is appended to here and cleared in EndRun, so an id holds for one run only.
    for (std::size_t i = 0; i < stableIds_.size(); ++i)
        if (stableIds_[i].get() == &object) return static_cast<int>(i + 1);
    stableIds_.emplace_back(&object);
    return static_cast<int>(stableIds_.size());
}

engine::GameObject* DriveSession::ByStableId(std::int64_t id) const {
    // Ids come from command input, so 0, negative and too large ones give nullptr. The range is
    // tested before the cast to an unsigned index.
    if (id < 1 || id > static_cast<std::int64_t>(stableIds_.size())) return nullptr;
    return stableIds_[static_cast<std::size_t>(id - 1)].get();
}

void DriveSession::Record(std::ostream& out) {
    recorder_ = std::make_unique<ReplayRecorder>(out);
    portable_.clear();
    const DriveRegistry headless = DefaultDriveRegistry();
    for (const auto& [name, c] : headless.commands()) portable_.push_back(name);
    // The observer is global and holds `this`, so a recording session must be closed before it is
    // destroyed; the destructor only calls EndRun. Presses made inside a recorded command such as
    // `tap` are skipped, as replaying that command makes them again.
    engine::ui::SetPressObserver([this](const engine::ui::PressSeen& p) {
        if (!recorder_ || !booted() || !RecordsFrames()) return;
        using Kind = engine::ui::PressSeen::Kind;
        switch (p.kind) {
            case Kind::Point:
                recorder_->Command({{"cmd", "pressat"}, {"x", DriveFloat(p.point.x)}, {"y", DriveFloat(p.point.y)}});
                return;
            case Kind::Button: recorder_->Command({{"cmd", "tap"}, {"target", p.target}}); return;
            case Kind::Toggle: recorder_->Command({{"cmd", "toggle"}, {"target", p.target}}); return;
            case Kind::Slider:
                recorder_->Command({{"cmd", "slider"}, {"target", p.target}, {"value", DriveFloat(p.value)}});
                return;
        }
    });
}

bool DriveSession::Portable(std::string_view name) const {
    return std::find(portable_.begin(), portable_.end(), name) != portable_.end();
}

// A recording holds the commands every session knows, as given. The frames such a command
// runs as part of its own work (`back`'s one frame) come back with it; the frames of plain
// waiting, those between commands and everything a front end's own command does (a window's
// click or key) are written as frames, input and presses.
bool DriveSession::RecordsFrames() const {
    // handling_ is empty between commands. `advance` and `frame` are named here because Handle
    // leaves them out as commands; the two lists must agree, or their frames would be lost or
    // replayed twice.
    return handling_.empty() || handling_ == "advance" || handling_ == "frame" || !Portable(handling_);
}

void DriveSession::FrameStarting(double step) {
    if (!recorder_ || !RecordsFrames()) return;
    // Input is written before the frame it belongs to, and the count is raised by one because this
    // frame is only starting.
    recorder_->SampleInput();
    recorder_->Frame(engine::Time::frameCount() + 1, step);
}

void DriveSession::Close(std::ostream* errors, const char* tool) {
    // Only the first call does anything, so the digest is written and reported once.
    if (closed_) return;
    closed_ = true;
    engine::ui::SetPressObserver({});
    if (!recorder_ && !replaying) return;
    std::optional<StateDigest> digest;
    // After `quit` the digest taken before its handler ran is used, not one of the state it left
    // behind.
    if (quitDigest_)
        digest = *quitDigest_;
    else
        digest = ComputeStateDigest(*this);
    if (recorder_) {
        if (digest) recorder_->Finish(*digest);
        recorder_.reset();
    }
    if (!errors) return;
    if (digest)
        *errors << tool << ": state digest " << digest->hex << " at frame " << engine::Time::frameCount() << '\n';
    else
        *errors << tool << ": no state digest: no run is going on\n";
}

void DriveSession::EndRun() {
    // The handles to the run's objects and the borrowed clock go before the runtime they point
    // into. Calling this with no run going on is harmless, as StartRun, RunDrive and the
    // destructor may each do.
    stableIds_.clear();
    clock_ = nullptr;
    runtime_.reset();
    // The prefs facade keeps the store of the run that ended; close it with the run.
    engine::PlayerPrefs::SetStore(nullptr);
}

std::optional<Json> DriveSession::Handle(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    // Blank lines and # comments get no answer at all, so a client must not wait for one.
    if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
    line.remove_prefix(first);

    if (line.size() > kMaxLineBytes)
        return DriveAnswer::Fail("line too long: over " + std::to_string(kMaxLineBytes) + " bytes").ToJson();
    // Both forms are text: a NUL would cut a word short and a broken UTF-8 sequence cannot
    // be answered back, so neither reaches a handler.
    if (auto nul = line.find('\0'); nul != std::string_view::npos)
        return DriveAnswer::Fail("a NUL byte at column " + std::to_string(nul + 1) + "; a command is text").ToJson();
    if (!engine::IsUtf8(line)) return DriveAnswer::Fail("the line is not valid UTF-8").ToJson();

    Json object;
    // A leading [ is treated as JSON too, so an array is told that an object was expected instead
    // of being looked up as a command.
    if (line.front() == '{' || line.front() == '[') {
        auto parsed = engine::ParseJson(line, {16, kMaxLineBytes});
        if (!parsed.ok()) return DriveAnswer::Fail("bad JSON: " + parsed.error).ToJson();
        object = std::move(*parsed.value);
    } else {
        std::string err;
        auto words = ParseWords(line, &err);
        if (!words) return DriveAnswer::Fail("bad command line: " + err).ToJson();
        object = std::move(*words);
    }
    if (!object.is_object()) return DriveAnswer::Fail("expected a JSON object").ToJson();

    std::string err;
    auto name = engine::JsonGetString(object, "cmd", &err);
    if (!name) return DriveAnswer::Fail(err).ToJson();
    const DriveCommand* command = registry_.Find(*name);
    if (!command) return DriveAnswer::Fail("unknown command " + Quoted(*name) + " (help lists them)").ToJson();
    // Refuses a misspelt key instead of ignoring it. Missing keys are not looked for here; the
    // handler finds them when it reads its fields.
    for (const auto& [key, value] : object.items()) {
        if (key == "cmd") continue;
        bool known = false;
        for (const auto& f : command->fields) known = known || f == key;
        if (!known) return DriveAnswer::Fail(*name + ": unknown key " + Quoted(key)).ToJson();
    }
    if (command->needsBoot && !booted())
        return DriveAnswer::Fail(*name + ": no scene booted yet (send boot first)").ToJson();

    // `advance` and `frame` are recorded through the frames they run, and `digest` and `quit` are
    // left out because Close ends the recording with the digest. Other commands are written before
    // they run, so those that fail are recorded too.
    const bool record = recorder_ && Portable(*name) && *name != "advance" && *name != "frame" &&
                        *name != "digest" && *name != "quit";
    // A boot is written once it ran, with the seed it used, so the replay needs no --seed.
    if (record && *name != "boot") recorder_->Command(object);
    // A recording stops at `quit`: the state it reached is the one before the quit hooks.
    if (*name == "quit" && (recorder_ || replaying))
        if (auto d = ComputeStateDigest(*this)) quitDigest_ = std::make_unique<StateDigest>(std::move(*d));
    DriveArgs args(*name, object);
    DriveAnswer answer;
    handling_ = *name;
    // Clears handling_ however the handler ends. If the name stayed set, later frames between
    // commands could be taken for this command's own work and drop out of the recording.
    struct Done {
        std::string& h;
        ~Done() { h.clear(); }
    } done{handling_};
    try {
        answer = command->handler(*this, args);
    } catch (const std::exception& e) {
        // The engine never throws; this only keeps a fault in a handler from ending the session.
        answer = DriveAnswer::Fail(*name + ": internal error: " + e.what());
    } catch (...) {
        answer = DriveAnswer::Fail(*name + ": internal error");
    }
    if (record && *name == "boot") {
        if (answer.ok && answer.fields.contains("seed")) object["seed"] = answer.fields["seed"];
        recorder_->Command(object);
    }
    // The handler's own text comes first, then the field problem noted in args, then "failed". The
    // next line adds the command name unless the text already starts with it, so "no target" from
    // `tap` becomes "tap: no target".
    if (!answer.ok && answer.error.empty()) answer.error = args.error().empty() ? "failed" : args.error();
    if (!answer.ok && answer.error.rfind(*name + ":", 0) != 0) answer.error = *name + ": " + answer.error;
    return answer.ToJson();
}

namespace {

enum class LineRead { Line, TooLong, End };

// One line, without keeping more than `max` bytes of it: an endless line (a huge file,
// /dev/zero) is refused as it is read, not after it has filled the memory.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t max) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (!buf) return LineRead::End;
    using Traits = std::char_traits<char>;
    for (;;) {
        Traits::int_type c;
        try {
            // Reads from the buffer directly, so this function has to set the stream's state bits
            // itself; RunDrive later tests bad() to tell a read error from the end of the input.
            c = buf->sbumpc();
        } catch (...) {
            in.setstate(std::ios::badbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts as a line; End is returned only when
            // nothing was read.
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (Traits::to_char_type(c) == '\n') return LineRead::Line;
        // Tested after the newline, so a line of exactly `max` bytes is accepted. The rest of a
        // longer line stays unread.
        if (line.size() >= max) return LineRead::TooLong;
        line.push_back(Traits::to_char_type(c));
    }
}

}  // namespace

int RunDrive(std::istream& in, std::ostream& out, const DriveOptions& options, std::ostream* errors,
             DriveRunOptions run) {
    DriveSession session(options, DefaultDriveRegistry());
    // Has to come before the first command, or the boot would be missing from the recording.
    if (run.record) session.Record(*run.record);
    std::string line;
    int status = 0;
    std::size_t number = 0;
    while (!session.finished()) {
        // The extra byte leaves room for a carriage return, which Handle strips. So 1048576 bytes
        // plus \r are accepted, 1048577 other bytes are refused by Handle and the session goes on,
        // and anything longer ends it.
        LineRead read = ReadLine(in, line, kMaxLineBytes + 1);
        if (read == LineRead::End) break;
        ++number;
        if (read == LineRead::TooLong) {
            // Where the line ends is unknown (it may never end), so the session ends here.
            std::string error = "line " + std::to_string(number) + " is longer than " + std::to_string(kMaxLineBytes) +
                                " bytes; the session ends";
            out << AnswerLine(DriveAnswer::Fail(error).ToJson()) << '\n';
            out.flush();
            if (errors) *errors << "squad drive: " << error << '\n';
            status = 1;
            break;
        }
        if (auto answer = session.Handle(line)) {
            out << AnswerLine(*answer) << '\n';
            // Flushed after each answer so that a program at the other end of a pipe can wait for
            // it before sending its next line.
            out.flush();
        }
    }
    // Only reading trouble makes the status 1; a command that fails is reported in its answer and
    // leaves the status at 0.
    if (status == 0 && in.bad()) {
        if (errors) *errors << "squad drive: the commands could not be read (line " << number + 1 << ")\n";
        status = 1;
    }
    session.Close(errors, "squad drive");
    session.EndRun();
    return status;
}

}  // namespace squad
