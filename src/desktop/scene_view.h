// One picture of the game as it stands: the 3D world from the main camera, the view's own
// overlays (cross-hair, scope, corner map), then the UI model on top, with the menu's model
// views (the shop's weapon, the team's mate) drawn in their widgets' rects. The window session
// and the frame benchmark draw through it, so they measure the same work.
#pragma once

#include <memory>

#include "desktop/preview.h"
#include "desktop/ui_painter.h"
#include "desktop/world_renderer.h"

struct ImDrawList;

namespace squad::desktop {

class SceneView {
public:
    // Needs the window's OpenGL context current.
    SceneView() = default;
    // Draws into the current framebuffer and `list` (ImGui's background list of this frame).
    void Draw(int width, int height, ImDrawList& list, const engine::GameObject* pressed);
    const WorldStats& worldStats() const { return worldStats_; }
    int uiDrawCalls() const { return painter_.drawCalls(); }
    const WorldRenderer& world() const { return world_; }

private:
    WorldRenderer world_;
    UiPainter painter_;
    ModelPreviews previews_{world_};
    WorldStats worldStats_;
};

// The UI model's place in a window of this size.
UiToWindow UiMapFor(int width, int height);

}  // namespace squad::desktop
