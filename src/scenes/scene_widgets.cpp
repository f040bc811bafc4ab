// The shared widget builders. See scene_widgets.h.
#include "scenes/scene_widgets.h"

#include <utility>

using namespace engine;

// Builds UI objects by stacking components on a bare one: Widget creates the object and its rect,
// and the text, image, button and panel builders start from it. Overloads without a size take the
// default from `style_` and forward to the sized ones. Buttons with a label and panels get their
// backdrop from AddFace. AddCanvas is static, uses no style and creates its object directly.
GameObject* SceneWidgets::Widget(const std::string& name, Transform* parent, Vector2 position) const {
    return Widget(name, parent, position, style_.widget);
}

GameObject* SceneWidgets::Widget(const std::string& name, Transform* parent, Vector2 position, Vector2 size) const {
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<UiRect>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

Text* SceneWidgets::AddText(const std::string& name, Transform* parent, Vector2 position, std::string text) const {
    return AddText(name, parent, position, std::move(text), style_.text);
}

Text* SceneWidgets::AddText(const std::string& name, Transform* parent, Vector2 position, std::string text,
                            Vector2 size) const {
    return Widget(name, parent, position, size)->AddComponent<Text>(std::move(text));
}

Image* SceneWidgets::AddImage(const std::string& name, Transform* parent, Vector2 position,
                              const std::string& sprite) const {
    return AddImage(name, parent, position, sprite, style_.image);
}

Image* SceneWidgets::AddImage(const std::string& name, Transform* parent, Vector2 position, const std::string& sprite,
                              Vector2 size) const {
    return Widget(name, parent, position, size)->AddComponent<Image>(Sprite(sprite));
}

Button* SceneWidgets::AddButton(const std::string& name, Transform* parent, Vector2 position, std::string label) const {
    return AddButton(name, parent, position, std::move(label), style_.widget);
}

// The face goes on before the Button, and the label is a child centred on it. The label's size is
// the button's less the inset: 160 x 30 with an inset of {10, 4} gives 150 x 26.
Button* SceneWidgets::AddButton(const std::string& name, Transform* parent, Vector2 position, std::string label,
                                Vector2 size) const {
    GameObject* g = Widget(name, parent, position, size);
    AddFace(g, name);
    auto* button = g->AddComponent<Button>();
    AddText("Label", g->transform(), {0, 0}, std::move(label), size - style_.labelInset);
    return button;
}

Button* SceneWidgets::AddIconButton(const std::string& name, Transform* parent, Vector2 position,
                                    const std::string& sprite, Vector2 size) const {
    GameObject* g = Widget(name, parent, position, size);
    g->AddComponent<Image>(Sprite(sprite));
    return g->AddComponent<Button>();
}

// The state is set before the caller adds children, so a panel made inactive is filled while
// hidden.
GameObject* SceneWidgets::AddPanel(const std::string& name, Transform* parent, bool active, Vector2 size) const {
    GameObject* g = Widget(name, parent, {0, 0}, size);
    AddFace(g, name);
    g->SetActive(active);
    return g;
}

GameObject* SceneWidgets::AddCanvas(const std::string& name, Transform* parent, int sortingOrder) {
    GameObject* canvas = GameObject::Create(name, parent);
    canvas->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    canvas->AddComponent<UiRect>()->sizeDelta = {800, 480};
    return canvas;
}

// An Image is added in both cases, so callers can rely on GetComponent<Image>() for a labelled
// button; `namedFaces` only decides whether it starts with a sprite.
Image* SceneWidgets::AddFace(GameObject* g, const std::string& name) const {
    return style_.namedFaces ? g->AddComponent<Image>(Sprite(name)) : g->AddComponent<Image>();
}
