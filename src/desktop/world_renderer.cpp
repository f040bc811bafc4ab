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
#include "platform/json/json.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/pickups.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/weapons.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/resources/resources.h"

namespace squad::desktop {

namespace {

constexpr float kNear = 0.1f, kFar = 1500.0f;
constexpr float kFieldOfView = 60.0f, kZoomedFieldOfView = 20.0f;

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 sun;
out vec4 shade;
out vec3 place;
void main() {
    vec3 n = normalize(mat3(model) * normal);
    float light = 0.38 + 0.62 * max(dot(n, sun), 0.0);
    shade = vec4(color.rgb * light, color.a);
    vec4 world = model * vec4(position, 1.0);
    place = world.xyz;
    gl_Position = viewProjection * world;
}
)";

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
glm::quat Glm(engine::Quaternion q) { return {q.w, q.x, q.y, q.z}; }

// Unit shapes centred on the origin: a cube of side 1, a sphere and a y-axis cylinder of
// diameter 1 (and height 1). Vertices are position + normal.
void CubeMesh(std::vector<float>& v, std::vector<unsigned>& idx) {
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        glm::vec3 normal(n[f][0], n[f][1], n[f][2]);
        glm::vec3 a = std::fabs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 b = glm::cross(normal, a);
        unsigned base = static_cast<unsigned>(v.size() / 6);
        for (int i = 0; i < 4; ++i) {
            float s = (i == 1 || i == 2) ? 0.5f : -0.5f, t = (i >= 2) ? 0.5f : -0.5f;
            glm::vec3 p = normal * 0.5f + a * s + b * t;
            v.insert(v.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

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
            unsigned a = static_cast<unsigned>(r * (segments + 1) + s), b = a + static_cast<unsigned>(segments + 1);
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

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
                    Named{"pickup", &looks.pickup}, Named{"missile", &looks.missile}}) {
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
        for (const auto& [name, value] : doc[key].items()) {
            if (auto c = ReadColor(value))
                (*into)[name] = *c;
            else
                note(std::string(key) + "." + name);
        }
    }
    return looks;
}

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

std::optional<glm::vec3> Looks::MaterialFor(const std::string& name, const std::string& tag) const {
    if (auto it = materials.find(NameStem(name)); it != materials.end()) return it->second;
    if (auto it = materials.find(name); it != materials.end()) return it->second;
    if (!tag.empty())
        if (auto it = materials.find(tag); it != materials.end()) return it->second;
    return std::nullopt;
}

std::optional<ViewPoint> MainView() {
    if (engine::Camera* camera = engine::Camera::main()) return ViewPoint{camera->transform(), camera->fieldOfView};
    // The player's rig marks its eyes with the tag alone; zoomed, the scope narrows the view.
    if (engine::GameObject* tagged = engine::GameObject::FindWithTag(engine::Camera::kMainCameraTag)) {
        auto* player = tagged->GetComponentInParent<engine::fps::FPSPlayer>();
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
    glDeleteShader(vs);
    glDeleteShader(fs);
    viewProjLoc_ = glGetUniformLocation(program_, "viewProjection");
    lightLoc_ = glGetUniformLocation(program_, "sun");
    std::vector<float> v;
    std::vector<unsigned> i;
    CubeMesh(v, i);
    Build(cube_, v, i);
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

void WorldRenderer::Flush(Mesh& m, std::vector<Instance>& list, WorldStats& stats) {
    if (list.empty()) return;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
    stats.instances += static_cast<int>(list.size());
    ++stats.drawCalls;
    list.clear();
}

WorldStats WorldRenderer::Draw(int width, int height) {
    WorldStats stats;
    glm::vec3 sky = looks_.SkyFor(engine::RenderSettings::skybox->name);
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::optional<ViewPoint> camera = MainView();
    hasCamera_ = camera.has_value() && width > 0 && height > 0;
    if (!hasCamera_) {
        viewProjection_ = glm::mat4(1.0f);
        return stats;
    }
    // The engine's world is left-handed (x right, y up, z forward), as are these matrices.
    const engine::Transform& eye = *camera->transform;
    glm::vec3 at = Glm(eye.position()), forward = Glm(eye.forward()), up = Glm(eye.up());
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, kNear, kFar);
    viewProjection_ = projection * glm::lookAtLH(at, at + forward, up);

    auto color = [](glm::vec3 c) { return glm::vec4(c, 1.0f); };
    auto box = [&](glm::vec3 center, glm::quat rotation, glm::vec3 size, glm::vec4 c) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), size);
        cubes_.push_back({m, c});
    };
    auto ball = [&](glm::vec3 center, float radius, glm::vec4 c) {
        spheres_.push_back({glm::scale(glm::translate(glm::mat4(1.0f), center), glm::vec3(radius * 2)), c});
    };
    auto capsule = [&](glm::vec3 p0, glm::vec3 p1, float radius, glm::vec4 c) {
        ball(p0, radius, c);
        glm::vec3 axis = p1 - p0;
        float length = glm::length(axis);
        if (length > 1e-4f) {
            ball(p1, radius, c);
            glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), axis / length);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), (p0 + p1) * 0.5f) * glm::mat4_cast(turn) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(radius * 2, length, radius * 2));
            cylinders_.push_back({m, c});
        }
    };

    const engine::fps::NPCCharacter* lastFigure = nullptr;
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
        if (!collider->enabled()) continue;
        engine::GameObject& g = *collider->gameObject();
        // The player's own body is around the camera.
        if (g.GetComponentInParent<engine::fps::FPSPlayer>()) continue;
        glm::vec4 c;
        if (auto* npc = g.GetComponentInParent<engine::fps::NPCCharacter>()) {
            auto* damage = npc->gameObject()->GetComponent<engine::fps::CharacterDamage>();
            bool dead = damage && damage->hitPoints <= 0;
            c = color(dead ? looks_.body : npc->IsPlayerSide() ? looks_.playerSide : looks_.enemy);
            if (npc != lastFigure && !dead) {
                // A weapon held at the hip, pointing where the figure faces.
                lastFigure = npc;
                ++stats.characters;
                const engine::Transform& t = *npc->transform();
                glm::vec3 hand = Glm(t.TransformPoint({0.32f, 0.15f, 0.45f}));
                box(hand, Glm(t.rotation()), {0.09f, 0.12f, 0.75f}, color(looks_.weapon));
            }
        } else if (g.GetComponentInParent<engine::fps::HealthPickup>() || g.GetComponentInParent<engine::fps::WeaponPickup>()) {
            c = color(looks_.pickup);
        } else if (g.GetComponentInParent<MissileAddForce>() || g.GetComponentInParent<engine::fps::Grenade>()) {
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

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glm::vec3 sun = glm::normalize(glm::vec3(0.35f, 1.0f, -0.45f));
    glUniform3f(lightLoc_, sun.x, sun.y, sun.z);
    Flush(cube_, cubes_, stats);
    Flush(sphere_, spheres_, stats);
    Flush(cylinder_, cylinders_, stats);

    // The player's weapon in view, drawn over the world in the camera's own space.
    if (engine::FindObjectOfType<engine::fps::FPSPlayer>()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(projection));
        glUniform3f(lightLoc_, 0.3f, 0.8f, -0.5f);
        box({0.20f, -0.19f, 0.75f}, glm::quat(1, 0, 0, 0), {0.045f, 0.06f, 0.42f}, color(looks_.weapon));
        box({0.20f, -0.24f, 0.66f}, glm::quat(1, 0, 0, 0), {0.035f, 0.08f, 0.05f}, color(looks_.weapon * 1.6f));
        Flush(cube_, cubes_, stats);
    }
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    return stats;
}

}  // namespace squad::desktop
