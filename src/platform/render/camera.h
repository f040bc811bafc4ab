// Cameras as the game sees them: a component that marks an object as a view into the scene.
// Nothing here renders; a front end draws what the active cameras see. The game switches
// preview cameras by their objects and finds the main camera by its tag.
#pragma once

#include "platform/core/object.h"

namespace engine {

class Camera final : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;
    float depth = 0.0f;

    // The first active, enabled camera on an object tagged "MainCamera"; null when none.
    static Camera* main();
};

}  // namespace engine
