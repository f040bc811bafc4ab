// The window's own drive commands, for scripts given to `squad play --drive`: the mouse and
// keyboard as a person uses them, through the same paths as the window's events, and a
// screenshot of the frame as it stands.
//   click  {"target":NAME|PATH} or {"x":PX,"y":PY}[,"button":"left"|"right"]
//   key    {"name":"W"[,"down":true|false]}   (no "down": pressed and let go)
//   look   {"dx":PX,"dy":PY}                   (a mouse move while the view is captured)
//   screenshot {"file":PATH}
//   window {}                                  (size and whether the mouse is captured)
#pragma once

#include <string>

#include "app/drive.h"
#include "desktop/ui_painter.h"

namespace squad::desktop {

class DesktopInput;

class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual DesktopInput& input() = 0;
    virtual UiToWindow uiMap() const = 0;
    virtual bool Screenshot(const std::string& path, std::string* error) = 0;
    virtual engine::Vector2 windowSize() const = 0;
    virtual bool mouseCaptured() const = 0;
};

void AddWindowDriveCommands(DriveRegistry& registry, WindowControl& window);

}  // namespace squad::desktop
