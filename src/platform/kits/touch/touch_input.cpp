// Touch buttons and sticks. The per-frame "down"/"up" flags are cleared by a runtime
// subsystem at frame end, so a press made between frames is seen during the whole next frame.
#include "platform/kits/touch/touch_input.h"

#include <algorithm>
#include <map>

#include "platform/core/class_state.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/device/cursor.h"

namespace engine::touch {
namespace {

struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
    int tappedInFrame = -1;  // a tap lets go at the end of the first frame after this one
};

struct TouchState {
    std::map<std::string, ButtonState, std::less<>> buttons;
    std::map<std::string, float, std::less<>> axes;
};

ClassState<TouchState> state{};

// Frame end hook: lives as long as the run, like the rest of the runtime's subsystems.
class TouchFrame final : public RuntimeSubsystem {
public:
    void FrameEnd(float) override { TouchInput::EndFrame(); }
};

void EnsureFrameHook() {
    if (Runtime::Exists()) Runtime::Current().GetSubsystem<TouchFrame>();
}

bool IsStickAxis(std::string_view axis) { return axis == "Horizontal" || axis == "Vertical"; }

}  // namespace

void TouchInput::Press(std::string_view button) {
    EnsureFrameHook();
    auto it = state->buttons.find(button);
    if (it == state->buttons.end()) it = state->buttons.emplace(std::string(button), ButtonState{}).first;
    if (!it->second.held) it->second.down = true;
    it->second.held = true;
}

void TouchInput::Release(std::string_view button) {
    EnsureFrameHook();
    auto it = state->buttons.find(button);
    if (it == state->buttons.end() || !it->second.held) return;
    it->second.held = false;
    it->second.up = true;
    it->second.tappedInFrame = -1;
}

void TouchInput::Tap(std::string_view button) {
    Press(button);
    state->buttons.find(button)->second.tappedInFrame = Time::frameCount();
}

void TouchInput::SetAxis(std::string_view axis, float value) {
    if (!(value == value)) value = 0.0f;  // NaN from a front end reads as rest
    if (IsStickAxis(axis)) value = std::clamp(value, -1.0f, 1.0f);
    auto it = state->axes.find(axis);
    if (it == state->axes.end())
        state->axes.emplace(std::string(axis), value);
    else
        it->second = value;
}

void TouchInput::ReleaseAll() {
    for (auto& [name, b] : state->buttons) {
        if (b.held) b.up = true;
        b.held = false;
    }
    for (auto& [name, v] : state->axes) v = 0.0f;
}

std::vector<std::string> TouchInput::HeldButtons() {
    std::vector<std::string> out;
    for (const auto& [name, b] : state->buttons)
        if (b.held) out.push_back(name);
    return out;
}

std::vector<std::pair<std::string, float>> TouchInput::AxisValues() {
    return {state->axes.begin(), state->axes.end()};
}

bool TouchInput::GetButtonDown(std::string_view button) {
    auto it = state->buttons.find(button);
    return it != state->buttons.end() && it->second.down;
}

bool TouchInput::GetButton(std::string_view button) {
    auto it = state->buttons.find(button);
    return it != state->buttons.end() && it->second.held;
}

bool TouchInput::GetButtonUp(std::string_view button) {
    auto it = state->buttons.find(button);
    return it != state->buttons.end() && it->second.up;
}

float TouchInput::GetAxis(std::string_view axis) {
    auto it = state->axes.find(axis);
    return it == state->axes.end() ? 0.0f : it->second;
}

bool TouchInput::IsCursorLocked() { return Cursor::lockState.get() == CursorLockMode::Locked; }

void TouchInput::SetCursorLocked(bool locked) {
    Cursor::lockState = locked ? CursorLockMode::Locked : CursorLockMode::None;
}

void TouchInput::EndFrame() {
    for (auto& [name, b] : state->buttons) {
        b.down = b.up = false;
        // Between frames the count is that of the last frame, inside one that of the frame
        // running; either way the tap is over once a later frame has ended.
        if (b.tappedInFrame >= 0 && Time::frameCount() > b.tappedInFrame) {
            b.held = false;
            b.up = true;
            b.tappedInFrame = -1;
        }
    }
}

}  // namespace engine::touch
