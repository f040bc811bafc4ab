/*
 * Paints straight into the ImGui draw list it is given, in pixels with y growing downwards, and
 * keeps no state between calls: player, characters and items are looked up in the scene again on
 * each call. The cross-hair is laid out from the window's centre, the map from its bottom left
 * corner. Characters and items pass through one helper that turns a world position into a map
 * pixel or rejects it.
 */
#include "desktop/view_overlays.h"

#include <imgui.h>

#include <cmath>

#include "desktop/world_renderer.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/ui/ui_query.h"

namespace squad::desktop {

namespace {

// The game shows the scope as a full-screen picture of this name while zoomed.
constexpr const char* kScopeImage = "zoomImage";
constexpr float kMapMetres = 60.0f;  // from the player to the map's edge

ImU32 Col(glm::vec3 c, int alpha = 255) {
    return IM_COL32(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255), alpha);
}

}  // namespace

void DrawViewOverlays(ImDrawList& list, int width, int height, const Looks& looks) {
    auto* player = engine::FindObjectOfType<engine::fps::FPSPlayer>();
    if (!player) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);

    engine::GameObject* scope = engine::ui::Find(kScopeImage);
    // A scope picture that is missing or inactive leaves the cross-hair on.
    if (!scope || !scope->activeInHierarchy()) {
        ImVec2 c{w / 2, h / 2};
        // At a height of 720 the arm is 12.96 pixels and the gap 6.48; below about 333 the arm
        // stays at 6.
        float arm = std::max(6.0f, h * 0.018f), gap = arm * 0.5f;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            ImVec2 a{c.x + dx * gap, c.y + dy * gap}, b{c.x + dx * (gap + arm), c.y + dy * (gap + arm)};
            // The dark line goes first, one pixel down and right, so the white one stays readable
            // on a bright background.
            list.AddLine({a.x + 1, a.y + 1}, {b.x + 1, b.y + 1}, IM_COL32(0, 0, 0, 160), 2.0f);
            list.AddLine(a, b, IM_COL32(255, 255, 255, 230), 2.0f);
        }
    }

    // The corner map: north is where the player looks.
    const float side = std::round(h * 0.24f), margin = 10;
    ImVec2 origin{margin, h - side - margin};
    ImVec2 centre{origin.x + side / 2, origin.y + side / 2};
    list.AddRectFilled(origin, {origin.x + side, origin.y + side}, IM_COL32(15, 20, 25, 170), 6);
    list.AddRect(origin, {origin.x + side, origin.y + side}, IM_COL32(220, 220, 220, 160), 6);
    const engine::Transform& me = *player->transform();
    engine::Vector3 f = me.forward();
    // The angle from +z towards +x: 0 when looking along +z, a quarter turn when looking along +x.
    float yaw = std::atan2(f.x, f.z);
    // Turns the offset so that the view direction becomes up on the map. Looking along +x,
    // something 30 m further along x gives x = 0 and z = 30, drawn a quarter of the map's side
    // above the centre.
    auto place = [&](engine::Vector3 p, ImVec2* out) {
        engine::Vector3 d = p - me.position();
        float x = d.x * std::cos(yaw) - d.z * std::sin(yaw), z = d.x * std::sin(yaw) + d.z * std::cos(yaw);
        // The limit is a square like the map itself. `out` is left untouched on false, so callers
        // must test the result.
        if (std::fabs(x) > kMapMetres || std::fabs(z) > kMapMetres) return false;
        *out = {centre.x + x / kMapMetres * side / 2, centre.y - z / kMapMetres * side / 2};
        return true;
    };
    ImVec2 at;
    for (auto* npc : engine::FindObjectsOfType<engine::fps::NPCCharacter>()) {
        auto* damage = npc->gameObject()->GetComponent<engine::fps::CharacterDamage>();
        // A character without a damage component is still shown.
        if (damage && damage->hitPoints <= 0) continue;
        if (place(npc->transform()->position(), &at))
            list.AddCircleFilled(at, 3.0f, Col(npc->IsPlayerSide() ? looks.playerSide : looks.enemy));
    }
    for (auto* item : engine::FindObjectsOfType<engine::minimap::MinimapItem>()) {
        if (item->itemHidden) continue;
        if (place(item->transform()->position(), &at)) {
            list.AddRectFilled({at.x - 4, at.y - 4}, {at.x + 4, at.y + 4}, IM_COL32(40, 210, 90, 240));
            if (!item->circleAreaHidden) list.AddCircle(at, 10.0f, IM_COL32(40, 210, 90, 160));
        }
    }
    list.AddTriangleFilled({centre.x, centre.y - 6}, {centre.x - 4, centre.y + 4}, {centre.x + 4, centre.y + 4},
                           IM_COL32(255, 255, 255, 255));
}

}  // namespace squad::desktop
