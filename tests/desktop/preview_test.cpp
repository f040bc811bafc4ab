// The menu's model views without a window: where a widget's rect lies in the window, and the
// framing that keeps a turning model whole and large in its view.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "desktop/figure.h"
#include "desktop/preview.h"

namespace {

using squad::desktop::BuildFigure;
using squad::desktop::BuildPreviewWeapon;
using squad::desktop::BuildWeapon;
using squad::desktop::CentreAndTurn;
using squad::desktop::FigurePose;
using squad::desktop::PixelBox;
using squad::desktop::PreviewCamera;
using squad::desktop::ShapePart;
using squad::desktop::UiToWindow;
using squad::desktop::ViewportFor;
using squad::desktop::WeaponClass;

struct ViewportCase {
    std::string name;
    engine::ui::ScreenRect rect;  // UI units, y up
    float width, height;          // the window
    std::optional<PixelBox> box;
};
void PrintTo(const ViewportCase& c, std::ostream* os) { *os << c.name; }

class Viewport : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(Viewport, IsTheRectInWindowPixelsFromTheBottomCutToTheWindow) {
    const ViewportCase& c = GetParam();
    UiToWindow map;
    map.screen = {800, 480};
    map.width = c.width, map.height = c.height;
    std::optional<PixelBox> box = ViewportFor(c.rect, map);
    ASSERT_EQ(box.has_value(), c.box.has_value());
    if (!box) return;
    EXPECT_EQ(box->x, c.box->x);
    EXPECT_EQ(box->y, c.box->y);
    EXPECT_EQ(box->width, c.box->width);
    EXPECT_EQ(box->height, c.box->height);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, Viewport,
    ::testing::Values(
        // The shop's view in a window of one pixel per unit: the UI's y and OpenGL's both run up.
        ViewportCase{"ShopViewOnePixelPerUnit", {320, 130, 720, 430}, 800, 480, PixelBox{320, 130, 400, 300}},
        ViewportCase{"TwiceAsLarge", {320, 130, 720, 430}, 1600, 960, PixelBox{640, 260, 800, 600}},
        ViewportCase{"StretchedAcross", {0, 0, 400, 240}, 1600, 480, PixelBox{0, 0, 800, 240}},
        ViewportCase{"OverTheTopLeftCorner", {-50, 400, 100, 520}, 800, 480, PixelBox{0, 400, 100, 80}},
        ViewportCase{"OffTheScreen", {810, 10, 900, 90}, 800, 480, std::nullopt},
        ViewportCase{"NoWidth", {100, 100, 100, 200}, 800, 480, std::nullopt}),
    [](const auto& info) { return info.param.name; });

std::vector<ShapePart> Weapon(WeaponClass kind) {
    std::vector<ShapePart> parts;
    BuildPreviewWeapon(kind, glm::vec3(0.1f), parts);
    return parts;
}

std::vector<ShapePart> Figure() {
    std::vector<ShapePart> parts;
    FigurePose pose;
    pose.weapon = WeaponClass::Rifle;
    BuildFigure(pose, parts);
    return parts;
}

// The bounds of the parts' unit cubes as the camera sees them: x and y on the view (-1..1),
// and whether every corner lies between the near and far planes.
struct Seen {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    bool inDepth = true;
};
Seen Project(const std::vector<ShapePart>& parts, const glm::mat4& viewProjection) {
    Seen s;
    for (const ShapePart& p : parts)
        for (int c = 0; c < 8; ++c) {
            glm::vec4 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1.0f);
            glm::vec4 clip = viewProjection * p.model * corner;
            glm::vec3 ndc = glm::vec3(clip) / clip.w;
            s.lo = glm::min(s.lo, glm::vec2(ndc)), s.hi = glm::max(s.hi, glm::vec2(ndc));
            s.inDepth = s.inDepth && clip.w > 0 && ndc.z >= -1 && ndc.z <= 1;
        }
    return s;
}

TEST(PreviewFraming, EveryModelStaysWholeInItsViewAtEveryTurnAndFillsItUnturned) {
    struct Model {
        const char* name;
        std::vector<ShapePart> parts;
    };
    const std::vector<Model> models = {{"pistol", Weapon(WeaponClass::Pistol)},
                                       {"rifle", Weapon(WeaponClass::Rifle)},
                                       {"sniper", Weapon(WeaponClass::Sniper)},
                                       {"minigun", Weapon(WeaponClass::Minigun)},
                                       {"launcher", Weapon(WeaponClass::Launcher)},
                                       {"grenade", Weapon(WeaponClass::Grenade)},
                                       {"figure", Figure()}};
    // The shop's view, the team's, and a tall and a wide one.
    const float aspects[] = {400.0f / 300.0f, 360.0f / 260.0f, 0.6f, 2.5f};
    for (const Model& m : models)
        for (float degrees : {0.0f, 37.0f, 90.0f, 135.0f, 200.0f, 301.0f})
            for (float aspect : aspects) {
                SCOPED_TRACE(std::string(m.name) + " turned " + std::to_string(degrees) + " in a view of aspect " +
                             std::to_string(aspect));
                std::vector<ShapePart> parts = m.parts;
                const float radius = CentreAndTurn(parts, glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
                Seen s = Project(parts, PreviewCamera(radius, aspect));
                EXPECT_TRUE(s.inDepth) << "cut by the near or far plane";
                EXPECT_GE(s.lo.x, -1.0f);
                EXPECT_GE(s.lo.y, -1.0f);
                EXPECT_LE(s.hi.x, 1.0f);
                EXPECT_LE(s.hi.y, 1.0f);
                // Large as it first shows (a weapon side-on, a figure facing us): along one of
                // the view's sides it covers half of it or more, in units of the view's narrower
                // side (so a wide view asks as much as a tall one).
                if (degrees != 0) continue;
                const glm::vec2 span = (s.hi - s.lo) * glm::vec2(std::max(aspect, 1.0f), std::max(1.0f / aspect, 1.0f));
                EXPECT_GE(std::max(span.x, span.y), 1.0f) << "drawn small: " << span.x << " x " << span.y;
            }
}

TEST(PreviewFraming, TheModelTurnsAboutItsOwnMiddle) {
    // A rifle along z with its grip at the origin: a quarter turn about y lays it along x,
    // its middle at the origin either way.
    std::vector<ShapePart> straight;
    BuildWeapon(WeaponClass::Rifle, glm::mat4(1.0f), 1.0f, glm::vec3(0.1f), straight);
    std::vector<ShapePart> turned = straight;
    const float r0 = CentreAndTurn(straight, glm::quat(1, 0, 0, 0));
    const float r1 = CentreAndTurn(turned, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_FLOAT_EQ(r0, r1) << "the same ball holds it at every turn";
    auto bounds = [](const std::vector<ShapePart>& parts) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const ShapePart& p : parts)
            for (float z : {-0.5f, 0.5f}) {
                glm::vec3 at(p.model * glm::vec4(0, 0, z, 1));
                lo = glm::min(lo, at), hi = glm::max(hi, at);
            }
        return std::pair{lo, hi};
    };
    auto [lo0, hi0] = bounds(straight);
    auto [lo1, hi1] = bounds(turned);
    EXPECT_GT(hi0.z - lo0.z, 0.8f) << "unturned it lies along z";
    EXPECT_LT(hi0.x - lo0.x, 0.1f);
    EXPECT_GT(hi1.x - lo1.x, 0.8f) << "a quarter turn lays it along x";
    EXPECT_LT(hi1.z - lo1.z, 0.1f);
    EXPECT_NEAR((lo0.z + hi0.z) / 2, 0.0f, 1e-4f) << "its middle at the origin";
    EXPECT_NEAR((lo1.x + hi1.x) / 2, 0.0f, 1e-4f);
}

}  // namespace
