// Command-line parsing with CLI11. The dedicated flags (--data-dir, --seed, --log-echo,
// --log-level, --quiet) are only spellings of settings overrides, so they are checked by the
// settings module exactly like --set and a settings file, and say the same things. They are
// global, and every subcommand lets what it does not know fall through to them, so
// `squad autoplay --data-dir D` means the same as `squad --data-dir D autoplay`.
//
// A word that is neither a subcommand nor a flag is refused by us rather than by CLI11, so
// the message can name it and the nearest spelling that exists.
#include "app/cli.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/autoplay.h"
#include "app/config_server.h"
#include "app/drive.h"
#include "app/events_command.h"
#include "app/play_entry.h"
#include "app/drive_replay.h"
#include "platform/settings/settings.h"

namespace squad {

namespace {

constexpr int kRefused = 2;

// Edits from a to b: insert, delete, replace, or swap two neighbours (the commonest slip).
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The known word nearest to `word`, when it is near enough to be a slip of the fingers:
// one edit in three characters, so "fly" is not taken for "play".
std::string Nearest(std::string_view word, const std::vector<std::string>& known) {
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(1, word.size() / 3) + 1;
    for (const auto& k : known) {
        std::size_t d = EditDistance(word, k);
        if (d < bestDistance) bestDistance = d, best = k;
    }
    return best;
}

std::string DidYouMean(const std::string& nearest) {
    return nearest.empty() ? std::string() : " (did you mean " + nearest + "?)";
}

std::vector<std::string> SubcommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* s : app.get_subcommands([](const CLI::App*) { return true; })) names.push_back(s->get_name());
    return names;
}

// Every long flag `app` takes, its parents' included when they are reached by fall-through.
std::vector<std::string> FlagsOf(const CLI::App* app) {
    std::vector<std::string> flags;
    for (; app; app = app->get_parent()) {
        for (const CLI::Option* option : app->get_options())
            for (const auto& name : option->get_lnames()) flags.push_back("--" + name);
    }
    return flags;
}

// The first word nobody took, refused with the nearest spelling. `command` is where it was
// given ("squad" or "squad autoplay"); empty when every word found its owner.
std::string Unexpected(const CLI::App& app, const CLI::App* subcommand) {
    const CLI::App* where = subcommand ? subcommand : &app;
    std::vector<std::string> left = subcommand ? subcommand->remaining() : std::vector<std::string>{};
    for (const auto& word : app.remaining()) left.push_back(word);
    if (left.empty()) return {};
    std::string command = subcommand ? "squad " + subcommand->get_name() : "squad";
    const std::string& word = left.front();
    if (word.rfind("-", 0) == 0) {
        std::string flag = word.substr(0, word.find('='));
        return command + ": unknown flag " + flag + DidYouMean(Nearest(flag, FlagsOf(where))) + "; " + command +
               " --help lists the flags";
    }
    if (!subcommand) {
        std::vector<std::string> names = SubcommandNames(app);
        return "squad: unknown subcommand \"" + word + "\"" + DidYouMean(Nearest(word, names)) +
               "; squad --help lists the subcommands";
    }
    return command + ": unexpected argument \"" + word + "\"; " + command + " --help lists what it takes";
}

const char* KindName(engine::SettingKind kind) {
    switch (kind) {
        case engine::SettingKind::Text: return "text";
        case engine::SettingKind::Integer: return "integer";
        case engine::SettingKind::Boolean: return "boolean";
        case engine::SettingKind::Choice: return "choice";
        case engine::SettingKind::BaseUrl: return "base URL";
    }
    return "text";
}

// `squad settings`: one block per key, in table order, so a settings file can be written
// from it without reading the source.
void PrintSettingsTable(std::ostream& out) {
    for (const auto& info : engine::SettingsTable()) {
        std::string type = KindName(info.kind);
        if (!info.choices.empty()) {
            type += ":";
            for (std::size_t i = 0; i < info.choices.size(); ++i) type += (i ? " | " : " ") + info.choices[i];
        }
        out << info.name << " (" << type << ", default "
            << (info.defaultText.empty() ? std::string("empty") : "\"" + info.defaultText + "\"") << ")\n"
            << "    " << info.description << '\n';
    }
}

}  // namespace

int RunCli(int argc, char** argv) {
    CLI::App app{"Squad shooter: the game, its tools and its scripted front ends", "squad"};
    app.require_subcommand(0, 1);
    // Unknown words are kept for our own message (see Unexpected) instead of CLI11's.
    app.allow_extras();
    app.fallthrough();

    std::string settingsFile;
    std::vector<std::string> sets;
    std::string dataDir;
    std::string seed;
    bool logEcho = false, quiet = false;
    std::string logLevel;
    app.add_option("--settings", settingsFile, "settings file (JSON) over the compiled-in defaults");
    app.add_option("--set", sets, "override one setting, key=value (repeatable, applied in order)")
        ->take_all()
        ->allow_extra_args(false);
    app.add_option("--data-dir", dataDir, "folder of the preference store (setting dataDir)");
    app.add_option("--seed", seed, "seed of the engine-wide random source (setting seed)");
    app.add_flag("--log-echo", logEcho,
                 "echo info lines of the log too, not only warnings and errors (setting logEcho)");
    app.add_option("--log-level", logLevel, "lowest echoed level: info, warning, error (setting logLevel)");
    app.add_flag("--quiet", quiet, "echo no log line, not even warnings and errors (setting logQuiet)");

    auto* drive = app.add_subcommand("drive", "run commands from standard input or a script, one JSON answer per line");
    std::string script;
    drive->add_option("--script", script, "read commands from this file instead of standard input");
    std::string record;
    drive->add_option("--record", record, "write the session to this file as a replay (a script for --script)");
    auto* autoplay = app.add_subcommand("autoplay", "a bot that plays through the menus and missions");
    AutoplayOptions autoplayOptions;
    std::string autoplayStore = "memory";
    bool autoplayJson = false;
    autoplay->add_option("--missions", autoplayOptions.missions, "stop after this many missions")
        ->check(CLI::Range(1, 1000000));
    autoplay->add_option("--minutes", autoplayOptions.minutes, "stop after this many minutes of game time")
        ->check(CLI::Range(0.001, 1.0e6))
        // A range check lets NaN through (every comparison with it is false).
        ->check(CLI::Validator(
            [](std::string& text) {
                return std::isnan(std::strtod(text.c_str(), nullptr)) ? "not a number: " + engine::Quoted(text)
                                                                      : std::string();
            },
            "", "NUMBER"));
    autoplay->add_option("--store", autoplayStore, "preference store: memory (default) or disk (the data folder)")
        ->check(CLI::IsMember({"memory", "disk"}));
    autoplay->add_flag("--json", autoplayJson, "print the summary as one JSON object");
    auto* settings = app.add_subcommand("settings", "list every setting with its type, default and meaning");
    bool settingsJson = false;
    settings->add_flag("--json", settingsJson, "print the settings of this run as one JSON document instead");
    auto* play = app.add_subcommand("play", "the desktop game in a window");
    PlayRunner runPlay = GetPlayEntry() ? GetPlayEntry()(*play) : nullptr;
    ConfigServerCommand configServer(app);
    EventsCommand events(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kRefused;
    }
    CLI::App* chosen = nullptr;
    for (CLI::App* s : app.get_subcommands()) chosen = s;
    if (auto problem = Unexpected(app, chosen); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return kRefused;
    }
    if (!chosen) {
        std::string names;
        for (const auto& name : SubcommandNames(app)) names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "squad: name a subcommand (%s); squad --help tells more\n", names.c_str());
        return kRefused;
    }

    engine::SettingsSource source;
    if (!settingsFile.empty()) source.file = settingsFile;
    source.overrides = sets;
    // The dedicated flags come after --set: the more specific spelling wins.
    if (!dataDir.empty()) source.overrides.push_back("dataDir=" + dataDir);
    if (!seed.empty()) source.overrides.push_back("seed=" + seed);
    if (logEcho) source.overrides.push_back("logEcho=true");
    if (!logLevel.empty()) source.overrides.push_back("logLevel=" + logLevel);
    if (quiet) source.overrides.push_back("logQuiet=true");

    auto loaded = engine::LoadSettings(source.file, source.overrides);
    if (!loaded.ok()) {
        std::fprintf(stderr, "squad: %s\n", loaded.error.c_str());
        return kRefused;
    }
    engine::Settings::SetCurrent(*loaded.settings);

    if (*settings) {
        if (settingsJson)
            std::cout << engine::ToJson(*loaded.settings).dump(2) << '\n';
        else
            PrintSettingsTable(std::cout);
        return 0;
    }
    if (*drive) {
        DriveOptions options;
        options.source = source;
        options.settings = *loaded.settings;
        std::ofstream recording;
        DriveRunOptions run;
        if (!record.empty()) {
            std::string error;
            if (!OpenReplayFile(record, recording, &error)) {
                std::fprintf(stderr, "squad drive: %s\n", error.c_str());
                return kRefused;
            }
            run.record = &recording;
        }
        if (script.empty()) return RunDrive(std::cin, std::cout, options, &std::cerr, run);
        std::error_code ec;
        std::ifstream in;
        // A folder opens, then reads as empty: say so rather than run nothing and succeed.
        if (!std::filesystem::is_directory(script, ec)) in.open(script, std::ios::binary);
        if (!in.is_open()) {
            std::fprintf(stderr, "squad drive: cannot read the script file %s%s\n", engine::Quoted(script).c_str(),
                         std::filesystem::is_directory(script, ec) ? ": it is a folder" : "");
            return kRefused;
        }
        return RunDrive(in, std::cout, options, &std::cerr, run);
    }
    if (*autoplay) {
        // Without a limit the bot plays a short session rather than for ever.
        if (autoplayOptions.missions == 0 && autoplayOptions.minutes == 0) autoplayOptions.missions = 10;
        autoplayOptions.diskStore = autoplayStore == "disk";
        autoplayOptions.settings = *loaded.settings;
        AutoplaySummary summary = RunAutoplay(autoplayOptions, &std::cerr);
        if (autoplayJson)
            std::cout << AnswerLine(AutoplaySummaryJson(summary)) << '\n';
        else
            std::cout << AutoplaySummaryText(summary);
        std::cout.flush();
        return summary.ok() ? 0 : 1;
    }
    if (configServer.chosen()) return configServer.Run();
    if (events.chosen()) return events.Run(loaded.settings->dataDir);
    if (*play) {
        if (runPlay) return runPlay({source, *loaded.settings});
        std::fprintf(stderr, "squad play: this build has no desktop window (it was built without SDL2)\n");
        return kRefused;
    }
    return kRefused;
}

}  // namespace squad
