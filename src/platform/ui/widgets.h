// The user-interface model: canvases, rects, texts, images, buttons, sliders and toggles.
//
// Nothing here draws; a front end reads this model and draws it. What matters for the game
// is that a press reaches its listeners on exactly the same path whether a person, `drive`
// or a test makes it: Button::Click, Slider::Drag and Toggle::Click deliver only when the
// widget's object is active in the hierarchy, the widget is enabled and interactable. Code
// that sets a value directly (Slider::setValue, Toggle::setIsOn) is not a press and is not
// gated, as the game's own scripts expect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event.h"

namespace engine {

// The root of a drawn tree; children are drawn in their sibling order, canvases by sortingOrder.
class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;
};

// Placement within the parent rect: the transform's local scale and sibling order complete it.
class UiRect final : public Component {
public:
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
};

// Decoded pixels of a picture, RGBA8, rows top to bottom.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A picture as the game hands it around: a name (its identity) and optionally its pixels.
struct Sprite {
    std::string name;
    std::shared_ptr<const SpritePixels> pixels;

    Sprite() = default;
    explicit Sprite(std::string n, std::shared_ptr<const SpritePixels> p = nullptr)
        : name(std::move(n)), pixels(std::move(p)) {}
    bool empty() const { return name.empty() && !pixels; }
    explicit operator bool() const { return !empty(); }
    bool operator==(const Sprite& o) const { return name == o.name && pixels == o.pixels; }
};

// Anything drawn: it has a colour (with alpha) and can be switched off with setEnabled.
// With raycastTarget, an enabled graphic catches the taps that land on its rect, so it hides
// whatever was drawn under it from a finger (see ui::HitTest): a panel's backdrop does.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

// Texts let taps through by default: captions and figures lie over the buttons they describe.
class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string t) : text(std::move(t)) { raycastTarget = false; }
    std::string text;
    int fontSize = 14;
};

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    Image() = default;
    explicit Image(Sprite s) : sprite(std::move(s)) {}

    Sprite sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1; NaN reads as 0

private:
    float fillAmount_ = 1.0f;
};

// The common part of every pressable widget.
class Selectable : public Behaviour {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Active in the hierarchy, enabled, interactable and not being destroyed.
    bool IsInteractable() const;

private:
    bool interactable_ = true;
};

class Button final : public Selectable {
public:
    Event<> onClick;

    // A press, by a person or a test. Returns whether it reached the listeners.
    bool Click();
};

class Slider final : public Selectable {
public:
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing a bound re-clamps the value, telling the listeners if that moves it.
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    float normalizedValue() const;
    // Clamped (and rounded with wholeNumbers); listeners hear only an actual change.
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    // A person moving the handle: gated like a click. Returns whether the press was taken.
    bool Drag(float v);

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

class Toggle final : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // listeners hear only an actual change
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // A person tapping the toggle: flips it, gated like a button click.
    bool Click();

private:
    bool isOn_ = true;
};

}  // namespace engine
