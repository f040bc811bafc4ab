// The `squad` command line through the real binary: words it does not know are named with
// the nearest one it does, global flags work after the subcommand, and `squad settings`
// documents every key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_squad.h"
#include "platform/settings/settings.h"

namespace {

using nlohmann::json;

TEST(Cli, RefusedWordsAreNamedWithTheNearestSpelling) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // the whole first line of standard error
    };
    const Case cases[] = {
        {{"drvie"}, "squad: unknown subcommand \"drvie\" (did you mean drive?); squad --help lists the subcommands"},
        {{"fly"}, "squad: unknown subcommand \"fly\"; squad --help lists the subcommands"},
        {{"autoplay", "--mision", "3"},
         "squad autoplay: unknown flag --mision (did you mean --missions?); squad autoplay --help lists the flags"},
        // A global flag misspelt after the subcommand is still found among the global ones.
        {{"autoplay", "--data-dri=/tmp/x"},
         "squad autoplay: unknown flag --data-dri (did you mean --data-dir?); squad autoplay --help lists the flags"},
        {{"drive", "--scirpt", "x"},
         "squad drive: unknown flag --scirpt (did you mean --script?); squad drive --help lists the flags"},
        {{"settings", "--verbose"}, "squad settings: unknown flag --verbose; squad settings --help lists the flags"},
        {{"autoplay", "extra"},
         "squad autoplay: unexpected argument \"extra\"; squad autoplay --help lists what it takes"},
        {{},
         "squad: name a subcommand (drive, autoplay, settings, play, config-server, events); squad --help tells more"},
    };
    for (const auto& c : cases) {
        auto run = squadtest::RunSquad(c.args);
        std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.exitCode, 2) << shown;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message) << shown;
        EXPECT_EQ(run.out, "") << shown;
    }
}

TEST(Cli, GlobalFlagsWorkAfterTheSubcommand) {
    auto run = squadtest::RunSquad({"settings", "--json", "--seed", "77", "--data-dir", "/tmp/squad-cli-dir", "--set",
                                    "version=2.5", "--log-echo", "--quiet", "--log-level", "error"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    json doc = json::parse(run.out, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << run.out;
    EXPECT_EQ(doc["seed"], 77);
    EXPECT_EQ(doc["dataDir"], "/tmp/squad-cli-dir");
    EXPECT_EQ(doc["version"], "2.5");
    EXPECT_EQ(doc["logEcho"], true);
    EXPECT_EQ(doc["logQuiet"], true);
    EXPECT_EQ(doc["logLevel"], "error");

    // A value a setting refuses is refused the same way, wherever the flag stands.
    auto bad = squadtest::RunSquad({"settings", "--seed", "lots"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, "squad: setting flag \"seed=lots\": key \"seed\": expected an integer, found \"lots\"\n");
}

TEST(Cli, SettingsListsEveryKeyWithTypeDefaultAndHelp) {
    auto run = squadtest::RunSquad({"settings"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = "\n" + run.out;
    for (const auto& info : engine::SettingsTable()) {
        EXPECT_NE(text.find("\n" + info.name + " ("), std::string::npos) << info.name << " missing\n" << run.out;
        EXPECT_NE(text.find("\n    " + info.description + "\n"), std::string::npos) << info.name;
    }
    EXPECT_NE(run.out.find("logLevel (choice: info | warning | error, default \"info\")\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("seed (integer, default \"12345\")\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("dataDir (text, default empty)\n"), std::string::npos) << run.out;
}

}  // namespace
