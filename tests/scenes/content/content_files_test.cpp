// Each content kind's own rules, through the entry points that answer the records or the
// refusal; every packaged file reads whole.
#include <gtest/gtest.h>

#include <functional>

#include "scenes/content/clips_content.h"
#include "scenes/content/infinite_content.h"
#include "scenes/content/level_objects_content.h"
#include "scenes/content/main_menu_content.h"
#include "scenes/content/menu_content.h"
#include "scenes/content/missions_content.h"
#include "platform/json/json.h"
#include "platform/resources/resources.h"
#include "support/runtime_fixture.h"

namespace {

// Feeds small JSON documents to the content readers and compares the whole refusal text. Refusal
// wraps a reader function into a text-to-message function, so readers with different record types
// fit one table. BentClips supplies documents that are valid but for one edit, made on the
// packaged clip list, while the other cases spell out the smallest text that reaches the check in
// question. The packaged files themselves go through the Load functions, which report trouble by
// throwing.
template <class Records>
std::function<std::string(std::string_view)> Refusal(ContentResult<Records> (*read)(const std::string&,
                                                                                    std::string_view)) {
    // The reader is captured by value as a function pointer, so the returned closure does not
    // depend on this call's parameters.
    return [read](std::string_view text) {
        // The file name is a label for the message and no file is opened; it is why every expected
        // text in the table begins with f.json.
        auto result = read("f.json", text);
        return result.ok() ? std::string("accepted") : result.error;
    };
}

class ContentFiles : public RuntimeFixture {};

// The packaged clip list with its kit table bent by `bend`, as text.
std::string BentClips(const std::function<void(engine::Json& kit)>& bend) {
    auto text = engine::Resources::LoadText(kClipsFile);
    EXPECT_TRUE(text.has_value());
    engine::Json doc = *engine::ParseJson(*text).value;
    // The callback gets a reference into doc, so its edits are part of the text dumped on the next
    // line.
    bend(doc["kit"]);
    return doc.dump();
}

TEST_F(ContentFiles, PackagedFilesRead) {
    EXPECT_NO_THROW(LoadClipsContent());
    EXPECT_NO_THROW(LoadMainMenuContent());
    EXPECT_NO_THROW(LoadEnvironmentsContent());
    EXPECT_NO_THROW(LoadShopContent());
    EXPECT_NO_THROW(LoadLevelObjectsContent());
    EXPECT_NO_THROW(LoadInfiniteContent());
    EXPECT_NO_THROW(LoadMissionsContent());
}

TEST_F(ContentFiles, EachKindRefusesWithTheEntryAndTheProblem) {
    // These fragments are valid on their own and are joined into documents, so the refusal comes
    // from what a case adds or leaves out. With prizes alone, for instance, the menu reader
    // reports that loading is missing.
    const std::string prizes = R"("dailyPrizes": [{"label": "x", "key": "Cash", "amount": 5}])";
    const std::string loading = R"("loading": {"backgrounds": ["a"], "tips": ["t"]})";
    const std::string click = R"("click": {"name": "c", "length": 1})";
    // The wrapped readers are named locals because the cases refer to them by reference; they have
    // to outlive the table.
    const auto clips = Refusal(ReadClipsContent);
    const auto menu = Refusal(ReadMainMenuContent);
    const auto objects = Refusal(ReadLevelObjectsContent);
    const auto environments = Refusal(ReadEnvironmentsContent);
    const auto shop = Refusal(ReadShopContent);
    // The kit's sound table: a misspelt clip, key or weapon, a missing row or role.
    const std::string misspeltClip = BentClips([](engine::Json& k) { k["weapons"][0]["fire"] = "smg_fier"; });
    // Erasing reload and adding relaod leaves the row with both an absent key and an unknown one.
    // The expected message names the unknown key, which is what points at the typing mistake.
    const std::string misspeltKey = BentClips([](engine::Json& k) {
        k["weapons"][1].erase("reload");
        k["weapons"][1]["relaod"] = "reload_rifle";
    });
    // This also leaves the table without a SNIPER row, yet the misspelt name is what must be
    // reported, so names are checked before completeness.
    const std::string misspeltWeapon = BentClips([](engine::Json& k) { k["weapons"][3]["weapon"] = "SNIPPER"; });
    // Erases the row at index 3, the SNIPER one. The message names the weapon, not a row count, so
    // reordering the packaged rows would break this case and the one above.
    const std::string missingRow = BentClips([](engine::Json& k) { k["weapons"].erase(3); });
    const std::string missingRole = BentClips([](engine::Json& k) { k["enemy"].erase("death"); });
    const std::string unknownStep = BentClips([](engine::Json& k) { k["footsteps"][2] = "footstep_9"; });
    struct Case {
        // A reference, so the five wrapped readers are shared by the cases without copying.
        const std::function<std::string(std::string_view)>& read;
        std::string text;
        const char* message;
    };
    // The cases also pin the order of the checks. A clip document without click is refused for
    // click although kit is missing too; once click is valid and clips is empty, the refusal moves
    // on to kit. Likewise the menu reader asks for loading first, then the prizes, then texts.
    // Moving a check inside a reader can therefore change which message a case gets.
    const Case cases[] = {
        {clips, R"({"clips": []})", "f.json: click: missing"},
        {clips, "{" + click + R"(, "clips": [{"name": "a", "length": 0}]})",
         "f.json: clips[0].length: 0 is outside 0.001..3600"},
        {clips, "{" + click + R"(, "clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})",
         "f.json: clips[1]: clip \"a\" is listed twice"},
        {clips, R"({"click": {"name": "", "length": 1}, "clips": []})", "f.json: click.name: is empty"},
        {clips, "{" + click + R"(, "clips": []})", "f.json: kit: missing"},
        {clips, misspeltClip, "f.json: kit.weapons[0].fire: no clip \"smg_fier\" in clips or kit.clips"},
        {clips, misspeltKey,
         "f.json: kit.weapons[1]: unknown key \"relaod\" (known: weapon, fire, reload, switch, aim)"},
        {clips, misspeltWeapon, "f.json: kit.weapons[3].weapon: \"SNIPPER\" is not a weapon of the shop"},
        {clips, missingRow, "f.json: kit.weapons: no row for SNIPER"},
        {clips, missingRole, "f.json: kit.enemy.death: missing"},
        {clips, unknownStep, "f.json: kit.footsteps[2]: no clip \"footstep_9\" in clips or kit.clips"},
        {menu, "{" + prizes + "}", "f.json: loading: missing"},
        {menu, R"({"loading": {"backgrounds": [], "tips": ["t"]}, )" + prizes + "}",
         "f.json: loading.backgrounds: is empty"},
        {menu, "{" + loading + R"(, "dailyPrizes": [{"label": "x", "key": "", "amount": 5}]})",
         "f.json: dailyPrizes[0].key: is empty"},
        {menu, "{" + loading + R"(, "dailyPrizes": [{"label": "x", "key": "Cash", "amount": -5}]})",
         "f.json: dailyPrizes[0].amount: -5 is outside 0..1000000"},
        {menu, "{" + loading + ", " + prizes + "}", "f.json: texts: missing"},
        {objects, R"({"coins": [{"position": [0, 0, 0]}]})", "f.json: coins[0].amount: missing"},
        {objects, R"({"coins": [{"position": [0, 0, 0], "amount": -5}]})",
         "f.json: coins[0].amount: -5 is outside 1..100000"},
        {objects, R"({"weaponPickups": [{"position": [0, 0, 0], "weaponNumber": 7}]})",
         "f.json: weaponPickups[0].weaponNumber: 7 is neither 9 nor 5"},
        {objects, R"({"doors": [{"position": [0, 0, 0]}]})", "f.json: doors[0].size: missing"},
        {objects, R"({"rocketLauncher": {"weaponNumber": 17}})", "f.json: rocketLauncher.nextFireTime: missing"},
        {objects, R"({"healthKits": {}})", "f.json: healthKits: expected an array, found object"},
        {environments, R"({"levelsPerEnvironment": 20, "environments": []})",
         "f.json: environments: expected 6 environments, found 0"},
        {shop, R"({"entries": [1]})", "f.json: entries: expected 17 entries, found 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = c.read(c.text);
        // Equality on the full text: a change to wording, a range or the list of known keys has to
        // be made here as well.
        EXPECT_EQ(message, c.message);
    }
}

}  // namespace
