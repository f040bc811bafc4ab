// Replays: the session clock, the recorder, the state digest and the replay's own commands.
// See drive_replay.h.
#include "app/drive_replay.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/drive.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_query.h"

namespace squad {

using engine::Json;
using engine::touch::TouchInput;

namespace {

// Shared by both ends: the recorder splits a longer run at this length, and FrameCmd refuses a
// larger count. Lowering it would make existing recordings with longer runs unplayable.
constexpr std::int64_t kMaxFramesPerLine = 36'000;
constexpr double kMaxStep = 600.0;  // a stalled window's step is long, never this long
constexpr double kMaxCoordinate = 100000.0;

Json Point(engine::Vector3 p) { return Json::array({DriveFloat(p.x), DriveFloat(p.y), DriveFloat(p.z)}); }
Json Rotation(engine::Quaternion q) {
    return Json::array({DriveFloat(q.x), DriveFloat(q.y), DriveFloat(q.z), DriveFloat(q.w)});
}

// The 64-bit FNV-1a hash: xor the byte in, then multiply, in that order, with the product wrapping
// modulo 2^64. Reading the text as unsigned char keeps bytes above 127 from being sign-extended.
// Any change here invalidates the digests in existing recordings.
std::string Fnv1a64(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminator. The zero padding keeps each digest the same length,
    // which matters because digests are compared as text.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
    return buf;
}

// One read-only command's answer fields, through the registry, so the digest reads the store
// and the mission exactly as `pref` and `mission` report them.
Json Ask(DriveSession& s, Json command) {
    const std::string name = command["cmd"].get<std::string>();
    const DriveCommand* c = s.registry().Find(name);
    // An unknown or failed command yields JSON null rather than an error, so the digest can still
    // be formed and the absence itself is hashed.
    if (!c) return nullptr;
    DriveArgs args(name, command);
    DriveAnswer answer = c->handler(s, args);
    if (!answer.ok) return nullptr;
    // The frame number is hashed once, as a part of its own in the digest.
    answer.fields.erase("frame");
    return answer.fields;
}

// Returns null without a registry and an object with an empty list when nobody is registered, so
// the two states hash differently. Entries keep the registry's order, which makes that order part
// of the digest.
Json EnemyRegistry() {
    engine::GameObject* manager = engine::GameObject::Find("NPC Manager");
    auto* registry = manager ? manager->GetComponent<engine::fps::NPCRegistry>() : nullptr;
    if (!registry) return nullptr;
    Json list = Json::array();
    for (const auto& ref : registry->Npcs) {
        engine::fps::NPCCharacter* npc = ref.get();
        if (!npc) continue;
        Json e = {{"name", npc->gameObject()->name()},
                  {"position", Point(npc->transform()->position())},
                  {"rotation", Rotation(npc->transform()->rotation())}};
        if (auto* d = npc->GetComponent<engine::fps::CharacterDamage>()) {
            e["hitPoints"] = DriveFloat(d->hitPoints);
            e["dead"] = d->dead;
        }
        list.push_back(std::move(e));
    }
    return {{"live", registry->LiveCount()}, {"enemies", std::move(list)}};
}

Json Player() {
    auto* player = engine::fps::FPSPlayer::Current();
    if (!player) return nullptr;
    return {{"position", Point(player->transform()->position())},
            {"rotation", Rotation(player->transform()->rotation())},
            {"hitPoints", DriveFloat(player->hitPoints)}};
}

// A snapshot of the held buttons, axis values and held keys, with keys by name so that they can be
// written to a recording.
struct InputState {
    std::vector<std::string> buttons;
    std::vector<std::pair<std::string, float>> axes;
    std::vector<std::string> keys;
    bool operator==(const InputState&) const = default;
};

// Keys are gathered in enum order, so the same held keys give the same line however they were
// pressed. That lets ReplayRecorder::Input spot unchanged input.
InputState CurrentInput() {
    InputState s;
    s.buttons = TouchInput::HeldButtons();
    s.axes = TouchInput::AxisValues();
    for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k)
        if (engine::Input::GetKey(static_cast<engine::KeyCode>(k)))
            s.keys.push_back(engine::Input::Name(static_cast<engine::KeyCode>(k)));
    return s;
}

// Shaped as an "input" command, so that InputCmd can take a recorded line as it stands.
Json InputLine(const InputState& s) {
    Json axes = Json::object();
    for (const auto& [name, value] : s.axes) axes[name] = DriveFloat(value);
    return {{"cmd", "input"}, {"buttons", s.buttons}, {"axes", std::move(axes)}, {"keys", s.keys}};
}

}  // namespace

// ---- digest -------------------------------------------------------------------------------

std::optional<StateDigest> ComputeStateDigest(DriveSession& s) {
    // Before boot or after a failure there is no state to hash. DigestCmd turns the empty result
    // into an error.
    if (!s.booted() || s.runtime().failed()) return std::nullopt;
    Json store = Json::object();
    for (const std::string& key : engine::PlayerPrefs::Store().Keys()) {
        Json v = Ask(s, {{"cmd", "pref"}, {"key", key}});
        // Each stored value goes in as a pair of type and value, so a change of type alone also
        // changes the digest.
        store[key] = v.is_object() ? Json{v.value("type", ""), v.value("value", Json())} : Json();
    }
    // Frame and time are hashed too, so two runs agree only when compared at the same frame, not
    // merely in the same situation.
    Json parts = {{"frame", engine::Time::frameCount()},
                  {"time", DriveFloat(engine::Time::time())},
                  {"scene", engine::SceneManager::GetActiveScene().name},
                  {"store", std::move(store)},
                  {"registry", EnemyRegistry()},
                  {"player", Player()},
                  {"mission", Ask(s, {{"cmd", "mission"}})}};
    // Braces evaluate from left to right, so the hash is taken before parts is moved away.
    return StateDigest{Fnv1a64(parts.dump()), std::move(parts)};
}

// ---- clock --------------------------------------------------------------------------------

SessionClock::SessionClock(std::unique_ptr<engine::Clock> base)
    : base_(base ? std::move(base) : std::make_unique<engine::SimulatedClock>()) {}

double SessionClock::NextFrameSeconds() {
    // The base clock is asked every frame, forced or not, so the wall clock's next step
    // after a replayed stretch does not hold the whole stretch.
    double step = base_->NextFrameSeconds();
    // A forced step replaces the base clock's: with 0.016 from the base and 0.02 forced, the frame
    // lasts 0.02. The callback gets the step actually handed out.
    last_ = forced_ ? *forced_ : step;
    if (onStep) onStep(last_);
    return last_;
}

// ---- recorder -----------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(std::ostream& out) : out_(out) {
    out_ << "# squad replay: drive commands as given, each frame's time step (\"frame\"), input from\n"
            "# outside any command (\"input\", \"pressat\" and the widgets a front end pressed), and the\n"
            "# state reached (\"digest\").\n"
            "# Play it back with: squad drive --script FILE (or squad play --replay FILE).\n";
}

// Writes the run of frames still being counted, which would otherwise be lost. The stream is held
// by reference and must outlive the recorder.
ReplayRecorder::~ReplayRecorder() { FlushFrames(); }

bool ReplayRecorder::failed() const { return !out_.good(); }

// Pending frames go out first, so the file keeps the order in which things happened. Writing past
// this method could put a command ahead of the frames that came before it.
void ReplayRecorder::Line(const Json& line) {
    FlushFrames();
    out_ << AnswerLine(line) << '\n';
}

void ReplayRecorder::Command(const Json& command) { Line(command); }

// Forgets the last input, so the first sample of a new run is written even if it equals the
// previous run's last one.
void ReplayRecorder::RunStarted() { lastInput_ = Json(); }

// Only changes are written. Besides saving lines, this keeps frame runs together, since each
// written line ends the current run.
void ReplayRecorder::Input(const Json& input) {
    if (input == lastInput_) return;
    lastInput_ = input;
    Line(input);
}

// Gathers consecutive frames of equal step into one line. Frames 10 to 12 at 0.5 followed by frame
// 13 at 0.25 write at 10, dt 0.5, count 3, and start a new run at 13. The steps are compared
// exactly, because the replay must repeat each one as it was.
void ReplayRecorder::Frame(int frame, double step) {
    if (runCount_ > 0 && step == runStep_ && frame == runFirst_ + runCount_) {
        ++runCount_;
        // At the limit the run is written at once and the counter returns to zero, so the next
        // frame starts a new line.
        if (runCount_ < kMaxFramesPerLine) return;
        FlushFrames();
        return;
    }
    FlushFrames();
    runFirst_ = frame;
    runStep_ = step;
    runCount_ = 1;
}

void ReplayRecorder::FlushFrames() {
    if (runCount_ == 0) return;
    Json line = {{"cmd", "frame"}, {"at", runFirst_}, {"dt", runStep_}};
    // A single frame leaves count out, and FrameCmd then assumes 1.
    if (runCount_ > 1) line["count"] = runCount_;
    runCount_ = 0;
    out_ << AnswerLine(line) << '\n';
}

// Closes the recording with the digest that a replay has to reach. Further calls do nothing, so
// the line is written once, and the flush lets a write error show in failed() afterwards.
void ReplayRecorder::Finish(const StateDigest& digest) {
    if (finished_) return;
    Line({{"cmd", "digest"}, {"expect", digest.hex}});
    out_.flush();
    finished_ = true;
}

// Can be called each frame, as Input drops a sample equal to the last.
void ReplayRecorder::SampleInput() { Input(InputLine(CurrentInput())); }

// Outside commands are recorded only while a recorder is attached, the run has booted and frames
// are being recorded.
void DriveSession::RecordOutside(const Json& command) {
    if (recorder_ && booted() && RecordsFrames()) recorder_->Command(command);
}

// On failure it returns false and writes the reason through error, which must not be null.
bool OpenReplayFile(const std::string& path, std::ofstream& out, std::string* error) {
    std::error_code ec;
    // The overload with an error code does not throw. A path that does not exist yet is simply no
    // folder and goes on to be created.
    if (std::filesystem::is_directory(path, ec)) {
        *error = "cannot record to " + engine::Quoted(path) + ": it is a folder";
        return false;
    }
    // An existing file is emptied. Binary mode keeps line ends the same on each platform.
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        *error = "cannot write the replay file " + engine::Quoted(path);
        return false;
    }
    return true;
}

// ---- commands -----------------------------------------------------------------------------

namespace {

// Replays a run of recorded frames, each with the recorded step instead of the clock's own.
DriveAnswer FrameCmd(DriveSession& s, DriveArgs& args) {
    auto at = args.Int("at", 1, INT32_MAX);
    auto dt = at ? args.Number("dt", 0, kMaxStep) : std::nullopt;
    if (!dt) return args.Fail();
    std::int64_t count = 1;
    if (args.Has("count")) {
        auto c = args.Int("count", 1, kMaxFramesPerLine);
        if (!c) return args.Fail();
        count = *c;
    }
    SessionClock* clock = s.clock();
    if (!clock) return DriveAnswer::Fail("the run has no session clock");
    const int next = engine::Time::frameCount() + 1;
    // The line must name the very next frame. After 120 frames only a line for 121 is accepted;
    // anything else means that the run and the recording have drifted apart.
    if (*at != next)
        return DriveAnswer::Fail("out of step: the line is for frame " + std::to_string(*at) + ", the run is at frame " +
                                 std::to_string(next));
    s.replaying = true;
    // The step is forced just around these frames. Left in place, it would also govern the frames
    // after the command.
    clock->Force(*dt);
    s.StepFrames(static_cast<int>(count));
    clock->Force(std::nullopt);
    return SettleDriveAnswer(s, {{"time", DriveFloat(engine::Time::time())}});
}

// The whole held state: what is held and not listed is let go, what is listed is held.
DriveAnswer InputCmd(DriveSession& s, DriveArgs& args) {
    // The whole line is parsed before any input is touched, so a bad name or axis leaves the held
    // state as it was.
    std::vector<std::string> buttons, keys;
    auto strings = [&](const char* key, std::vector<std::string>& out) {
        // A missing list counts as empty, so leaving out "keys" lets go of every held key.
        if (!args.Has(key)) return true;
        const Json& v = args.object()[key];
        // The comma notes the problem in args and then makes the lambda return false, which leads
        // to args.Fail() below.
        if (!v.is_array()) return args.Problem(std::string("key \"") + key + "\": expected an array of names"), false;
        for (const Json& e : v) {
            if (!e.is_string() || e.get<std::string>().empty())
                return args.Problem(std::string("key \"") + key + "\": expected names"), false;
            out.push_back(e.get<std::string>());
        }
        return true;
    };
    if (!strings("buttons", buttons) || !strings("keys", keys)) return args.Fail();
    std::vector<engine::KeyCode> keyCodes;
    for (const std::string& k : keys) {
        engine::KeyCode code = engine::Input::Parse(k);
        if (code == engine::KeyCode::None) return DriveAnswer::Fail("key \"keys\": no key " + Quoted(k));
        keyCodes.push_back(code);
    }
    std::vector<std::pair<std::string, float>> axes;
    if (args.Has("axes")) {
        const Json* a = args.Object("axes");
        if (!a) return args.Fail();
        for (const auto& [name, value] : a->items()) {
            if (!value.is_number() || !std::isfinite(value.get<double>()) ||
                std::fabs(value.get<double>()) > kMaxCoordinate)
                return DriveAnswer::Fail("axis " + Quoted(name) + ": expected a finite number");
            axes.emplace_back(name, value.get<float>());
        }
    }
    for (const std::string& held : TouchInput::HeldButtons())
        if (std::find(buttons.begin(), buttons.end(), held) == buttons.end()) TouchInput::Release(held);
    // A button already held is not pressed again, so a hold that spans several input lines stays
    // one press. The keys below follow the same rule.
    for (const std::string& b : buttons)
        if (!TouchInput::GetButton(b)) TouchInput::Press(b);
    // Unlike buttons and keys, an axis that is not listed keeps its value.
    for (const auto& [name, value] : axes) TouchInput::SetAxis(name, value);
    for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k) {
        auto code = static_cast<engine::KeyCode>(k);
        bool want = std::find(keyCodes.begin(), keyCodes.end(), code) != keyCodes.end();
        if (want && !engine::Input::GetKey(code)) engine::Input::Press(code);
        if (!want && engine::Input::GetKey(code)) engine::Input::Release(code);
    }
    return SettleDriveAnswer(s, Json::object());
}

// Taps at a point instead of on a named widget, and answers with what the UI reports about the
// press.
DriveAnswer PressAtCmd(DriveSession& s, DriveArgs& args) {
    auto x = args.Number("x", -kMaxCoordinate, kMaxCoordinate);
    auto y = x ? args.Number("y", -kMaxCoordinate, kMaxCoordinate) : std::nullopt;
    if (!y) return args.Fail();
    engine::ui::PressResult r = engine::ui::PressAt({static_cast<float>(*x), static_cast<float>(*y)});
    return SettleDriveAnswer(s, engine::ui::ToJson(r));
}

// Gives the current digest or, with "expect", checks it against a recorded one.
DriveAnswer DigestCmd(DriveSession& s, DriveArgs& args) {
    auto d = ComputeStateDigest(s);
    if (!d) return DriveAnswer::Fail("the run stopped; there is no state to digest");
    Json out = {{"digest", d->hex}, {"frame", engine::Time::frameCount()}};
    auto withParts = args.Bool("parts", false);
    if (!withParts) return args.Fail();
    if (*withParts) out["parts"] = d->parts;
    if (args.Has("expect")) {
        auto expect = args.String("expect");
        if (!expect) return args.Fail();
        // A difference fails the command, which is how a replay shows that it no longer follows
        // the recording. The text must match exactly, lower-case digits included.
        if (*expect != d->hex)
            return DriveAnswer::Fail("the state differs from the recording: expected " + Quoted(*expect) + ", found " +
                                     d->hex + " (\"parts\":true shows what was hashed)");
        out["matches"] = true;
    }
    return DriveAnswer::Ok(std::move(out));
}

}  // namespace

// The recorder writes these command names and keys into its files, so renaming one breaks the
// recordings already made.
void AddReplayDriveCommands(DriveRegistry& r) {
    r.Add({"frame",
           {"at", "dt", "count"},
           true,
           "{\"cmd\":\"frame\",\"at\":N,\"dt\":SECONDS[,\"count\":K]} runs K frames (1) of that time step from frame N",
           FrameCmd});
    r.Add({"input",
           {"buttons", "axes", "keys"},
           true,
           "{\"cmd\":\"input\",\"buttons\":[NAME...],\"axes\":{NAME:X},\"keys\":[KEY...]} holds exactly these touch "
           "buttons and keys, sets the axes",
           InputCmd});
    r.Add({"pressat",
           {"x", "y"},
           true,
           "{\"cmd\":\"pressat\",\"x\":X,\"y\":Y} taps the screen at a point (UI units), as a click",
           PressAtCmd});
    r.Add({"digest",
           {"expect", "parts"},
           true,
           "{\"cmd\":\"digest\"[,\"expect\":HEX][,\"parts\":true]} the state digest (store, enemies, player, mission)",
           DigestCmd});
}

}  // namespace squad
