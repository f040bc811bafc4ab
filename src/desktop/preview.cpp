#include "desktop/preview.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "desktop/gl.h"
#include "desktop/world_renderer.h"
#include "frontend/item_selection_manager.h"
#include "frontend/main_menu_controller.h"
#include "frontend/team_selection.h"
#include "state/game_configuration.h"

namespace squad::desktop {

namespace {

constexpr float kFieldOfView = 30.0f;            // degrees, the narrower of the view's two
constexpr float kMargin = 1.08f;                 // room round the model
const glm::vec3 kFromAbove{0.0f, 0.28f, -1.0f};  // where the camera sits, seen from the model

glm::quat Glm(engine::Quaternion q) { return {q.w, q.x, q.y, q.z}; }

bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

// The nearest object at or above `g` with a rect of its own: the widget framing a model that
// sits under it.
const engine::GameObject* FrameOf(const engine::GameObject& g) {
    for (const engine::GameObject* at = &g; at; at = at->parentObject())
        if (at->GetComponent<engine::UiRect>()) return at;
    return nullptr;
}

// The menu's preview cameras are what shows the team mate: while the menu has switched them all
// off (its exit question, the settings over it), the team's view stays empty.
bool PreviewCamerasOn() {
    MainMenuController* menu = MainMenuController::instance.get().get();
    if (!menu) return true;
    bool any = false;
    for (const engine::Ref<engine::Camera>& camera : menu->otherCams) {
        engine::Camera* c = camera.get();
        if (!c) continue;
        if (c->gameObject()->activeInHierarchy()) return true;
        any = true;
    }
    return !any;
}

}  // namespace

std::optional<PixelBox> ViewportFor(const engine::ui::ScreenRect& rect, const UiToWindow& map) {
    // The window's y runs down, OpenGL's up from the bottom edge.
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    const int width = px(map.width), height = px(map.height);
    const int left = std::max(0, px(map.X(rect.xMin))), right = std::min(width, px(map.X(rect.xMax)));
    const int bottom = std::max(0, height - px(map.Y(rect.yMin))),
              top = std::min(height, height - px(map.Y(rect.yMax)));
    if (right <= left || top <= bottom) return std::nullopt;
    return PixelBox{left, bottom, right - left, top - bottom};
}

void BuildPreviewWeapon(WeaponClass kind, glm::vec3 color, std::vector<ShapePart>& out) {
    // The barrel (+z) turned to +x, across the camera's view.
    BuildWeapon(kind, glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0)), 1.0f, color, out);
}

float CentreAndTurn(std::vector<ShapePart>& parts, const glm::quat& turn) {
    if (parts.empty()) return 0.0f;
    // The unit shapes all lie within the unit cube: its corners bound each part.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const ShapePart& p : parts)
        for (int c = 0; c < 8; ++c) {
            glm::vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
            glm::vec3 at(p.model * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, at), hi = glm::max(hi, at);
        }
    const glm::vec3 middle = (lo + hi) * 0.5f;
    const glm::mat4 place = glm::mat4_cast(glm::normalize(turn)) * glm::translate(glm::mat4(1.0f), -middle);
    for (ShapePart& p : parts) p.model = place * p.model;
    // Half the bounds' diagonal: no turn about the middle takes a corner further out.
    return std::max(glm::length(hi - lo) * 0.5f, 1e-3f);
}

glm::mat4 PreviewCamera(float radius, float aspect) {
    radius = std::max(radius, 1e-3f);
    aspect = aspect > 0 ? aspect : 1.0f;
    const float halfY = glm::radians(kFieldOfView) / 2;
    // The narrower of the two angles is the field of view: a view taller than wide keeps it
    // across and opens up and down.
    const float halfUp = aspect >= 1 ? halfY : std::atan(std::tan(halfY) / aspect);
    const float distance = radius * kMargin / std::sin(halfY);
    const glm::vec3 eye = glm::normalize(kFromAbove) * distance;
    // The world is left-handed (x right, y up, z forward), as the renderer's matrices are.
    const glm::mat4 view = glm::lookAtLH(eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    const float nearPlane = std::max(distance - radius * 1.5f, distance * 0.05f), farPlane = distance + radius * 1.5f;
    return glm::perspectiveLH_NO(halfUp * 2, aspect, nearPlane, farPlane) * view;
}

ModelPreviews::View& ModelPreviews::ViewAt(const engine::GameObject* frame) {
    for (View& v : views_)
        if (v.frame == frame) return v;
    View& v = views_.emplace_back();
    v.owner = this;
    v.frame = frame;
    return v;
}

void ModelPreviews::Collect() {
    views_.clear();
    const Looks& looks = renderer_.looks();
    auto add = [&](const engine::GameObject* frame, const engine::GameObject& model) {
        View& view = ViewAt(frame);
        view.radius = std::max(view.radius, CentreAndTurn(model_, Glm(model.transform()->rotation())));
        view.parts.insert(view.parts.end(), model_.begin(), model_.end());
    };

    // The shop: the entry's model on show, in the view of the camera that renders the models.
    if (ItemSelectionManager* shop = ItemSelectionManager::instance.get().get();
        shop && Shown(shop->gameObject()) && Shown(shop->itemViewCamera.get())) {
        const engine::GameObject* frame = FrameOf(*shop->itemViewCamera.get());
        for (const ItemAttributes& item : shop->itemsList) {
            const engine::GameObject* model = item.itemObject.get();
            if (!frame || !Shown(model)) continue;
            const WeaponClass kind =
                looks.WeaponClassFor(item.itemName, GameConfiguration::WeaponNumber(item.itemName));
            model_.clear();
            BuildPreviewWeapon(kind, looks.weapon, model_);
            add(frame, *model);
        }
    }

    // The team screen: the team mate on show, standing, in the player's side's colour and
    // with the rifle the team's mates carry into a mission.
    if (TeamSelection* team = TeamSelection::instance.get().get();
        team && Shown(team->gameObject()) && PreviewCamerasOn()) {
        for (const TeamSelection::ItemsList& entry : team->itemsList) {
            const engine::GameObject* model = entry.teamMembers.get();
            if (!Shown(model)) continue;
            const engine::GameObject* frame = FrameOf(*model);
            if (!frame) continue;
            FigurePose pose;
            pose.color = looks.playerSide;
            pose.weapon = WeaponClass::Rifle;
            pose.weaponColor = looks.weapon;
            model_.clear();
            BuildFigure(pose, model_);
            add(frame, *model);
        }
    }
}

void ModelPreviews::AtWidget(ImDrawList& list, const engine::ui::DrawnWidget& widget, const UiToWindow& map) {
    for (View& view : views_) {
        if (view.frame != widget.object) continue;
        std::optional<PixelBox> box = ViewportFor(widget.rect, map);
        if (!box) return;
        view.box = *box;
        list.AddCallback(&ModelPreviews::RenderCallback, &view);
        // The painter's own state back for what it draws after the view.
        list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
        return;
    }
}

void ModelPreviews::RenderCallback(const ImDrawList*, const ImDrawCmd* command) {
    const View& view = *static_cast<const View*>(command->UserCallbackData);
    view.owner->Render(view);
}

void ModelPreviews::Render(const View& view) {
    const PixelBox& b = view.box;
    const glm::vec3 stage = renderer_.looks().stage;
    glEnable(GL_SCISSOR_TEST);
    glScissor(b.x, b.y, b.width, b.height);
    glViewport(b.x, b.y, b.width, b.height);
    glClearColor(stage.r, stage.g, stage.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = static_cast<float>(b.width) / static_cast<float>(b.height);
    // Lit from the upper left, in front of the model.
    renderer_.DrawParts(view.parts, PreviewCamera(view.radius, aspect), glm::normalize(glm::vec3(-0.45f, 0.8f, -0.6f)));
}

}  // namespace squad::desktop
