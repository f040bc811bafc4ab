// Keyboard and mouse to the game, through the same doors a touch screen uses: the touch kit's
// buttons and axes, the keyboard keys of platform/core/input.h, and the shared press of
// platform/ui for clicks, so gameplay code cannot tell a window from a phone.
//
// While playing (the game hid the cursor and nothing covers the screen's centre) the mouse is
// captured: it looks around, the left button fires and the right one zooms. Otherwise it is
// a finger on the UI: a button is clicked where the button is let go over it, a slider
// follows the pointer while held, and an on-screen touch button is held as long as the
// mouse button is.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/ui_painter.h"
#include "platform/core/input.h"
#include "platform/core/ref.h"

union SDL_Event;

namespace squad::desktop {

enum class Action { Forward, Back, Left, Right, Jump, Reload, Grenade, Medikit, NextWeapon, Pause, Count };

struct ActionInfo {
    Action action;
    const char* name;         // the settings' word for it ("Forward")
    const char* defaultKey;   // an SDL key name ("W")
};
const std::vector<ActionInfo>& Actions();

// Which key does what; the defaults are WASD, Space, R, G, H, Q and Escape.
class KeyMap {
public:
    KeyMap();
    // "Action=Key,Action=Key" (SDL key names, e.g. "Forward=Up,Jump=Left Shift"); an unknown
    // action or key is refused with a message and leaves the map as it was.
    bool Parse(const std::string& text, std::string* error);
    std::optional<Action> ActionOf(int sdlKey) const;
    int KeyOf(Action a) const { return keys_[static_cast<int>(a)]; }

private:
    std::array<int, static_cast<int>(Action::Count)> keys_{};
};

// The captured mouse's look. Each pixel the mouse moves gives the look pad's axes this much,
// and the game turns the view by the axis times its look sensitivity: 3 x the stored
// "touchsmooths", so 1.2 on a fresh store and 0 to 9 along the settings slider. At 0.3 a
// fresh store turns the view 0.36 degrees a pixel, as the kit's own sensitivity of 3 did
// with 0.12 a pixel; the slider's top turns it 2.7 degrees a pixel.
inline constexpr float kMouseLookPerPixel = 0.3f;
inline constexpr int kMinMouseLookPercent = 1, kMaxMouseLookPercent = 1000;
// The setting desktopMouseLook, a percentage of kMouseLookPerPixel; a value outside
// 1..1000 is refused with a message.
std::optional<float> MouseLookPerPixel(int percent, std::string* error);

class DesktopInput {
public:
    explicit DesktopInput(KeyMap keys = {}, float lookPerPixel = kMouseLookPerPixel)
        : lookSensitivity(lookPerPixel), keys_(std::move(keys)) {}

    // One window event. `map` places the pointer on the UI.
    void Handle(const SDL_Event& event, const UiToWindow& map);
    // Synthetic input (the window's drive commands): the same paths as the events.
    void Key(int sdlKey, bool down);
    void MouseButton(int button, bool down, float px, float py, const UiToWindow& map);
    void MouseMotion(float px, float py, float dx, float dy, const UiToWindow& map);

    // Hands this frame's state to the game; call just before the runtime's frame.
    void BeforeFrame();
    // After the frame: one-frame keys go up, the look deltas start over.
    void AfterFrame();
    // Focus lost or the run ended: every held key and button lets go.
    void ReleaseAll();
    // In a mission being played, presses the display's pause button (as Escape does, without
    // Escape's second meaning of resuming); false when there is none to press.
    bool PauseMission();

    // Whether the mouse steers the view now (see the file comment); the window captures it.
    bool WantsCapture() const;
    void SetCaptured(bool captured) { captured_ = captured; }
    const engine::GameObject* pressedWidget() const { return pressed_.get(); }
    float lookSensitivity;  // the look pad's axis per pixel of captured mouse

private:
    void ActionChanged(Action a, bool down);

    KeyMap keys_;
    std::array<bool, static_cast<int>(Action::Count)> held_{};
    std::vector<engine::KeyCode> releaseAfterFrame_;
    float lookX_ = 0, lookY_ = 0;
    bool captured_ = false;
    bool fireHeld_ = false, zoomHeld_ = false;
    engine::Ref<engine::GameObject> pressed_;  // the UI widget the left button went down on
    bool pressedTouch_ = false;
};

}  // namespace squad::desktop
