// The first-person camera's view switch: first person at the eye, or third person behind and
// above the player. Sits on the player's camera; the switch moves the camera from where it
// was when the component woke.
#pragma once

#include "platform/core/object.h"

namespace engine::fps {

class CameraView : public Behaviour {
public:
    Vector3 thirdPersonOffset{0.0f, 1.2f, -3.5f};  // from the eye, in the player's frame
    bool thirdPerson = false;

    void Awake() override;
    void SetThirdPerson(bool on);

private:
    Vector3 eye_{};
};

}  // namespace engine::fps
