// An on-screen button of the touch-input kit: it stands for the touch button `buttonName`.
//
// A click on the object's UI button (a tap by a person, `drive` or a test) is a tap of the
// touch button: down and held through the next frame, then let go. A front end that knows
// when a finger goes down and comes up (the window) calls PointerDown and PointerUp instead,
// so a held fire button keeps firing. Both pass the same gate as a click: the button must be
// active in the hierarchy and interactable.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace engine::touch {

class TouchButton final : public Behaviour {
public:
    std::string buttonName;

    void Awake() override;
    void OnDisable() override;

    bool PointerDown();
    void PointerUp();

private:
    bool pressed_ = false;
};

}  // namespace engine::touch
