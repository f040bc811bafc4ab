/*
 * Keeps the reset callbacks in a function-local static, so ClassState objects built during static
 * initialisation find the vector ready.
 */
#include "platform/core/class_state.h"

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void ClassStateRegistry::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ClassStateRegistry::ResetAll() {
    for (auto& r : Resets()) r();
}

}  // namespace engine
