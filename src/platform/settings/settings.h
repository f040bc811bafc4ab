// The application's settings: one JSON document of defaults compiled in, overridden by an
// optional settings file and then by `key=value` flags.
//
// Every key is one row of the table in settings.cpp (name, kind, default, description);
// adding a key is that row plus its field below. Outside values are checked against the
// row's kind, and an unknown key, a wrong kind or a bad value is refused with a message
// naming the file or flag, the key and the problem, so a typo never silently falls back to
// a default. The settings of the current run are reached through Settings::Current().
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/json/json.h"

namespace engine {

struct Settings {
    // Built from the table's defaults, so a default-constructed Settings is always the
    // compiled-in configuration.
    Settings();

    std::string packageName;
    std::string version;
    // Empty in the table: resolved when loading to $XDG_DATA_HOME/squad, else
    // ~/.local/share/squad, else ./squad-data.
    std::string dataDir;
    std::string resourcesDir;  // empty: the resources folder packaged with the build
    int seed = 0;              // default 12345; every value, 0 included, is a seed as given
    bool logEcho = false;      // info lines too; warnings and errors are echoed unless logQuiet
    bool logQuiet = false;     // no echo at all
    bool servicesDebugLog = false;
    std::string logLevel;  // "info", "warning" or "error": the lowest level echoed
    std::string configServerBrisco;
    std::string configServerUmbrel;
    std::string domain;  // "NONE", "BRISCO_DOT_COM" or "UMBREL_DOT_COM"
    std::string storeUrl;
    std::string storeSchemeUrl;
    std::string privacyUrl;
    std::string developerPageUrl;
    std::string feedbackMail;
    std::string analyticsKey;
    // Configuration downloads and the simulated ad networks.
    int configTimeoutSeconds = 10;
    int admobLatencyMs = 0, admobFillPercent = 0;
    int unityLatencyMs = 0, unityFillPercent = 0;
    int applovinLatencyMs = 0, applovinFillPercent = 0;
    std::string desktopKeys;  // the window's key map; empty: the defaults
    int desktopMouseLook = 100;  // the window's mouse-look speed, percent (1..1000)

    LogLevel logLevelValue() const;

    // The settings of this run. Before SetCurrent they are the defaults; a new run
    // (ClassStateRegistry::ResetAll) returns them to the defaults too.
    static const Settings& Current();
    // Makes `settings` current and applies the log switches.
    static void SetCurrent(const Settings& settings);
};

enum class SettingKind { Text, Integer, Boolean, Choice, BaseUrl };

struct SettingInfo {
    std::string name;
    SettingKind kind;
    std::string defaultText;           // as a flag would give it
    std::vector<std::string> choices;  // for Choice
    std::string description;
};

// The table, in document order.
const std::vector<SettingInfo>& SettingsTable();

// The compiled-in defaults as one JSON document (dataDir as in the table, unresolved).
Json DefaultSettingsDocument();

// The document that `settings` would be written as, in table order.
Json ToJson(const Settings& settings);

// Where a run's settings come from, kept so that a later reload (a `drive` boot) can add
// overrides of its own on top and go through the same checks.
struct SettingsSource {
    std::optional<std::filesystem::path> file;
    std::vector<std::string> overrides;  // "key=value", applied in order after the file
};

struct SettingsResult {
    std::optional<Settings> settings;
    std::string error;
    bool ok() const { return settings.has_value(); }
};

// Defaults, then the file (when given), then each override "key=value" in order.
SettingsResult LoadSettings(const std::optional<std::filesystem::path>& file,
                            const std::vector<std::string>& overrides = {});

// The same from a document already in memory; `origin` names it in messages.
SettingsResult LoadSettingsText(std::string_view text, std::string_view origin,
                                const std::vector<std::string>& overrides = {});

}  // namespace engine
