// Characters and weapons put together from the renderer's unit shapes (a cube of side 1, a
// sphere and a y-axis cylinder of diameter and height 1): a figure of a body, a head, two
// arms and two legs posed from what the engine holds of a character, and the weapon it holds
// as a few shapes after the weapon's class. Pure: no OpenGL, so the poses can be checked
// without a window.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace squad::desktop {

enum class Shape { Cube, Sphere, Cylinder };

// What a shape is of, so a look can tell the head from the body.
enum class Piece { Torso, Head, Arm, Leg, Weapon };

struct ShapePart {
    Shape shape = Shape::Cube;
    Piece piece = Piece::Torso;
    glm::mat4 model{1.0f};  // unit shape to world (or to view, for the weapon in view)
    glm::vec3 color{1.0f};
};

// How a weapon looks: pistols and sub-machine guns short, rifles long, the minigun a body with
// a barrel cylinder, the sniper rifle long with a scope, launchers a tube, a grenade a ball.
enum class WeaponClass { Pistol, Rifle, Minigun, Sniper, Launcher, Grenade };

// "pistol", "rifle", "minigun", "sniper", "launcher", "grenade"; nothing for another word.
std::optional<WeaponClass> ParseWeaponClass(std::string_view word);

// The shapes of a weapon held at `grip` (the hand: x right, y up, z along the barrel), sized
// by `scale` (1 for a grown figure's hands or the player's view).
void BuildWeapon(WeaponClass kind, const glm::mat4& grip, float scale, glm::vec3 color, std::vector<ShapePart>& out);

// A character as the engine holds it, in its own frame (x right, y up, z forward, the origin
// at the body's centre where its transform is).
struct FigurePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float feet = -1.0f;                // local height of the soles
    glm::vec3 head{0.0f, 0.75f, 0.0f};  // the head's centre ...
    float headRadius = 0.25f;          // ... and size, as its hit box has them
    float stride = 0.0f;               // walking phase in radians
    float swing = 0.0f;                // 0 standing still .. 1 walking
    float fallen = 0.0f;               // 0 standing .. 1 lying on its back
    glm::vec3 color{1.0f};             // body and head; limbs a shade darker
    std::optional<WeaponClass> weapon;  // in the right hand, pointing ahead
    glm::vec3 weaponColor{0.1f};
};

// The figure's height from the soles to the top of the head.
float FigureHeight(const FigurePose& pose);

// Appends the figure's shapes (torso, head, arms, legs, then the weapon's) to `out`.
void BuildFigure(const FigurePose& pose, std::vector<ShapePart>& out);

}  // namespace squad::desktop
