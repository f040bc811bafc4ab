// A window session on the wall clock, recorded, played back without a window to the same
// state digest; the muted mixer plays what the game plays meanwhile.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
