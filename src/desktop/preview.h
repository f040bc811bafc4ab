// The main menu's model views: the weapon shop's turning weapon in its view (`itemViewCamera`)
// and the team screen's team mate in theirs. Each model on show is drawn as the renderer's
// shapes (figure.h) in the rect of the widget that frames it, turned as the engine turns its
// object, lit, on a stage of its own; the UI painter calls in at that widget, so whatever the
// UI draws after it (a notice, the cash screen) still lies over the model.
//
// What is on show is read from the engine each frame: the shop's entries whose model is
// active (the weapon class from the entry's weapon code, looks.json "weapons"), and the team
// screen's entries whose model is active while the menu's preview cameras are on (a figure
// on the player's side holding a rifle). Neither screen up, nothing is drawn.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "desktop/figure.h"
#include "desktop/ui_painter.h"
#include "platform/ui/ui_query.h"

struct ImDrawList;
struct ImDrawCmd;

namespace squad::desktop {

class WorldRenderer;

// A part of the window in OpenGL's terms: pixels from the bottom left.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where a UI rect lies in the window, cut to the window; nothing when none of it is inside.
std::optional<PixelBox> ViewportFor(const engine::ui::ScreenRect& rect, const UiToWindow& map);

// A weapon as the shop shows it before any turn: lying on its side, the muzzle to the right.
void BuildPreviewWeapon(WeaponClass kind, glm::vec3 color, std::vector<ShapePart>& out);

// Moves `parts` (a model built about its own origin, unturned) so that the middle of their
// bounds sits at the origin, then turns them by `turn` about it: a model turning in place.
// Returns the radius of a ball round the origin that holds them at every turn.
float CentreAndTurn(std::vector<ShapePart>& parts, const glm::quat& turn);

// The view-projection of a camera a little above the model's front (looking along +z) that
// shows a ball of `radius` round the origin whole, filling a view of this width / height.
glm::mat4 PreviewCamera(float radius, float aspect);

class ModelPreviews {
public:
    explicit ModelPreviews(WorldRenderer& renderer) : renderer_(renderer) {}
    ModelPreviews(const ModelPreviews&) = delete;
    ModelPreviews& operator=(const ModelPreviews&) = delete;

    // Reads which models are on show now and builds their shapes.
    void Collect();
    bool empty() const { return views_.empty(); }
    // The painter's call after each widget: at a view's widget, adds the view's drawing to
    // `list` (it runs when the list is rendered, in the list's order).
    void AtWidget(ImDrawList& list, const engine::ui::DrawnWidget& widget, const UiToWindow& map);

private:
    struct View {
        ModelPreviews* owner = nullptr;
        const engine::GameObject* frame = nullptr;  // the widget whose rect the view fills
        std::vector<ShapePart> parts;               // every model on show there, centred and turned
        float radius = 0;
        PixelBox box;
    };
    View& ViewAt(const engine::GameObject* frame);
    void Render(const View& view);
    static void RenderCallback(const ImDrawList* list, const ImDrawCmd* command);

    WorldRenderer& renderer_;
    std::vector<View> views_;
    std::vector<ShapePart> model_;
};

}  // namespace squad::desktop
