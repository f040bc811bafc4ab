/*
 * Turns a pose or a weapon class into a flat list of coloured unit shapes, each with the matrix
 * that stretches and places it. Box, Barrel and Limb work in the local frame of the weapon or
 * figure; BuildFigure puts its world matrix in front and hands BuildWeapon a grip already in world
 * space. Body proportions are mostly fractions of FigureHeight, so they follow the soles and head
 * of the pose. Both builders append to `out` and leave clearing it to the caller.
 */
#include "desktop/figure.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace squad::desktop {

namespace {

constexpr float kHalfPi = 1.5707963f;

glm::mat4 Box(glm::vec3 center, glm::vec3 size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), center), size);
}

// A cylinder lying along z.
glm::mat4 Barrel(glm::vec3 center, float diameter, float length) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), center);
    // glm multiplies on the right, so a vertex is scaled first, then turned, then moved. The turn
    // takes the cylinder's y axis to z, which is why the length sits in the y slot of the scale.
    m = glm::rotate(m, kHalfPi, glm::vec3(1, 0, 0));
    return glm::scale(m, glm::vec3(diameter, length, diameter));
}

// A limb hanging from `pivot`, turned by `pitch` about x (negative: the far end goes ahead)
// and `yaw` about y.
glm::mat4 Limb(glm::vec3 pivot, float pitch, float yaw, float length, float diameter) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pivot);
    m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
    m = glm::rotate(m, pitch, glm::vec3(1, 0, 0));
    // Puts the cylinder's top end on the pivot; without this the limb would turn about its middle.
    m = glm::translate(m, glm::vec3(0, -length / 2, 0));
    return glm::scale(m, glm::vec3(diameter, length, diameter));
}

}  // namespace

std::optional<WeaponClass> ParseWeaponClass(std::string_view word) {
    struct Named {
        std::string_view word;
        WeaponClass kind;
    };
    static constexpr Named kClasses[] = {{"pistol", WeaponClass::Pistol},   {"rifle", WeaponClass::Rifle},
                                         {"minigun", WeaponClass::Minigun}, {"sniper", WeaponClass::Sniper},
                                         {"launcher", WeaponClass::Launcher}, {"grenade", WeaponClass::Grenade}};
    for (const Named& n : kClasses)
        if (n.word == word) return n.kind;
    return std::nullopt;
}

void BuildWeapon(WeaponClass kind, const glm::mat4& grip, float scale, glm::vec3 color, std::vector<ShapePart>& out) {
    // A lighter shade for contrasting parts, capped per channel: 0.1 becomes 0.23, while 0.6 would
    // reach 1.13 and stops at 1.
    const glm::vec3 light = glm::min(color * 1.8f + 0.05f, glm::vec3(1.0f));
    auto add = [&](Shape shape, const glm::mat4& local, glm::vec3 c) {
        // Scaling about the grip shrinks the offsets along with the sizes, so the parts keep their
        // places relative to the hand.
        glm::mat4 sized = glm::scale(glm::mat4(1.0f), glm::vec3(scale)) * local;
        out.push_back({shape, Piece::Weapon, grip * sized, c});
    };
    // Sizes in metres at scale 1; the grip (the hand) is the origin, the muzzle towards +z.
    switch (kind) {
        case WeaponClass::Pistol:
            add(Shape::Cube, Box({0, 0.03f, 0.10f}, {0.05f, 0.07f, 0.24f}), color);
            add(Shape::Cube, Box({0, -0.04f, 0.0f}, {0.04f, 0.10f, 0.05f}), color);
            break;
        case WeaponClass::Rifle:
            add(Shape::Cube, Box({0, 0.03f, 0.22f}, {0.06f, 0.08f, 0.78f}), color);
            add(Shape::Cube, Box({0, -0.06f, 0.16f}, {0.04f, 0.12f, 0.06f}), light);
            add(Shape::Cube, Box({0, 0.0f, -0.20f}, {0.05f, 0.10f, 0.16f}), color);
            break;
        case WeaponClass::Minigun:
            add(Shape::Cube, Box({0, 0.02f, 0.05f}, {0.16f, 0.16f, 0.36f}), color);
            add(Shape::Cylinder, Barrel({0, 0.02f, 0.50f}, 0.12f, 0.60f), light);
            break;
        case WeaponClass::Sniper:
            add(Shape::Cube, Box({0, 0.03f, 0.32f}, {0.05f, 0.07f, 1.05f}), color);
            add(Shape::Cylinder, Barrel({0, 0.11f, 0.14f}, 0.06f, 0.30f), light);
            add(Shape::Cube, Box({0, 0.0f, -0.22f}, {0.05f, 0.10f, 0.18f}), color);
            break;
        case WeaponClass::Launcher:
            add(Shape::Cylinder, Barrel({0, 0.08f, 0.15f}, 0.16f, 1.10f), color);
            add(Shape::Cube, Box({0, -0.03f, 0.05f}, {0.04f, 0.10f, 0.05f}), light);
            break;
        case WeaponClass::Grenade:
            add(Shape::Sphere, Box({0, 0.0f, 0.02f}, glm::vec3(0.10f)), light);
            break;
    }
}

// The floor of 0.2 keeps widths and lengths positive when the head is at or below the soles. The
// default pose gives 0.75 + 0.25 + 1 = 2.
float FigureHeight(const FigurePose& pose) { return std::max(0.2f, pose.head.y + pose.headRadius - pose.feet); }

void BuildFigure(const FigurePose& pose, std::vector<ShapePart>& out) {
    const float h = FigureHeight(pose);
    const float fallen = std::clamp(pose.fallen, 0.0f, 1.0f), swing = std::clamp(pose.swing, 0.0f, 1.0f);
    const float hip = pose.feet + 0.45f * h;
    // At least a tenth of the height above the hip, so a low head cannot turn the torso inside
    // out. In the default pose the hip is at -0.1 and the shoulder at 0.44.
    const float shoulder = std::max(hip + 0.1f * h, pose.head.y - pose.headRadius - 0.03f * h);
    const glm::vec3 limbs = pose.color * 0.72f;

    // Lying: turned backwards about the soles, then raised so the head rests on the ground.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
    if (fallen > 0) {
        // A vertex meets these three steps in reverse: soles to the origin, turn, then back up.
        // Fully fallen, the default head's centre ends at height -0.75, one radius above the soles
        // at -1.
        world = glm::translate(world, glm::vec3(0, pose.feet + pose.headRadius * fallen, 0));
        world = glm::rotate(world, -kHalfPi * fallen, glm::vec3(1, 0, 0));
        world = glm::translate(world, glm::vec3(0, -pose.feet, 0));
    }
    auto add = [&](Shape shape, Piece piece, const glm::mat4& local, glm::vec3 c) {
        out.push_back({shape, piece, world * local, c});
    };

    const float torsoWidth = 0.2f * h, torsoDepth = 0.11f * h;
    add(Shape::Cube, Piece::Torso,
        Box({0, (hip + shoulder) / 2, 0}, {torsoWidth, shoulder - hip, torsoDepth}), pose.color);
    add(Shape::Sphere, Piece::Head, Box(pose.head, glm::vec3(pose.headRadius * 2)), pose.color);

    // Legs swing against each other while walking; the arms swing against the legs unless
    // they hold the weapon ahead.
    const float legSwing = swing * 0.55f * std::sin(pose.stride);
    const float legLength = hip - pose.feet, legWidth = 0.1f * h, legapart = 0.05f * h;
    add(Shape::Cylinder, Piece::Leg, Limb({-legapart, hip, 0}, legSwing, 0, legLength, legWidth), limbs);
    add(Shape::Cylinder, Piece::Leg, Limb({legapart, hip, 0}, -legSwing, 0, legLength, legWidth), limbs);

    const float armLength = 0.38f * h, armWidth = 0.08f * h, armOut = torsoWidth / 2 + armWidth / 2;
    const glm::vec3 left{-armOut, shoulder - 0.02f * h, 0}, right{armOut, shoulder - 0.02f * h, 0};
    // Once the figure starts to fall, the weapon is left out and the arms go back to swinging.
    const bool holding = pose.weapon.has_value() && fallen == 0;
    if (holding) {
        const float rightPitch = -1.3f, leftPitch = -1.15f, leftYaw = 0.45f;
        add(Shape::Cylinder, Piece::Arm, Limb(left, leftPitch, leftYaw, armLength, armWidth), limbs);
        add(Shape::Cylinder, Piece::Arm, Limb(right, rightPitch, 0, armLength, armWidth), limbs);
        // The hand: the right arm's far end, the weapon pointing where the figure faces.
        glm::vec3 hand = right + glm::vec3(0, -std::cos(rightPitch), -std::sin(rightPitch)) * armLength;
        // The grip takes the figure's turn but not the arm's pitch, so the barrel points straight
        // ahead while the arm slopes down. An arm of 0.76 puts the hand 0.20 below its pivot and
        // 0.73 ahead.
        glm::mat4 grip = world * glm::translate(glm::mat4(1.0f), hand);
        BuildWeapon(*pose.weapon, grip, h / 1.8f, pose.weaponColor, out);
    } else {
        add(Shape::Cylinder, Piece::Arm, Limb(left, -legSwing * 0.8f, 0, armLength, armWidth), limbs);
        add(Shape::Cylinder, Piece::Arm, Limb(right, legSwing * 0.8f, 0, armLength, armWidth), limbs);
    }
}

}  // namespace squad::desktop
