// The window's own drive commands, for scripts given to `squad play --drive`: the mouse and
// keyboard as a person uses them, through the same paths as the window's events, and a
// screenshot of the frame as it stands.
//   click  {"target":NAME|PATH} or {"x":PX,"y":PY}[,"button":"left"|"right"]
//   key    {"name":"W"[,"down":true|false]}   (no "down": pressed and let go)
//   look   {"dx":PX,"dy":PY}                   (a mouse move while the view is captured)
//   event  {"type":TYPE,...}                   (an event into the window's own queue, see below)
//   overlay {["select":PATH]}                  (what the developer overlay showed last frame)
//   screenshot {"file":PATH}
//   window {}                                  (size, focus, capture, the address notices)
//
// `event` puts a window event on SDL's queue, where the next frame's event loop reads it as
// it reads the system's: "focus_lost", "focus_gained", "close"; "key_down" / "key_up" with
// "name"; "mouse_down" / "mouse_up" with "x", "y" (window pixels) and "button"; "mouse_move"
// with "x", "y" and the move "dx", "dy". So a script reaches the paths a person's input takes
// (focus, the close button, F1, a drag), where `click`, `key` and `look` skip the queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/drive.h"
#include "desktop/ui_painter.h"

namespace squad::desktop {

class DesktopInput;
class DevOverlay;

class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual DesktopInput& input() = 0;
    virtual UiToWindow uiMap() const = 0;
    virtual bool Screenshot(const std::string& path, std::string* error) = 0;
    virtual engine::Vector2 windowSize() const = 0;
    virtual bool mouseCaptured() const = 0;
    virtual bool focused() const = 0;
    virtual std::uint32_t windowId() const = 0;
    virtual DevOverlay& overlay() = 0;
    // What the address notices said, newest first.
    virtual const std::vector<std::string>& notices() const = 0;
};

void AddWindowDriveCommands(DriveRegistry& registry, WindowControl& window);

}  // namespace squad::desktop
