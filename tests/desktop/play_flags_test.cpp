// `squad play`'s own flags are refused before any window opens.
#include <gtest/gtest.h>

#include "app/run_squad.h"

namespace {

// Each case runs the program with one bad command line and checks both the exit code and the error
// text.
TEST(PlayFlags, BadFlagsAreRefusedWithTheirReason) {
    struct Case {
        std::vector<std::string> args;
        // Looked for anywhere in the error output, so a bare flag name is enough where the exact
        // wording doesn't matter.
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"play", "--window", "12x9"}, "expected WxH with sides of 160 to 16384, found 12x9"},
        {{"play", "--window", "800x480x2"}, "--window"},
        {{"play", "--vsync", "maybe"}, "--vsync"},
        {{"play", "--clock", "slow"}, "--clock"},
        {{"play", "--frames", "0"}, "--frames"},
        {{"play", "--drive", "/nonexistent/script.txt"}, "cannot read the drive script"},
        {{"play", "--drive", "a.txt", "--replay", "b.replay"}, "give --drive or --replay, not both"},
    };
    for (const auto& c : cases) {
        auto run = squadtest::RunSquad(c.args);
        // The message labels a failure with its case.
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
