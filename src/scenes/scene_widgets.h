// The small widget builders the scene builders share. Each scene keeps its own look (default
// sizes, whether buttons show a picture named after them) in a WidgetStyle; the objects, their
// names and their order come out the same whichever scene builds them.
#pragma once

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

struct WidgetStyle {
    engine::Vector2 widget{160, 40};   // a widget or button given no size
    engine::Vector2 text{160, 40};     // a text given no size
    engine::Vector2 image{160, 40};    // a picture given no size
    engine::Vector2 labelInset{0, 0};  // a button's label is the button less this
    bool namedFaces = false;           // buttons and panels show the picture named after them
};

class SceneWidgets {
public:
    constexpr explicit SceneWidgets(WidgetStyle style = {}) : style_(style) {}

    // An object with a rect and nothing else.
    engine::GameObject* Widget(const std::string& name, engine::Transform* parent, engine::Vector2 position) const;
    engine::GameObject* Widget(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                               engine::Vector2 size) const;

    engine::Text* AddText(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                          std::string text = {}) const;
    engine::Text* AddText(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                          std::string text, engine::Vector2 size) const;

    engine::Image* AddImage(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                            const std::string& sprite) const;
    engine::Image* AddImage(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                            const std::string& sprite, engine::Vector2 size) const;

    // A button with its face and a child "Label" text.
    engine::Button* AddButton(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                              std::string label) const;
    engine::Button* AddButton(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                              std::string label, engine::Vector2 size) const;

    // A button that is only a picture.
    engine::Button* AddIconButton(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                  const std::string& sprite, engine::Vector2 size) const;

    // A full-screen (or given size) backdrop at the parent's centre.
    engine::GameObject* AddPanel(const std::string& name, engine::Transform* parent, bool active,
                                 engine::Vector2 size = {800, 480}) const;

    // A canvas of the screen's size, drawn in `sortingOrder` among the others.
    static engine::GameObject* AddCanvas(const std::string& name, engine::Transform* parent = nullptr,
                                         int sortingOrder = 0);

private:
    engine::Image* AddFace(engine::GameObject* g, const std::string& name) const;

    WidgetStyle style_;
};

// Scene wiring: the handler runs only while its target still exists, since a button may be
// pressed after the behaviour it was wired to went away. `f` is called with the target (a
// member function pointer does too).
template <class T, class F>
void OnTap(engine::Button* button, T* target, F f) {
    button->onClick.AddListener([ref = engine::Ref<T>(target), f] {
        if (T* t = ref.get()) std::invoke(f, *t);
    });
}
