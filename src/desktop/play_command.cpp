/*
 * Declares the flags of `squad play` and turns their parsed values into the options of a window
 * session. AddPlayFlags binds each flag to a shared PlayFlags and returns a runner that reads the
 * same object once parsing is done. The runner checks what the parser could not: flags that
 * exclude each other, files, and the key and mouse settings. Each refusal returns 2 before sound
 * starts or a window opens; after that the runner returns the status of RunPlay.
 */
#include "desktop/play_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/drive_replay.h"
#include "app/play_entry.h"
#include "desktop/audio/mixer_backend.h"
#include "desktop/play_session.h"

namespace squad::desktop {

namespace {

constexpr int kMinSide = 160, kMaxSide = 16384;

// Raw values as typed, with the defaults for flags not given. Words such as "on" or "fixed" stay
// text here and become booleans in the runner.
struct PlayFlags {
    std::string window = "1280x720";
    bool fullscreen = false;
    std::string vsync = "on";
    long frames = 0;
    std::string screenshot;
    std::string drive;
    std::string clock = "real";
    std::string openUrls = "on";
    bool mute = false;
    std::string record;
    std::string replay;
};

// "1280x720" to its two sides; false for anything else.
bool ParseWindowSize(const std::string& text, int* w, int* h) {
    int a = 0, b = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch trailing text: "1280x720" fills three and passes,
    // "1280x720p" fills four and "1280x" only two. The outputs are written on success alone.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide) return false;
    *w = a, *h = b;
    return true;
}

PlayRunner AddPlayFlags(CLI::App& play) {
    // CLI11 keeps references to these fields and writes them while parsing, after this function
    // has returned. Shared ownership through the runner's capture keeps them alive until then.
    auto flags = std::make_shared<PlayFlags>();
    play.add_option("--window", flags->window, "window size in pixels, WxH (default 1280x720)")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w, h;
                // An empty string tells CLI11 the value is accepted; other text is the error it
                // shows.
                return ParseWindowSize(text, &w, &h) ? std::string()
                                                     : "expected WxH with sides of " + std::to_string(kMinSide) +
                                                           " to " + std::to_string(kMaxSide) + ", found " + text;
            },
            "WxH", "WINDOW"));
    play.add_flag("--fullscreen", flags->fullscreen, "fill the screen");
    play.add_option("--vsync", flags->vsync, "wait for the display's refresh: on (default) or off")
        ->check(CLI::IsMember({"on", "off"}));
    // The range starts at 1, so 0 keeps its meaning of no limit and comes only from leaving the
    // flag out.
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
    play.add_flag("--mute", flags->mute, "play without sound (the mixer runs at volume 0)");
    play.add_option("--record", flags->record, "write the session to this file as a replay");
    play.add_option("--replay", flags->replay, "play a recorded session back in the window (instead of --drive); the live mouse and keys "
                    "reach nothing (Escape ends it), and the window closes where the recording ends");

    return [flags](const PlayContext& context) -> int {
        PlayOptions options;
        ParseWindowSize(flags->window, &options.window.width, &options.window.height);
        options.window.fullscreen = flags->fullscreen;
        options.window.vsync = flags->vsync == "on";
        options.frames = flags->frames;
        options.screenshot = flags->screenshot;
        options.fixedClock = flags->clock == "fixed";
        options.openUrls = flags->openUrls == "on";
        if (!flags->replay.empty()) {
            if (!flags->drive.empty()) {
                std::fprintf(stderr, "squad play: give --drive or --replay, not both\n");
                return 2;
            }
            // A replay is a drive script that sets its own clock steps.
            flags->drive = flags->replay;
            options.replay = true;
        }
        // Declared out here because options.record points to it: the stream has to stay open until
        // RunPlay returns.
        std::ofstream recording;
        if (!flags->record.empty()) {
            std::string error;
            if (!OpenReplayFile(flags->record, recording, &error)) {
                std::fprintf(stderr, "squad play: %s\n", error.c_str());
                return 2;
            }
            options.record = &recording;
        }
        if (!flags->drive.empty()) {
            // The session reads lines until none are left, so a missing path would pass for an
            // empty script; it is turned away here instead. With `ec` the file checks report
            // failure as false rather than throwing.
            std::error_code ec;
            if (std::filesystem::is_directory(flags->drive, ec) || !std::filesystem::exists(flags->drive, ec)) {
                std::fprintf(stderr, "squad play: cannot read the drive script %s\n", flags->drive.c_str());
                return 2;
            }
            // No boot command is added for a script, so its own lines have to start the run.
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
        std::optional<float> mouseLook = MouseLookPerPixel(context.settings.desktopMouseLook, &keyError);
        if (!mouseLook) {
            std::fprintf(stderr, "squad play: setting desktopMouseLook: %s\n", keyError.c_str());
            return 2;
        }
        options.mouseLook = *mouseLook;
        DriveOptions drive;
        drive.source = context.source;
        drive.settings = context.settings;
        // No sound device: the game runs on, muted (StartSound says so once).
        ::desktop::StartSound({.mute = flags->mute});
        // The status is held back so that the sound is stopped before returning.
        int status = RunPlay(options, drive, std::cout, std::cerr);
        ::desktop::StopSound();
        return status;
    };
}

}  // namespace

void RegisterPlayCommand() { SetPlayEntry(AddPlayFlags); }

}  // namespace squad::desktop
