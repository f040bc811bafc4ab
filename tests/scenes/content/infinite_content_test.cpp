// The infinite mode's content file: the packaged one reads whole, and a bad one stops the
// scene build with a message that names the file, the entry and the problem.
#include <gtest/gtest.h>

#include "scenes/content/infinite_content.h"
#include "support/runtime_fixture.h"

namespace {

// Checks the infinite mode's content from two sides. The packaged file is loaded and must hold the
// lists a run needs, and hand-made documents are parsed under the name infinite.json and must be
// refused. Those documents are put together from valid fragments with one part replaced or left
// out.
class InfiniteContentTest : public RuntimeFixture {};

TEST_F(InfiniteContentTest, PackagedContentIsPlayable) {
    InfiniteContent c = LoadInfiniteContent();
    EXPECT_FALSE(c.playerSpawnPoints.empty());
    EXPECT_FALSE(c.enemySpawnPoints.empty());
    EXPECT_FALSE(c.enemyKinds.empty());
    // Fatal, unlike the checks above, because the next line reads the first level.
    ASSERT_FALSE(c.levels.empty());
    // Pins a number of the packaged file; retuning the first level means changing it here too.
    EXPECT_EQ(c.levels[0].enemies, 40);
    for (const auto& kind : c.enemyKinds) EXPECT_FALSE(kind.huntPlayer) << "the spawner sets the hunt flag";
}

TEST_F(InfiniteContentTest, BadContentNamesTheEntryAndTheProblem) {
    // Valid fragments shared by the cases, so the part a case writes itself is the one refused.
    const std::string kinds = R"("enemyKinds": [{"name": "Raider", "hitPoints": 100}])";
    const std::string points =
        R"("playerSpawnPoints": [{"position": [0, 0, 0]}], "enemySpawnPoints": [{"position": [0, 0, 9]}])";
    const std::string levels = R"("levels": [{"enemies": 40, "damageToPlayer": 5}])";
    struct Case {
        std::string doc;
        std::string expected;
    };
    // The third case lacks both spawn point lists, and the player's is the one named, so it is
    // checked first. Ranges are probed just below their lower end: 0 hit points against 1..100000,
    // 0 enemies against 1..1000.
    const Case cases[] = {
        {"not json", "infinite.json: document"},
        {"[]", "infinite.json: document: expected an object"},
        {"{" + kinds + "," + levels + "}", "infinite.json: playerSpawnPoints: missing"},
        {R"({"playerSpawnPoints": [], "enemySpawnPoints": [{"position": [0,0,0]}], )" + kinds + "," + levels + "}",
         "infinite.json: playerSpawnPoints: is empty"},
        {R"({"playerSpawnPoints": [{"position": [0, 0]}], "enemySpawnPoints": [{"position": [0,0,0]}], )" + kinds +
             "," + levels + "}",
         "infinite.json: playerSpawnPoints[0].position: expected a point [x, y, z]"},
        {"{" + points + R"(, "enemyKinds": [{"name": "", "hitPoints": 100}], )" + levels + "}",
         "infinite.json: enemyKinds[0].name: is empty"},
        {"{" + points + R"(, "enemyKinds": [{"name": "R", "hitPoints": 0}], )" + levels + "}",
         "infinite.json: enemyKinds[0].hitPoints: 0 is outside 1..100000"},
        {"{" + points + "," + kinds + R"(, "levels": [{"enemies": 0, "damageToPlayer": 5}]})",
         "infinite.json: levels[0].enemies: 0 is outside 1..1000"},
        {"{" + points + "," + kinds + R"(, "levels": [{"enemies": 4}]})",
         "infinite.json: levels[0].damageToPlayer: missing"},
        {"{" + points + "," + kinds + "," + levels + R"(, "flags": [{"position": [0, 0, "x"]}]})",
         "infinite.json: flags[0].position: expected a point [x, y, z] of numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        try {
            ParseInfiniteContent(c.doc, "infinite.json");
            // Reached when the parser did not throw; without it an accepted document would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            // A substring match, so an expected text may stop early, as the one for the text that
            // is not JSON does.
            EXPECT_NE(e.message.find(c.expected), std::string::npos) << e.message;
        }
    }
}

}  // namespace
