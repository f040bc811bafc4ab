/*
 * Links a UI button to a named touch button by two routes: a click becomes a tap that ends by
 * itself, while PointerDown holds the name until PointerUp. Only the second route sets pressed_,
 * so disabling the object releases just a hold begun there.
 */
#include "platform/kits/touch/touch_button.h"

#include "platform/core/log.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/ui/widgets.h"

namespace engine::touch {

void TouchButton::Awake() {
    Button* button = GetComponent<Button>();
    if (!button) {
        Log::Warning("TouchButton: " + gameObject()->name() + " has no button to listen to");
        return;
    }
    // The listener looks the component up at each click, so it does nothing once the reference is
    // empty.
    Ref<TouchButton> self(this);
    button->onClick.AddListener([self] {
        if (TouchButton* b = self.get(); b && !b->buttonName.empty()) TouchInput::Tap(b->buttonName);
    });
}

bool TouchButton::PointerDown() {
    Button* button = GetComponent<Button>();
    if (buttonName.empty() || !button || !button->IsInteractable()) return false;
    pressed_ = true;
    TouchInput::Press(buttonName);
    return true;
}

void TouchButton::PointerUp() {
    if (!pressed_) return;
    pressed_ = false;
    TouchInput::Release(buttonName);
}

// A finger on a button that goes away (a panel closing over it) lets go.
void TouchButton::OnDisable() { PointerUp(); }

}  // namespace engine::touch
