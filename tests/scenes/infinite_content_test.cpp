// The infinite mode's content file: the packaged one reads whole, and a bad one stops the
// scene build with a message that names the file, the entry and the problem.
#include <gtest/gtest.h>

#include "scenes/gameplay_additions.h"
#include "support/runtime_fixture.h"

namespace {

// Reads the packaged infinite mode content through its loader, then feeds small hand-written
// documents to the parser. Each bad document must raise a ContentError whose message contains the
// expected words.
class InfiniteContentTest : public RuntimeFixture {};

TEST_F(InfiniteContentTest, PackagedContentIsPlayable) {
    InfiniteContent c = LoadInfiniteContent();
    EXPECT_FALSE(c.playerSpawnPoints.empty());
    EXPECT_FALSE(c.enemySpawnPoints.empty());
    EXPECT_FALSE(c.enemyKinds.empty());
    // An assert, because the next line reads the first level.
    ASSERT_FALSE(c.levels.empty());
    // Pins the packaged figure, so changing the first level's enemy count means changing this line
    // too.
    EXPECT_EQ(c.levels[0].enemies, 40);
    for (const auto& kind : c.enemyKinds) EXPECT_FALSE(kind.huntPlayer) << "the spawner sets the hunt flag";
}

TEST_F(InfiniteContentTest, BadContentNamesTheEntryAndTheProblem) {
    // This and the next two strings are valid members without outer braces, so a case can join
    // them and swap or drop the part it tests.
    const std::string kinds = R"("enemyKinds": [{"name": "Raider", "hitPoints": 100}])";
    const std::string points = R"("playerSpawnPoints": [{"position": [0, 0, 0]}], "enemySpawnPoints": [{"position": [0, 0, 9]}])";
    const std::string levels = R"("levels": [{"enemies": 40, "damageToPlayer": 5}])";
    struct Case {
        std::string doc;
        std::string expected;
    };
    // The third case lacks both spawn point lists yet expects the player's to be named, so that
    // list must be reported first. The case with 4 enemies omits damageToPlayer and expects only
    // the entry's index in the message.
    const Case cases[] = {
        {"not json", "infinite.json: document"},
        {"[]", "infinite.json: document: expected an object"},
        {"{" + kinds + "," + levels + "}", "playerSpawnPoints: expected an array"},
        {R"({"playerSpawnPoints": [], "enemySpawnPoints": [{"position": [0,0,0]}], )" + kinds + "," + levels + "}",
         "playerSpawnPoints: must not be empty"},
        {R"({"playerSpawnPoints": [{"position": [0, 0]}], "enemySpawnPoints": [{"position": [0,0,0]}], )" + kinds +
             "," + levels + "}",
         "playerSpawnPoints[0]: position must be an array of 3 numbers"},
        {"{" + points + R"(, "enemyKinds": [{"name": "", "hitPoints": 100}], )" + levels + "}",
         "enemyKinds[0]: name must not be empty"},
        {"{" + points + R"(, "enemyKinds": [{"name": "R", "hitPoints": 0}], )" + levels + "}",
         "enemyKinds[0]: hitPoints must be"},
        {"{" + points + "," + kinds + R"(, "levels": [{"enemies": 0, "damageToPlayer": 5}]})", "levels[0]: enemies must be"},
        {"{" + points + "," + kinds + R"(, "levels": [{"enemies": 4}]})", "levels[0]"},
        {"{" + points + "," + kinds + "," + levels + R"(, "flags": [{"position": [0, 0, "x"]}]})",
         "flags[0]: position must be an array of 3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        try {
            // Must throw: reaching the next line means that the bad document was accepted.
            ParseInfiniteContent(c.doc, "infinite.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            // A substring match, so the message may say more than the case lists.
            EXPECT_NE(e.message.find(c.expected), std::string::npos) << e.message;
        }
    }
}

}  // namespace
