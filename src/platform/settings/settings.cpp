// The settings table and its loading: defaults, then a file, then flags, each checked
// against the row's kind with one checker so files and flags refuse the same things.
#include "platform/settings/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <variant>

#include "platform/core/class_state.h"

namespace engine {
namespace {

using Member = std::variant<std::string Settings::*, int Settings::*, bool Settings::*>;

// The member's type must fit info.kind: a string for Text, Choice and BaseUrl, an int for Integer,
// a bool for Boolean. Apply picks the member by kind with std::get, which throws on a row that
// mixes them.
struct Row {
    SettingInfo info;
    Member member;
};

// One row per key. The default is written as a flag would give it and goes through the
// same checks as outside values (a test holds every default to that).
const std::vector<Row>& Rows() {
    using K = SettingKind;
    // Built once, on the first call, and holds member pointers rather than values. Creating a
    // Settings while this list is being built would re-enter Rows, because the Settings
    // constructor reads it.
    static const std::vector<Row> rows = {
        {{"packageName", K::Text, "com.tark.squadshooter", {}, "application identifier (package name)"},
         &Settings::packageName},
        {{"version", K::Text, "1.0", {}, "application version"}, &Settings::version},
        {{"dataDir",
          K::Text,
          "",
          {},
          "folder of the preference store; empty: $XDG_DATA_HOME/squad or ~/.local/share/squad"},
         &Settings::dataDir},
        {{"resourcesDir", K::Text, "", {}, "folder of packaged resources; empty: the build's resources folder"},
         &Settings::resourcesDir},
        {{"seed", K::Integer, "12345", {}, "seed of the engine-wide random source"}, &Settings::seed},
        {{"logEcho", K::Boolean, "false", {}, "echo info lines to standard error too, not only warnings and errors"},
         &Settings::logEcho},
        {{"logLevel", K::Choice, "info", {"info", "warning", "error"}, "lowest level of echoed log lines"},
         &Settings::logLevel},
        {{"logQuiet", K::Boolean, "false", {}, "echo no log line at all, not even warnings and errors"},
         &Settings::logQuiet},
        {{"servicesDebugLog",
          K::Boolean,
          "false",
          {},
          "write the services' report lines (sound manager, dialogs, plug-ins) to the log"},
         &Settings::servicesDebugLog},
        // Both servers default to this machine, so an unconfigured run never sends a request
        // elsewhere: without a development server it falls back to the packaged documents.
        {{"configServerBrisco",
          K::BaseUrl,
          "http://127.0.0.1:8780/",
          {},
          "base URL of the first configuration server (http or https, ending in /)"},
         &Settings::configServerBrisco},
        {{"configServerUmbrel",
          K::BaseUrl,
          "http://127.0.0.1:8781/",
          {},
          "base URL of the second configuration server (http or https, ending in /)"},
         &Settings::configServerUmbrel},
        {{"domain",
          K::Choice,
          "BRISCO_DOT_COM",
          {"NONE", "BRISCO_DOT_COM", "UMBREL_DOT_COM"},
          "which configuration server the services use"},
         &Settings::domain},
        {{"storeUrl",
          K::Text,
          "https://play.google.com/store/apps/details?id=",
          {},
          "store app-details page address; a package name follows"},
         &Settings::storeUrl},
        {{"storeSchemeUrl",
          K::Text,
          "market://details?id=",
          {},
          "store application's own-scheme app-details address; a package name follows"},
         &Settings::storeSchemeUrl},
        {{"privacyUrl", K::Text, "https://squad.invalid/privacy-policy", {}, "privacy-policy page"},
         &Settings::privacyUrl},
        {{"developerPageUrl",
          K::Text,
          "https://play.google.com/store/apps/developer?id=Squad+Games",
          {},
          "store page of the maker's other apps"},
         &Settings::developerPageUrl},
        {{"feedbackMail", K::Text, "feedback@squad.invalid", {}, "address of the feedback e-mail"},
         &Settings::feedbackMail},
        {{"analyticsKey", K::Text, "WN7RBHQ4ZC3TLV9FXEKA", {}, "API key handed to the analytics service"},
         &Settings::analyticsKey},
        {{"configTimeoutSeconds",
          K::Integer,
          "10",
          {},
          "seconds a configuration download may take before it counts as a network failure (1..120)"},
         &Settings::configTimeoutSeconds},
        {{"admobLatencyMs", K::Integer, "1000", {}, "simulated AdMob: milliseconds of real time a load takes"},
         &Settings::admobLatencyMs},
        {{"admobFillPercent",
          K::Integer,
          "90",
          {},
          "simulated AdMob: percent of loads that fill (test ids always fill)"},
         &Settings::admobFillPercent},
        {{"unityLatencyMs", K::Integer, "1500", {}, "simulated Unity Ads: milliseconds of real time a load takes"},
         &Settings::unityLatencyMs},
        {{"unityFillPercent",
          K::Integer,
          "80",
          {},
          "simulated Unity Ads: percent of loads that fill (test mode always fills)"},
         &Settings::unityFillPercent},
        {{"applovinLatencyMs", K::Integer, "2000", {}, "simulated AppLovin: milliseconds of real time a load takes"},
         &Settings::applovinLatencyMs},
        {{"applovinFillPercent", K::Integer, "70", {}, "simulated AppLovin: percent of loads that fill"},
         &Settings::applovinFillPercent},
        {{"desktopKeys",
          K::Text,
          "",
          {},
          "the desktop window's keys, Action=Key,... (Forward, Back, Left, Right, Jump, Reload, Grenade, Medikit, "
          "NextWeapon, Pause; SDL key names such as Up, Left Shift, F); empty: W A S D Space R G H Q Escape"},
         &Settings::desktopKeys},
        {{"desktopMouseLook",
          K::Integer,
          "100",
          {},
          "the desktop window's mouse-look speed in percent (1..1000); at 100 a pixel of mouse turns the view "
          "0.3 degrees times the game's look sensitivity: 0.36 degrees with the settings slider where a fresh "
          "store has it, 0 to 2.7 degrees along the slider"},
         &Settings::desktopMouseLook},
    };
    return rows;
}

// Matches the exact spelling, case included, and gives null for an unknown key. The pointer stays
// valid because the table is a static that never changes.
const Row* FindRow(std::string_view name) {
    for (const auto& row : Rows()) {
        if (row.info.name == name) return &row;
    }
    return nullptr;
}

std::string JoinChoices(const std::vector<std::string>& choices) {
    std::string out;
    for (const auto& c : choices) {
        if (!out.empty()) out += ", ";
        out += c;
    }
    return out;
}

bool IsBaseUrl(const std::string& s) {
    if (s.empty()) return true;  // no server for this domain
    bool scheme = s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
    // Without "://" find returns npos, and adding 3 wraps round to 2. That index is never used,
    // since scheme is then false and the next line stops there.
    std::size_t hostStart = s.find("://") + 3;
    bool host = scheme && s.size() > hostStart && s[hostStart] != '/';
    for (char c : s) {
        // Refuses spaces and control characters anywhere in the address. The cast keeps bytes
        // above 0x7f from turning negative and being refused with them.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return host && s.back() == '/';
}

// Checks `value` against the row and stores it. Returns an error line, empty when stored.
std::string Apply(Settings& settings, const Row& row, const Json& value) {
    // Each case checks before it assigns, so a refused value leaves the member as it was. The
    // error line names the key but not where the value came from; the callers put the file or flag
    // in front.
    const SettingInfo& info = row.info;
    auto wrongKind = [&](const char* wanted) {
        return "key " + Quoted(info.name) + ": expected " + wanted + ", found " + JsonKindName(value);
    };
    switch (info.kind) {
        case SettingKind::Text:
            if (!value.is_string()) return wrongKind("a string");
            settings.*std::get<std::string Settings::*>(row.member) = value.get<std::string>();
            return {};
        case SettingKind::Integer: {
            // A number with a fraction part, even 10.0, is a floating-point value in JSON terms
            // and is refused here rather than rounded.
            if (!value.is_number_integer()) return wrongKind("an integer");
            // Signed and unsigned values are compared in their own type. Read as signed,
            // 18446744073709551615 would become -1 and seem to fit; as unsigned it is above
            // 2147483647 and is refused.
            bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) return "key " + Quoted(info.name) + ": " + value.dump() + " is out of the 32-bit integer range";
            // The range check has passed, so neither conversion can change the value.
            settings.*std::get<int Settings::*>(row.member) = static_cast<int>(value.get<std::int64_t>());
            return {};
        }
        case SettingKind::Boolean:
            if (!value.is_boolean()) return wrongKind("a boolean");
            settings.*std::get<bool Settings::*>(row.member) = value.get<bool>();
            return {};
        case SettingKind::Choice: {
            if (!value.is_string()) return wrongKind("a string");
            auto text = value.get<std::string>();
            // The comparison is exact: "Info" is refused where "info" is a choice.
            for (const auto& c : info.choices) {
                if (c == text) {
                    settings.*std::get<std::string Settings::*>(row.member) = text;
                    return {};
                }
            }
            return "key " + Quoted(info.name) + ": " + Quoted(text) + " is not one of " + JoinChoices(info.choices);
        }
        case SettingKind::BaseUrl: {
            if (!value.is_string()) return wrongKind("a string");
            auto text = value.get<std::string>();
            if (!IsBaseUrl(text)) {
                return "key " + Quoted(info.name) + ": " + Quoted(text) +
                       " is not an http or https base URL ending in /";
            }
            settings.*std::get<std::string Settings::*>(row.member) = text;
            return {};
        }
    }
    // Reached only for a kind that has no case above, so a new SettingKind needs its own case
    // before a row can use it.
    return "key " + Quoted(info.name) + ": unsupported kind";
}

// A flag's text as the JSON value of the row's kind; nothing when the text cannot be one.
std::optional<Json> FromFlagText(const Row& row, const std::string& text) {
    switch (row.info.kind) {
        case SettingKind::Integer: {
            long long v = 0;
            // Parsing into a long long lets 3000000000 through to Apply, which reports it as out
            // of range. A number too big for 64 bits fails here and is reported as not an integer.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars stops at the first character it cannot use, so the end test is what
            // refuses "12x". It skips no leading space and takes no plus sign, so " 5" and "+5"
            // are refused too.
            if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
            return Json(v);
        }
        case SettingKind::Boolean:
            // The forms 1 and 0 exist for flags only; in a file, Apply wants a real JSON boolean.
            if (text == "true" || text == "1") return Json(true);
            if (text == "false" || text == "0") return Json(false);
            return std::nullopt;
        // Choices and URLs pass as plain text here, and Apply then checks them as it does for a
        // file.
        default: return Json(text);
    }
}

// Used only when FromFlagText found no value, which happens for integers and booleans alone.
const char* FlagKindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::Integer: return "an integer";
        case SettingKind::Boolean: return "true or false";
        default: return "a text";
    }
}

// Stops at the first problem, when earlier keys may already be stored, so the caller must drop the
// settings on an error. A key that is absent keeps the value it had, and an unknown one is an
// error, so a misspelt key does not pass unnoticed.
std::string ApplyDocument(Settings& settings, const Json& doc, std::string_view origin) {
    std::string where = std::string(origin) + ": ";
    if (!doc.is_object()) return where + "expected an object at the top, found " + JsonKindName(doc);
    for (const auto& [key, value] : doc.items()) {
        const Row* row = FindRow(key);
        if (!row) return where + "unknown key " + Quoted(key);
        if (auto err = Apply(settings, *row, value); !err.empty()) return where + err;
    }
    return {};
}

std::string ApplyOverrides(Settings& settings, const std::vector<std::string>& overrides) {
    // Flags apply in the order given, so a repeated key takes its last value: seed=1 then seed=2
    // leaves 2.
    for (const auto& flag : overrides) {
        std::string where = "setting flag " + Quoted(flag) + ": ";
        // A file's texts are checked by the JSON parser; a flag's come as raw bytes, and one
        // that is not UTF-8 would make every later dump of the settings throw.
        if (!IsUtf8(flag)) return where + "not valid UTF-8";
        // Splits at the first '=' only, so a value may hold more of them: "desktopKeys=Jump=Space"
        // gives the key desktopKeys and the text "Jump=Space". An empty value is allowed at this
        // point; "seed=" fails later, as an integer, while "dataDir=" is accepted.
        auto eq = flag.find('=');
        if (eq == std::string::npos || eq == 0) return where + "expected key=value";
        std::string key = flag.substr(0, eq);
        std::string text = flag.substr(eq + 1);
        const Row* row = FindRow(key);
        if (!row) return where + "unknown key " + Quoted(key);
        auto value = FromFlagText(*row, text);
        if (!value) {
            return where + "key " + Quoted(key) + ": expected " + FlagKindName(row->info.kind) + ", found " +
                   Quoted(text);
        }
        if (auto err = Apply(settings, *row, *value); !err.empty()) return where + err;
    }
    return {};
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the result would be the relative
    // path "squad".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (std::filesystem::path(xdg) / "squad").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (std::filesystem::path(home) / ".local" / "share" / "squad").string();
    }
    // With neither variable the folder is relative to the working directory, so the store found
    // depends on where the program is started.
    return "squad-data";
}

// The common last step of both loaders. On a refused flag only the error is filled in, and the
// partly changed settings are dropped.
SettingsResult Finish(Settings settings, const std::vector<std::string>& overrides) {
    SettingsResult result;
    if (auto err = ApplyOverrides(settings, overrides); !err.empty()) {
        result.error = err;
        return result;
    }
    // Must come after the flags, so that an empty dataDir from the defaults, the file or a flag is
    // replaced alike.
    if (settings.dataDir.empty()) settings.dataDir = DefaultDataDir();
    result.settings = std::move(settings);
    return result;
}

// Limits both the file size, before reading, and the text handed to the JSON parser, so text that
// did not come from a file is held to it as well.
constexpr std::size_t MaxSettingsBytes = 1024 * 1024;

ClassState<Settings>& CurrentState() {
    static ClassState<Settings> current{Settings{}};
    return current;
}

}  // namespace

Settings::Settings() {
    // Every new Settings starts with the table's defaults, so a file or flag list needs to name
    // only what it changes. A default that fails its checks is logged and its member is not
    // assigned here; construction goes on with the next row.
    for (const auto& row : Rows()) {
        auto value = FromFlagText(row, row.info.defaultText);
        std::string err =
            value ? Apply(*this, row, *value) : "default is not " + std::string(FlagKindName(row.info.kind));
        if (!err.empty()) Log::Error("Settings: bad compiled-in default for " + row.info.name + ": " + err);
    }
}

LogLevel Settings::logLevelValue() const {
    if (logLevel == "warning") return LogLevel::Warning;
    if (logLevel == "error") return LogLevel::Error;
    // Also the answer for any text other than the two above; Apply lets only "info" get this far.
    return LogLevel::Info;
}

const Settings& Settings::Current() { return CurrentState().get(); }

void Settings::SetCurrent(const Settings& settings) {
    // With logEcho off the minimum is never below Warning: "info" gives Warning and "error" stays
    // Error. With logEcho on, logLevel is used as it is. The std::max relies on LogLevel values
    // rising with severity.
    CurrentState() = settings;
    // Warnings and errors reach standard error unless asked not to: a newcomer whose content
    // file is refused should read why without knowing a flag first.
    LogLevel minimum =
        settings.logEcho ? settings.logLevelValue() : std::max(settings.logLevelValue(), LogLevel::Warning);
    // logQuiet wins over logEcho and logLevel, since it turns the echo off whatever the minimum
    // is.
    Log::SetEcho(!settings.logQuiet, minimum);
}

const std::vector<SettingInfo>& SettingsTable() {
    // Copies the info parts once, in row order, leaving the member pointers private to this file.
    // Callers may keep the returned reference.
    static const std::vector<SettingInfo> table = [] {
        std::vector<SettingInfo> out;
        for (const auto& row : Rows()) out.push_back(row.info);
        return out;
    }();
    return table;
}

// Does not go through Finish, so dataDir appears as the empty default and not as a folder taken
// from this machine's environment.
Json DefaultSettingsDocument() { return ToJson(Settings{}); }

Json ToJson(const Settings& settings) {
    Json doc = Json::object();
    for (const auto& row : Rows()) {
        // The visitor is compiled for each member type, so every value is written in the JSON kind
        // that Apply expects for its row. Settings whose values passed the checks can therefore be
        // loaded again from this document.
        std::visit([&](auto member) { doc[row.info.name] = settings.*member; }, row.member);
    }
    return doc;
}

SettingsResult LoadSettingsText(std::string_view text, std::string_view origin,
                                const std::vector<std::string>& overrides) {
    SettingsResult result;
    auto parsed = ParseJson(text, JsonLimits{64, MaxSettingsBytes});
    if (!parsed.ok()) {
        result.error = std::string(origin) + ": not valid JSON: " + parsed.error;
        return result;
    }
    // A fresh object for each load: values stored before an error go away with it and never reach
    // the result or the current settings.
    Settings settings;
    if (auto err = ApplyDocument(settings, *parsed.value, origin); !err.empty()) {
        result.error = err;
        return result;
    }
    // Flags come after the document and so win over it: {"seed": 7} with the flag seed=9 gives 9,
    // and keys named in neither keep their defaults.
    return Finish(std::move(settings), overrides);
}

SettingsResult LoadSettings(const std::optional<std::filesystem::path>& file,
                            const std::vector<std::string>& overrides) {
    // No file is a normal case and means defaults plus flags. A file that was named but cannot be
    // read is an error, with no fallback to the defaults.
    if (!file) return Finish(Settings{}, overrides);
    SettingsResult result;
    std::string origin = file->string();
    std::error_code ec;
    // The error code is set when the lookup itself fails. A directory leaves it clear, which is
    // why the message has a fixed text for that case.
    if (!std::filesystem::is_regular_file(*file, ec)) {
        result.error =
            origin + ": cannot read the settings file: " + (ec ? ec.message() : std::string("not a regular file"));
        return result;
    }
    auto size = std::filesystem::file_size(*file, ec);
    // ec is tested first because the size means nothing after a failed call. A file of exactly
    // 1048576 bytes is still read; one byte more is refused without opening it.
    if (ec || size > MaxSettingsBytes) {
        result.error = origin + ": cannot read the settings file: " +
                       (ec ? ec.message() : "larger than " + std::to_string(MaxSettingsBytes) + " bytes");
        return result;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        result.error = origin + ": cannot read the settings file: cannot open it";
        return result;
    }
    std::ostringstream body;
    body << in.rdbuf();
    // The path is passed on as the origin, so parse, key and value errors in the document begin
    // with the file's name.
    return LoadSettingsText(body.str(), origin, overrides);
}

}  // namespace engine
