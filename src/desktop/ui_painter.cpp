#include "desktop/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "desktop/gl.h"

namespace squad::desktop {

using engine::Color;

namespace {

ImU32 ToImColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// A backdrop hides what lies under it: a screen opened over another must not show the other's
// captions through its own.
constexpr Color kPanelFace{0.22f, 0.25f, 0.30f, 1.0f};
// A backdrop smaller than the screen is a dialog over a screen: lighter than the full-screen
// backdrop under it, with a light edge, so a question never melts into the menu behind it.
constexpr Color kDialogFace{0.31f, 0.35f, 0.42f, 1.0f};
constexpr float kDialogShare = 0.9f;  // of the screen's area
constexpr Color kButtonFace{0.20f, 0.42f, 0.68f, 1.0f};

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Color FromHsv(float h, float s, float v) {
    float c = v * s, x = c * (1 - std::fabs(std::fmod(h * 6, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h * 6) % 6) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

struct PixelRect {
    ImVec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
};

// A text centred in its rect, wrapped to its width, with a dark edge so a white caption
// reads on any tile. A caption too big for its rect is drawn smaller (FitText), never broken
// inside a word or spilled over its neighbours.
void DrawText(ImDrawList& list, const PixelRect& r, const engine::Text& text, float scale, float dim) {
    if (text.text.empty()) return;
    ImFont* font = ImGui::GetFont();
    TextFit fit = FitText(*font, text.text, static_cast<float>(text.fontSize) * scale, r.width(), r.height());
    ImVec2 at{r.min.x + (r.width() - fit.width) / 2, r.min.y + (r.height() - fit.height) / 2};
    Color c = Shade(text.color, dim);
    ImU32 edge = IM_COL32(0, 0, 0, static_cast<int>(200 * std::clamp(c.a, 0.0f, 1.0f)));
    list.AddText(font, fit.size, {at.x + 1, at.y + 1}, edge, text.text.c_str(), nullptr, fit.wrap);
    list.AddText(font, fit.size, at, ToImColor(c), text.text.c_str(), nullptr, fit.wrap);
}

// A picture without pixels that sits on a button (a lock, a glow, a selection mark) stands for
// art that leaves the button showing: a see-through wash with an edge in its colour, so the
// button's caption under it still reads.
bool IsMarkOnButton(const engine::GameObject& g) {
    if (g.GetComponent<engine::Selectable>()) return false;
    const engine::Transform* parent = g.transform()->parent();
    return parent && parent->gameObject()->GetComponent<engine::Selectable>();
}

// The sniper scope's picture: the world shows through a round glass with cross lines.
constexpr const char* kScopeSprite = "scope";

void DrawScope(ImDrawList& list, const PixelRect& r) {
    ImVec2 c{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
    float radius = std::min(r.width(), r.height()) * 0.45f;
    const ImU32 black = IM_COL32(0, 0, 0, 255);
    list.AddRectFilled(r.min, {c.x - radius, r.max.y}, black);
    list.AddRectFilled({c.x + radius, r.min.y}, r.max, black);
    list.AddRectFilled({c.x - radius, r.min.y}, {c.x + radius, c.y - radius}, black);
    list.AddRectFilled({c.x - radius, c.y + radius}, {c.x + radius, r.max.y}, black);
    // The square's corners outside the glass: a thick ring from the glass outwards.
    float ring = radius * 0.45f;
    list.AddCircle(c, radius + ring / 2, black, 96, ring);
    list.AddLine({c.x - radius, c.y}, {c.x + radius, c.y}, black, 1.5f);
    list.AddLine({c.x, c.y - radius}, {c.x, c.y + radius}, black, 1.5f);
}

}  // namespace

Color SpriteTileColor(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // A name that says its colour ("bar_red", "bar_green") gets that hue: a health bar reads
    // as one.
    const std::pair<std::string_view, float> named[] = {{"red", 0.0f},
                                                        {"orange", 30 / 360.0f},
                                                        {"yellow", 55 / 360.0f},
                                                        {"green", 120 / 360.0f},
                                                        {"blue", 215 / 360.0f}};
    for (const auto& [word, hue] : named) {
        const std::size_t at = name.find(word);
        const bool wordStarts = at != std::string::npos && (at == 0 || name[at - 1] == '_' || name[at - 1] == ' ');
        const std::size_t end = at + word.size();
        if (wordStarts && (end == name.size() || name[end] == '_' || name[end] == ' '))
            return FromHsv(hue, 0.65f, 0.55f);
    }
    // Dark enough in every hue (yellows are the brightest) for a white caption to read on it.
    return FromHsv(static_cast<float>(h % 360) / 360.0f, 0.45f, 0.45f + static_cast<float>((h >> 9) % 11) / 100.0f);
}

TextFit FitText(ImFont& font, const std::string& text, float wanted, float width, float height) {
    constexpr float kSmallest = 6.0f;
    TextFit fit;
    fit.size = std::max(kSmallest, wanted);
    fit.wrap = std::max(width, 1.0f);
    // The widest word sets the largest size at which no word has to break (text widths grow
    // with the size).
    float widest = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos) end = text.size();
        if (end > at)
            widest = std::max(widest, font.CalcTextSizeA(fit.size, FLT_MAX, 0, text.data() + at, text.data() + end).x);
        at = end + 1;
    }
    if (widest > width && widest > 0) fit.size = std::max(kSmallest, fit.size * width / widest);
    // Then smaller until the wrapped lines stand within the rect's height.
    for (int step = 0; step < 24; ++step) {
        ImVec2 extent = font.CalcTextSizeA(fit.size, FLT_MAX, fit.wrap, text.c_str());
        fit.width = extent.x;
        fit.height = extent.y;
        if ((extent.y <= height && extent.x <= width) || fit.size <= kSmallest) break;
        fit.size = std::max(kSmallest, fit.size * 0.9f);
    }
    return fit;
}

UiPainter::~UiPainter() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

unsigned UiPainter::Texture(const std::shared_ptr<const engine::SpritePixels>& pixels) {
    auto it = textures_.find(pixels.get());
    if (it != textures_.end() && !it->second.pixels.expired()) return it->second.id;
    if (it != textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    if (pixels->width <= 0 || pixels->height <= 0 ||
        pixels->rgba.size() < static_cast<std::size_t>(pixels->width) * pixels->height * 4)
        return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->rgba.data());
    textures_[pixels.get()] = {pixels, id};
    return id;
}

void UiPainter::Paint(ImDrawList& list, const UiToWindow& map, const engine::GameObject* pressed,
                      const AfterWidget& after) {
    drawCalls_ = 0;
    // Pictures that went away leave their textures behind: drop them.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.pixels.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (const engine::ui::DrawnWidget& d : engine::ui::DrawOrder()) {
        PaintWidget(list, map, d, pressed);
        if (after) after(list, d);
    }
}

void UiPainter::PaintWidget(ImDrawList& list, const UiToWindow& map, const engine::ui::DrawnWidget& d,
                            const engine::GameObject* pressed) {
    const float scale = map.height / map.screen.y;
    const engine::GameObject& g = *d.object;
    PixelRect r{{map.X(d.rect.xMin), map.Y(d.rect.yMax)}, {map.X(d.rect.xMax), map.Y(d.rect.yMin)}};
    if (r.width() <= 0 || r.height() <= 0) return;

    // A selectable's state shades its whole face: pressed darker, locked greyed.
    const auto* selectable = g.GetComponent<engine::Selectable>();
    float dim = 1.0f;
    if (selectable && selectable->enabled() && !selectable->interactable()) dim = 0.5f;
    if (pressed == &g && selectable && selectable->IsInteractable()) dim = 0.72f;
    const float rounding = selectable ? 4.0f * scale : 0.0f;

    if (const auto* image = g.GetComponent<engine::Image>(); image && image->enabled()) {
        if (image->sprite.name == kScopeSprite && !image->sprite.pixels) {
            DrawScope(list, r);
            ++drawCalls_;
            return;
        }
        PixelRect shown = r;
        if (image->type == engine::Image::Type::Filled) shown.max.x = r.min.x + r.width() * image->fillAmount();
        if (unsigned id = image->sprite.pixels ? Texture(image->sprite.pixels) : 0) {
            float u = image->type == engine::Image::Type::Filled ? image->fillAmount() : 1.0f;
            list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)), shown.min, shown.max, {0, 0},
                          {u, 1}, ToImColor(Shade(image->color, dim)));
        } else if (r.width() > 0) {
            // With no art at all a picture is only its colour, and the game leaves most of
            // them white: a backdrop or a button face gets a tone of its own under it so
            // white captions stay readable.
            const bool dialog = !selectable && image->sprite.name.empty() && g.transform()->childCount() > 0 &&
                                r.width() * r.height() < kDialogShare * map.width * map.height;
            Color base = !image->sprite.name.empty() ? SpriteTileColor(image->sprite.name)
                         : selectable                ? kButtonFace
                         : dialog                    ? kDialogFace
                                                     : kPanelFace;
            Color c = Times(base, image->color);
            // A bar's empty part is a dark track, so a bar at 0 still shows where it is.
            if (image->type == engine::Image::Type::Filled && shown.width() < r.width())
                list.AddRectFilled({shown.max.x, r.min.y}, r.max, IM_COL32(0, 0, 0, 70), rounding);
            if (IsMarkOnButton(g)) {
                Color wash = Shade(c, dim);
                wash.a *= 0.3f;
                list.AddRectFilled(shown.min, shown.max, ToImColor(wash), rounding);
                list.AddRect(shown.min, shown.max, ToImColor(Shade(c, dim)), rounding, 0, std::max(2.0f, 2.0f * scale));
            } else {
                list.AddRectFilled(shown.min, shown.max, ToImColor(Shade(c, dim)), rounding);
            }
            if (dialog) list.AddRect(r.min, r.max, IM_COL32(200, 210, 225, 140), 0, 0, std::max(1.0f, scale));
            // A button's edge keeps it apart from a backdrop of a close colour.
            if (selectable)
                list.AddRect(shown.min, shown.max, IM_COL32(0, 0, 0, 110), rounding, 0, std::max(1.0f, scale));
            // The picture's name on bare tiles (a button's own caption says more).
            if (!selectable && !image->sprite.name.empty() && r.height() >= 14 && r.width() >= 40 && c.a > 0.3f) {
                // Kept within the tile: a long name is cut at its edge, not drawn over the next.
                const ImVec4 clip{r.min.x, r.min.y, r.max.x - 2, r.max.y};
                list.AddText(ImGui::GetFont(), 11.0f, {r.min.x + 3, r.min.y + 2}, IM_COL32(20, 20, 20, 170),
                             image->sprite.name.c_str(), nullptr, 0.0f, &clip);
            }
        }
        ++drawCalls_;
    } else if (g.GetComponent<engine::Button>()) {
        // A button without a face still shows where it is.
        list.AddRectFilled(r.min, r.max, ToImColor(Shade(kButtonFace, dim)), rounding);
        ++drawCalls_;
    }

    if (const auto* slider = g.GetComponent<engine::Slider>()) {
        float mid = (r.min.y + r.max.y) / 2, thick = std::max(3.0f, r.height() * 0.25f);
        float at = r.min.x + r.width() * slider->normalizedValue();
        list.AddRectFilled({r.min.x, mid - thick / 2}, {r.max.x, mid + thick / 2},
                           ToImColor(Shade({0.25f, 0.25f, 0.28f, 1}, dim)), thick / 2);
        list.AddRectFilled({r.min.x, mid - thick / 2}, {at, mid + thick / 2},
                           ToImColor(Shade({0.30f, 0.65f, 0.95f, 1}, dim)), thick / 2);
        list.AddCircleFilled({at, mid}, std::max(5.0f, r.height() * 0.45f), ToImColor(Shade(Color::white(), dim)));
        drawCalls_ += 3;
    }
    if (const auto* toggle = g.GetComponent<engine::Toggle>()) {
        float side = std::min(r.width(), r.height()) * 0.8f;
        ImVec2 a{r.min.x + 2, (r.min.y + r.max.y - side) / 2};
        ImVec2 b{a.x + side, a.y + side};
        list.AddRectFilled(a, b, ToImColor(Shade({0.92f, 0.92f, 0.92f, 1}, dim)), 3);
        if (toggle->isOn())
            list.AddRectFilled({a.x + side * 0.22f, a.y + side * 0.22f}, {b.x - side * 0.22f, b.y - side * 0.22f},
                               ToImColor(Shade({0.15f, 0.6f, 0.2f, 1}, dim)), 2);
        drawCalls_ += 2;
    }
    if (const auto* text = g.GetComponent<engine::Text>(); text && text->enabled()) {
        DrawText(list, r, *text, scale, dim);
        ++drawCalls_;
    }
}

}  // namespace squad::desktop
