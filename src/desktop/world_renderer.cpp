/*
 * Draws the scene as coloured instances of three unit meshes, gathered into one list per mesh and
 * sent with one instanced call per list. Draw clears to the sky, finds the view, gathers figures,
 * collider shapes and missiles and flushes them, then blends the blasts over them and puts the
 * held weapon on top. DrawParts uses the same lists and program for shapes supplied by the caller.
 * A flush empties its list, so nothing leaks into the next batch. Looks supplies colours and
 * weapon classes, with defaults for what the settings text lacks. The constructor, the drawing and
 * the destructor need the OpenGL context current.
 */
#include "desktop/world_renderer.h"

#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "desktop/gl.h"
#include "mission/missile_add_force.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/json/json.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/explosives.h"
#include "platform/kits/fps/pickups.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/weapons.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/resources/resources.h"
#include "state/game_configuration.h"

namespace squad::desktop {

namespace {

constexpr float kNear = 0.1f, kFar = 1500.0f;
// Degrees, measured vertically. They apply when the view comes from a tagged object; a Camera
// component brings its own angle.
constexpr float kFieldOfView = 60.0f, kZoomedFieldOfView = 20.0f;

// The model matrix fills attribute locations 2 to 5, which is why the colour sits at 6. With glow
// at 0, a face turned away from the light keeps 0.38 of its colour and one facing it squarely gets
// all of it.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 sun;
uniform float glow;  // 1: unlit (blasts give their own light)
out vec4 shade;
out vec3 place;
void main() {
    vec3 n = normalize(mat3(model) * normal);
    float light = mix(0.38 + 0.62 * max(dot(n, sun), 0.0), 1.0, glow);
    shade = vec4(color.rgb * light, color.a);
    vec4 world = model * vec4(position, 1.0);
    place = world.xyz;
    gl_Position = viewProjection * world;
}
)";

// At y = 0 and z = 0, a point at x = 1 falls in cell 0 and is drawn at 0.93 brightness; x = 3
// falls in cell 1 and gets the full colour. The 0.001 moves flat surfaces that lie exactly on a
// cell border, such as a floor at height 0, off it, so rounding does not speckle them.
const char* kFragmentShader = R"(#version 330 core
in vec4 shade;
in vec3 place;
out vec4 fragment;
// Two-metre squares in the world's own axes: without textures they show how far and how
// fast things are, on the ground above all.
void main() {
    vec3 cell = floor(place * 0.5 + 0.001);
    float checker = mod(cell.x + cell.y + cell.z, 2.0);
    fragment = vec4(shade.rgb * (0.93 + 0.07 * checker), shade.a);
}
)";

// A failed compile is logged, and the shader's id is returned all the same, so the constructor
// carries on to the link step.
unsigned Compile(unsigned type, const char* source) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        engine::Log::Error(std::string("world shader: ") + log);
    }
    return s;
}

glm::vec3 Glm(engine::Vector3 v) { return {v.x, v.y, v.z}; }
// This glm constructor takes w first.
glm::quat Glm(engine::Quaternion q) { return {q.w, q.x, q.y, q.z}; }

// Unit shapes centred on the origin: a cube of side 1, a sphere and a y-axis cylinder of
// diameter 1 (and height 1). Vertices are position + normal.
void CubeMesh(std::vector<float>& v, std::vector<unsigned>& idx) {
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        glm::vec3 normal(n[f][0], n[f][1], n[f][2]);
        // An axis lying in the face: x for top and bottom, y for the four sides. It is never
        // parallel to the normal, so the cross product below gives a full-length second axis.
        glm::vec3 a = std::fabs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 b = glm::cross(normal, a);
        // Six floats make a vertex, so this is the index of the face's first corner: 0, 4, 8 and
        // so on.
        unsigned base = static_cast<unsigned>(v.size() / 6);
        for (int i = 0; i < 4; ++i) {
            // The corners go round the face: (-,-), (+,-), (+,+), (-,+). The two triangles below
            // then share the diagonal from the first corner to the third.
            float s = (i == 1 || i == 2) ? 0.5f : -0.5f, t = (i >= 2) ? 0.5f : -0.5f;
            glm::vec3 p = normal * 0.5f + a * s + b * t;
            v.insert(v.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// Rings run from the top pole to the bottom one. Each ring repeats its first vertex at the end, so
// a row holds segments + 1 vertices; the default sizes give 9 x 13 = 117 vertices and 576 indices.
void SphereMesh(std::vector<float>& v, std::vector<unsigned>& idx, int rings = 8, int segments = 12) {
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            float theta = glm::two_pi<float>() * static_cast<float>(s) / segments;
            glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            v.insert(v.end(), {n.x * 0.5f, n.y * 0.5f, n.z * 0.5f, n.x, n.y, n.z});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The same column in two neighbouring rings: with 12 segments, r = 1 and s = 0 give a
            // = 13 and b = 26. At the poles one triangle of each pair has no area, which is
            // harmless.
            unsigned a = static_cast<unsigned>(r * (segments + 1) + s), b = a + static_cast<unsigned>(segments + 1);
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// Only the side wall, without end discs; a capsule's balls cover the open ends. Each column adds
// its bottom vertex and then its top one, so column s owns vertices 2s and 2s + 1. The winding of
// the triangles does not matter, since drawing is done with face culling off.
void CylinderMesh(std::vector<float>& v, std::vector<unsigned>& idx, int segments = 12) {
    for (int s = 0; s <= segments; ++s) {
        float theta = glm::two_pi<float>() * static_cast<float>(s) / segments;
        float x = std::cos(theta), z = std::sin(theta);
        v.insert(v.end(), {x * 0.5f, -0.5f, z * 0.5f, x, 0, z});
        v.insert(v.end(), {x * 0.5f, 0.5f, z * 0.5f, x, 0, z});
    }
    for (int s = 0; s < segments; ++s) {
        unsigned a = static_cast<unsigned>(2 * s);
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
}

// All or nothing: one missing, non-numeric or out-of-range component rejects the whole colour. The
// range test is written in the negative so that a NaN would fail it too.
std::optional<glm::vec3> ReadColor(const engine::Json& value) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    glm::vec3 c;
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number()) return std::nullopt;
        double d = value[i].get<double>();
        if (!(d >= 0 && d <= 1)) return std::nullopt;
        c[i] = static_cast<float>(d);
    }
    return c;
}

// Reduces numbered copies to their common name: "Crate_12 (3)" loses " (3)", then "12", then "_",
// and becomes "Crate". A name that would vanish entirely, such as "12", is returned whole.
std::string NameStem(const std::string& name) {
    std::size_t end = name.size();
    if (std::size_t paren = name.find(" ("); paren != std::string::npos) end = paren;
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    while (end > 0 && (name[end - 1] == '_' || name[end - 1] == ' ')) --end;
    return end == 0 ? name : name.substr(0, end);
}

}  // namespace

// ---- looks ---------------------------------------------------------------------------------

Looks Looks::Parse(const std::string& text, std::string* problem) {
    // Starts from the defaults and overwrites them entry by entry, so a bad entry costs only
    // itself. `problem` keeps the first fault found and is not cleared here; it must come in
    // empty, or later faults go unrecorded.
    Looks looks;
    auto parsed = engine::ParseJson(text);
    if (!parsed.ok() || !parsed.value->is_object()) {
        *problem = parsed.ok() ? "expected a JSON object" : parsed.error;
        return looks;
    }
    const engine::Json& doc = *parsed.value;
    auto note = [&](const std::string& what) {
        if (problem->empty()) *problem = what + ": expected [r, g, b] with each from 0 to 1";
    };
    struct Named {
        const char* key;
        glm::vec3* into;
    };
    for (Named n : {Named{"sky", &looks.sky}, Named{"fallback", &looks.fallback}, Named{"playerSide", &looks.playerSide},
                    Named{"enemy", &looks.enemy}, Named{"body", &looks.body}, Named{"weapon", &looks.weapon},
                    Named{"pickup", &looks.pickup}, Named{"missile", &looks.missile}, Named{"blast", &looks.blast},
                    Named{"stage", &looks.stage}}) {
        // An absent key is no fault; the default stays.
        if (!doc.contains(n.key)) continue;
        if (auto c = ReadColor(doc[n.key]))
            *n.into = *c;
        else
            note(n.key);
    }
    for (auto [key, into] : {std::pair{"skies", &looks.skies}, std::pair{"materials", &looks.materials}}) {
        if (!doc.contains(key)) continue;
        if (!doc[key].is_object()) {
            if (problem->empty()) *problem = std::string(key) + ": expected an object of names to colours";
            continue;
        }
        // Faults are reported with the path to the entry, for instance "materials.Crate".
        for (const auto& [name, value] : doc[key].items()) {
            if (auto c = ReadColor(value))
                (*into)[name] = *c;
            else
                note(std::string(key) + "." + name);
        }
    }
    if (doc.contains("weapons")) {
        const engine::Json& table = doc["weapons"];
        if (!table.is_object()) {
            if (problem->empty()) *problem = "weapons: expected an object of weapon codes to weapon classes";
        } else {
            // A code with an unknown class is left out of the table, so WeaponClassFor goes on to
            // its next choice for it.
            for (const auto& [code, value] : table.items()) {
                std::optional<WeaponClass> kind;
                if (value.is_string()) kind = ParseWeaponClass(value.get<std::string>());
                if (kind)
                    looks.weapons[code] = *kind;
                else if (problem->empty())
                    *problem = "weapons." + code + ": expected one of pistol, rifle, minigun, sniper, launcher, grenade";
            }
        }
    }
    return looks;
}

// Neither a missing nor a faulty text stops the window: the first gives the defaults, the second
// keeps its valid entries and logs one warning.
Looks Looks::Load() {
    engine::ResourceText read = engine::Resources::Read("desktop/looks");
    if (!read.text) {
        engine::Log::Warning("desktop looks: " + read.problem + "; the built-in colours are used");
        return {};
    }
    std::string problem;
    Looks looks = Parse(*read.text, &problem);
    if (!problem.empty()) engine::Log::Warning("desktop/looks.json: " + problem);
    return looks;
}

glm::vec3 Looks::SkyFor(const std::string& skyMaterial) const {
    auto it = skies.find(skyMaterial);
    return it == skies.end() ? sky : it->second;
}

// The stem is tried before the full name, so for an object called "Crate_12" an entry "Crate" wins
// over an entry "Crate_12"; the tag comes last. An empty result lets Draw tell an object without a
// look from a coloured one, which decides whether a trigger is shown.
std::optional<glm::vec3> Looks::MaterialFor(const std::string& name, const std::string& tag) const {
    if (auto it = materials.find(NameStem(name)); it != materials.end()) return it->second;
    if (auto it = materials.find(name); it != materials.end()) return it->second;
    if (!tag.empty())
        if (auto it = materials.find(tag); it != materials.end()) return it->second;
    return std::nullopt;
}

// The given code wins over the one derived from the number; a weapon with neither in the table
// counts as a rifle.
WeaponClass Looks::WeaponClassFor(const std::string& code, int number) const {
    if (auto it = weapons.find(code); it != weapons.end()) return it->second;
    if (auto it = weapons.find(std::string(GameConfiguration::WeaponCode(number))); it != weapons.end())
        return it->second;
    return WeaponClass::Rifle;
}

// A Camera component takes precedence over the tag. The result points at the scene object's
// transform, so it should be used within the frame and not stored.
std::optional<ViewPoint> MainView() {
    if (engine::Camera* camera = engine::Camera::main()) return ViewPoint{camera->transform(), camera->fieldOfView};
    // The player's rig marks its eyes with the tag alone; zoomed, the scope narrows the view.
    if (engine::GameObject* tagged = engine::GameObject::FindWithTag(engine::Camera::kMainCameraTag)) {
        auto* player = tagged->GetComponentInParent<engine::fps::FPSPlayer>();
        // A tagged object that is not part of a player gets the normal angle.
        return ViewPoint{tagged->transform(), player && player->zoomed ? kZoomedFieldOfView : kFieldOfView};
    }
    return std::nullopt;
}

// ---- renderer ------------------------------------------------------------------------------

WorldRenderer::WorldRenderer() : looks_(Looks::Load()) {
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders live on until the program is deleted, so they can be given up right after
    // linking.
    glDeleteShader(vs);
    glDeleteShader(fs);
    viewProjLoc_ = glGetUniformLocation(program_, "viewProjection");
    lightLoc_ = glGetUniformLocation(program_, "sun");
    glowLoc_ = glGetUniformLocation(program_, "glow");
    std::vector<float> v;
    std::vector<unsigned> i;
    CubeMesh(v, i);
    Build(cube_, v, i);
    // The mesh functions append, and the sphere and cylinder number their vertices from zero, so
    // leftovers from the previous mesh would make their indices point at the wrong vertices.
    v.clear(), i.clear();
    SphereMesh(v, i);
    Build(sphere_, v, i);
    v.clear(), i.clear();
    CylinderMesh(v, i);
    Build(cylinder_, v, i);
}

WorldRenderer::~WorldRenderer() {
    for (Mesh* m : {&cube_, &sphere_, &cylinder_}) {
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ebo);
        glDeleteBuffers(1, &m->instances);
        glDeleteVertexArrays(1, &m->vao);
    }
    glDeleteProgram(program_);
}

// The vertex array records the layout once, so Flush only has to bind it. Each attribute remembers
// the array buffer bound at the moment of its pointer call, which is why the instance buffer is
// bound between the two groups. The index buffer's binding belongs to the vertex array too and
// must be made while that is bound.
void WorldRenderer::Build(Mesh& m, const std::vector<float>& vertices, const std::vector<unsigned>& indices) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(indices.size());
    glGenBuffers(1, &m.instances);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // A mat4 attribute takes four vec4 locations, one per column. The divisor of 1 advances them
    // once per instance instead of once per vertex.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + c, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glBindVertexArray(0);
}

// The caller must have the program in use and its uniforms set. Draw may come here several times a
// frame with the same mesh, as the sphere serves solids, blasts and weapon parts.
void WorldRenderer::Flush(Mesh& m, std::vector<Instance>& list, WorldStats& stats) {
    if (list.empty()) return;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // Replaces the whole store on each flush, so the list may be of any length and the driver need
    // not wait for an earlier draw that still reads the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
    stats.instances += static_cast<int>(list.size());
    ++stats.drawCalls;
    list.clear();
}

// The solid shapes gathered since the last flush, one instanced draw per mesh.
void WorldRenderer::FlushSolids(WorldStats& stats) {
    Flush(cube_, cubes_, stats);
    Flush(sphere_, spheres_, stats);
    Flush(cylinder_, cylinders_, stats);
}

void WorldRenderer::Push(const ShapePart& part, float alpha) {
    Instance instance{part.model, glm::vec4(part.color, alpha)};
    switch (part.shape) {
        case Shape::Cube: cubes_.push_back(instance); break;
        case Shape::Sphere: spheres_.push_back(instance); break;
        case Shape::Cylinder: cylinders_.push_back(instance); break;
    }
}

// Every character with a damage receiver (the dead too: their colliders are off, their bodies
// lie until the kit removes them) as a figure; helicopters keep their collider shapes.
void WorldRenderer::AddCharacters(WorldStats& stats) {
    constexpr float kFallSeconds = 0.5f, kSwingRate = 6.0f, kWalkingSpeed = 0.4f;
    const float now = engine::Time::time(), dt = engine::Time::deltaTime();
    for (engine::fps::CharacterDamage* damage : engine::FindObjectsOfType<engine::fps::CharacterDamage>()) {
        if (damage->isHelicopter) continue;
        engine::GameObject& g = *damage->gameObject();
        if (g.GetComponentInParent<engine::fps::FPSPlayer>()) continue;
        const engine::Transform& t = *damage->transform();
        const bool dead = damage->dead || damage->hitPoints <= 0;
        const glm::vec3 at = Glm(t.position());
        // Slot in the upper half, generation in the lower: an object that takes over a slot under
        // a new generation starts with a fresh gait instead of inheriting the old one.
        const std::uint64_t key = (std::uint64_t{g.handle().slot} << 32) | g.handle().generation;
        auto [it, first] = gaits_.try_emplace(key);
        Gait& gait = it->second;
        if (first) {
            // Measured once: the soles and the head as the kit built the character.
            gait.last = at;
            gait.dead = dead;
            gait.fallStart = now - kFallSeconds;  // found lying: already down
            // The offset is negated because the soles lie below the character's origin. Characters
            // without this component keep the gait's default.
            if (auto* npc = g.GetComponent<engine::fps::NPCCharacter>()) gait.feet = -npc->groundOffset;
            for (auto* part : g.GetComponentsInChildren<engine::fps::BodyPart>(true)) {
                if (!part->IsHead()) continue;
                // Stored in the character's own space, so it stays right however the character
                // later moves or turns. The first head part found is the one used.
                gait.head = Glm(t.InverseTransformPoint(part->transform()->position()));
                if (auto* ball = part->gameObject()->GetComponent<engine::SphereCollider>())
                    gait.headRadius = ball->radius();
                break;
            }
        }
        // Marks the gait as in use this frame; the loop at the end drops those that were not
        // marked.
        gait.seen = frame_;
        // Catches the single frame in which the character goes from alive to dead and starts the
        // fall there.
        if (dead && !gait.dead) gait.fallStart = now;
        gait.dead = dead;
        // The legs keep step with the ground covered: one stride cycle per 0.7 figure heights.
        const glm::vec3 moved = at - gait.last;
        // Height is left out, so falling or being lifted does not move the legs.
        const float walked = std::sqrt(moved.x * moved.x + moved.z * moved.z);
        gait.last = at;
        FigurePose pose;
        pose.position = at;
        pose.rotation = Glm(t.rotation());
        pose.feet = gait.feet;
        pose.head = gait.head;
        pose.headRadius = gait.headRadius;
        const float height = FigureHeight(pose);
        // With the clock stopped dt is 0, and the speed below would divide by it; the pose then
        // simply stays as it was.
        if (!dead && dt > 0) {
            // A figure 1.8 m tall has a cycle of 1.26 m, so walking 0.63 m adds half a turn. The
            // remainder keeps the phase below one full turn.
            gait.stride = std::fmod(gait.stride + walked / (0.7f * height) * glm::two_pi<float>(), glm::two_pi<float>());
            const float target = walked / dt > kWalkingSpeed ? 1.0f : 0.0f;
            // Eases the swing in and out: at 60 frames a second it closes a tenth of the gap each
            // frame. The cap at 1 keeps a long frame from overshooting the target.
            gait.swing += (target - gait.swing) * std::min(1.0f, dt * kSwingRate);
        }
        pose.stride = gait.stride;
        pose.swing = dead ? 0.0f : gait.swing;
        // Goes from 0 upright to 1 lying: 0.25 s after the death it is 0.5. A character already
        // dead when first seen starts at 1, because its fall was dated half a second back.
        pose.fallen = dead ? std::clamp((now - gait.fallStart) / kFallSeconds, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 side = damage->Faction() == engine::fps::NPCCharacter::kPlayerFaction ? looks_.playerSide
                                                                                               : looks_.enemy;
        pose.color = dead ? glm::mix(side, looks_.body, 0.55f) : side;
        // The gun in hand until it is dropped at the death; the kit's team mates carry none of
        // their own but fight, so they are drawn with a rifle.
        if (damage->gun) {
            if (damage->gun->activeSelf()) pose.weapon = looks_.WeaponClassFor("", damage->gunWeaponNumber);
        } else if (!dead) {
            pose.weapon = WeaponClass::Rifle;
        }
        pose.weaponColor = looks_.weapon;
        // A member used as scratch space, so its memory is reused from one figure to the next.
        parts_.clear();
        BuildFigure(pose, parts_);
        for (const ShapePart& p : parts_) Push(p);
        ++stats.characters;
    }
    // Characters the kit removed are forgotten.
    for (auto it = gaits_.begin(); it != gaits_.end();)
        it = it->second.seen == frame_ ? std::next(it) : gaits_.erase(it);
}

// Draws the given parts with the caller's matrix and light into whatever viewport and buffers are
// current. Nothing is cleared here, so the depth buffer must already suit the drawing. The counts
// are dropped.
void WorldRenderer::DrawParts(const std::vector<ShapePart>& parts, const glm::mat4& viewProjection, glm::vec3 sun) {
    if (parts.empty()) return;
    for (const ShapePart& p : parts) Push(p);
    WorldStats stats;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(lightLoc_, sun.x, sun.y, sun.z);
    glUniform1f(glowLoc_, 0.0f);
    FlushSolids(stats);
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

WorldStats WorldRenderer::Draw(int width, int height) {
    WorldStats stats;
    // Has to advance before AddCharacters, which compares the gaits' marks with it; with a fixed
    // number, removed characters would never be forgotten.
    ++frame_;
    glm::vec3 sky = looks_.SkyFor(engine::RenderSettings::skybox->name);
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::optional<ViewPoint> camera = MainView();
    hasCamera_ = camera.has_value() && width > 0 && height > 0;
    // Without a view, or with a window of no size, only the sky is shown. Leaving here also keeps
    // a zero height out of the aspect ratio below. The gaits are neither updated nor dropped in
    // such a frame.
    if (!hasCamera_) {
        viewProjection_ = glm::mat4(1.0f);
        return stats;
    }
    // The engine's world is left-handed (x right, y up, z forward), as are these matrices.
    const engine::Transform& eye = *camera->transform;
    glm::vec3 at = Glm(eye.position()), forward = Glm(eye.forward()), up = Glm(eye.up());
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The NO variant maps depth to -1 to 1, OpenGL's default clip range.
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, kNear, kFar);
    viewProjection_ = projection * glm::lookAtLH(at, at + forward, up);

    auto color = [](glm::vec3 c) { return glm::vec4(c, 1.0f); };
    // `size` is the full edge length, so half extents are doubled by the caller. The matrix scales
    // first, then turns, then moves; another order would skew or displace the box.
    auto box = [&](glm::vec3 center, glm::quat rotation, glm::vec3 size, glm::vec4 c) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), size);
        cubes_.push_back({m, c});
    };
    auto ball = [&](glm::vec3 center, float radius, glm::vec4 c) {
        spheres_.push_back({glm::scale(glm::translate(glm::mat4(1.0f), center), glm::vec3(radius * 2)), c});
    };
    // Stretches the cylinder to the distance between the points and turns its y axis onto the line
    // joining them. Points that practically coincide give no direction and would divide by zero,
    // so they draw nothing.
    auto rod = [&](glm::vec3 p0, glm::vec3 p1, float radius, glm::vec4 c) {
        glm::vec3 axis = p1 - p0;
        float length = glm::length(axis);
        if (length <= 1e-4f) return;
        glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), axis / length);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), (p0 + p1) * 0.5f) * glm::mat4_cast(turn) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(radius * 2, length, radius * 2));
        cylinders_.push_back({m, c});
    };
    // When both ends coincide one ball is the whole shape.
    auto capsule = [&](glm::vec3 p0, glm::vec3 p1, float radius, glm::vec4 c) {
        ball(p0, radius, c);
        if (glm::length(p1 - p0) > 1e-4f) ball(p1, radius, c);
        rod(p0, p1, radius, c);
    };

    AddCharacters(stats);
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
        if (!collider->enabled()) continue;
        engine::GameObject& g = *collider->gameObject();
        // The player's own body is around the camera.
        if (g.GetComponentInParent<engine::fps::FPSPlayer>()) continue;
        // The first match decides, so the order matters. Pickups and grenades come before the
        // trigger test, so they are visible even if their collider is a trigger, and so is a
        // trigger with a look of its own.
        glm::vec4 c;
        if (auto* damage = g.GetComponentInParent<engine::fps::CharacterDamage>()) {
            if (!damage->isHelicopter) continue;  // a figure
            c = color(damage->Faction() == engine::fps::NPCCharacter::kPlayerFaction ? looks_.playerSide : looks_.enemy);
        } else if (g.GetComponentInParent<engine::fps::HealthPickup>() || g.GetComponentInParent<engine::fps::WeaponPickup>()) {
            c = color(looks_.pickup);
        } else if (g.GetComponentInParent<MissileAddForce>()) {
            continue;  // drawn along its flight below
        } else if (g.GetComponentInParent<engine::fps::Grenade>()) {
            c = color(looks_.missile);
        } else if (auto look = looks_.MaterialFor(g.name(), g.tag())) {
            c = color(*look);
        } else if (collider->isTrigger()) {
            // Zones nobody gave a look stay invisible, as they are in play.
            continue;
        } else {
            c = color(looks_.fallback);
        }
        engine::WorldShape s = collider->ComputeWorldShape();
        switch (s.type) {
            case engine::ColliderShape::Box: box(Glm(s.center), Glm(s.rotation), Glm(s.halfExtents) * 2.0f, c); break;
            case engine::ColliderShape::Sphere: ball(Glm(s.center), s.radius, c); break;
            case engine::ColliderShape::Capsule: capsule(Glm(s.p0), Glm(s.p1), s.radius, c); break;
        }
    }

    // Missiles in flight: a rocket along the way it goes, until its model is hidden at the impact.
    for (MissileAddForce* missile : engine::FindObjectsOfType<MissileAddForce>()) {
        // With a model, its visibility decides; without one, the explosive's exploded flag does. A
        // missile with neither is drawn for as long as it exists.
        if (missile->missileModel ? !missile->missileModel->activeInHierarchy()
                                  : missile->ExplosiveObjectComponent && missile->ExplosiveObjectComponent->exploded)
            continue;
        const engine::Transform& t = *missile->transform();
        glm::vec3 along = Glm(t.forward());
        // The flight direction comes from the velocity. Below 0.1 it is too small to give a steady
        // direction, and a zero vector cannot be normalised, so the transform's forward is kept.
        if (missile->rb) {
            glm::vec3 v = Glm(missile->rb->velocity());
            if (glm::length(v) > 0.1f) along = glm::normalize(v);
        }
        glm::vec3 centre = Glm(t.position());
        // The body reaches 0.45 behind the missile's position and 0.3 ahead of it, with a ball
        // closing the nose.
        rod(centre - along * 0.45f, centre + along * 0.3f, 0.08f, color(looks_.missile));
        ball(centre + along * 0.3f, 0.07f, color(looks_.weapon));
    }

    // Blasts: a ball from a quarter of the blast's radius out to all of it, fading as it grows,
    // round a hotter core.
    for (engine::fps::Explosion* blast : engine::FindObjectsOfType<engine::fps::Explosion>()) {
        // The square root makes the ball grow quickly at first: at t = 0.25 it has 0.625 of the
        // blast's radius, while the opacity of the outer ball has fallen from 0.85 to about 0.64.
        const float t = blast->Progress(), radius = blast->radius * (0.25f + 0.75f * std::sqrt(t));
        glm::vec3 centre = Glm(blast->transform()->position());
        glm::vec3 core = glm::min(looks_.blast + glm::vec3(0.0f, 0.3f, 0.35f), glm::vec3(1.0f));
        glm::mat4 outer = glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(radius * 2));
        // Scaled by the radius, not twice it, so the core is half as wide as the outer ball.
        glm::mat4 inner = glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(radius));
        // The outer ball goes in before its core. Blasts do not write depth, so the list's order
        // decides what is blended on top.
        blasts_.push_back({outer, glm::vec4(looks_.blast, 0.85f * (1.0f - t))});
        blasts_.push_back({inner, glm::vec4(core, 1.0f - t)});
        ++stats.blasts;
    }

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    // Normalised because the shader uses the dot product directly as the share of light.
    glm::vec3 sun = glm::normalize(glm::vec3(0.35f, 1.0f, -0.45f));
    glUniform3f(lightLoc_, sun.x, sun.y, sun.z);
    glUniform1f(glowLoc_, 0.0f);
    FlushSolids(stats);
    if (!blasts_.empty()) {
        // See-through, over what is behind, without hiding one another.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Only depth writing is turned off; the depth test still hides the parts of a blast that
        // lie behind solids.
        glDepthMask(GL_FALSE);
        glUniform1f(glowLoc_, 1.0f);
        Flush(sphere_, blasts_, stats);
        // Uniforms keep their value in the program, so without this the weapon drawn below would
        // be unlit.
        glUniform1f(glowLoc_, 0.0f);
        // glClear obeys this mask too: left off, neither the clear before the weapon nor the next
        // frame's would reset the depth.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // The player's weapon in view, the one in hand, drawn over the world in the camera's own
    // space; lowered while the weapons are being switched.
    auto* player = engine::FindObjectOfType<engine::fps::FPSPlayer>();
    // Any missing link, be it player, weapon set or current weapon, ends in null and no weapon is
    // drawn.
    engine::fps::PlayerWeapons* weapons = player ? player->weapons.get() : nullptr;
    engine::fps::WeaponBehavior* held = weapons ? weapons->CurrentWeapon() : nullptr;
    if (held && !player->dead) {
        WeaponClass kind = held->isGrenade ? WeaponClass::Grenade
                                           : looks_.WeaponClassFor(held->gameObject()->name(), held->weaponNumber);
        // In camera space: 0.19 to the right, 0.60 ahead and 0.19 below the eye, or 0.34 below
        // while switching.
        glm::mat4 grip = glm::translate(glm::mat4(1.0f), {0.19f, weapons->switching ? -0.34f : -0.19f, 0.60f});
        parts_.clear();
        BuildWeapon(kind, grip, 0.8f, looks_.weapon, parts_);
        for (const ShapePart& p : parts_) Push(p);
        // Forgets the world's depth, so a wall closer than the weapon does not cut into it. The
        // weapon's own parts still hide one another correctly.
        glClear(GL_DEPTH_BUFFER_BIT);
        // The projection alone, without the view, because the parts are already placed relative to
        // the eye. viewProjection_ is left holding the world's matrix.
        glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(projection));
        // This direction is also in camera space, so the weapon's shading stays the same as the
        // player turns.
        glUniform3f(lightLoc_, 0.3f, 0.8f, -0.5f);
        // The lists were emptied by the earlier flush, so this draws the weapon's parts and
        // nothing else.
        FlushSolids(stats);
    }
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    return stats;
}

}  // namespace squad::desktop
