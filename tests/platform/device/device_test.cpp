// Device services: address opening rules, quitting, quality clamp, device description, reset per run.
#include <gtest/gtest.h>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/device/application.h"
#include "platform/device/cursor.h"
#include "platform/device/quality_settings.h"
#include "platform/device/system_info.h"
#include "platform/settings/settings.h"

namespace engine {
namespace {

// Device services keep their state in statics, so each test begins by resetting the class state
// and emptying the captured log; otherwise addresses or overrides from one test would show up in
// the next.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassStateRegistry::ResetAll();
        Log::ClearCapture();
    }
};

// Sends a list of addresses through OpenURL and compares the opened and refused lists whole, which
// checks both the decision and that each list keeps the order of the calls.
TEST_F(DeviceTest, OpenURLAcceptsOnlyAddressesTheSystemMayBeHanded) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://squad.test/privacy", true},
        {"HTTP://squad.test", true},
        {"mailto:feedback@squad.test?subject=Hi%20there&body=x", true},
        {"market://details?id=com.tark.squadshooter", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"mailto:", false},
        {"", false},
        {"squad.test/no-scheme", false},
        {"https://squad.test/\nrm -rf", false},
        {"intent://x#Intent;end", false},
    };
    std::vector<std::string> expectedOpened, expectedRefused;
    for (const auto& c : cases) {
        Application::OpenURL(c.url);
        (c.accepted ? expectedOpened : expectedRefused).push_back(c.url);
    }
    EXPECT_EQ(Application::OpenedURLs(), expectedOpened);
    // The refused list keeps the address exactly as given, line break included; only the log text
    // replaces the break with a question mark.
    EXPECT_EQ(Application::RefusedURLs(), expectedRefused);
    EXPECT_TRUE(Log::Contains("Application.OpenURL: https://squad.test/privacy"));
    // The refused address with a line break is logged on one line.
    EXPECT_TRUE(Log::Contains(
        "Application.OpenURL: refused \"https://squad.test/?rm -rf\" (only http, https, mailto and market addresses)"));
}

TEST_F(DeviceTest, IdentityComesFromTheCurrentSettingsAndQuitIsRecorded) {
    // Each entry is a key=value override laid over the defaults. The result must be checked before
    // settings is dereferenced on the next line.
    auto loaded = LoadSettings(std::nullopt, {"packageName=com.example.game", "version=2.5"});
    ASSERT_TRUE(loaded.ok());
    Settings::SetCurrent(*loaded.settings);
    EXPECT_EQ(Application::identifier(), "com.example.game");
    EXPECT_EQ(Application::version(), "2.5");

    EXPECT_FALSE(Application::isQuitRequested());
    // Quit only records the request, so the test goes on running. The second call changes nothing
    // and adds no second log line.
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(Log::Count("Application.Quit"), 1u);

    // A reset clears the quit request and also drops the settings made current above, so the
    // identifier returns to its default.
    ClassStateRegistry::ResetAll();
    EXPECT_FALSE(Application::isQuitRequested());
    EXPECT_EQ(Application::identifier(), "com.tark.squadshooter");
}

// Asks for levels inside and outside the table of three. Out-of-range requests go to the nearest
// end with a warning: 3 and 1000 give 2, and -1 gives 0.
TEST_F(DeviceTest, QualityLevelIsClampedToTheTable) {
    ASSERT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    struct Case {
        int asked;
        int level;
        bool warned;
    };
    const std::vector<Case> cases = {{0, 0, false}, {1, 1, false}, {2, 2, false},
                                     {3, 2, true},  {-1, 0, true}, {1000, 2, true}};
    for (const auto& c : cases) {
        // Cleared for each case, because the warning check below looks at the first captured line
        // and would otherwise see one from an earlier case.
        Log::ClearCapture();
        QualitySettings::SetQualityLevel(c.asked, false);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.asked;
        EXPECT_FALSE(QualitySettings::lastApplyExpensiveChanges());
        EXPECT_TRUE(Log::Contains("QualitySettings: level " + std::to_string(c.level) + " (" +
                                  QualitySettings::names()[c.level] + ")"));
        // The warning is expected before the line that reports the level, so only the front entry
        // is examined. The empty check comes first because front() on an empty list is undefined.
        bool warned = !Log::Captured().empty() && Log::Captured().front().level == LogLevel::Warning;
        EXPECT_EQ(warned, c.warned) << c.asked;
    }
    ClassStateRegistry::ResetAll();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::DefaultLevel);
}

TEST_F(DeviceTest, SystemInfoReadsTheHostUnlessOverridden) {
    // Read before an override is set, so it can serve as the reference value after the reset at
    // the end.
    const DeviceDescription host = SystemInfo::Current();
    EXPECT_GT(host.systemMemorySize, 0);
    EXPECT_GT(host.processorCount, 0);
    EXPECT_FALSE(host.operatingSystem.empty());

    // Starts from a fixed description and changes only the memory size, so the other values
    // checked below are known in advance.
    auto fixed = DeviceDescription::Deterministic();
    fixed.systemMemorySize = 3000;
    SystemInfo::SetOverride(fixed);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3000);
    EXPECT_EQ(SystemInfo::deviceModel(), "Simulated Device");
    EXPECT_STREQ(ToString(SystemInfo::deviceType()), "Handheld");

    // Setting the graphics device replaces only the graphics part; the overridden memory size of
    // 3000 must still be there afterwards.
    SystemInfo::SetGraphicsDevice(GraphicsDeviceType::OpenGLCore, "llvmpipe", "Mesa", "4.5", 512, 16384);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "llvmpipe");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3000);

    // The reset removes the override, and the memory size is that of the host again.
    ClassStateRegistry::ResetAll();
    EXPECT_EQ(SystemInfo::systemMemorySize(), host.systemMemorySize);
}

// Both values are changed away from their defaults first, so the checks after the reset cannot
// pass just because nothing was ever set.
TEST_F(DeviceTest, CursorReturnsToUnlockedAndVisibleAtANewRun) {
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
    EXPECT_EQ(Cursor::lockState.get(), CursorLockMode::Locked);
    ClassStateRegistry::ResetAll();
    EXPECT_EQ(Cursor::lockState.get(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible.get());
}

}  // namespace
}  // namespace engine
