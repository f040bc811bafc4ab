// Settings: defaults, file and flag layers, and refusals that name the place, key and problem.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"

namespace engine {
namespace {

// Starts each test from reset class state and an empty log capture, with a temp folder named after
// the process and the test. The folder is removed again in TearDown.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassStateRegistry::ResetAll();
        Log::ClearCapture();
        dir_ =
            std::filesystem::temp_directory_path() / ("squad-settings-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Binary mode keeps the bytes as given, including the NUL in one of the refusal cases. Each
    // call replaces the same settings.json, so a test can loop over many texts but has only the
    // last one on disk.
    std::filesystem::path Write(const std::string& text) {
        auto path = dir_ / "settings.json";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(SettingsTest, CompiledDefaultsPassTheirOwnChecks) {
    Settings s;
    // The streamed message is evaluated only when the check fails, which means that the capture
    // holds at least one line and front() has something to return.
    EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front().text;
    EXPECT_EQ(s.packageName, "com.tark.squadshooter");
    EXPECT_EQ(s.version, "1.0");
    EXPECT_EQ(s.seed, 12345);
    EXPECT_EQ(s.domain, "BRISCO_DOT_COM");
    EXPECT_EQ(s.analyticsKey, "WN7RBHQ4ZC3TLV9FXEKA");

    // The defaults document is a complete settings file: loading it changes nothing.
    auto doc = DefaultSettingsDocument();
    // Equal sizes mean that the document has as many keys as the table has settings, so a setting
    // added to one without the other shows up here.
    EXPECT_EQ(doc.size(), SettingsTable().size());
    auto loaded = LoadSettingsText(doc.dump(), "defaults");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    Json expected = doc;
    // Loading fills in dataDir from the environment, which differs between machines. It is cleared
    // so that the rest can be compared with the defaults as a whole.
    loaded.settings->dataDir = "";
    EXPECT_EQ(ToJson(*loaded.settings), expected);
}

TEST_F(SettingsTest, FileThenFlagsOverrideInOrder) {
    auto path = Write(R"({"seed": 7, "domain": "UMBREL_DOT_COM", "logEcho": true,
                          "configServerUmbrel": "http://127.0.0.1:9000/", "dataDir": "/tmp/x"})");
    // Flags are applied after the file and from left to right. The seed goes from 7 in the file to
    // -3 and then to 42, and logEcho goes from true to false through the short form "0". The
    // domain has no flag, so the file's value stays.
    auto result = LoadSettings(path, {"seed=-3", "packageName=com.example.game", "seed=42", "logEcho=0"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.settings->seed, 42);
    EXPECT_EQ(result.settings->packageName, "com.example.game");
    EXPECT_EQ(result.settings->domain, "UMBREL_DOT_COM");
    EXPECT_EQ(result.settings->configServerUmbrel, "http://127.0.0.1:9000/");
    EXPECT_FALSE(result.settings->logEcho);
    EXPECT_EQ(result.settings->dataDir, "/tmp/x");
}

TEST_F(SettingsTest, FileRefusalsNameFileKeyAndProblem) {
    struct Case {
        std::string text;
        // Pieces that must each occur somewhere in the message, so the wording around them may
        // change without breaking the test.
        std::vector<std::string> parts;
    };
    // Some inputs sit just past a limit: 3000000000 is above 2147483647, the largest 32-bit
    // integer, and 70 nested arrays exceed the depth of 64. The last text is 23 bytes long: two
    // 11-byte objects with a NUL between them. The explicit length keeps the second object, so a
    // reader that stopped at the NUL would wrongly accept seed 1.
    const std::vector<Case> cases = {
        {R"({"seed": 1,})", {"not valid JSON", "line 1"}},
        {R"(["seed"])", {"expected an object at the top, found array"}},
        {R"({"sed": 1})", {"unknown key \"sed\""}},
        {R"({"seed": "12"})", {"key \"seed\": expected an integer, found string"}},
        {R"({"seed": 1.5})", {"key \"seed\": expected an integer, found number"}},
        {R"({"seed": 3000000000})", {"key \"seed\"", "out of the 32-bit integer range"}},
        {R"({"logEcho": "yes"})", {"key \"logEcho\": expected a boolean, found string"}},
        {R"({"logLevel": "loud"})", {"key \"logLevel\": \"loud\" is not one of info, warning, error"}},
        {R"({"domain": "brisco"})", {"key \"domain\"", "NONE, BRISCO_DOT_COM, UMBREL_DOT_COM"}},
        {R"({"configServerBrisco": "ftp://h/"})", {"key \"configServerBrisco\"", "not an http or https base URL"}},
        {R"({"configServerBrisco": "https://h/x"})", {"key \"configServerBrisco\"", "ending in /"}},
        {R"({"packageName": null})", {"key \"packageName\": expected a string, found null"}},
        {std::string(70, '[') + std::string(70, ']'), {"not valid JSON", "nesting deeper than 64"}},
        {std::string("{\"seed\": 1}\0{\"seed\": 2}", 23), {"NUL byte"}},
    };
    for (const auto& c : cases) {
        auto path = Write(c.text);
        auto result = LoadSettings(path);
        EXPECT_FALSE(result.ok()) << c.text;
        // A search backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file's path.
        EXPECT_EQ(result.error.rfind(path.string() + ": ", 0), 0u) << result.error;
        for (const auto& part : c.parts) {
            EXPECT_NE(result.error.find(part), std::string::npos) << c.text << " -> " << result.error;
        }
    }
}

TEST_F(SettingsTest, UnreadableFileIsNamed) {
    auto missing = dir_ / "absent.json";
    auto result = LoadSettings(missing);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.rfind(missing.string() + ": cannot read the settings file", 0), 0u) << result.error;
    // For a folder only the refusal is checked, and the wording is left open.
    result = LoadSettings(dir_);  // a folder
    EXPECT_FALSE(result.ok());
}

TEST_F(SettingsTest, FlagRefusalsNameFlagKeyAndProblem) {
    struct Case {
        std::string flag;
        std::string error;
    };
    // These errors are compared in full, unlike the file cases. An empty value still counts as a
    // value and fails as a non-integer, whereas an empty key is treated like a missing '='. A
    // number too large for 32 bits gets its own message, separate from text that is no number at
    // all. Bytes that aren't valid UTF-8 are quoted as hex escapes.
    const std::vector<Case> cases = {
        {"seed=abc", "setting flag \"seed=abc\": key \"seed\": expected an integer, found \"abc\""},
        {"seed=", "setting flag \"seed=\": key \"seed\": expected an integer, found \"\""},
        {"seed=99999999999",
         "setting flag \"seed=99999999999\": key \"seed\": 99999999999 is out of the 32-bit integer range"},
        {"nokey=1", "setting flag \"nokey=1\": unknown key \"nokey\""},
        {"seed", "setting flag \"seed\": expected key=value"},
        {"=5", "setting flag \"=5\": expected key=value"},
        {"logEcho=maybe", "setting flag \"logEcho=maybe\": key \"logEcho\": expected true or false, found \"maybe\""},
        {"domain=FOO",
         "setting flag \"domain=FOO\": key \"domain\": \"FOO\" is not one of NONE, BRISCO_DOT_COM, UMBREL_DOT_COM"},
        {"storeSchemeUrl=-\xff\xfd", "setting flag \"storeSchemeUrl=-\\xff\\xfd\": not valid UTF-8"},
        // What the terminal would obey is shown escaped.
        {"\x1b[2Jseed=1", "setting flag \"\\x1b[2Jseed=1\": unknown key \"\\x1b[2Jseed\""},
    };
    for (const auto& c : cases) {
        // A valid flag goes first, so each case also shows that one bad flag refuses the whole
        // load and that the message names the bad one.
        auto result = LoadSettings(std::nullopt, {"seed=1", c.flag});
        EXPECT_FALSE(result.ok()) << c.flag;
        EXPECT_EQ(result.error, c.error);
    }
    // A value may itself hold '='.
    auto ok = LoadSettings(std::nullopt, {"privacyUrl=https://x.test/p?a=b"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    // The split happens at the first '=', so the key is privacyUrl and the '=' in the query stays
    // in the value.
    EXPECT_EQ(ok.settings->privacyUrl, "https://x.test/p?a=b");
}

TEST_F(SettingsTest, DataDirFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may stop being valid once the variable
    // is changed. The copy is what gets restored at the end.
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(LoadSettings(std::nullopt).settings->dataDir, "/xdg/data/squad");
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The fallback can be checked only where HOME is set and not empty, so elsewhere this part is
    // skipped.
    if (home && *home) {
        EXPECT_EQ(LoadSettings(std::nullopt).settings->dataDir, std::string(home) + "/.local/share/squad");
    }
    // If the variable was unset at the start, the unsetenv above has already put that state back.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

TEST_F(SettingsTest, CurrentIsSetAtStartAndResetByANewRun) {
    auto result = LoadSettings(std::nullopt, {"packageName=com.example.other", "seed=9"});
    ASSERT_TRUE(result.ok());
    // Both values differ from the compiled defaults, so the checks after the reset can't pass on
    // leftovers.
    Settings::SetCurrent(*result.settings);
    EXPECT_EQ(Settings::Current().packageName, "com.example.other");
    ClassStateRegistry::ResetAll();
    EXPECT_EQ(Settings::Current().packageName, "com.tark.squadshooter");
    EXPECT_EQ(Settings::Current().seed, 12345);
}

// What reaches standard error for each switch: warnings and errors unless quiet, info lines
// only when echo asks for them, and the level floor on top of either.
TEST_F(SettingsTest, LogSwitchesChooseWhatReachesStandardError) {
    struct Case {
        std::vector<std::string> overrides;
        bool info, warning, error;
    };
    // With echo on and the floor at error, the info line is still dropped, so the floor wins over
    // echo. Quiet wins over echo as well and silences even errors.
    const Case cases[] = {
        {{}, false, true, true},
        {{"logEcho=true"}, true, true, true},
        {{"logEcho=true", "logLevel=error"}, false, false, true},
        {{"logLevel=error"}, false, false, true},
        {{"logQuiet=true"}, false, false, false},
        {{"logQuiet=true", "logEcho=true"}, false, false, false},
    };
    for (const auto& c : cases) {
        auto loaded = LoadSettings(std::nullopt, c.overrides);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        // This call is what passes the switches on to Log. There is no reset between rows, so each
        // row must fully replace the one before: the fourth row passes only if the echo from the
        // third is off again.
        Settings::SetCurrent(*loaded.settings);
        ::testing::internal::CaptureStderr();
        Log::Info("probe info");
        Log::Warning("probe warning");
        Log::Error("probe error");
        // Capturing ends before the checks run, so a failure report is not swallowed into the text
        // under test.
        std::string err = ::testing::internal::GetCapturedStderr();
        std::string seen = ::testing::PrintToString(c.overrides);
        EXPECT_EQ(err.find("[info] probe info") != std::string::npos, c.info) << seen << "\n" << err;
        EXPECT_EQ(err.find("[warning] probe warning") != std::string::npos, c.warning) << seen << "\n" << err;
        EXPECT_EQ(err.find("[error] probe error") != std::string::npos, c.error) << seen << "\n" << err;
    }
    // The last row leaves logEcho switched on in the log, so echo is turned off here for whatever
    // runs next.
    Log::SetEcho(false);
}

}  // namespace
}  // namespace engine
