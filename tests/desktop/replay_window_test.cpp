// Window sessions recorded and played back to the same state digest: one on the wall clock
// (played back without a window; the muted mixer plays what the game plays meanwhile), one
// walking, looking round and losing the window's focus mid-mission (played back without a
// window and in one).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "desktop/desktop_input.h"
#include "window_session.h"

namespace {

class WindowReplay : public squadtest::WindowSession {};

std::string DigestIn(const std::string& err) {
    const std::string mark = "state digest ";
    auto at = err.rfind(mark);
    return at == std::string::npos ? std::string() : err.substr(at + mark.size(), 16);
}

TEST_F(WindowReplay, ARecordedWindowSessionReplaysHeadlessToTheSameDigest) {
    std::ofstream(File("script.txt")) << squadtest::Lines({
        R"({"cmd":"boot","scene":"GamePlay_1","seed":5})",
        R"({"cmd":"advance","frames":20})",
        R"({"cmd":"key","name":"W","down":true})",
        R"({"cmd":"advance","frames":15})",
        R"({"cmd":"key","name":"W","down":false})",
        R"({"cmd":"enemies"})",
        R"({"cmd":"damage","id":1,"amount":30})",
        R"({"cmd":"mixer"})",
    });
    auto window = squadtest::RunSquad({"--data-dir", File("data"), "play", "--window", "800x480", "--vsync", "off",
                                       "--mute", "--frames", "45", "--drive", File("script.txt"), "--record",
                                       File("session.replay")});
    ASSERT_EQ(window.exitCode, 0) << window.err;
    const std::string digest = DigestIn(window.err);
    ASSERT_EQ(digest.size(), 16u) << window.err;

    // The mission's music plays on the muted mixer.
    nlohmann::json mixer = window.Answers().back();
    ASSERT_TRUE(mixer.value("ok", false)) << mixer.dump();
    EXPECT_TRUE(mixer["open"].get<bool>());
    EXPECT_EQ(mixer["master"], 0);
    bool music = false;
    for (const auto& v : mixer["voices"]) music = music || (v["clip"] == "GamePlayBG" && v["playing"].get<bool>());
    EXPECT_TRUE(music) << mixer.dump();

    std::ifstream in(File("session.replay"));
    std::stringstream text;
    text << in.rdbuf();
    // The wall clock's steps are written as they came, and the key as held input.
    EXPECT_NE(text.str().find(R"("cmd":"frame")"), std::string::npos);
    EXPECT_NE(text.str().find(R"("Vertical":1.0)"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find(R"("cmd":"key")"), std::string::npos) << "a window's own command is not replayed";

    auto replay = squadtest::RunSquad({"--data-dir", File("replay-data"), "drive", "--script", File("session.replay")});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(DigestIn(replay.err), digest) << replay.out;
    EXPECT_TRUE(replay.Answers().back().value("matches", false)) << replay.Answers().back().dump();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The focus is the application's: losing it lets go of W, frees the mouse, pauses the
// application and the mission (its pause panel, time standing still); getting it back resumes
// the application and leaves the mission on its panel. The recording carries all of it, and
// the window's own replay is not steered by the live (idle) keyboard and mouse.
TEST_F(WindowReplay, WalkingLookingAndLosingFocusReplayHeadlessAndInTheWindow) {
    auto run = Play(squadtest::Lines({
                        R"({"cmd":"boot","scene":"GamePlay_2","seed":7})",
                        R"({"cmd":"advance","seconds":0.6})",
                        R"({"cmd":"tap","target":"GameplayCanvas/ObjectivePanel/ObjectiveOkBtn"})",
                        R"({"cmd":"advance","frames":3})",
                        R"({"cmd":"key","name":"W","down":true})",
                        R"({"cmd":"look","dx":30,"dy":-8})",
                        R"({"cmd":"advance","frames":10})",
                        R"({"cmd":"event","type":"mouse_move","x":400,"y":240,"dx":-12,"dy":4})",
                        R"({"cmd":"advance","frames":10})",
                        R"({"cmd":"mission"})",
                        R"({"cmd":"event","type":"focus_lost"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"window"})",
                        R"({"cmd":"mission"})",
                        R"({"cmd":"advance","frames":10})",
                        R"({"cmd":"mission"})",
                        R"({"cmd":"event","type":"focus_gained"})",
                        R"({"cmd":"advance","frames":2})",
                        R"({"cmd":"window"})",
                        R"({"cmd":"mission"})",
                        R"({"cmd":"key","name":"Escape"})",
                        R"({"cmd":"advance","frames":5})",
                        R"({"cmd":"mission"})",
                    }),
                    // The script's frames and one: the session ends with it.
                    79, {"--mute", "--record", File("focus.replay")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 23u) << run.out;
    for (const auto& answer : a) ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    EXPECT_TRUE(a[2]["delivered"].get<bool>()) << a[2].dump();

    // Walking and looking moved the player; losing the focus let go of W, so it stands still.
    const auto walked = a[9]["playerPosition"], lost = a[13]["playerPosition"], later = a[15]["playerPosition"];
    EXPECT_NE(walked, nlohmann::json(nullptr));
    EXPECT_EQ(a[12]["focused"], false);
    EXPECT_EQ(a[12]["captured"], false);
    EXPECT_EQ(a[13]["isPause"], true) << a[13].dump();
    EXPECT_NE(a[13]["panels"].dump().find("PausePanel"), std::string::npos) << a[13].dump();
    EXPECT_EQ(later, lost) << "the paused mission went on";
    EXPECT_EQ(a[14]["time"], a[11]["time"]) << "game time ran while the focus was away";
    // Back in focus the mission waits on its panel until the player resumes it.
    EXPECT_EQ(a[18]["focused"], true);
    EXPECT_EQ(a[19]["isPause"], true);
    EXPECT_EQ(a[22]["isPause"], false) << a[22].dump();

    const std::string digest = DigestIn(run.err);
    ASSERT_EQ(digest.size(), 16u) << run.err;
    const std::string text = ReadFile(File("focus.replay"));
    for (const char* line : {R"({"cmd":"pause"})", R"({"cmd":"resume"})", R"("Vertical":1.0)",
                             R"({"cmd":"tap","target":"GameplayCanvas/GamePlayUI/PauseBtn"})"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " is not in\n" << text;
    // Both mouse moves reached the kit as look, and were written as the kit had them.
    std::vector<float> looks;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(R"("cmd":"input")") == std::string::npos) continue;
        float x = nlohmann::json::parse(line)["axes"].value("Mouse X", 0.0f);
        if (x != 0) looks.push_back(x);
    }
    ASSERT_EQ(looks.size(), 2u) << text;
    EXPECT_FLOAT_EQ(looks[0], 30 * squad::desktop::kMouseLookPerPixel);
    EXPECT_FLOAT_EQ(looks[1], -12 * squad::desktop::kMouseLookPerPixel);

    auto headless = squadtest::RunSquad({"--data-dir", File("headless"), "drive", "--script", File("focus.replay")});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(DigestIn(headless.err), digest) << headless.out;

    auto window = squadtest::RunSquad({"--data-dir", File("replayed"), "play", "--window", "800x480", "--vsync", "off",
                                       "--mute", "--replay", File("focus.replay")});
    ASSERT_EQ(window.exitCode, 0) << window.err;
    EXPECT_EQ(DigestIn(window.err), digest) << window.out;
    EXPECT_TRUE(window.Answers().back().value("matches", false)) << window.Answers().back().dump();
}

}  // namespace
