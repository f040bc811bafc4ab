// The talents and team content: the packaged files read, and each rule refuses with the entry
// and the problem.
#include <gtest/gtest.h>

#include <string>

#include "platform/resources/resources.h"

#include "scenes/content/progression_content.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Json;

// Checks the talents and team readers from both sides: the loaders are run on the packaged files,
// then the text readers get copies of those files with one edit each. Both tests depend on the
// packaged data, so changing its counts, names or first prices can break them.
class ProgressionContent : public RuntimeFixture {
protected:
    // Dereferences the load and the parse unchecked, so the file must exist and hold valid JSON.
    // Returns by value, which gives each caller a document it may edit.
    static Json Packaged(const char* file) { return *engine::ParseJson(*engine::Resources::LoadText(file)).value; }
};

TEST_F(ProgressionContent, PackagedFilesRead) {
    const TalentsContent talents = LoadTalentsContent();
    EXPECT_EQ(talents.talents.size(), 6u);
    EXPECT_EQ(talents.prices.front(), 100);
    const std::vector<TeamMemberContent> team = LoadTeamContent();
    // Stops the test on a wrong size, before the lines below index into the vector.
    ASSERT_EQ(team.size(), 3u);
    EXPECT_EQ(team[0].name, "Phoniex");
    EXPECT_EQ(team[1].price, 2000);
}

TEST_F(ProgressionContent, RefusalsNameTheEntryAndTheProblem) {
    struct Case {
        const char* file;
        // Edits the document in place; a plain function pointer suffices because the lambdas
        // capture nothing.
        void (*bend)(Json&);
        const char* message;
    };
    // Each row breaks one rule in an otherwise packaged document. Erasing index 5 of six talents,
    // for example, leaves the five that the message reports.
    const Case cases[] = {
        {kTalentsFile, [](Json& d) { d["prices"] = Json::array(); }, "f.json: prices: is empty"},
        {kTalentsFile,
         [](Json& d) {
             // Equal neighbours are enough to be refused: prices must rise strictly, and the
             // second 100 does not exceed the first.
             d["prices"] = Json::array({100, 100});
         },
         "f.json: prices[1]: does not rise above the price before it (100)"},
        {kTalentsFile, [](Json& d) { d["prices"][0] = 0; }, "f.json: prices[0]: 0 is outside 1..100000000"},
        {kTalentsFile, [](Json& d) { d["prices"][0] = 1.5; }, "f.json: prices[0]: expected an integer, found number"},
        {kTalentsFile, [](Json& d) { d["talents"].erase(5); },
         "f.json: talents: expected 6 talents (one per slot), found 5"},
        {kTalentsFile, [](Json& d) { d["talents"][2]["combatPoints"].erase(4); },
         "f.json: talents[2].combatPoints: expected 5 values (levels 0 to 4), found 4"},
        {kTalentsFile, [](Json& d) { d["talents"][3]["levelValues"][1] = -1; },
         "f.json: talents[3].levelValues[1]: -1 is outside 0..1000"},
        {kTalentsFile, [](Json& d) { d["talents"][0]["combatPoints"][0] = 18446744073709551615ULL; },
         "f.json: talents[0].combatPoints[0]: 18446744073709551615 is outside 0..1000000"},
        {kTeamFile, [](Json& d) { d["members"].erase(2); }, "f.json: members: expected 3 team mates, found 2"},
        {kTeamFile, [](Json& d) { d["members"][0]["name"] = "Viper2"; },
         "f.json: members[0].name: the first team mate must be \"Phoniex\""},
        {kTeamFile, [](Json& d) { d["members"][2]["name"] = "Viper"; },
         "f.json: members[2].name: \"Viper\" appears twice"},
        {kTeamFile, [](Json& d) { d["members"][1]["stats"]["accuracy"] = 1.5; },
         "f.json: members[1].stats.accuracy: 1.5 is outside 0..1"},
        {kTeamFile, [](Json& d) { d["members"][1]["price"] = -1; },
         "f.json: members[1].price: -1 is outside 0..100000000"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so one row's edit cannot leak into the next.
        Json doc = Packaged(c.file);
        c.bend(doc);
        SCOPED_TRACE(doc.dump());
        const std::string text = doc.dump();
        // The std::string makes this compare characters, not pointers. "f.json" is only the label
        // expected at the front of the error.
        const std::string error = std::string(c.file) == kTalentsFile ? ReadTalentsContent("f.json", text).error
                                                                      : ReadTeamContent("f.json", text).error;
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
