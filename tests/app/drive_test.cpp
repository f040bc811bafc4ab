// `squad drive` through the real binary: a script on standard input, one answer per line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run_squad.h"

using nlohmann::json;
using squadtest::Drive;
using squadtest::Lines;

namespace {

// Runs the squad program on scripted input and checks its answers, exit codes and error text, both
// for the drive command and for the command line around it. A drive test builds a script, runs it,
// parses the output and reads the answers by command position, so it asserts the number of answers
// before it indexes them. A scene has to be booted before commands can act on its objects, which
// is why the scripts open with a boot, often this one. State carries over from one run to another
// only where a test passes the same data folder to both.
const std::string kBoot = R"({"cmd":"boot","scene":"TestScene","seed":7})";

}  // namespace

// The test scene played through: presses that reach listeners and presses that do not,
// a slider, preferences preset and written, timed routines, the back key, a scene load
// and back, and class-wide state returning to its start with a new boot.
TEST(Drive, PlaysTheTestScene) {
    // Answers are numbered from 0 in script order. The counter is preset to 5 and tapped twice,
    // once as JSON with a bare name and once in the key=value form with a full path, so it reads
    // 7. The 0.99 second advance stops just short of the first tick, and the 61 frames after it
    // carry the scene past it.
    auto run = Drive(Lines({
        R"({"cmd":"boot","scene":"TestScene","seed":7,"prefs":{"testCounter":5,"testGreeting":"Hi there","testVolume":0.25}})",
        R"({"cmd":"text","target":"GreetingText"})",
        R"({"cmd":"text","target":"VolumeText"})",
        R"({"cmd":"tap","target":"IncrementBtn"})",
        "tap target=Canvas/IncrementBtn",
        R"({"cmd":"text","target":"CounterText"})",
        R"({"cmd":"pref","key":"testCounter"})",
        R"({"cmd":"tap","target":"LockedBtn"})",
        R"({"cmd":"tap","target":"Canvas/BackPanel/HiddenBtn"})",
        R"({"cmd":"slider","target":"VolumeSlider","value":7})",
        R"({"cmd":"pref","key":"testVolume"})",
        R"({"cmd":"advance","seconds":0.99})",
        R"({"cmd":"text","target":"TicksText"})",
        R"({"cmd":"advance","frames":61})",
        R"({"cmd":"text","target":"TicksText"})",
        R"({"cmd":"back"})",
        R"({"cmd":"tap","target":"HiddenBtn"})",
        R"({"cmd":"tap","target":"NextSceneBtn"})",
        R"({"cmd":"scene"})",
        R"({"cmd":"tap","target":"ReturnBtn"})",
        R"({"cmd":"text","target":"LoadsText"})",
        kBoot,
        R"({"cmd":"text","target":"LoadsText"})",
        R"({"cmd":"pref","key":"testCounter","type":"int","default":-1})",
    }));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 24u) << run.out;
    // "ok" says that the command was carried out, not that a press landed: the taps on LockedBtn
    // and HiddenBtn also answer ok and report the refusal through "delivered" and "reason".
    for (const auto& answer : a) EXPECT_EQ(answer["ok"], true) << answer.dump();

    EXPECT_EQ(a[0]["scene"], "TestScene");
    EXPECT_EQ(a[0]["seed"], 7);
    EXPECT_EQ(a[1]["text"], "Hi there");
    EXPECT_EQ(a[2]["text"], "0.25");
    EXPECT_EQ(a[3]["delivered"], true);
    EXPECT_EQ(a[4]["delivered"], true);
    EXPECT_EQ(a[5]["text"], "7");
    // The whole object is compared, so an added or missing field fails here as well as a wrong
    // value. The 7 shows that the taps reached the stored preference and not just the text.
    EXPECT_EQ(a[6], (json{{"ok", true}, {"key", "testCounter"}, {"exists", true}, {"type", "int"}, {"value", 7}}));
    EXPECT_EQ(a[7]["delivered"], false);
    EXPECT_EQ(a[7]["reason"], "not interactable");
    EXPECT_EQ(a[8]["delivered"], false);
    EXPECT_EQ(a[8]["reason"], "inactive in the hierarchy");
    EXPECT_EQ(a[9]["value"], 1.0);  // clamped to the slider's range
    EXPECT_EQ(a[10]["type"], "float");
    // The slider was asked for 7, and the preference holds the clamped 1.0, so the listener is
    // given the value after clamping.
    EXPECT_EQ(a[10]["value"], 1.0);
    EXPECT_EQ(a[12]["text"], "Ticks: 0");
    EXPECT_EQ(a[14]["text"], "Ticks: 1");
    EXPECT_EQ(a[16]["delivered"], true) << "the back key shows the panel";
    EXPECT_EQ(a[18]["scene"], "TestSceneNext");
    // The return from TestSceneNext loads TestScene a second time. The count survives scene
    // changes within a run, while the boot that follows sets it back to 1.
    EXPECT_EQ(a[20]["text"], "Loads: 2");
    EXPECT_EQ(a[22]["text"], "Loads: 1") << "a new boot is a new run";
    EXPECT_EQ(a[23]["exists"], false) << "the memory store starts empty with every run";
    // The -1 is the default sent with the command. With no stored value to take a type from, the
    // command has to name the type itself.
    EXPECT_EQ(a[23]["value"], -1);
}

// Every bad line is answered with an error that names the problem, and the next command
// still works.
TEST(Drive, BadCommandsAreAnsweredAndTheSessionGoesOn) {
    struct Case {
        std::string line;
        std::string error;  // a part of the expected error
    };
    // None of these lines boots a scene, so the one good boot after them still starts from
    // nothing. 4294967296 is 2 to the power 32, too large even for an unsigned 32-bit integer. The
    // key holding an escape character must come back spelled out as \x1b, so that the message
    // cannot act on a terminal.
    const std::vector<Case> beforeBoot = {
        {R"({"cmd":"tap","target":"IncrementBtn"})", "no scene booted yet"},
        {R"({"cmd":"boot","scene":"Nowhere"})", "unknown scene \"Nowhere\""},
        {R"({"cmd":"boot","scene":99})", "\"scene\": 99 is outside 0.."},
        {R"({"cmd":"boot","scene":"TestScene","store":"cloud"})", "\"cloud\" is not one of memory, disk"},
        {R"({"cmd":"boot","scene":"TestScene","prefs":{"k":[1]}})", "preference \"k\": expected an integer"},
        {R"({"cmd":"boot","scene":"TestScene","prefs":{"k":4294967296}})", "out of the 32-bit integer range"},
        {R"({"cmd":"boot","scene":"TestScene","settings":{"domain":"X"}})", "\"X\" is not one of NONE"},
        {R"({"cmd":"boot","scene":"TestScene","settings":{"colour":"red"}})", "unknown key \"colour\""},
        // A key is a name: nothing in it may add another setting to the flags it becomes.
        {R"({"cmd":"boot","scene":"TestScene","settings":{"logEcho=true&seed":"1"}})", "not a settings key name"},
        {R"({"cmd":"boot","scene":"TestScene","settings":{"seed=9 x":1}})", "\"seed=9 x\": not a settings key name"},
        {R"({"cmd":"boot","scene":"TestScene","settings":{"\u001b[2J":1}})", "\"\\x1b[2J\": not a settings key name"},
    };
    // The two lines with a NUL byte give their length, because a string built from a plain literal
    // would stop at the NUL. The first is a complete 37-character tap, the NUL at column 38 and a
    // 14-character quit, 52 in all. If the reader cut the line at the NUL, the tap would be
    // accepted and the counter at the end would be one too high.
    const std::vector<Case> afterBoot = {
        {"{\"cmd\":\"tap\"", "bad JSON"},
        {"[1,2]", "expected a JSON object"},
        {R"(["tap"])", "expected a JSON object"},
        {R"({"target":"IncrementBtn"})", "missing key \"cmd\""},
        {R"({"cmd":"jump"})", "unknown command \"jump\""},
        {R"({"cmd":"tap","target":"IncrementBtn","force":true})", "tap: unknown key \"force\""},
        {R"({"cmd":"tap"})", "tap: missing key \"target\""},
        {R"({"cmd":"tap","target":3})", "\"target\": expected a string, found integer"},
        {R"({"cmd":"tap","target":"Nobody"})", "no object \"Nobody\""},
        {R"({"cmd":"tap","target":"Canvas/Nope/IncrementBtn"})", "no object \"Canvas/Nope/IncrementBtn\""},
        {R"({"cmd":"tap","target":"CounterText"})", "has no Button"},
        {R"({"cmd":"slider","target":"IncrementBtn","value":1})", "has no Slider"},
        {R"({"cmd":"slider","target":"VolumeSlider","value":"high"})", "expected a number"},
        {R"({"cmd":"text","target":"SceneController"})", "has no Text"},
        {R"({"cmd":"advance"})", "exactly one of"},
        {R"({"cmd":"advance","frames":-3})", "outside 1.."},
        {R"({"cmd":"advance","seconds":0})", "more than 0"},
        {R"({"cmd":"advance","frames":1.5})", "expected an integer"},
        {R"({"cmd":"setpref","key":"a","value":1.5,"type":"int"})", "expected an integer for type int"},
        {R"({"cmd":"setpref","key":"a","value":true})", "found boolean"},
        {R"({"cmd":"setpref","key":"a","value":"x","type":"long"})", "\"long\" is not one of int, float, string"},
        {R"({"cmd":"pref","key":"a","default":3})", "needs a \"type\""},
        {R"({"cmd":"log","since_last":"yes"})", "expected a boolean"},
        {"tap target", "expected key=value"},
        // Hostile lines: refused at the border, never a crash or an unreadable answer.
        {R"({"cmd":"tap","target":)" + std::string(5000, '[') + std::string(5000, ']') + "}", "nesting deeper"},
        {"{\"cmd\":\"tap\",\"target\":\"\xff\xfe\"}", "UTF-8"},
        {"tap target=\xff\xfe", "not valid UTF-8"},
        {"t\xc0\xafp target=IncrementBtn", "not valid UTF-8"},
        {std::string("{\"cmd\":\"tap\",\"target\":\"IncrementBtn\"}\0{\"cmd\":\"quit\"}", 52), "NUL byte at column 38"},
        {std::string("tap target=Increment\0Btn", 24), "NUL byte"},
        {R"({"cmd":"advance","frames":36001})", "outside 1..36000"},
        {R"({"cmd":"advance","seconds":601})", "601 is outside 0..600"},
        {R"({"cmd":"advance","seconds":1e400})", "bad JSON"},
    };
    std::string script;
    for (const auto& c : beforeBoot) script += c.line + "\n";
    script += kBoot + "\n";
    // A good tap follows each bad line, to show that the session still works and to count the
    // lines survived.
    for (const auto& c : afterBoot) script += c.line + "\n" + R"({"cmd":"tap","target":"IncrementBtn"})" + "\n";
    script += R"({"cmd":"text","target":"CounterText"})"
              "\n";

    auto run = Drive(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    // One answer for each line before the boot, one for the boot, two for each line after it (the
    // error and the good tap) and one for the final text: 11 + 1 + 33 x 2 + 1 = 79.
    ASSERT_EQ(a.size(), beforeBoot.size() + 1 + afterBoot.size() * 2 + 1) << run.out;
    std::size_t i = 0;
    for (const auto& c : beforeBoot) {
        EXPECT_EQ(a[i]["ok"], false) << c.line;
        EXPECT_NE(a[i]["error"].get<std::string>().find(c.error), std::string::npos) << c.line << " -> " << a[i].dump();
        ++i;
    }
    // i now stands on the boot's answer, and stepping past it lines i up with the first error of
    // the second table.
    EXPECT_EQ(a[i++]["ok"], true);
    for (const auto& c : afterBoot) {
        EXPECT_EQ(a[i]["ok"], false) << c.line;
        // value() falls back to an empty string, so an answer without an error text fails this
        // check instead of throwing.
        EXPECT_NE(a[i].value("error", "").find(c.error), std::string::npos) << c.line << " -> " << a[i].dump();
        EXPECT_EQ(a[i + 1]["delivered"], true) << "after " << c.line;
        // Steps over the error and the tap that was paired with it.
        i += 2;
    }
    // The boot presets no counter, so it starts at 0 and must equal the number of good taps. A
    // higher figure would mean that one of the refused lines had pressed the button after all.
    EXPECT_EQ(a[i]["text"], std::to_string(afterBoot.size()));
}

// Same seed, same inputs: the same answers, word for word; another seed draws otherwise.
TEST(Drive, SameSeedSameAnswers) {
    // The seed is the only part of the script that varies, so a difference between two runs can
    // come only from it.
    auto script = [](int seed) {
        return Lines({
            R"({"cmd":"boot","scene":"TestScene","seed":)" + std::to_string(seed) + "}",
            R"({"cmd":"advance","seconds":1.7})",
            R"({"cmd":"tap","target":"IncrementBtn"})",
            R"({"cmd":"slider","target":"VolumeSlider","value":0.3})",
            R"({"cmd":"back"})",
            R"({"cmd":"text","target":"RandomText"})",
            R"({"cmd":"tree"})",
            R"({"cmd":"log"})",
        });
    };
    auto first = Drive(script(41));
    auto second = Drive(script(41));
    auto other = Drive(script(42));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The raw output is compared, which takes in the tree and the log too. Anything in an answer
    // that depends on real time or on the process would break this.
    EXPECT_EQ(first.out, second.out);
    auto a = first.Answers(), b = other.Answers();
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), 8u);
    // Only the text drawn at random is compared, since most other answers have no reason to differ
    // between seeds.
    EXPECT_NE(a[5]["text"], b[5]["text"]);
    // The seed can come from the command line too.
    auto flagged = Drive(Lines({R"({"cmd":"boot","scene":"TestScene"})", R"({"cmd":"advance","frames":1})",
                                R"({"cmd":"text","target":"RandomText"})"}),
                         {"--seed", "41"});
    auto f = flagged.Answers();
    ASSERT_EQ(f.size(), 3u) << flagged.out << flagged.err;
    EXPECT_EQ(f[0]["seed"], 41);
    // The flagged run reads the text after a single frame, the first run after 1.7 seconds, a tap,
    // a slider move and the back key. They agree only if the draw is made by the first frame and
    // is not changed by later play.
    EXPECT_EQ(f[2]["text"], a[5]["text"]);
}

TEST(Drive, TreeListsActiveFlagsAndTexts) {
    auto run = Drive(Lines({kBoot, R"({"cmd":"tree"})", R"({"cmd":"tree","inactive":false})"}));
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 3u) << run.out;
    // Looks a node up by its full path and gives a null value when there is none, which the checks
    // below use to tell a node left out from one that is listed.
    auto find = [](const json& nodes, const std::string& path) {
        for (const auto& n : nodes)
            if (n["path"] == path) return n;
        return json();
    };
    EXPECT_EQ(a[1]["scene"], "TestScene");
    json hidden = find(a[1]["nodes"], "Canvas/BackPanel/HiddenBtn");
    ASSERT_TRUE(hidden.is_object()) << a[1].dump();
    // The button's own flag is on and its parent panel is off, so the two flags differ. This is
    // the state in which a tap is refused as inactive in the hierarchy.
    EXPECT_EQ(hidden["activeSelf"], true);
    EXPECT_EQ(hidden["activeInHierarchy"], false);
    EXPECT_EQ(find(a[1]["nodes"], "Canvas/TicksText")["text"], "Ticks: 0");
    // With "inactive" set to false the tree leaves out nodes by their state in the hierarchy,
    // since this button's own flag is on.
    EXPECT_TRUE(find(a[2]["nodes"], "Canvas/BackPanel/HiddenBtn").is_null());
    EXPECT_TRUE(find(a[2]["nodes"], "Canvas/CounterText").is_object());
}

// A person cannot press what another panel hides: on the first visit the privacy notice
// lies over the main menu, so the menu's buttons take no tap until it is closed. The tree
// shows what the screen shows: where each widget is, its components and its picture.
TEST(Drive, TapUnderAnotherPanelIsNotDeliveredAndTheTreeShowsTheScreen) {
    auto run = Drive(Lines({
        R"({"cmd":"boot","scene":"MainMenu"})",
        R"({"cmd":"tap","target":"StartBtn"})",
        R"({"cmd":"tree","inactive":false})",
        R"({"cmd":"tap","target":"PrivacyNoticeOkBtn"})",
        R"({"cmd":"advance","frames":1})",
        R"({"cmd":"tap","target":"StartBtn"})",
    }));
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 6u) << run.out << run.err;
    EXPECT_EQ(a[1]["delivered"], false) << a[1].dump();
    // The tap named only StartBtn, yet the answer gives the full path of the covering object,
    // which a script can use to find what to close.
    EXPECT_EQ(a[1]["reason"], "covered by Canvas/PrivacyNotice");
    EXPECT_EQ(a[1]["coveredBy"], "Canvas/PrivacyNotice");
    EXPECT_EQ(a[3]["delivered"], true) << a[3].dump();
    EXPECT_EQ(a[5]["delivered"], true) << a[5].dump();

    // Both start as null and stay so if the path is not in the tree, which the assertion after the
    // loop turns into a clear failure.
    json start, notice;
    for (const auto& n : a[2]["nodes"]) {
        if (n["path"] == "Canvas/MainMenuPanel/StartBtn") start = n;
        if (n["path"] == "Canvas/PrivacyNotice") notice = n;
    }
    ASSERT_TRUE(start.is_object() && notice.is_object()) << a[2].dump().substr(0, 2000);
    EXPECT_EQ(start["tag"], "Untagged");
    EXPECT_EQ(start["layer"], 0);
    EXPECT_EQ(start["position"].size(), 3u);
    // Arrays compare in order, so this fixes the order of the components as well as their fields.
    // UiRect carries no "enabled" entry.
    EXPECT_EQ(start["components"], (json::array({{{"type", "UiRect"}},
                                                 {{"type", "Image"}, {"enabled", true}},
                                                 {{"type", "Button"}, {"enabled", true}}})));
    EXPECT_EQ(start["image"]["color"], (json::array({1.0, 1.0, 1.0, 1.0})));
    EXPECT_EQ(start["image"]["fillAmount"], 1.0);
    EXPECT_EQ(notice["image"]["raycastTarget"], true);
    // The notice's rect contains the button's centre: that is why the tap was refused.
    const auto& r = start["rect"];
    const auto& n = notice["rect"];
    // A rect holds two opposite corners, the low x and y first and the high x and y after them, so
    // the centre is the mean of entries 0 and 2 and of entries 1 and 3.
    const double x = (r[0].get<double>() + r[2].get<double>()) / 2, y = (r[1].get<double>() + r[3].get<double>()) / 2;
    EXPECT_TRUE(n[0] <= x && x <= n[2] && n[1] <= y && y <= n[3]) << start.dump() << notice.dump();
}

TEST(Drive, LogSinceLastReadAndMatching) {
    auto run = Drive(Lines({
        kBoot,
        R"({"cmd":"advance","seconds":2.1})",
        R"({"cmd":"log","since_last":true,"match":"tick"})",
        R"({"cmd":"tap","target":"IncrementBtn"})",
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"log","since_last":true})",
        R"({"cmd":"log","since_last":true})",
        R"({"cmd":"log","match":"clicked"})",
    }));
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 8u) << run.out;
    // Keeps only the text of each log line, so that the comparisons below do not depend on level
    // or frame.
    auto texts = [](const json& answer) {
        std::vector<std::string> out;
        for (const auto& l : answer["lines"]) out.push_back(l["text"]);
        return out;
    };
    EXPECT_EQ(texts(a[2]), (std::vector<std::string>{"TestScene: tick 1", "TestScene: tick 2"}));
    // The two ticks read in a[2] do not come back: since_last returns only what was logged after
    // the previous read.
    EXPECT_EQ(texts(a[5]), (std::vector<std::string>{"TestScene: clicked 1", "TestScene: tick 3"}));
    EXPECT_TRUE(texts(a[6]).empty());
    // Without since_last the whole log is searched, so a line that was already read is found
    // again.
    EXPECT_EQ(texts(a[7]), (std::vector<std::string>{"TestScene: clicked 1"}));
    EXPECT_EQ(a[5]["lines"][1]["level"], "info");
    // At 60 frames a second, 2.1 seconds and then 1 second make 126 + 60 = 186 frames, and the
    // third tick falls on frame 181, just after three full seconds.
    EXPECT_EQ(a[5]["lines"][1]["frame"], 181);
}

// The daily-rewards clock fixed and moved on by the session: a claim, a refused second claim
// the same day, a claim the next day; the same script gives the same answers word for word.
// Moving the clock before it is fixed, two moves at once and a time out of range are refused,
// and a new boot returns it to the wall clock.
TEST(Drive, DailyClockMakesAClaimingSessionRepeat) {
    // The dialog looks at the clock once a second, so each move is followed by a second of play.
    const std::string script = Lines({
        R"({"cmd":"boot","scene":"MainMenu","prefs":{"0Complete_Level":4,"OnlyOnce":1}})",
        R"({"cmd":"daily_clock","advance_days":1})",
        R"({"cmd":"daily_clock","set":1700000000})",
        R"({"cmd":"advance","frames":1})",
        R"({"cmd":"tap","target":"DailyRewardBtn"})",
        R"({"cmd":"tap","target":"ClaimBtn"})",
        R"({"cmd":"pref","key":"Cash"})",
        R"({"cmd":"daily_clock","advance_seconds":3600})",
        R"({"cmd":"advance","seconds":1.1})",
        R"({"cmd":"tap","target":"ClaimBtn"})",
        R"({"cmd":"daily_clock","advance_days":1})",
        R"({"cmd":"advance","seconds":1.1})",
        R"({"cmd":"tap","target":"ClaimBtn"})",
        R"({"cmd":"pref","key":"Cash"})",
        R"({"cmd":"pref","key":"DailyRewards.LastClaim"})",
        R"({"cmd":"daily_clock","set":1,"advance_days":1})",
        R"({"cmd":"daily_clock","set":-5})",
        R"({"cmd":"daily_clock","advance_days":100000})",
        R"({"cmd":"boot","scene":"TestScene"})",
        R"({"cmd":"daily_clock"})",
    });
    // The script runs in two separate sessions, so nothing but the fixed clock can make the stored
    // claim times agree.
    auto first = Drive(script);
    auto second = Drive(script);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto a = first.Answers(), b = second.Answers();
    ASSERT_EQ(a.size(), 20u) << first.out;
    ASSERT_EQ(b.size(), 20u) << second.out;
    // Word for word, up to the last answer, which reads the wall clock again.
    for (std::size_t i = 0; i + 1 < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;

    // The clock still follows the wall clock at this point, and a move from there would give a
    // different time in each run.
    EXPECT_EQ(a[1]["ok"], false);
    EXPECT_NE(a[1]["error"].get<std::string>().find("fix it first"), std::string::npos) << a[1];
    EXPECT_EQ(a[2]["now"], 1700000000.0);
    EXPECT_EQ(a[2]["fixed"], true);
    for (int i : {4, 5, 12}) EXPECT_EQ(a[i]["delivered"], true) << a[i];
    EXPECT_EQ(a[6]["value"], 500);  // day 1
    EXPECT_EQ(a[7]["now"], 1700003600.0);
    EXPECT_EQ(a[9]["delivered"], false) << a[9];  // an hour later: nothing to claim yet
    // 1700003600 + 86400 seconds. Moves add up from the current fixed time, so this is 25 hours
    // after the first claim.
    EXPECT_EQ(a[10]["now"], 1700090000.0);
    EXPECT_EQ(a[13]["value"], 1500);  // the next day: day 2's 1000
    // The claim came after 1.1 seconds of play, yet the stored time is exactly the one set. A
    // fixed clock stands still while frames advance and changes only by command.
    EXPECT_EQ(a[14]["value"], "1700090000.000");
    // The refused calls are a set together with a move, a negative time, and a move of 100000
    // days, which is 8640000000 seconds.
    for (int i : {15, 16, 17}) EXPECT_EQ(a[i]["ok"], false) << a[i];
    EXPECT_EQ(a[19]["fixed"], false);

    // Help is asked for in a session of its own without a boot, so it has to work before a scene
    // exists.
    auto help = Drive(Lines({R"({"cmd":"help"})"})).Answers();
    ASSERT_EQ(help.size(), 1u);
    // Stays false both when the command is missing from the list and when its usage text does not
    // mention advance_days.
    bool listed = false;
    for (const auto& c : help[0]["commands"])
        if (c["cmd"] == "daily_clock") listed = c["usage"].get<std::string>().find("advance_days") != std::string::npos;
    EXPECT_TRUE(listed) << help[0];
}

// The disk store keeps values from one session to the next; the memory store does not touch it.
TEST(Drive, DiskStoreOutlivesTheSession) {
    // mkdtemp writes the name it chose over the X characters, so this has to be a writable array,
    // and the path is taken from it only after the call.
    char pattern[] = "/tmp/squad-drive-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path dir = pattern;
    // Both sessions get the same folder, which is the only link between them.
    std::vector<std::string> globals = {"--data-dir", dir.string()};

    auto first = Drive(Lines({
                           R"({"cmd":"boot","scene":"TestScene","store":"disk"})",
                           R"({"cmd":"tap","target":"IncrementBtn"})",
                           R"({"cmd":"setpref","key":"name","value":"Ann"})",
                           R"({"cmd":"setpref","key":"ratio","value":2,"type":"float"})",
                           R"({"cmd":"quit"})",
                           R"({"cmd":"tap","target":"IncrementBtn"})",
                       }),
                       globals);
    auto a = first.Answers();
    ASSERT_EQ(a.size(), 5u) << first.out << first.err;  // nothing is read after quit
    EXPECT_EQ(a[0]["persistent"], true);
    // This comparison is numeric and would also accept an integer 2. The type check in the second
    // session is what shows that the value was kept as a float.
    EXPECT_EQ(a[3]["value"], 2.0);
    EXPECT_EQ(a[4]["quit"], true);

    auto second = Drive(Lines({
                            R"({"cmd":"boot","scene":"TestScene","store":"disk"})",
                            R"({"cmd":"text","target":"CounterText"})",
                            R"({"cmd":"pref","key":"name"})",
                            R"({"cmd":"pref","key":"ratio"})",
                            R"({"cmd":"boot","scene":"TestScene","store":"memory"})",
                            R"({"cmd":"pref","key":"name"})",
                        }),
                        globals);
    auto b = second.Answers();
    ASSERT_EQ(b.size(), 6u) << second.out << second.err;
    // The one tap of the first session was stored. The tap after quit was not run, or this would
    // read 2.
    EXPECT_EQ(b[1]["text"], "1");
    EXPECT_EQ(b[2]["value"], "Ann");
    EXPECT_EQ(b[3]["type"], "float");
    // The same process boots again with the memory store, so the name saved on disk must not show
    // through.
    EXPECT_EQ(b[5]["exists"], false);
    std::filesystem::remove_all(dir);
}

TEST(Cli, RefusesBadSettingsAndLaterSubcommands) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--set", "seed=abc", "drive"}, "setting flag \"seed=abc\": key \"seed\": expected an integer"},
        {{"--seed", "x", "drive"}, "key \"seed\""},
        {{"--set", "nosuch=1", "drive"}, "unknown key \"nosuch\""},
        {{"--settings", "/nonexistent/squad.json", "drive"}, "/nonexistent/squad.json"},
        {{"--log-level", "loud", "drive"}, "\"loud\" is not one of"},
        {{"drive", "--script", "/nonexistent/script.txt"}, "cannot read the script file"},
        {{"drive", "--bogus"}, "--bogus"},
        {{}, "subcommand"},
        {{"autoplay", "--missions", "0"}, "--missions"},
        {{"autoplay", "--store", "cloud"}, "--store"},
    };
    for (const auto& c : cases) {
        // The help line is valid input that a started session would answer. Empty standard output
        // therefore shows that the arguments were refused before any command was read.
        auto run = squadtest::RunSquad(c.args, "{\"cmd\":\"help\"}\n");
        // 2 is the exit code for a run that could not start. Input that fails in the middle of a
        // session ends with 1 instead.
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(Cli, SettingsFileAndScriptFile) {
    char pattern[] = "/tmp/squad-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path dir = pattern;
    {
        // Both files are closed before the program runs, because text still in the buffer would
        // not be seen by the other process.
        std::FILE* f = std::fopen((dir / "settings.json").c_str(), "w");
        std::fputs(R"({"seed": 99})", f);
        std::fclose(f);
        f = std::fopen((dir / "script.txt").c_str(), "w");
        std::fputs("# a comment, then a blank line\n\nboot scene=TestScene\n", f);
        std::fclose(f);
    }
    auto run = squadtest::RunSquad(
        {"--settings", (dir / "settings.json").string(), "drive", "--script", (dir / "script.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    // The comment and the blank line get no answer, so the boot's is the only one.
    ASSERT_EQ(a.size(), 1u) << run.out;
    // The boot line gives no seed, so the one from the settings file is used.
    EXPECT_EQ(a[0]["seed"], 99);
    std::filesystem::remove_all(dir);
}

// Input that cannot be read as commands ends the session with a message and a failing exit,
// and an endless line is refused while it is read.
TEST(Drive, UnreadableInputEndsTheSessionWithAnError) {
    // The process id in the name keeps test processes running at the same time from sharing the
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("drive-script-dir-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {"a line over the limit",
         {"drive"},
         kBoot + "\n" + std::string(8 << 20, 'x') + "\n{\"cmd\":\"scene\"}\n",
         1,
         "line 2 is longer than 1048576 bytes; the session ends"},
        {"a script that never ends a line", {"drive", "--script", "/dev/zero"}, "", 1, "line 1 is longer than"},
        {"a folder as the script", {"drive", "--script", dir.string()}, "", 2, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto run = squadtest::RunSquad(c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        auto a = run.Answers();
        // Only the first case sends input. Its two answers are the boot's and the error for the
        // long line; the scene command behind it gets none.
        if (!c.input.empty()) {
            ASSERT_EQ(a.size(), 2u) << run.out.substr(0, 500);
            EXPECT_EQ(a[0]["ok"], true);
            EXPECT_EQ(a[1]["ok"], false) << "the command after the long line is not run";
        }
    }
    std::filesystem::remove_all(dir);
}
