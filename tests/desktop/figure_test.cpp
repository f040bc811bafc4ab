// Figures and weapons from unit shapes, and the looks table's weapon classes: no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "desktop/figure.h"
#include "desktop/world_renderer.h"

namespace {

using squad::desktop::BuildFigure;
using squad::desktop::BuildWeapon;
using squad::desktop::FigurePose;
using squad::desktop::Looks;
using squad::desktop::Piece;
using squad::desktop::Shape;
using squad::desktop::ShapePart;
using squad::desktop::WeaponClass;

// The w of 1 lets the model matrix's translation apply, so the result is a place in the world.
// With no local point given, it is the shape's centre.
glm::vec3 At(const ShapePart& p, glm::vec3 local = glm::vec3(0)) { return glm::vec3(p.model * glm::vec4(local, 1)); }
// The ends of a limb's axis (the unit cylinder runs along y).
glm::vec3 Top(const ShapePart& p) { return At(p, {0, 0.5f, 0}); }
glm::vec3 Bottom(const ShapePart& p) { return At(p, {0, -0.5f, 0}); }

// Keeps the order in which the builder appended the parts, which the tests rely on when they take
// element 0 or 1.
std::vector<ShapePart> Pieces(const std::vector<ShapePart>& parts, Piece piece) {
    std::vector<ShapePart> out;
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(out), [&](const ShapePart& p) { return p.piece == piece; });
    return out;
}

// The span of the shapes' bounding cubes along a direction.
std::pair<float, float> Span(const std::vector<ShapePart>& parts, glm::vec3 along) {
    // The bounds start reversed, so the first corner sets both. With no parts they stay reversed,
    // and hi - lo comes out negative.
    float lo = 1e9f, hi = -1e9f;
    for (const ShapePart& p : parts)
        for (int c = 0; c < 8; ++c) {
            // Each bit of c picks a side on one axis: c = 5 (binary 101) gives (0.5, -0.5, 0.5).
            glm::vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
            // The projection is a distance only while `along` has unit length. A round shape is
            // measured by its cube too, so the span can reach past its drawn surface.
            float d = glm::dot(At(p, corner), along);
            lo = std::min(lo, d), hi = std::max(hi, d);
        }
    return {lo, hi};
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Runs on the default pose and on a larger one moved and turned a quarter about y, so a builder
// that ignored position, rotation or the given sizes would fail the second. For the tall one the
// head's centre is at y = 0.5 + 1.1 = 1.6 and the soles are at 0.5 - 1.5 = -1.
TEST(Figure, StandsOnItsSolesWithTheHeadWhereItsHitBoxIsAtAnySizeAndTurn) {
    FigurePose tall;
    tall.position = {3, 0.5f, -2};
    tall.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tall.feet = -1.5f, tall.head = {0, 1.1f, 0}, tall.headRadius = 0.4f;
    for (const FigurePose& pose : {FigurePose{}, tall}) {
        SCOPED_TRACE("figure " + std::to_string(squad::desktop::FigureHeight(pose)) + " high");
        std::vector<ShapePart> parts;
        BuildFigure(pose, parts);
        auto heads = Pieces(parts, Piece::Head), torsos = Pieces(parts, Piece::Torso), legs = Pieces(parts, Piece::Leg);
        // Fatal checks, since the code below indexes these lists.
        ASSERT_EQ(heads.size(), 1u);
        ASSERT_EQ(torsos.size(), 1u);
        ASSERT_EQ(legs.size(), 2u);
        EXPECT_EQ(Pieces(parts, Piece::Arm).size(), 2u);
        // The head is drawn where the engine's head is, as large, in the body's colour.
        ExpectNear(At(heads[0]), pose.position + pose.rotation * pose.head);
        // A unit sphere's surface is 0.5 from its centre. Subtracting the centre cancels the
        // translation and leaves the turned radius: for the tall pose (0.4, 0, 0) becomes (0, 0,
        // -0.4).
        ExpectNear(At(heads[0], {0.5f, 0, 0}) - At(heads[0]), pose.rotation * glm::vec3(pose.headRadius, 0, 0));
        EXPECT_EQ(heads[0].color, pose.color);
        EXPECT_EQ(heads[0].shape, Shape::Sphere);
        // The body between the legs and the head; the legs reach down to the soles.
        auto [torsoLow, torsoHigh] = Span(torsos, {0, 1, 0});
        // The torso may touch the head's underside but not enter it: for the tall pose its top
        // stays under 1.6 - 0.4 = 1.2, give or take a millimetre.
        EXPECT_LT(torsoHigh, At(heads[0]).y - pose.headRadius + 1e-3f);
        for (const ShapePart& leg : legs) {
            EXPECT_NEAR(Bottom(leg).y, pose.position.y + pose.feet, 1e-3f);
            EXPECT_NEAR(Top(leg).y, torsoLow, 1e-3f);
        }
    }
}

TEST(Figure, WalkingSwingsTheLegsAgainstEachOtherAndStandingKeepsThemStraight) {
    FigurePose pose;
    pose.stride = 1.5708f;  // one leg fully ahead
    // The stride is the same in both passes, so the first shows that a stride without swing moves
    // nothing.
    for (float swing : {0.0f, 1.0f}) {
        pose.swing = swing;
        std::vector<ShapePart> parts;
        BuildFigure(pose, parts);
        auto legs = Pieces(parts, Piece::Leg), arms = Pieces(parts, Piece::Arm);
        ASSERT_EQ(legs.size(), 2u);
        ASSERT_EQ(arms.size(), 2u);
        // The pose is neither moved nor turned, so a foot's z is its offset ahead of or behind the
        // body.
        float a = Bottom(legs[0]).z, b = Bottom(legs[1]).z;
        if (swing == 0) {
            EXPECT_NEAR(a, 0, 1e-4f);
            EXPECT_NEAR(b, 0, 1e-4f);
        } else {
            // The absolute value leaves open which leg leads; the next check needs the other foot
            // equally far the opposite way.
            EXPECT_GT(std::fabs(a), 0.2f);
            EXPECT_NEAR(a, -b, 1e-4f);
            // The arm on a leg's side swings the other way.
            EXPECT_LT(Bottom(arms[0]).z * a, 0);
        }
    }
}

TEST(Figure, ADeadFigureFallsOnItsBackAndLetsGoOfItsWeapon) {
    FigurePose pose;
    pose.weapon = WeaponClass::Rifle;
    std::vector<ShapePart> standing, falling, lying;
    BuildFigure(pose, standing);
    pose.fallen = 0.5f;
    BuildFigure(pose, falling);
    pose.fallen = 1.0f;
    BuildFigure(pose, lying);
    EXPECT_FALSE(Pieces(standing, Piece::Weapon).empty());
    EXPECT_TRUE(Pieces(lying, Piece::Weapon).empty());
    // The feet's height is relative to the pose's position, which is left at its default here, so
    // it serves directly as the ground's height.
    const float ground = pose.feet;
    glm::vec3 up = At(Pieces(standing, Piece::Head)[0]), half = At(Pieces(falling, Piece::Head)[0]),
              down = At(Pieces(lying, Piece::Head)[0]);
    // The halfway head must lie strictly between the two ends, so a figure that dropped in one
    // jump would fail.
    EXPECT_LT(half.y, up.y);
    EXPECT_GT(half.y, down.y);
    // Flat on the ground behind where it stood, the head resting on it, nothing below it.
    EXPECT_NEAR(down.y, ground + pose.headRadius, 1e-3f);
    // The figure faces +z, so falling on its back carries the head towards -z.
    EXPECT_LT(down.z, -1.0f);
    EXPECT_GT(Span(lying, {0, 1, 0}).first, ground - 0.05f);
    EXPECT_LT(Span(lying, {0, 1, 0}).second, ground + 0.6f);
}

TEST(Weapon, EachClassHasItsOwnShapeHeldWhereTheFigureFaces) {
    struct Case {
        WeaponClass kind;
        float minLength, maxLength;  // along the barrel, metres
        // An exact count, not a minimum.
        int cylinders;
    };
    // The length ranges overlap, so length alone can't tell the classes apart: a 1 m weapon fits
    // rifle, minigun and launcher, and the cylinder count sets the rifle apart from the other two.
    const Case cases[] = {{WeaponClass::Pistol, 0.15f, 0.35f, 0}, {WeaponClass::Rifle, 0.8f, 1.2f, 0},
                          {WeaponClass::Minigun, 0.8f, 1.1f, 1},  {WeaponClass::Sniper, 1.1f, 1.6f, 1},
                          {WeaponClass::Launcher, 1.0f, 1.2f, 1}, {WeaponClass::Grenade, 0.05f, 0.15f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::vector<ShapePart> parts;
        // The identity matrix leaves the weapon in its own space with the barrel along z, so the
        // span along z is its length.
        BuildWeapon(c.kind, glm::mat4(1.0f), 1.0f, glm::vec3(0.1f), parts);
        ASSERT_FALSE(parts.empty());
        auto [back, front] = Span(parts, {0, 0, 1});
        EXPECT_GE(front - back, c.minLength);
        EXPECT_LE(front - back, c.maxLength);
        EXPECT_EQ(std::count_if(parts.begin(), parts.end(), [](const ShapePart& p) { return p.shape == Shape::Cylinder; }),
                  c.cylinders);
    }
    // The sniper's scope sits above its barrel; the launcher's tube is the widest.
    std::vector<ShapePart> sniper, launcher, rifle;
    BuildWeapon(WeaponClass::Sniper, glm::mat4(1.0f), 1.0f, glm::vec3(0.1f), sniper);
    BuildWeapon(WeaponClass::Launcher, glm::mat4(1.0f), 1.0f, glm::vec3(0.1f), launcher);
    BuildWeapon(WeaponClass::Rifle, glm::mat4(1.0f), 1.0f, glm::vec3(0.1f), rifle);
    // Depends on build order: part 0 is taken as the barrel and part 1 as the scope.
    EXPECT_GT(At(Pieces(sniper, Piece::Weapon)[1]).y, At(sniper[0], {0, 0.5f, 0}).y);
    auto width = [](const std::vector<ShapePart>& p) { auto [a, b] = Span(p, {1, 0, 0}); return b - a; };
    EXPECT_GT(width(launcher), 1.5f * width(rifle));

    // In a figure turned to face +x, the muzzle is ahead of the grip along +x.
    FigurePose pose;
    // A quarter turn about y carries +z onto +x, so the barrel is now measured along x.
    pose.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    pose.weapon = WeaponClass::Sniper;
    std::vector<ShapePart> figure;
    BuildFigure(pose, figure);
    auto held = Pieces(figure, Piece::Weapon);
    ASSERT_FALSE(held.empty());
    auto [back, front] = Span(held, {1, 0, 0});
    EXPECT_GT(front, 1.0f);
    EXPECT_GT(back, -0.2f);
}

// The order of lookup is the code's own entry, then the entry of the code that the number stands
// for, then the rifle.
TEST(Looks, WeaponClassesByCodeThenByCatalogueNumberElseARifle) {
    std::string problem;
    // Two good entries and two bad ones, an unknown class and a number in place of a name. The
    // good ones must survive their neighbours' refusal.
    Looks looks = Looks::Parse(R"({"weapons":{"PDR":"pistol","MINIGUN":"minigun","SNIPER":"laser","QK":7}})", &problem);
    EXPECT_NE(problem.find("weapons."), std::string::npos) << problem;  // a bad entry is named
    EXPECT_EQ(looks.WeaponClassFor("MINIGUN", 0), WeaponClass::Minigun);
    EXPECT_EQ(looks.WeaponClassFor("", 9), WeaponClass::Pistol);  // number 9 is the catalogue's "PDR"
    // "Weapon" has no entry in the table, so the number decides.
    EXPECT_EQ(looks.WeaponClassFor("Weapon", 12), WeaponClass::Minigun);
    EXPECT_EQ(looks.WeaponClassFor("SNIPER", 4), WeaponClass::Rifle);  // its entry was refused
    EXPECT_EQ(looks.WeaponClassFor("", 0), WeaponClass::Rifle);
    EXPECT_EQ(looks.WeaponClassFor("", 99), WeaponClass::Rifle);

    // Without this the first parse's message would still be there and the check below would pass
    // by itself.
    problem.clear();
    Looks::Parse(R"({"weapons":["rifle"]})", &problem);
    EXPECT_FALSE(problem.empty());
}

}  // namespace
