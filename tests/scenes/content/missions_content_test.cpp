// Wrong mission content stops the scene build with a message naming the file, the entry and
// the problem, and the run stops with it instead of failing inside a frame.
#include <gtest/gtest.h>

#include "scenes/mission_scene_support.h"

using namespace mission_test;

namespace {

// Takes the packaged missions as the sound starting point and breaks them one entry at a time. The
// packaged file is checked for its shape, bent copies go through ParseMissionsContent and must be
// refused by entry and problem, and documents broken as a whole must throw. The last test installs
// a bent copy in a run and boots a scene, to show that the refusal ends the build and is kept as
// the run's fatal error.
TEST(MissionContent, PackagedFileIsSound) {
    TestRun run;
    MissionsContent c = LoadMissionsContent();
    ASSERT_EQ(c.environments.size(), 6u);
    for (std::size_t e = 0; e < c.environments.size(); ++e) {
        const auto& env = c.environments[e];
        EXPECT_EQ(env.environment, static_cast<int>(e));
        // Environments count from 0 and scenes from 1: index 5 belongs to GamePlay_6, the last
        // scene, looked up below.
        EXPECT_EQ(env.scene, "GamePlay_" + std::to_string(e + 1));
        EXPECT_EQ(env.levels.size(), 20u);
        EXPECT_GE(env.teamMates.size(), 3u);
    }
    EXPECT_NE(c.ForScene("GamePlay_6"), nullptr);
}

// Each case edits a fresh copy of the packaged document, so the edits do not add up, and the
// message must name the file, the entry and the problem.
TEST(MissionContent, WrongEntriesAreNamed) {
    struct Case {
        const char* what;
        std::function<void(engine::Json&)> bend;
        const char* entry;
        const char* problem;
    };
    // Indexes in the entries count from 0, so erasing element 19 shortens the twenty levels by the
    // last one and level 19 is reported. The weapon case differs: erasing row 4 is reported as
    // catalogue weapon 5, because the message gives the weapon's number and not its row.
    const Case cases[] = {
        {"level without kill target", [](engine::Json& d) { d["environments"][0]["levels"][3].erase("killTarget"); },
         "environments[0].levels[3].killTarget", "missing"},
        {"kill target zero", [](engine::Json& d) { d["environments"][1]["levels"][0]["killTarget"] = 0; },
         "environments[1].levels[0].killTarget", "0 is outside 1..100000"},
        {"missing reward", [](engine::Json& d) { d["environments"][2]["levels"][7].erase("reward"); },
         "environments[2].levels[7].reward", "missing"},
        {"short level table", [](engine::Json& d) { d["environments"][0]["levels"].erase(19); },
         "environments[0].levels", "level 19 has no kill target"},
        {"team-mate choice without template", [](engine::Json& d) { d["environments"][3]["teamMates"].erase(2); },
         "environments[3].teamMates[2]", "team-mate choice 2 has no template"},
        {"two spawn points",
         [](engine::Json& d) {
             // Trimmed from the end, so the remaining points keep their indexes; two are left
             // where three are required.
             auto& p = d["environments"][0]["spawnPoints"];
             while (p.size() > 2) p.erase(p.size() - 1);
         },
         "environments[0].spawnPoints", "at least 3"},
        {"respawn wired with ten points",
         [](engine::Json& d) {
             // Ten points pass the general minimum of three, so the refusal has to come from the
             // higher demand that the wired flag brings.
             auto& env = d["environments"][0];
             env["respawnEnemiesWired"] = true;
             auto& p = env["spawnPoints"];
             while (p.size() > 10) p.erase(p.size() - 1);
         },
         "environments[0].spawnPoints", "when respawnEnemies is wired"},
        {"one patrol route",
         [](engine::Json& d) {
             // One route is left, one below the minimum of two.
             auto& r = d["environments"][4]["patrolRoutes"];
             while (r.size() > 1) r.erase(r.size() - 1);
         },
         "environments[4].patrolRoutes", "at least 2"},
        {"no enemy kinds", [](engine::Json& d) { d["environments"][0]["enemies"] = engine::Json::array(); },
         "environments[0].enemies", "is empty"},
        {"bad point",
         [](engine::Json& d) {
             d["environments"][0]["spawnPoints"][1] = engine::Json::array({1, 2});
         },
         "environments[0].spawnPoints[1]", "point"},
        {"cover piece on a spawn point",
         [](engine::Json& d) {
             // Copies the position of spawn point 5 into the cover piece, so the two coincide
             // whatever the packaged coordinates are.
             auto& env = d["environments"][2];
             env["cover"][0]["position"] = env["spawnPoints"][5];
         },
         "environments[2].cover[0]", "stands on spawn point 5"},
        {"flat cover piece",
         [](engine::Json& d) {
             // One zero among the three sizes is enough for a refusal.
             d["environments"][1]["cover"][3]["size"] = engine::Json::array({4, 0, 2});
         },
         "environments[1].cover[3].size", "above 0"},
        {"cover piece without size", [](engine::Json& d) { d["environments"][4]["cover"][1].erase("size"); },
         "environments[4].cover[1].size", "missing"},
        {"unknown drop", [](engine::Json& d) { d["environments"][0]["enemies"][0]["drops"][1] = "gold"; },
         "environments[0].enemies[0].drops[1]", "neither \"coins\" nor \"ammo\""},
        {"drops without a chance", [](engine::Json& d) { d["environments"][5]["enemies"][1].erase("dropChance"); },
         "environments[5].enemies[1]", "dropChance"},
        {"catalogue weapon missing", [](engine::Json& d) { d["weapons"].erase(4); }, "weapons", "catalogue weapon 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the block so that the document outlives the run it was read under.
        engine::Json doc;
        {
            // The packaged file is read while a run exists; the run ends with this block, before
            // the bent text is parsed.
            TestRun run;
            doc = PackagedMissions();
        }
        c.bend(doc);
        try {
            // The document is turned back into text, so the case passes through the same parsing
            // as a file would.
            ParseMissionsContent(doc.dump(), "content/missions.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(e.message.find("content/missions.json: "), std::string::npos) << e.message;
            // File, entry and problem are looked for separately, which leaves the wording between
            // them free to change.
            EXPECT_NE(e.message.find(c.entry), std::string::npos) << e.message;
            EXPECT_NE(e.message.find(c.problem), std::string::npos) << e.message;
        }
    }
}

TEST(MissionContent, BrokenDocumentIsRefused) {
    // From nothing at all to valid JSON of the wrong shape: an array as document, a number for the
    // weapons, an empty environment list.
    for (const char* text : {"", "{", "[]", "{\"weapons\": 3}", "{\"environments\": []}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseMissionsContent(text, "content/missions.json"), engine::ContentError);
    }
}

TEST(MissionContent, BadContentStopsTheRunAtTheBuild) {
    TestRun run(BuildList());
    auto doc = PackagedMissions();
    doc["environments"][0]["levels"][0].erase("killTarget");
    // The bent missions have to be in place before the boot, since the scene build is what reads
    // them.
    UseMissions(doc);
    // The content error must not escape as an exception here: the boot answers false, and the run
    // keeps the failure and its message for the checks below.
    EXPECT_FALSE(run.runtime().BootScene("GamePlay_1"));
    EXPECT_TRUE(run.runtime().failed());
    EXPECT_NE(run.runtime().fatalError().find("environments[0].levels[0]"), std::string::npos)
        << run.runtime().fatalError();
}

}  // namespace
