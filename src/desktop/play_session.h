// `squad play`: the game in a window. A drive session (src/app/drive.h) holds the run, so a
// script given with --drive speaks exactly the commands of `squad drive`; the window steps
// the frames. Each frame: the window's events, the input handed to the touch kit and the
// keyboard, one runtime frame, then the world and the UI model drawn and shown. A script's
// `advance` runs that many window frames; the window's own commands (click, key, look,
// event, screenshot) act as the mouse and keyboard would.
//
// The window's focus is the application's: losing it lets go of every held key and button,
// frees the mouse, tells every behaviour the application paused and, in a mission that is
// being played, presses the display's pause button as Escape does, so the mission waits on
// its pause panel (time scale 0) instead of going on unwatched. Getting it back tells the
// behaviours the application resumed; the mission stays paused until the player resumes it.
// Closing the window quits: the quit hooks run and the store is closed with the run.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/drive.h"
#include "desktop/desktop_input.h"
#include "desktop/window.h"

namespace squad::desktop {

struct PlayOptions {
    WindowOptions window;
    // Frames to run before the session ends by itself; 0: until the window is closed.
    long frames = 0;
    std::string screenshot;  // written after the last frame
    std::string driveScript;
    // "real": the wall clock; "fixed": 1/60 s a frame whatever the window manages, so a
    // scripted session ends the same on any machine.
    bool fixedClock = false;
    // Web and mail addresses the game opens go to the system's handler; off: only noticed.
    bool openUrls = true;
    KeyMap keys;
    float mouseLook = kMouseLookPerPixel;  // the look pad's axis per pixel of captured mouse
    // Commands run before the script (or, without one, before play starts).
    std::vector<std::string> startCommands;
    // Where the session is written as a replay (--record); none: not recorded.
    std::ostream* record = nullptr;
    // The script is a replay (--replay): the window only shows it. The mouse and keyboard
    // reach nothing of the game (Escape and the close button end the replay), the window's
    // focus pauses nothing (the recorded `pause` and `resume` do), and the session ends where
    // the recording ends.
    bool replay = false;
};

// Extension points of a window session, for the services that live with the window (the
// audio back end, the replay recorder). Each hears every run the session starts (a boot
// makes a new runtime) and every frame, in the order they were added.
class SessionPart {
public:
    virtual ~SessionPart() = default;
    virtual void RunStarted(engine::Runtime& runtime) {}
    // Just before the runtime's frame, after the window's input went to the game.
    virtual void BeforeFrame(engine::Runtime& runtime) {}
    // After the frame was stepped and drawn.
    virtual void AfterFrame(engine::Runtime& runtime) {}
    // The session ends (the runtime, if any, still exists).
    virtual void Ending(engine::Runtime* runtime) {}
};

class PlaySession;

// Exit codes: 0 done, 1 the run failed (bad content) or a command could not be carried
// out, 2 refused options or script, 3 no display for the window.
int RunPlay(const PlayOptions& options, const DriveOptions& drive, std::ostream& out, std::ostream& errors,
            std::vector<std::unique_ptr<SessionPart>> parts = {});

}  // namespace squad::desktop
