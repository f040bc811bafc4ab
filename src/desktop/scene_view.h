// One picture of the game as it stands: the 3D world from the main camera, the view's own
// overlays (cross-hair, scope, corner map), then the UI model on top. The window session
// and the frame benchmark draw through it, so they measure the same work.
#pragma once

#include <memory>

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
    WorldStats worldStats_;
};

// The UI model's place in a window of this size.
UiToWindow UiMapFor(int width, int height);

}  // namespace squad::desktop
