// Draws the UI model as it stands: every drawn widget of ui::DrawOrder() in its rect, scaled
// from UI units to the window. The game ships no art, so a picture with a name and no pixels
// is a tile in a colour of its own (from the name) carrying the name; decoded pixels are
// drawn as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/ui_query.h"

struct ImDrawList;
struct ImFont;

namespace squad::desktop {

// UI units (y up, from ui::ScreenSize) to window pixels (y down) and back.
struct UiToWindow {
    engine::Vector2 screen{800, 480};
    float width = 800, height = 480;

    float X(float x) const { return x * width / screen.x; }
    float Y(float y) const { return height - y * height / screen.y; }
    engine::Vector2 ToUi(float px, float py) const { return {px * screen.x / width, (height - py) * screen.y / height}; }
};

// How a caption is drawn in its rect: its font size, the width it wraps at and the size of the
// wrapped lines. The wanted size shrinks until no word is wider than the rect and the lines
// stand within its height (down to a smallest readable size).
struct TextFit {
    float size = 0;
    float wrap = 0;
    float width = 0, height = 0;
};
TextFit FitText(ImFont& font, const std::string& text, float wanted, float width, float height);

// The colour a picture of this name is drawn in when it has no pixels (the same every run).
engine::Color SpriteTileColor(const std::string& name);

class UiPainter {
public:
    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Called after each widget is painted, in drawing order: what draws into a widget's rect by
    // other means (a 3D view) adds its drawing to the list there, under what is drawn later.
    using AfterWidget = std::function<void(ImDrawList&, const engine::ui::DrawnWidget&)>;

    // `pressed`: the widget the mouse button is held on (drawn pressed); may be null.
    void Paint(ImDrawList& list, const UiToWindow& map, const engine::GameObject* pressed,
               const AfterWidget& after = {});
    int drawCalls() const { return drawCalls_; }

private:
    void PaintWidget(ImDrawList& list, const UiToWindow& map, const engine::ui::DrawnWidget& d,
                     const engine::GameObject* pressed);
    unsigned Texture(const std::shared_ptr<const engine::SpritePixels>& pixels);

    struct CachedTexture {
        std::weak_ptr<const engine::SpritePixels> pixels;
        unsigned id = 0;
    };
    std::map<const engine::SpritePixels*, CachedTexture> textures_;
    int drawCalls_ = 0;
};

}  // namespace squad::desktop
