/*
 * Keeps held, down and up flags per key in one record that is reset with each run. Press and
 * Release mark an edge only when the held state changes, and EndFrame clears the edges while held
 * keys stay held.
 */
#include "platform/core/input.h"

#include <array>
#include <string>

#include "platform/core/class_state.h"

namespace engine {
namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
struct Keys {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
};
ClassState<Keys> keys{};
std::size_t I(KeyCode k) { return static_cast<std::size_t>(k); }
// Indexed by KeyCode value, so the order must follow the enum.
constexpr const char* kNames[] = {"None", "Escape", "Space", "Return", "W", "A",         "S",      "D",
                                  "Q",    "E",      "R",     "G",      "H", "LeftShift", "Mouse0", "Mouse1"};
}  // namespace

bool Input::GetKey(KeyCode k) { return keys->held[I(k)]; }
bool Input::GetKeyDown(KeyCode k) { return keys->down[I(k)]; }
bool Input::GetKeyUp(KeyCode k) { return keys->up[I(k)]; }

void Input::Press(KeyCode k) {
    // Tested before held is set, so repeated presses give one edge.
    if (!keys->held[I(k)]) keys->down[I(k)] = true;
    keys->held[I(k)] = true;
}
void Input::Release(KeyCode k) {
    if (keys->held[I(k)]) keys->up[I(k)] = true;
    keys->held[I(k)] = false;
}
void Input::EndFrame() {
    keys->down.fill(false);
    keys->up.fill(false);
}
const char* Input::Name(KeyCode k) { return I(k) < kKeys ? kNames[I(k)] : "None"; }

KeyCode Input::Parse(std::string_view name) {
    // Starts at 1 because unknown text and "None" both end as None.
    for (std::size_t i = 1; i < kKeys; ++i)
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace engine
