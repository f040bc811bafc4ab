#include "desktop/play_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/play_entry.h"
#include "desktop/play_session.h"

namespace squad::desktop {

namespace {

constexpr int kMinSide = 160, kMaxSide = 16384;

struct PlayFlags {
    std::string window = "1280x720";
    bool fullscreen = false;
    std::string vsync = "on";
    long frames = 0;
    std::string screenshot;
    std::string drive;
    std::string clock = "real";
    std::string openUrls = "on";
};

// "1280x720" to its two sides; false for anything else.
bool ParseWindowSize(const std::string& text, int* w, int* h) {
    int a = 0, b = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide) return false;
    *w = a, *h = b;
    return true;
}

PlayRunner AddPlayFlags(CLI::App& play) {
    auto flags = std::make_shared<PlayFlags>();
    play.add_option("--window", flags->window, "window size in pixels, WxH (default 1280x720)")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w, h;
                return ParseWindowSize(text, &w, &h) ? std::string()
                                                     : "expected WxH with sides of " + std::to_string(kMinSide) +
                                                           " to " + std::to_string(kMaxSide) + ", found " + text;
            },
            "WxH", "WINDOW"));
    play.add_flag("--fullscreen", flags->fullscreen, "fill the screen");
    play.add_option("--vsync", flags->vsync, "wait for the display's refresh: on (default) or off")
        ->check(CLI::IsMember({"on", "off"}));
    play.add_option("--frames", flags->frames, "end by itself after this many frames")
        ->check(CLI::Range(1L, 100'000'000L));
    play.add_option("--screenshot", flags->screenshot, "write the last frame as a PNG file");
    play.add_option("--drive", flags->drive, "run this drive script in the window first (squad drive's commands)");
    play.add_option("--clock", flags->clock,
                    "real (default): the wall clock; fixed: 1/60 s a frame, for scripted sessions that end the same")
        ->check(CLI::IsMember({"real", "fixed"}));
    play.add_option("--open-urls", flags->openUrls,
                    "on (default): web and mail addresses the game opens go to the system; off: only shown")
        ->check(CLI::IsMember({"on", "off"}));

    return [flags](const PlayContext& context) -> int {
        PlayOptions options;
        ParseWindowSize(flags->window, &options.window.width, &options.window.height);
        options.window.fullscreen = flags->fullscreen;
        options.window.vsync = flags->vsync == "on";
        options.frames = flags->frames;
        options.screenshot = flags->screenshot;
        options.fixedClock = flags->clock == "fixed";
        options.openUrls = flags->openUrls == "on";
        if (!flags->drive.empty()) {
            std::error_code ec;
            if (std::filesystem::is_directory(flags->drive, ec) || !std::filesystem::exists(flags->drive, ec)) {
                std::fprintf(stderr, "squad play: cannot read the drive script %s\n", flags->drive.c_str());
                return 2;
            }
            options.driveScript = flags->drive;
        } else {
            // A person playing: the splash first, progress kept in the data folder.
            options.startCommands.push_back(R"({"cmd":"boot","scene":0,"store":"disk"})");
        }
        std::string keyError;
        if (!options.keys.Parse(context.settings.desktopKeys, &keyError)) {
            std::fprintf(stderr, "squad play: setting desktopKeys: %s\n", keyError.c_str());
            return 2;
        }
        DriveOptions drive;
        drive.source = context.source;
        drive.settings = context.settings;
        return RunPlay(options, drive, std::cout, std::cerr);
    };
}

}  // namespace

void RegisterPlayCommand() { SetPlayEntry(AddPlayFlags); }

}  // namespace squad::desktop
