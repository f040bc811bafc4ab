// Command-line parsing with CLI11. The dedicated flags (--data-dir, --seed, --log-echo,
// --log-level) are only spellings of settings overrides, so they are checked by the
// settings module exactly like --set and a settings file, and say the same things.
#include "app/cli.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/autoplay.h"
#include "app/config_server.h"
#include "app/drive.h"
#include "platform/settings/settings.h"

namespace squad {

namespace {

constexpr int kRefused = 2;

int LaterSubcommand(const char* name, const char* what) {
    std::fprintf(stderr, "squad %s: %s comes in a later version of this build\n", name, what);
    return kRefused;
}

}  // namespace

int RunCli(int argc, char** argv) {
    CLI::App app{"Squad shooter: the game, its tools and its scripted front ends", "squad"};
    app.require_subcommand(1);

    std::string settingsFile;
    std::vector<std::string> sets;
    std::string dataDir;
    std::string seed;
    bool logEcho = false;
    std::string logLevel;
    app.add_option("--settings", settingsFile, "settings file (JSON) over the compiled-in defaults");
    app.add_option("--set", sets, "override one setting, key=value (repeatable, applied in order)")
        ->take_all()
        ->allow_extra_args(false);
    app.add_option("--data-dir", dataDir, "folder of the preference store (setting dataDir)");
    app.add_option("--seed", seed, "seed of the engine-wide random source (setting seed)");
    app.add_flag("--log-echo", logEcho, "echo log lines to standard error (setting logEcho)");
    app.add_option("--log-level", logLevel, "lowest echoed level: info, warning, error (setting logLevel)");

    auto* drive = app.add_subcommand("drive", "run commands from standard input or a script, one JSON answer per line");
    std::string script;
    drive->add_option("--script", script, "read commands from this file instead of standard input");
    auto* autoplay = app.add_subcommand("autoplay", "a bot that plays through the menus and missions");
    AutoplayOptions autoplayOptions;
    std::string autoplaySeed, autoplayStore = "memory";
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
    autoplay->add_option("--seed", autoplaySeed, "seed of the engine-wide random source (setting seed)");
    autoplay->add_option("--store", autoplayStore, "preference store: memory (default) or disk (the data folder)")
        ->check(CLI::IsMember({"memory", "disk"}));
    autoplay->add_flag("--json", autoplayJson, "print the summary as one JSON object");
    auto* play = app.add_subcommand("play", "the desktop game in a window");
    ConfigServerCommand configServer(app);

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

    engine::SettingsSource source;
    if (!settingsFile.empty()) source.file = settingsFile;
    source.overrides = sets;
    // The dedicated flags come after --set: the more specific spelling wins.
    if (!dataDir.empty()) source.overrides.push_back("dataDir=" + dataDir);
    if (!seed.empty()) source.overrides.push_back("seed=" + seed);
    if (logEcho) source.overrides.push_back("logEcho=true");
    if (!logLevel.empty()) source.overrides.push_back("logLevel=" + logLevel);
    if (!autoplaySeed.empty()) source.overrides.push_back("seed=" + autoplaySeed);

    auto loaded = engine::LoadSettings(source.file, source.overrides);
    if (!loaded.ok()) {
        std::fprintf(stderr, "squad: %s\n", loaded.error.c_str());
        return kRefused;
    }
    engine::Settings::SetCurrent(*loaded.settings);

    if (*drive) {
        DriveOptions options;
        options.source = source;
        options.settings = *loaded.settings;
        if (script.empty()) return RunDrive(std::cin, std::cout, options, &std::cerr);
        std::error_code ec;
        std::ifstream in;
        // A folder opens, then reads as empty: say so rather than run nothing and succeed.
        if (!std::filesystem::is_directory(script, ec)) in.open(script, std::ios::binary);
        if (!in.is_open()) {
            std::fprintf(stderr, "squad drive: cannot read the script file %s%s\n", engine::Quoted(script).c_str(),
                         std::filesystem::is_directory(script, ec) ? ": it is a folder" : "");
            return kRefused;
        }
        return RunDrive(in, std::cout, options, &std::cerr);
    }
    if (*autoplay) {
        // Without a limit the bot plays a short session rather than for ever.
        if (autoplayOptions.missions == 0 && autoplayOptions.minutes == 0) autoplayOptions.missions = 10;
        autoplayOptions.diskStore = autoplayStore == "disk";
        autoplayOptions.settings = *loaded.settings;
        AutoplaySummary summary = RunAutoplay(autoplayOptions, &std::cerr);
        if (autoplayJson) std::cout << AnswerLine(AutoplaySummaryJson(summary)) << '\n';
        else std::cout << AutoplaySummaryText(summary);
        std::cout.flush();
        return summary.ok() ? 0 : 1;
    }
    if (configServer.chosen()) return configServer.Run();
    if (*play) return LaterSubcommand("play", "the desktop window");
    return kRefused;
}

}  // namespace squad
