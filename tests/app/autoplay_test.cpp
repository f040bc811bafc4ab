// `squad autoplay`: the bot plays missions to the same summary for the same seed, keeps its
// progress in the disk store across runs, and gives up with a clear word when stuck.
#include <gtest/gtest.h>

#include <cstdint>

#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "run_squad.h"
#include "scenes/test_scene.h"

namespace {

using nlohmann::json;

json Summary(const squadtest::SquadRun& run) {
    auto j = json::parse(run.out, nullptr, false);
    return j.is_discarded() ? json(run.out) : j;
}

TEST(Autoplay, TwentyMissionsSameSeedSameSummary) {
    const std::vector<std::string> args = {"autoplay", "--missions", "20", "--seed", "5", "--json"};
    auto first = squadtest::RunSquad(args);
    auto second = squadtest::RunSquad(args);
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    ASSERT_EQ(second.exitCode, 0) << second.err << second.out;
    json a = Summary(first), b = Summary(second);
    ASSERT_TRUE(a.is_object()) << first.out;
    ASSERT_TRUE(a.contains("wall"));
    EXPECT_GT(a["wall"]["speed"].get<double>(), 0.0);
    a.erase("wall");
    b.erase("wall");
    EXPECT_EQ(a, b);

    EXPECT_EQ(a["missions"], 20);
    EXPECT_EQ(a["stopped"], "missions");
    EXPECT_EQ(a["won"].get<int>() + a["lost"].get<int>(), 20);
    EXPECT_GT(a["won"].get<int>(), 0);
    EXPECT_GT(a["cash"].get<int>(), 0);
    EXPECT_GT(a["levelsUnlocked"][0].get<int>(), 1);
    // Adverts on (the packaged configuration): interstitials closed, videos watched and
    // skipped, and every watched video paid once.
    EXPECT_GT(a["videos"]["interstitialsClosed"].get<int>(), 0) << a["videos"];
    EXPECT_GT(a["videos"]["watched"].get<int>(), 0) << a["videos"];
    EXPECT_EQ(a["videos"]["paid"], a["videos"]["watched"]);
    EXPECT_GT(a["videos"]["cash"].get<int>(), 0);
    // The cash of the first wins pays for a better weapon than the first one (number 1):
    // the bot went home to the shop for it.
    EXPECT_GT(a["weapon"].get<int>(), 1);
    // Now and then an objective level instead of a story mission, won and opening the next.
    EXPECT_GE(a["objective"]["won"].get<int>(), 1) << a["objective"];
    EXPECT_GE(a["objective"]["levelsOpen"].get<int>(), 2) << a["objective"];
    // Grenades and medikits: the first visit's gift, grenades bought before missions, and no
    // stored count ever below zero.
    EXPECT_EQ(a["panels"]["grenadesGiven"], 1) << a["panels"];
    EXPECT_GT(a["panels"]["grenadesBought"].get<int>(), 0) << a["panels"];
    EXPECT_EQ(a["panels"]["stockNeverNegative"], true) << a["panels"];
    // The first mission is the first level, taken from the menu.
    EXPECT_EQ(a["results"][0]["environment"], 1);
    EXPECT_EQ(a["results"][0]["level"], 1);
    // The analytics events counted by name: ten at most, most often first, and every
    // mission's start among them (it is logged once a mission, twenty times here).
    const json& top = a["events"]["top"];
    ASSERT_TRUE(top.is_array()) << a["events"];
    EXPECT_LE(top.size(), 10u);
    std::uint64_t startsLogged = 0, previous = UINT64_MAX;
    for (const json& e : top) {
        EXPECT_LE(e["count"].get<std::uint64_t>(), previous) << top;
        previous = e["count"].get<std::uint64_t>();
        const std::string name = e["name"];
        if (name.rfind("Episode-", 0) == 0 && name.find("-play") != std::string::npos)
            startsLogged += e["count"].get<std::uint64_t>();
    }
    EXPECT_GT(startsLogged, 0u) << top;
    EXPECT_GE(a["events"]["recorded"].get<std::uint64_t>(), 2u + 20u);
    // One progress line per mission on standard error.
    std::size_t lines = 0;
    for (std::size_t p = first.err.find("autoplay: mission "); p != std::string::npos;
         p = first.err.find("autoplay: mission ", p + 1))
        ++lines;
    EXPECT_EQ(lines, 20u) << first.err;

    // Another seed plays another game.
    auto other = squadtest::RunSquad({"autoplay", "--missions", "20", "--seed", "6", "--json"});
    json c = Summary(other);
    ASSERT_TRUE(c.is_object()) << other.out;
    c.erase("wall");
    EXPECT_NE(a["results"], c["results"]);
}

TEST(Autoplay, MinutesLimitTextSummaryAndDiskStoreKeepsProgress) {
    auto dir = std::filesystem::temp_directory_path() / ("squad-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::vector<std::string> args = {"--data-dir", dir.string(), "autoplay", "--minutes", "2", "--store", "disk"};
    auto first = squadtest::RunSquad(args);
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    for (const char* line : {"missions: ", "cash: ", "levels unlocked: Desert Outpost ",
                             "grenades: ", "frames simulated: 7200 (2:00 of game time)", "stopped: minutes", "wall time: "})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;

    auto again =
        squadtest::RunSquad({"--data-dir", dir.string(), "autoplay", "--missions", "1", "--store", "disk", "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err << again.out;
    json j = Summary(again);
    ASSERT_TRUE(j.is_object()) << again.out;
    // The second run starts where the first left off: not at level 1-1 again.
    EXPECT_GT(j["results"][0]["level"].get<int>(), 1) << first.out << again.out;
    std::filesystem::remove_all(dir);
}

// A store prepared through `drive`: environment 2 open with three levels, environment 1 with
// fifteen, and 4100 cash on the label. The bot takes the furthest open environment's newest
// level, 2-3, and buys the best weapon on its list that 4100 pays for (HMG, number 11; the
// MINIGUN costs 4500).
TEST(Autoplay, TakesTheFurthestOpenEnvironmentAndTheBestAffordableWeapon) {
    auto dir = std::filesystem::temp_directory_path() / ("squad-autoplay-far-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto setup =
        squadtest::Drive(squadtest::Lines({R"({"cmd":"boot","scene":"TestScene","store":"disk","prefs":{"Cash":4100,)"
                                           R"("0Complete_Level":15,"OnceEnvironment0":1,"UnlockedEnvironment0":1,)"
                                           R"("1Complete_Level":3,"OnceEnvironment1":1,"UnlockedEnvironment1":1}})",
                                           R"({"cmd":"quit"})"}),
                         {"--data-dir", dir.string()});
    ASSERT_EQ(setup.exitCode, 0) << setup.err << setup.out;

    auto run =
        squadtest::RunSquad({"--data-dir", dir.string(), "autoplay", "--missions", "1", "--store", "disk", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    json j = Summary(run);
    ASSERT_TRUE(j.is_object()) << run.out;
    EXPECT_EQ(j["results"][0]["environment"], 2) << run.out;
    EXPECT_EQ(j["results"][0]["level"], 3) << run.out;
    EXPECT_EQ(j["weapon"], 11) << run.out;
    // Names from the content and the purchase, in the summary and on the progress lines.
    EXPECT_EQ(j["weaponName"], "HMG") << run.out;
    EXPECT_EQ(j["results"][0]["environmentName"], "Harbour Docks") << run.out;
    EXPECT_EQ(j["results"][0]["weapon"], "HMG") << run.out;
    EXPECT_EQ(j["purchases"], json::parse(R"([{"weapon":"HMG","price":4000,"afterMission":0}])")) << run.out;
    EXPECT_NE(run.err.find("autoplay: bought HMG for 4000\nautoplay: mission 1: Harbour Docks 2-3 "), std::string::npos)
        << run.err;
    std::filesystem::remove_all(dir);
}

TEST(Autoplay, StuckBotStopsAndSaysWhere) {
    squad::AutoplayOptions options;
    options.missions = 1;
    options.stuckMinutes = 0.05;
    options.buildList = {{TestScene::kName, BuildTestScene}};
    auto summary = squad::RunAutoplay(options, nullptr);
    EXPECT_EQ(summary.stopped, "stuck");
    EXPECT_FALSE(summary.ok());
    EXPECT_NE(summary.error.find("scene \"TestScene\""), std::string::npos) << summary.error;
    EXPECT_GE(summary.frames, 180);
    EXPECT_LE(summary.frames, 182);
    EXPECT_NE(squad::AutoplaySummaryText(summary).find("stopped: stuck: no mission result"), std::string::npos);
}

}  // namespace
