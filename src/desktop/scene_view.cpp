#include "desktop/scene_view.h"

#include "desktop/view_overlays.h"
#include "platform/ui/ui_query.h"

namespace squad::desktop {

UiToWindow UiMapFor(int width, int height) {
    UiToWindow m;
    m.screen = engine::ui::ScreenSize();
    m.width = static_cast<float>(width);
    m.height = static_cast<float>(height);
    return m;
}

void SceneView::Draw(int width, int height, ImDrawList& list, const engine::GameObject* pressed) {
    worldStats_ = world_.Draw(width, height);
    DrawViewOverlays(list, width, height, world_.looks());
    const UiToWindow map = UiMapFor(width, height);
    previews_.Collect();
    if (previews_.empty()) {
        painter_.Paint(list, map, pressed);
        return;
    }
    // The views are drawn when the list is rendered, after this returns: the previews keep
    // what they collected until the next frame's Draw.
    painter_.Paint(list, map, pressed,
                   [&](ImDrawList& l, const engine::ui::DrawnWidget& d) { previews_.AtWidget(l, d, map); });
}

}  // namespace squad::desktop
