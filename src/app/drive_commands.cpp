// The engine's drive commands: booting a run, advancing time, pressing widgets, reading
// texts, preferences, the tree and the log, the daily-rewards clock, the back key and quitting.
//
// Objects are named by name or by path ("Canvas/BackPanel/HiddenBtn") and found through
// ui::Find with inactive objects included, and presses go through ui::Press: a press on a
// hidden or covered button is answered "not delivered" with the reason, as it would be
// for a person, rather than "no such object".
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>

#include "app/drive.h"
#include "platform/audio/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/kits/dailyrewards/daily_rewards.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"

namespace squad {

using engine::GameObject;
using engine::Json;
using engine::PlayerPrefs;

namespace {

// One advance answers within seconds even in a crowded mission (about 0.5 ms a frame with
// 1,000 enemies): ten minutes of game time. A longer wait is several advances.
constexpr std::int64_t kMaxFramesPerAdvance = 36'000;
// At the 60 frames a second implied by 36,000 frames in ten minutes, this is the same span as the
// frame limit, so both forms of `advance` reach equally far. Change the two limits together.
constexpr double kMaxSecondsPerAdvance = 600.0;
constexpr double kSecondsPerDay = 24 * 3600.0;
// The clock's upper bound, both for a time given with "set" and for the result of a move; the
// lower bound is 0.
constexpr double kLatestClockSeconds = 253402300799.0;  // 9999-12-31 23:59:59 UTC
// Applied to days as it stands and to seconds after multiplying by 86,400, so "advance_seconds"
// may move the clock by up to 315,360,000 either way.
constexpr double kMaxClockDays = 3650;                  // per daily_clock move, either way
constexpr std::int64_t kDefaultAudioHistory = 50;       // plays and stops an `audio` answer shows
constexpr std::int64_t kMaxAudioHistory = 4096;

}  // namespace

// Resolves the "target" key for the commands that act on an object. On null the caller answers
// args.Fail(); for an empty or unknown name the reason has been recorded in args here. It stays
// outside the unnamed namespace so that it has external linkage and handlers in other files can
// share it.
GameObject* FindDriveTarget(DriveSession&, DriveArgs& args) {
    auto target = args.String("target");
    if (!target) return nullptr;
    if (target->empty()) {
        args.Problem("key \"target\": empty object name");
        return nullptr;
    }
    GameObject* g = engine::ui::Find(*target, engine::ui::Scope::All);
    if (!g) args.Problem("no object " + Quoted(*target) + " in the loaded scenes");
    return g;
}

namespace {

// Narrows FindDriveTarget to one component type. The component must sit on the named object
// itself: children are not searched, unlike in TextCmd. Null means the caller returns args.Fail().
// W decides what is looked up, while `kind` is just the word put in the message, so the two have
// to be kept in step at each call.
template <class W>
W* FindWidget(DriveSession& s, DriveArgs& args, const char* kind) {
    GameObject* g = FindDriveTarget(s, args);
    if (!g) return nullptr;
    W* w = g->GetComponent<W>();
    if (!w) args.Problem("object " + Quoted(g->transform()->Path()) + " has no " + kind);
    return w;
}

}  // namespace

// The last step of a handler that may have changed the run. Game code runs during a press or a
// frame and can stop the run or ask to quit, so the outcome is checked here, after the action,
// rather than in each handler. Failure is tested first: a run that both failed and asked to quit
// is answered as failed, and the handler's fields are dropped.
DriveAnswer SettleDriveAnswer(DriveSession& s, Json fields) {
    engine::Runtime& rt = s.runtime();
    if (rt.failed()) {
        // The error text is copied before EndRun, because it belongs to the runtime of the run
        // being ended.
        std::string error = "the run stopped: " + rt.fatalError();
        s.EndRun();
        return DriveAnswer::Fail(error);
    }
    // A quit can be requested through the application or through the runtime, and either one ends
    // the session. The runtime quits before the session is finished, the same order as in the
    // `quit` command, and the caller sees "quit": true next to the fields of its own command.
    if (engine::Application::isQuitRequested() || rt.quitRequested()) {
        rt.Quit();
        fields["quit"] = true;
        s.Finish();
    }
    // Read after the action, so the number is the frame the run has reached, not the one the
    // command started from.
    fields["frame"] = engine::Time::frameCount();
    return DriveAnswer::Ok(std::move(fields));
}

namespace {

// ---- preferences ------------------------------------------------------------------------------

enum class PrefType { Int, Float, String };

// An empty result stands for a missing key as well as an unknown word. Callers for which "type" is
// optional therefore test args.Has("type") first and treat an empty result after that as a
// failure.
std::optional<PrefType> ParsePrefType(DriveArgs& args) {
    auto t = args.String("type");
    if (!t) return std::nullopt;
    if (*t == "int") return PrefType::Int;
    if (*t == "float") return PrefType::Float;
    if (*t == "string") return PrefType::String;
    args.Problem("key \"type\": " + Quoted(*t) + " is not one of int, float, string");
    return std::nullopt;
}

const char* PrefTypeName(PrefType t) {
    switch (t) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "string";
}

// The store has no "type of key" read; a typed read of another type returns the caller's
// default, so two reads with different defaults tell the stored type apart.
PrefType StoredType(const std::string& key) {
    // An int key holding 5 reads 5 and 5, so it is an Int. A string key reads 0 and 1, then 0.0
    // and 1.0, and falls through to String. A missing key would give the same answers as a string,
    // so the caller checks HasKey first.
    if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1)) return PrefType::Int;
    float a = PlayerPrefs::GetFloat(key, 0.0f), b = PlayerPrefs::GetFloat(key, 1.0f);
    // The bits are compared instead of the values because a stored NaN is not equal to itself, and
    // with == it would be reported as a string.
    if (std::memcmp(&a, &b, sizeof a) == 0) return PrefType::Float;
    return PrefType::String;
}

// Checks one value against a type (given, or taken from the JSON value) without writing it.
struct PrefWrite {
    // A value that has passed CheckPrefValue for this type. WritePref relies on that: its
    // narrowing casts do no range check of their own.
    PrefType type;
    Json value;
};

// Returns the pair to write, or nothing with *error filled in. Nothing is stored here, which lets
// Boot check its whole "prefs" object before it starts a run, and lets Pref check a default that
// it will not write.
std::optional<PrefWrite> CheckPrefValue(const std::string& key, const Json& value, std::optional<PrefType> given,
                                        std::string* error) {
    std::string where = "preference " + Quoted(key) + ": ";
    PrefType type;
    // Without a given type the JSON spelling decides: 3 becomes an int, 3.0 a float and "3" a
    // string. Booleans, nulls, arrays and objects have no preference type and are refused.
    if (given)
        type = *given;
    else if (value.is_number_integer())
        type = PrefType::Int;
    else if (value.is_number_float())
        type = PrefType::Float;
    else if (value.is_string())
        type = PrefType::String;
    else {
        *error = where + "expected an integer, a number or a string, found " + engine::JsonKindName(value);
        return std::nullopt;
    }
    // Inside the switch, `break` means that the value is of the wrong kind for the type and leads
    // to the shared message below; a value of the right kind but out of range returns with its own
    // message.
    switch (type) {
        case PrefType::Int: {
            if (!value.is_number_integer()) break;
            // Unsigned values are compared as unsigned. Read as a signed 64-bit number,
            // 18446744073709551615 would turn into -1 and pass the range check.
            bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= INT32_MAX
                            : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
            if (!fits) {
                *error = where + value.dump() + " is out of the 32-bit integer range";
                return std::nullopt;
            }
            return PrefWrite{type, value};
        }
        case PrefType::Float: {
            // Integers are accepted too, so 3 with type "float" is stored as 3.0, although without
            // a type it would be an int.
            if (!value.is_number()) break;
            double d = value.get<double>();
            // The limit is the largest finite float written as a double. It is checked before
            // WritePref narrows the value, since converting a double such as 1e39 to float is
            // undefined behaviour.
            if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38) {
                *error = where + value.dump() + " is not a finite float";
                return std::nullopt;
            }
            return PrefWrite{type, value};
        }
        case PrefType::String:
            if (!value.is_string()) break;
            return PrefWrite{type, value};
    }
    *error = where + "expected " +
             (type == PrefType::String ? "a string"
              : type == PrefType::Int  ? "an integer"
                                       : "a number") +
             " for type " + PrefTypeName(type) + ", found " + engine::JsonKindName(value);
    return std::nullopt;
}

// True when the value is durable; a false answer still leaves it set for the run.
bool WritePref(const std::string& key, const PrefWrite& w) {
    // The JSON getters here throw on a value of the wrong kind, so `w` has to come from
    // CheckPrefValue.
    switch (w.type) {
        case PrefType::Int: return PlayerPrefs::SetInt(key, static_cast<int>(w.value.get<std::int64_t>()));
        case PrefType::Float: return PlayerPrefs::SetFloat(key, static_cast<float>(w.value.get<double>()));
        case PrefType::String: return PlayerPrefs::SetString(key, w.value.get<std::string>());
    }
    return false;
}

// Reads a key as the given type. `def` may be null, which gives 0, 0.0 or an empty string as the
// default; otherwise it must have passed CheckPrefValue for the same type, because the getters and
// casts below do not check it again.
Json ReadPref(const std::string& key, PrefType type, const Json* def) {
    switch (type) {
        case PrefType::Int: return PlayerPrefs::GetInt(key, def ? static_cast<int>(def->get<std::int64_t>()) : 0);
        case PrefType::Float:
            return DriveFloat(PlayerPrefs::GetFloat(key, def ? static_cast<float>(def->get<double>()) : 0.0f));
        case PrefType::String: return PlayerPrefs::GetString(key, def ? def->get<std::string>() : "");
    }
    return nullptr;
}

// ---- handlers -------------------------------------------------------------------------------

DriveAnswer Boot(DriveSession& s, DriveArgs& args) {
    // Boot works in two halves. Everything up to StartRun validates the request and returns on the
    // first problem, before this handler has touched the current run. After StartRun a failure has
    // to call EndRun, so that no half-booted run is left behind. A new check on the arguments
    // belongs in the first half.
    const auto& list = s.options().buildList;
    if (!args.Has("scene")) return DriveAnswer::Fail("missing key \"scene\"");
    const Json& scene = args.object()["scene"];
    int index = -1;
    if (scene.is_string()) {
        // The loop does not stop at a match, so if two entries share a name, the later one is
        // booted.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == scene.get<std::string>()) index = static_cast<int>(i);
    } else if (scene.is_number_integer()) {
        // The range is the build list's own, so an accepted index can be used on the list below
        // without another check.
        auto v = args.Int("scene", 0, static_cast<std::int64_t>(list.size()) - 1);
        if (!v) return args.Fail();
        index = static_cast<int>(*v);
    } else {
        return DriveAnswer::Fail(std::string("key \"scene\": expected a name or a build index, found ") +
                                 engine::JsonKindName(scene));
    }
    if (index < 0) {
        std::string names;
        for (const auto& e : list) names += (names.empty() ? "" : ", ") + e.name;
        return DriveAnswer::Fail("unknown scene " + scene.dump() + " (the build list has: " + names + ")");
    }

    // The boot's own settings go through the same checks as the command line's.
    std::vector<std::string> overrides = s.options().source.overrides;
    if (args.Has("settings")) {
        const Json* doc = args.Object("settings");
        if (!doc) return args.Fail();
        for (const auto& [key, value] : doc->items()) {
            // Each pair becomes a "key=value" override: a key that is not a plain name
            // ("seed=1" or one with blanks or controls) would splice another setting in.
            const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            });
            if (!plain) return DriveAnswer::Fail("settings key " + Quoted(key) + ": not a settings key name");
            // Strings go in without their JSON quotes, whereas dump() would keep them: "abc" has
            // to become key=abc. Integers and booleans have no quotes, so dump() gives 7 or true
            // directly. Fractions are refused along with nulls, arrays and objects.
            if (value.is_string())
                overrides.push_back(key + "=" + value.get<std::string>());
            else if (value.is_number_integer() || value.is_boolean())
                overrides.push_back(key + "=" + value.dump());
            else
                return DriveAnswer::Fail("settings key " + Quoted(key) +
                                         ": expected a string, an integer or a boolean, found " +
                                         engine::JsonKindName(value));
        }
    }
    if (args.Has("seed")) {
        auto seed = args.Int("seed", INT32_MIN, INT32_MAX);
        if (!seed) return args.Fail();
        // Sent through the overrides like other settings, so the "seed" in the answer and the one
        // given to StartRun both come from the loaded settings, whichever way it was supplied.
        overrides.push_back("seed=" + std::to_string(*seed));
    }
    std::string store = "memory";
    if (args.Has("store")) {
        auto v = args.String("store");
        if (!v) return args.Fail();
        if (*v != "memory" && *v != "disk")
            return DriveAnswer::Fail("key \"store\": " + Quoted(*v) + " is not one of memory, disk");
        store = *v;
    }
    // All the values are checked and kept here first. They can be written only once the new run
    // has its store, and a bad one among them must stop the boot before that.
    std::vector<std::pair<std::string, PrefWrite>> prefs;
    if (args.Has("prefs")) {
        const Json* doc = args.Object("prefs");
        if (!doc) return args.Fail();
        for (const auto& [key, value] : doc->items()) {
            std::string err;
            auto w = CheckPrefValue(key, value, std::nullopt, &err);
            if (!w) return DriveAnswer::Fail(err);
            prefs.emplace_back(key, std::move(*w));
        }
    }
    auto loaded = engine::LoadSettings(s.options().source.file, overrides);
    if (!loaded.ok()) return DriveAnswer::Fail(loaded.error);
    const engine::Settings& settings = *loaded.settings;

    // The cast through a signed 64-bit type extends the sign, so a seed of -1 reaches the run as
    // 18446744073709551615.
    s.StartRun(settings, static_cast<std::uint64_t>(static_cast<std::int64_t>(settings.seed)));
    Json fields = Json::object();
    if (store == "disk") {
        auto opened = engine::OpenPrefsStore(settings.dataDir);
        const engine::PrefsStatus status = opened->Status();
        // A folder already in use refuses the boot outright. The run has been started by now, so
        // it is ended before the answer goes out.
        if (status.folderInUse) {
            s.EndRun();
            return DriveAnswer::Fail(status.reason);
        }
        // The pointer is borrowed from `opened` and is used before that is moved into PlayerPrefs.
        // A store of another kind than SQLite is reported as not persistent.
        auto* sqlite = dynamic_cast<engine::SqlitePrefsStore*>(opened.get());
        fields["persistent"] = sqlite ? sqlite->Persistent() : false;
        PlayerPrefs::SetStore(std::move(opened));
    } else {
        // Each boot without "disk" gets a fresh, empty store, so preferences from an earlier run
        // do not carry over.
        PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    }
    // Written after the store is installed, or they would land in the previous one, and before
    // BootScene, so that the first scene's code already finds them.
    for (const auto& [key, w] : prefs) WritePref(key, w);
    // Said after the boot's own values, so a disk that refused them shows as not saved.
    if (store == "disk") fields["storeStatus"] = PlayerPrefs::Status().Text();

    if (!s.runtime().BootScene(index)) {
        // The reason is taken from the runtime before EndRun. A scene can fail to load without the
        // runtime itself failing, which is why there is a second wording.
        std::string why = s.runtime().failed() ? s.runtime().fatalError() : "the scene could not be loaded";
        s.EndRun();
        return DriveAnswer::Fail("scene " + Quoted(list[static_cast<std::size_t>(index)].name) + ": " + why);
    }
    Json out = {{"scene", list[static_cast<std::size_t>(index)].name},
                {"index", index},
                {"seed", settings.seed},
                {"store", store}};
    // Adds what the disk branch gathered before the scene was booted; for a memory store there is
    // nothing to add.
    for (auto& [k, v] : fields.items()) out[k] = v;
    return SettleDriveAnswer(s, std::move(out));
}

DriveAnswer Advance(DriveSession& s, DriveArgs& args) {
    bool frames = args.Has("frames"), seconds = args.Has("seconds");
    // The two flags are equal when both keys are given and when neither is, so this one test
    // refuses both cases.
    if (frames == seconds) return DriveAnswer::Fail("give exactly one of \"frames\" or \"seconds\"");
    if (frames) {
        auto n = args.Int("frames", 1, kMaxFramesPerAdvance);
        if (!n) return args.Fail();
        s.StepFrames(static_cast<int>(*n));
    } else {
        auto t = args.Number("seconds", 0, kMaxSecondsPerAdvance);
        if (!t) return args.Fail();
        // Number() is given 0 as its lower bound, so zero itself has to be refused here; an
        // advance must ask for some time to pass.
        if (*t == 0) return DriveAnswer::Fail("key \"seconds\": expected more than 0");
        s.StepSeconds(*t);
    }
    return SettleDriveAnswer(s, {{"time", DriveFloat(engine::Time::time())}});
}

DriveAnswer Tap(DriveSession& s, DriveArgs& args) {
    auto* button = FindWidget<engine::Button>(s, args, "Button");
    if (!button) return args.Fail();
    // An undelivered press is still an Ok answer with the reason in its fields; Fail is kept for a
    // missing object or button. The answer is settled because the button's handler may have
    // stopped the run or asked to quit.
    return SettleDriveAnswer(s, engine::ui::ToJson(engine::ui::Press(*button)));
}

DriveAnswer ToggleCmd(DriveSession& s, DriveArgs& args) {
    auto* toggle = FindWidget<engine::Toggle>(s, args, "Toggle");
    if (!toggle) return args.Fail();
    // The toggle's handlers run inside the press and may destroy it, for example by closing its
    // panel. The Ref is tested afterwards in place of the raw pointer, and "isOn" is left out when
    // the toggle is gone.
    engine::Ref<engine::Toggle> ref = toggle;
    Json fields = engine::ui::ToJson(engine::ui::Press(*toggle));
    if (ref) fields["isOn"] = ref.get()->isOn();
    return SettleDriveAnswer(s, std::move(fields));
}

DriveAnswer SliderCmd(DriveSession& s, DriveArgs& args) {
    // The bounds are those of a finite float, which keeps the narrowing cast below defined. The
    // lower one is minus max() because min() is the smallest positive float, not the most negative
    // one.
    auto value = args.Number("value", -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    if (!value) return args.Fail();
    auto* slider = FindWidget<engine::Slider>(s, args, "Slider");
    if (!slider) return args.Fail();
    engine::Ref<engine::Slider> ref = slider;
    Json fields = engine::ui::ToJson(engine::ui::Drag(*slider, static_cast<float>(*value)));
    // Read back from the slider instead of echoing the request, so the caller sees where the
    // slider ended up.
    if (ref) fields["value"] = DriveFloat(ref.get()->value());
    return SettleDriveAnswer(s, std::move(fields));
}

DriveAnswer TextCmd(DriveSession& s, DriveArgs& args) {
    GameObject* g = FindDriveTarget(s, args);
    if (!g) return args.Fail();
    // A button's caption lives on a child; reading the button reads its caption.
    auto* text = g->GetComponent<engine::Text>();
    // The true includes inactive children, so a hidden caption can be read as well; "active" in
    // the answer tells the two apart. "target" is the path of the Text that was found, which may
    // be a child of the object asked for.
    if (!text) text = g->GetComponentInChildren<engine::Text>(true);
    if (!text) return DriveAnswer::Fail("object " + Quoted(g->transform()->Path()) + " has no Text");
    return DriveAnswer::Ok({{"target", text->transform()->Path()},
                            {"text", text->text},
                            {"active", text->gameObject()->activeInHierarchy()}});
}

DriveAnswer Pref(DriveSession& s, DriveArgs& args) {
    auto key = args.String("key");
    if (!key) return args.Fail();
    std::optional<PrefType> type;
    // The assignment inside the condition is intended: it keeps the parsed type and fails when the
    // word is not a known one. Without a "type" key the optional stays empty and the stored type
    // is worked out below.
    if (args.Has("type") && !(type = ParsePrefType(args))) return args.Fail();
    const Json* def = nullptr;
    if (args.Has("default")) {
        if (!type) return DriveAnswer::Fail("key \"default\" needs a \"type\"");
        std::string err;
        if (!CheckPrefValue(*key, args.object()["default"], type, &err)) return DriveAnswer::Fail("default: " + err);
        // Points into the request's own JSON, which outlives this handler, so no copy is made.
        def = &args.object()["default"];
    }
    Json out = {{"key", *key}, {"exists", PlayerPrefs::HasKey(*key)}};
    if (type) {
        // The type asked for wins over the stored one. With type "int" and default 7, a key that
        // holds a string answers "exists": true and "value": 7.
        out["type"] = PrefTypeName(*type);
        out["value"] = ReadPref(*key, *type, def);
    } else if (PlayerPrefs::HasKey(*key)) {
        PrefType stored = StoredType(*key);
        out["type"] = PrefTypeName(stored);
        out["value"] = ReadPref(*key, stored, nullptr);
    } else {
        out["value"] = nullptr;
    }
    return DriveAnswer::Ok(std::move(out));
}

DriveAnswer SetPref(DriveSession& s, DriveArgs& args) {
    auto key = args.String("key");
    if (!key) return args.Fail();
    if (!args.Has("value")) return DriveAnswer::Fail("missing key \"value\"");
    std::optional<PrefType> type;
    if (args.Has("type") && !(type = ParsePrefType(args))) return args.Fail();
    std::string err;
    auto w = CheckPrefValue(*key, args.object()["value"], type, &err);
    if (!w) return DriveAnswer::Fail(err);
    // The value is in force for the run even when saving it failed. The command still answers with
    // a failure, so that a caller who counts on the disk does not miss it.
    if (!WritePref(*key, *w))
        return DriveAnswer::Fail("the value of " + Quoted(*key) +
                                 " is set for this run but was not saved: " + PlayerPrefs::Status().Text());
    // The value is read back from the store, so a float shows the precision it was kept with.
    return DriveAnswer::Ok(
        {{"key", *key}, {"type", PrefTypeName(w->type)}, {"value", ReadPref(*key, w->type, nullptr)}});
}

DriveAnswer Tree(DriveSession& s, DriveArgs& args) {
    // Inactive objects are listed unless the caller turns them off.
    bool inactive = true;
    if (args.Has("inactive")) {
        auto v = args.Bool("inactive");
        if (!v) return args.Fail();
        inactive = *v;
    }
    auto nodes = engine::ui::DescribeTree(inactive);
    return DriveAnswer::Ok(
        {{"scene", engine::SceneManager::GetActiveScene().name}, {"nodes", engine::ui::ToJson(nodes)}});
}

DriveAnswer LogCmd(DriveSession& s, DriveArgs& args) {
    bool sinceLast = false;
    if (args.Has("since_last")) {
        auto v = args.Bool("since_last");
        if (!v) return args.Fail();
        sinceLast = *v;
    }
    std::optional<std::string> match;
    if (args.Has("match") && !(match = args.String("match"))) return args.Fail();

    const auto& lines = engine::Log::Captured();
    std::uint64_t written = engine::Log::WrittenCount();
    std::size_t first = 0;
    if (sinceLast) {
        // Lines written since the mark are the newest ones; trimming may have dropped some.
        std::uint64_t fresh = written - s.logMark;
        // With 100 lines kept, 250 written and the mark at 220, 30 are fresh and reading starts at
        // index 70. With the mark at 100, 150 are fresh but 100 remain, so it starts at 0.
        first = fresh >= lines.size() ? 0 : lines.size() - static_cast<std::size_t>(fresh);
    }
    // The mark moves on at each `log`, with or without "since_last", and before "match" is
    // applied. Lines that the filter leaves out therefore count as read and do not return in the
    // next "since_last" answer.
    s.logMark = written;
    Json out = Json::array();
    for (std::size_t i = first; i < lines.size(); ++i) {
        const auto& e = lines[i];
        if (match && e.text.find(*match) == std::string::npos) continue;
        out.push_back({{"level", engine::ToString(e.level)}, {"text", e.text}, {"frame", e.frame}});
    }
    return DriveAnswer::Ok({{"lines", std::move(out)}});
}

// The daily-rewards kit reads the wall clock unless something fixes its clock; a session
// that claims prizes fixes it, so that its answers repeat, and moves it on by whole days or
// seconds. Each boot returns the clock to the wall.
DriveAnswer DailyClock(DriveSession& s, DriveArgs& args) {
    using engine::dailyrewards::RewardClock;
    const int given = static_cast<int>(args.Has("set")) + static_cast<int>(args.Has("advance_days")) +
                      static_cast<int>(args.Has("advance_seconds"));
    // With none of the three keys the command just reads the clock, so zero is allowed here.
    if (given > 1) return DriveAnswer::Fail("give at most one of \"set\", \"advance_days\" or \"advance_seconds\"");
    if (args.Has("set")) {
        auto t = args.Number("set", 0, kLatestClockSeconds);
        if (!t) return args.Fail();
        RewardClock::SetFixed(*t);
    } else if (given == 1) {
        const bool days = args.Has("advance_days");
        const char* key = days ? "advance_days" : "advance_seconds";
        const double most = days ? kMaxClockDays : kMaxClockDays * kSecondsPerDay;
        auto v = args.Number(key, -most, most);
        if (!v) return args.Fail();
        // Both units become seconds: 2 days are 172,800. A negative amount moves the clock back.
        const double seconds = days ? *v * kSecondsPerDay : *v;
        if (!RewardClock::fixed())
            return DriveAnswer::Fail("the daily clock follows the wall clock; fix it first with \"set\"");
        const double after = RewardClock::Now() + seconds;
        // The result is checked before the clock is moved, so a refused move leaves it where it
        // was. A large move can be within its own limit and still fail here, such as -10 days from
        // a clock set to 86,400.
        if (after < 0 || after > kLatestClockSeconds)
            return DriveAnswer::Fail(std::string("key ") + Quoted(key) + ": the clock would leave 0 to " +
                                     std::to_string(static_cast<long long>(kLatestClockSeconds)));
        RewardClock::Advance(seconds);
    }
    return DriveAnswer::Ok({{"now", RewardClock::Now()}, {"fixed", RewardClock::fixed()}});
}

// Every audio player (shown or not), the listener, and the newest plays and stops the back
// end heard (the null back end keeps a bounded history; a sounding back end keeps none).
DriveAnswer AudioCmd(DriveSession& s, DriveArgs& args) {
    std::int64_t recent = kDefaultAudioHistory;
    if (args.Has("recent")) {
        auto n = args.Int("recent", 0, kMaxAudioHistory);
        if (!n) return args.Fail();
        recent = *n;
    }
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    Json players = Json::array();
    for (engine::AudioSource* a : engine::FindObjectsOfType<engine::AudioSource>(true)) {
        players.push_back({{"path", a->transform()->Path()},
                           {"clip", a->clip ? Json(a->clip->name) : Json(nullptr)},
                           {"playing", a->isPlaying()},
                           {"paused", a->isPaused()},
                           {"volume", DriveFloat(a->volume())},
                           {"loop", a->loop},
                           {"mute", a->mute()},
                           {"enabled", a->enabled()},
                           {"active", a->gameObject()->activeInHierarchy()}});
    }
    // The volume and pause that game code set on the listener stand beside those the audio system
    // has applied, so a difference between them shows up in the answer.
    Json listener = {{"volume", DriveFloat(engine::AudioListener::volume.get())},
                     {"pause", engine::AudioListener::pause.get()},
                     {"appliedVolume", DriveFloat(audio.listenerVolume())},
                     {"appliedPause", audio.listenerPaused()}};
    Json fields = {{"players", std::move(players)}, {"listener", std::move(listener)}};
    if (engine::NullAudioBackend* heard = audio.nullBackend()) {
        // A stop names only its voice: the clip and object come from the voice's play.
        std::unordered_map<std::uint64_t, const engine::AudioEvent*> plays;
        Json history = Json::array();
        std::vector<const engine::AudioEvent*> kept;
        for (const auto& e : heard->events()) {
            if (e.kind == engine::AudioEvent::Kind::Play) plays[e.voiceId] = &e;
            if (e.kind == engine::AudioEvent::Kind::Play || e.kind == engine::AudioEvent::Kind::Stop)
                kept.push_back(&e);
        }
        // With 120 entries and `recent` at 50 the answer starts at index 70; with `recent` at 0 it
        // starts at the end and the history is empty. The comparison comes first because the
        // unsigned subtraction would wrap around when there are fewer entries than asked for.
        const std::size_t first =
            kept.size() > static_cast<std::size_t>(recent) ? kept.size() - static_cast<std::size_t>(recent) : 0;
        for (std::size_t i = first; i < kept.size(); ++i) {
            const engine::AudioEvent& e = *kept[i];
            Json h = {{"event", engine::ToString(e.kind)},
                      {"frame", e.frame},
                      {"time", DriveFloat(e.time)},
                      {"voice", e.voiceId}};
            const engine::AudioEvent* play = e.kind == engine::AudioEvent::Kind::Play ? &e : nullptr;
            if (auto it = plays.find(e.voiceId); !play && it != plays.end()) play = it->second;
            // A stop whose play has dropped out of the bounded history is listed without clip,
            // object, volume and oneShot. For a stop that does have them, the volume is the one
            // its play started with.
            if (play) {
                h["clip"] = play->clipName;
                h["object"] = play->objectName;
                h["volume"] = DriveFloat(play->volume);
                h["oneShot"] = play->oneShot;
            }
            history.push_back(std::move(h));
        }
        fields["history"] = std::move(history);
        fields["eventsHeard"] = heard->eventCount();
    }
    return DriveAnswer::Ok(std::move(fields));
}

DriveAnswer Back(DriveSession& s, DriveArgs&) {
    // Held for exactly one frame: GetKeyDown reads true in that frame's Update only.
    engine::Input::Press(engine::KeyCode::Escape);
    s.StepFrames(1);
    engine::Input::Release(engine::KeyCode::Escape);
    return SettleDriveAnswer(s, Json::object());
}

DriveAnswer SceneCmd(DriveSession& s, DriveArgs&) {
    auto info = engine::SceneManager::GetActiveScene();
    return DriveAnswer::Ok({{"scene", info.name},
                            {"index", info.buildIndex},
                            {"frame", engine::Time::frameCount()},
                            {"time", DriveFloat(engine::Time::time())},
                            {"objects", s.runtime().objectCount()}});
}

DriveAnswer Help(DriveSession& s, DriveArgs&) {
    Json out = Json::array();
    for (const auto& [name, c] : s.registry().commands()) out.push_back({{"cmd", name}, {"usage", c.usage}});
    return DriveAnswer::Ok({{"commands", std::move(out)}});
}

DriveAnswer Quit(DriveSession& s, DriveArgs&) {
    // `quit` is accepted before any boot, when there is no runtime to stop; the session is
    // finished either way.
    if (s.booted()) s.runtime().Quit();
    s.Finish();
    return DriveAnswer::Ok({{"quit", true}});
}

}  // namespace

void AddEngineDriveCommands(DriveRegistry& r) {
    // Each entry holds the command's name, the keys its handler reads, a flag, the usage line
    // shown by `help`, and the handler. The flag is false for boot, help and quit, whose handlers
    // work without a booted run. When a handler starts reading a new key, add it to the list and
    // to the usage line as well.
    r.Add({"boot",
           {"scene", "seed", "store", "prefs", "settings"},
           false,
           "{\"cmd\":\"boot\",\"scene\":NAME|INDEX,\"seed\":N,\"store\":\"memory\"|\"disk\",\"prefs\":{KEY:VALUE},"
           "\"settings\":{KEY:VALUE}} starts a new run",
           Boot});
    r.Add({"advance", {"seconds", "frames"}, true, "{\"cmd\":\"advance\",\"seconds\":X} or {\"frames\":N}", Advance});
    r.Add({"tap", {"target"}, true, "{\"cmd\":\"tap\",\"target\":NAME|PATH} presses a button", Tap});
    r.Add({"toggle", {"target"}, true, "{\"cmd\":\"toggle\",\"target\":NAME|PATH} flips a toggle", ToggleCmd});
    r.Add({"slider",
           {"target", "value"},
           true,
           "{\"cmd\":\"slider\",\"target\":NAME|PATH,\"value\":X} moves a slider",
           SliderCmd});
    r.Add({"text", {"target"}, true, "{\"cmd\":\"text\",\"target\":NAME|PATH} reads a text", TextCmd});
    r.Add({"pref",
           {"key", "type", "default"},
           true,
           "{\"cmd\":\"pref\",\"key\":K[,\"type\":\"int\"|\"float\"|\"string\",\"default\":V]} reads a preference",
           Pref});
    r.Add({"setpref",
           {"key", "value", "type"},
           true,
           "{\"cmd\":\"setpref\",\"key\":K,\"value\":V[,\"type\":\"int\"|\"float\"|\"string\"]} writes a preference",
           SetPref});
    r.Add({"tree", {"inactive"}, true, "{\"cmd\":\"tree\"[,\"inactive\":false]} lists the loaded scene tree", Tree});
    r.Add({"log",
           {"since_last", "match"},
           true,
           "{\"cmd\":\"log\"[,\"since_last\":true,\"match\":TEXT]} reads the captured log",
           LogCmd});
    r.Add({"daily_clock",
           {"set", "advance_days", "advance_seconds"},
           true,
           "{\"cmd\":\"daily_clock\"[,\"set\":UNIX_SECONDS|\"advance_days\":N|\"advance_seconds\":X]} "
           "reads, fixes or moves on the daily-rewards clock (the wall clock until set; every boot resets it)",
           DailyClock});
    r.Add({"audio",
           {"recent"},
           true,
           "{\"cmd\":\"audio\"[,\"recent\":N]} lists the audio players, the listener and the newest N plays and stops",
           AudioCmd});
    r.Add({"back", {}, true, "{\"cmd\":\"back\"} presses the back key for one frame", Back});
    r.Add({"scene", {}, true, "{\"cmd\":\"scene\"} names the active scene", SceneCmd});
    r.Add({"help", {}, false, "{\"cmd\":\"help\"} lists the commands", Help});
    r.Add({"quit", {}, false, "{\"cmd\":\"quit\"} ends the run and the session", Quit});
}

}  // namespace squad
