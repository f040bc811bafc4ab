// Scene-wide look: the sky. A front end draws it; the game only sets it. Kept per run and
// back to none at every new run.
#pragma once

#include <string>

#include "platform/core/class_state.h"

namespace engine {

// A material as the game hands it around: its name is its identity.
struct Material {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const Material&) const = default;
};

class RenderSettings {
public:
    static inline ClassState<Material> skybox{};
};

}  // namespace engine
