// The system cursor's lock and visibility, set by the game and read by a front end.
// Class-wide, back to unlocked and visible at each new run.
#pragma once

#include "platform/core/class_state.h"

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

inline const char* ToString(CursorLockMode mode) {
    switch (mode) {
        case CursorLockMode::None: return "None";
        case CursorLockMode::Locked: return "Locked";
        case CursorLockMode::Confined: return "Confined";
    }
    return "None";
}

// Written the way the game writes it: `Cursor::lockState = CursorLockMode::None;`.
struct Cursor {
    static inline ClassState<CursorLockMode> lockState{CursorLockMode::None};
    static inline ClassState<bool> visible{true};
};

}  // namespace engine
