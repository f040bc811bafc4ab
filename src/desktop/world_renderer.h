// The 3D world as the engine holds it, drawn with plain OpenGL: every collider of an active
// object as its shape (boxes, spheres, capsules) where its transform puts it, lit by one
// sun, under the environment's sky, seen from the main camera. Characters are figures
// (figure.h) in their faction's colour, walking as they move, holding the weapon their gun
// is, lying down once dead until the kit removes them; pickups, doors and flags have their
// own looks, missiles are drawn along their flight and blasts as growing, fading balls. The
// player's own weapon is drawn in view. Looks come from the content table
// resources/desktop/looks.json (names to colours, weapon codes to weapon classes); no art
// files are needed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "desktop/figure.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace squad::desktop {

struct Looks {
    glm::vec3 sky{0.52f, 0.70f, 0.90f};
    std::map<std::string, glm::vec3> skies;      // the sky material's name to a colour
    std::map<std::string, glm::vec3> materials;  // an object's name (without its number) or tag
    glm::vec3 fallback{0.55f, 0.52f, 0.47f};
    glm::vec3 playerSide{0.20f, 0.45f, 0.95f};
    glm::vec3 enemy{0.85f, 0.18f, 0.15f};
    glm::vec3 body{0.25f, 0.22f, 0.20f};
    glm::vec3 weapon{0.12f, 0.12f, 0.13f};
    glm::vec3 pickup{0.95f, 0.85f, 0.20f};
    glm::vec3 missile{0.95f, 0.55f, 0.10f};
    glm::vec3 blast{1.00f, 0.60f, 0.15f};
    glm::vec3 stage{0.72f, 0.75f, 0.79f};  // behind the menu's model views (preview.h)
    // A weapon's code (the catalogue's, as the weapon objects are named) to its class.
    std::map<std::string, WeaponClass> weapons;
    // Reads the table's text; a bad document or a bad entry is reported and leaves the
    // defaults where it was.
    static Looks Parse(const std::string& text, std::string* problem);
    // resources/desktop/looks.json, or the defaults (with a warning) when it cannot be read.
    static Looks Load();
    glm::vec3 SkyFor(const std::string& skyMaterial) const;
    // An object's look: its name without the trailing number ("Cover_3", "Door 2" -> "Cover",
    // "Door"), then its tag.
    std::optional<glm::vec3> MaterialFor(const std::string& name, const std::string& tag) const;
    // The class of the weapon named `code`, else of the catalogue's weapon `number`; a rifle
    // when the table names neither.
    WeaponClass WeaponClassFor(const std::string& code, int number) const;
};

// Where the world is seen from: the main camera, or the object the game tags as it.
struct ViewPoint {
    const engine::Transform* transform = nullptr;
    float fieldOfView = 60.0f;
};
std::optional<ViewPoint> MainView();

struct WorldStats {
    int instances = 0;   // shapes drawn
    int drawCalls = 0;   // OpenGL draw calls
    int characters = 0;  // figures drawn
    int blasts = 0;      // explosions drawn
};

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Draws the loaded scene into the current framebuffer (width x height pixels). Without a
    // main camera only the sky is drawn.
    WorldStats Draw(int width, int height);
    // Draws `parts` into the current viewport over what is there, seen through
    // `viewProjection` and lit by `sun` (a direction towards the light): the menu's model views.
    void DrawParts(const std::vector<ShapePart>& parts, const glm::mat4& viewProjection, glm::vec3 sun);
    // The last drawn frame's view-projection (for the minimap and tests); identity before.
    const glm::mat4& viewProjection() const { return viewProjection_; }
    bool hasCamera() const { return hasCamera_; }
    const Looks& looks() const { return looks_; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0, instances = 0;
        int indexCount = 0;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    // What the renderer remembers of a character between frames: how far it has walked, and
    // since when it lies dead.
    struct Gait {
        glm::vec3 last{0.0f};
        float stride = 0, swing = 0;
        float fallStart = 0;
        bool dead = false;
        unsigned seen = 0;  // the frame it was last drawn in
        float feet = -1, headRadius = 0.25f;
        glm::vec3 head{0, 0.75f, 0};
    };
    void Build(Mesh& mesh, const std::vector<float>& vertices, const std::vector<unsigned>& indices);
    void Flush(Mesh& mesh, std::vector<Instance>& list, WorldStats& stats);
    void FlushSolids(WorldStats& stats);
    void Push(const ShapePart& part, float alpha = 1.0f);
    void AddCharacters(WorldStats& stats);

    Looks looks_;
    unsigned program_ = 0;
    int viewProjLoc_ = -1, lightLoc_ = -1, glowLoc_ = -1;
    Mesh cube_, sphere_, cylinder_;
    std::vector<Instance> cubes_, spheres_, cylinders_, blasts_;
    std::vector<ShapePart> parts_;
    std::unordered_map<std::uint64_t, Gait> gaits_;  // by the character's object handle
    unsigned frame_ = 0;
    glm::mat4 viewProjection_{1.0f};
    bool hasCamera_ = false;
};

}  // namespace squad::desktop
