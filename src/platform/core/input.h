// Keyboard-style input as the game reads it. Front ends (window, drive, autoplay) press
// and release keys between frames; "down" and "up" hold for exactly one frame.
#pragma once

#include <string_view>

namespace engine {

enum class KeyCode { None, Escape, Space, Return, W, A, S, D, Q, E, R, G, H, LeftShift, Mouse0, Mouse1, Count };

class Input {
public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // Front-end side.
    static void Press(KeyCode k);
    static void Release(KeyCode k);
    static void EndFrame();  // called by the runtime after LateUpdate
    static KeyCode Parse(std::string_view name);
    static const char* Name(KeyCode k);  // what Parse reads back
};

}  // namespace engine
