// The objective levels through drive: a stored level booted in "GamePlay", read before and
// after OK, its enemies brought down by name (one by a head shot), and the won level's
// figures and stored progress read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_squad.h"

using nlohmann::json;
using squadtest::Drive;
using squadtest::Lines;

TEST(DriveObjective, PlaysAStoredLevelToItsWin) {
    auto run = Drive(Lines({
        R"({"cmd":"boot","scene":"GamePlay","seed":3,"prefs":{"SelectedLevel":1,"CompletedLevels":0,"Cash":0}})",
        R"({"cmd":"advance","frames":2})",
        R"({"cmd":"objective"})",  // 2
        R"({"cmd":"tap","target":"OkBtn"})", R"({"cmd":"damage","target":"Enemy_1/Head","amount":1000})",
        R"({"cmd":"damage","target":"Enemy_2","amount":1000})", R"({"cmd":"damage","target":"Enemy_3","amount":1000})",
        R"({"cmd":"advance","frames":3})",
        R"({"cmd":"objective"})",  // 8
        R"({"cmd":"advance","seconds":3.5})",
        R"({"cmd":"text","target":"LevelCompletePanel/RewardsTxt"})",  // 10
    }));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto answers = run.Answers();
    ASSERT_EQ(answers.size(), 11u) << run.out;
    for (const auto& a : answers) EXPECT_EQ(a["ok"], true) << a.dump();
    const json& before = answers[2];
    EXPECT_EQ(before["inPlay"], true);
    EXPECT_EQ(before["level"], 1);
    EXPECT_EQ(before["kind"], "Simple");
    EXPECT_EQ(before["enemiesLeft"], 3);
    EXPECT_EQ(before["completed"], false);
    const json& after = answers[8];
    EXPECT_EQ(after["enemiesLeft"], 0);
    EXPECT_EQ(after["kills"], 3);
    EXPECT_EQ(after["headshots"], 1);
    EXPECT_EQ(after["completed"], true);
    // 3 kills x 10 + 50 + the first level's 100 + 1 head shot.
    EXPECT_EQ(after["reward"], 181);
    EXPECT_EQ(after["completedLevels"], 2);
    EXPECT_EQ(answers[10]["text"], "181");
}
