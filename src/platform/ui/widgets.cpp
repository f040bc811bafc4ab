// Widget rules: value clamping and the one gate every press goes through.
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

// Turns requested changes to a widget into stored state and listener calls. Button::Click,
// Slider::Drag and Toggle::Click ask IsInteractable first and return false with nothing changed
// when it refuses; the direct setters skip that gate. A slider's value is written only in Set, so
// a drag, a new bound and a switch to whole numbers all clamp, compare and notify the same way.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

bool Selectable::IsInteractable() const {
    const GameObject* g = gameObject();
    return g && !g->isDestroyed() && g->activeInHierarchy() && enabled() && interactable_;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

float Slider::Clamp(float v) const {
    if (std::isnan(v)) v = min_;
    // A bounds pair set the wrong way round still gives a value between them.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    // The comparison uses the clamped value: with bounds 0..1 and the value at 1, a request for 5
    // becomes 1 and nobody is told, though Drag still returns true.
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::setMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    Set(value_, true);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    Set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Reversed bounds work: min 10, max 0, value 4 gives -6 /
    // -10 = 0.6.
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

bool Slider::Drag(float v) {
    if (!IsInteractable()) return false;
    Set(v, true);
    return true;
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    setIsOn(!isOn_);
    return true;
}

}  // namespace engine
