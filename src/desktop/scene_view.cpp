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
    painter_.Paint(list, UiMapFor(width, height), pressed);
}

}  // namespace squad::desktop
