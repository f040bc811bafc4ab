// The touch-input kit: on-screen buttons and sticks queried by name.
//
// Front ends (the window, `drive`, the autoplay bot, tests) press and release buttons and set
// the stick axes between frames; game and kit code query them during the frame. A button is
// "down" from its press to the end of the frame that follows, the same contract as the
// keyboard in platform/core/input.h. All state is class-wide and back to rest at every run.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::touch {

class TouchInput {
public:
    // Front-end side.
    static void Press(std::string_view button);
    static void Release(std::string_view button);
    // A press that lets go by itself: the button is down and held through the next frame
    // (the rest of this one as well, when tapped during a frame), then up.
    static void Tap(std::string_view button);
    // Axes: "Horizontal", "Vertical" (movement stick), "Mouse X", "Mouse Y" (look pad).
    // Values are clamped to [-1, 1] for the stick; the look pad is left as given.
    static void SetAxis(std::string_view axis, float value);
    static void ReleaseAll();
    // What is held and where the axes stand, by name (a replay records and restores them).
    static std::vector<std::string> HeldButtons();
    static std::vector<std::pair<std::string, float>> AxisValues();

    // Game side.
    static bool GetButtonDown(std::string_view button);  // pressed in this frame
    static bool GetButton(std::string_view button);      // held
    static bool GetButtonUp(std::string_view button);    // released in this frame
    static float GetAxis(std::string_view axis);
    static bool IsCursorLocked();
    static void SetCursorLocked(bool locked);

    // Called at the end of every frame by the kit's runtime hook; public for front ends that
    // drive input without a runtime.
    static void EndFrame();
};

}  // namespace engine::touch
