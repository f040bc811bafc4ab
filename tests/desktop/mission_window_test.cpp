// A mission in the window: the enemies drawn where the engine has them, heads above bodies,
// W walking the view forward, the weapon's shot on the muted mixer, the pause panel drawn over
// the world, and a grenade's blast drawn where it went off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "window_session.h"

namespace {

using squadtest::ReadShot;
using squadtest::RectIn;
using squadtest::Rgb;
using squadtest::Shot;

class MissionWindow : public squadtest::WindowSession {};

glm::vec3 Vec(const nlohmann::json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

// Where a world point lands in the 800 x 480 window, seen by the camera a `window` answer
// describes (the engine's world is left-handed: z forward); nothing behind the camera or
// outside the window.
std::optional<glm::ivec2> Project(const nlohmann::json& camera, glm::vec3 point) {
    glm::vec3 eye = Vec(camera["position"]);
    glm::mat4 view = glm::lookAtLH(eye, eye + Vec(camera["forward"]), Vec(camera["up"]));
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera["fieldOfView"].get<float>()), 800.0f / 480.0f,
                                                 0.1f, 1500.0f);
    glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
    if (clip.w <= 0.1f) return std::nullopt;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    int x = static_cast<int>((ndc.x + 1) / 2 * 800), y = static_cast<int>((1 - ndc.y) / 2 * 480);
    if (x < 2 || x > 797 || y < 2 || y > 477) return std::nullopt;
    return glm::ivec2(x, y);
}

// The figures' colours (resources/desktop/looks.json), lit or in shade.
bool EnemyColour(Rgb c) { return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool TeamColour(Rgb c) { return c.b > 60 && c.b > 2 * c.r && c.b > c.g + 30; }
// A blast's orange or its hot core, over whatever shows through them.
bool BlastColour(Rgb c) { return c.r > 200 && c.g > c.b + 50 && c.r > c.b + 90; }

// Where the `tree` answer has the object at `path` in the world.
std::optional<glm::vec3> WorldPosition(const nlohmann::json& treeAnswer, const std::string& path) {
    for (const auto& n : treeAnswer["nodes"])
        if (n.value("path", "") == path) return Vec(n["position"]);
    return std::nullopt;
}

// Whether a pixel within `reach` of `at` passes `test`.
template <class Test>
bool Near(const Shot& shot, glm::ivec2 at, int reach, Test test) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (test(shot.At(at.x + dx, at.y + dy))) return true;
    return false;
}

// Whether a window pixel lies under a drawn picture or text of the UI (which is on top).
bool UnderUi(const nlohmann::json& treeAnswer, glm::ivec2 p) {
    for (const auto& n : treeAnswer["nodes"]) {
        if (!n.contains("rect")) continue;
        bool picture = n.contains("image") && n["image"]["color"][3].get<float>() > 0.05f;
        bool text = n.contains("text") && !n["text"].get<std::string>().empty();
        if (!picture && !text) continue;
        auto r = n["rect"].get<std::vector<float>>();
        float y = 480.0f - static_cast<float>(p.y);
        if (p.x >= r[0] - 3 && p.x <= r[2] + 3 && y >= r[1] - 3 && y <= r[3] + 3) return true;
    }
    return false;
}

TEST_F(MissionWindow, EnemiesWhereTheEngineHasThemWalkingThePausePanelOnTopAndABlast) {
    auto run = Play(squadtest::Lines({
                        R"({"cmd":"boot","scene":"GamePlay_1","seed":3,"prefs":{"TotalGernades":3}})",
                        R"({"cmd":"advance","seconds":7})",
                        R"({"cmd":"tap","target":"GameplayCanvas/ObjectivePanel/ObjectiveOkBtn"})",
                        R"({"cmd":"damage","target":"Insurgent","amount":500})",
                        R"({"cmd":"advance","seconds":0.6})",
                        R"({"cmd":"enemies"})",
                        R"({"cmd":"window"})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"screenshot","file":")" + File("before.png") + R"("})",
                        R"({"cmd":"key","name":"W","down":true})",
                        R"({"cmd":"advance","seconds":1})",
                        R"({"cmd":"key","name":"W","down":false})",
                        R"({"cmd":"window"})",
                        R"({"cmd":"screenshot","file":")" + File("after.png") + R"("})",
                        R"({"cmd":"hold","button":"Fire"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"mixer"})",
                        R"({"cmd":"release","button":"Fire"})",
                        R"({"cmd":"key","name":"Escape"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"screenshot","file":")" + File("paused.png") + R"("})",
                        R"({"cmd":"tap","target":"ResumeBtn"})",
                        R"({"cmd":"key","name":"G"})",
                        R"({"cmd":"advance","seconds":2.6})",
                        R"({"cmd":"tree"})",
                        R"({"cmd":"window"})",
                        R"({"cmd":"screenshot","file":")" + File("blast.png") + R"("})",
                    }),
                    900, {"--mute"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto answers = run.Answers();
    ASSERT_EQ(answers.size(), 28u) << run.out;
    for (const auto& a : answers) ASSERT_TRUE(a.value("ok", false)) << a.dump();
    Shot before = ReadShot(File("before.png")), after = ReadShot(File("after.png")),
         paused = ReadShot(File("paused.png"));
    ASSERT_TRUE(before.ok() && after.ok() && paused.ok()) << before.error << after.error << paused.error;

    // Every live character in view and not behind the UI is drawn at its projected place
    // (its body's centre) in its side's colour, and so is its head, above the body.
    const auto& camera = answers[6]["camera"];
    ASSERT_TRUE(camera.is_object()) << answers[6].dump();
    int inView = 0, enemies = 0;
    for (const auto& e : answers[5]["enemies"]) {
        if (e["hitPoints"].get<double>() <= 0) continue;
        auto at = Project(camera, Vec(e["position"]));
        if (!at || UnderUi(answers[7], *at)) continue;
        ++inView;
        bool team = e["faction"] == 1;
        enemies += !team;
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                Rgb c = before.At(at->x + dx, at->y + dy);
                found = team ? TeamColour(c) : EnemyColour(c);
            }
        EXPECT_TRUE(found) << e["name"] << " at " << at->x << "," << at->y << " shows " << before.At(at->x, at->y);
        auto headAt = WorldPosition(answers[7], e["path"].get<std::string>() + "/Head");
        ASSERT_TRUE(headAt) << "no head under " << e["path"];
        auto head = Project(camera, *headAt);
        if (!head || UnderUi(answers[7], *head)) continue;
        EXPECT_LT(head->y, at->y) << e["name"];
        EXPECT_TRUE(Near(before, *head, 1, team ? TeamColour : EnemyColour))
            << e["name"] << "'s head at " << head->x << "," << head->y << " shows " << before.At(head->x, head->y);
    }
    EXPECT_GE(enemies, 1) << "the fixture looks at no enemy (" << inView << " characters in view)";

    // The enemy killed at the start lies on the ground where it fell (darker, within a figure's
    // height of its place), not standing at its body's centre, until the kit removes it.
    int lying = 0;
    for (const auto& e : answers[5]["enemies"]) {
        if (e["hitPoints"].get<double>() > 0) continue;
        glm::vec3 centre = Vec(e["position"]), ground = centre - glm::vec3(0, 0.75f, 0);
        auto at = Project(camera, ground), aside = Project(camera, ground + glm::vec3(2, 0, 0)),
             standing = Project(camera, centre);
        if (!at || !aside || !standing || UnderUi(answers[7], *at)) continue;
        ++lying;
        // The enemy's red turned towards the fallen's brown: red still leads, by less than in
        // the living's red (about 4.7 times the green), lit or in shade.
        auto body = [](Rgb c) { return c.r > 40 && c.r > 2 * c.g && c.r > 2 * c.b && c.r * 10 < 35 * c.g; };
        EXPECT_TRUE(Near(before, *at, std::max(3, std::abs(aside->x - at->x)), body))
            << e["name"] << " is not drawn near " << at->x << "," << at->y;
        EXPECT_FALSE(Near(before, *standing, 1, body)) << e["name"] << " still stands at " << standing->x << ","
                                                         << standing->y;
    }
    EXPECT_EQ(lying, 1) << "the fixture looks at no fallen enemy";

    // A second of W walks the view forward: the camera moved and the ground looks different.
    glm::vec3 from = Vec(camera["position"]), to = Vec(answers[12]["camera"]["position"]);
    glm::vec3 facing = Vec(camera["forward"]);
    EXPECT_GT(glm::dot(to - from, glm::normalize(glm::vec3(facing.x, 0, facing.z))), 1.0f);
    int changed = 0, sampled = 0;
    for (int y = 300; y < 470; y += 4)
        for (int x = 200; x < 600; x += 4, ++sampled) changed += before.At(x, y).Distance(after.At(x, y)) > 6;
    EXPECT_GT(changed, sampled / 20) << changed << " of " << sampled << " ground pixels changed";

    // Holding fire plays the first weapon's shot (content/clips.json) on the muted mixer, from
    // the file the build made for it.
    const nlohmann::json& mixer = answers[16];
    EXPECT_EQ(mixer["master"], 0);
    bool shot = false;
    for (const auto& v : mixer["voices"]) shot = shot || (v["clip"] == "smg_fire" && !v["tone"].get<bool>());
    EXPECT_TRUE(shot) << mixer.dump();

    // Escape pauses: the pause panel's Resume button is drawn at its rect over the world.
    std::string resume;
    for (const auto& n : answers[20]["nodes"])
        if (n.value("name", "") == "ResumeBtn" && n.contains("rect")) resume = n["path"];
    ASSERT_FALSE(resume.empty()) << "no Resume button drawn after Escape";
    auto r = RectIn(answers[20], resume);
    int y = 480 - static_cast<int>((r[1] + r[3]) / 2), left = static_cast<int>(r[0]) + 4,
        right = static_cast<int>(r[2]) - 4;
    EXPECT_EQ(paused.At(left, y).Distance(paused.At(right, y)), 0);
    EXPECT_GT(paused.At(left, y).Distance(after.At(left, y)), 30) << "the button was there before the pause";

    // G throws a grenade ahead; 2.6 seconds on it has gone off, and its blast is drawn round
    // where the engine has it (a little above its centre, which is on the ground).
    Shot blast = ReadShot(File("blast.png"));
    ASSERT_TRUE(blast.ok()) << blast.error;
    auto explosion = WorldPosition(answers[25], "Explosion");
    ASSERT_TRUE(explosion) << "no explosion in the scene after the throw";
    auto centre = Project(answers[26]["camera"], *explosion + glm::vec3(0, 0.5f, 0));
    ASSERT_TRUE(centre) << "the blast is out of view";
    ASSERT_FALSE(UnderUi(answers[25], *centre));
    EXPECT_TRUE(Near(blast, *centre, 4, BlastColour)) << "the blast's place shows " << blast.At(centre->x, centre->y);
    EXPECT_FALSE(Near(after, *centre, 4, BlastColour)) << "that colour was there before the throw";
}

}  // namespace
