// The services' logger and persistent root: the switch, the line format, the source's
// declared class name, and what a scene without a logger or root means.
#include <gtest/gtest.h>

#include "sdk_common/tark_all_plugins_donot_destroy.h"
#include "sdk_common/tark_logs_manager.h"
#include "support/runtime_fixture.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

// Sources naming themselves through a virtual, so a base reference reports the object's own class.
struct ServiceBase {
    // The destructor is virtual because the struct is meant to be used through a base reference,
    // and ClassName must be virtual for that reference to give the derived name.
    virtual ~ServiceBase() = default;
    virtual const char* ClassName() const { return "ServiceBase"; }
};
struct AdMediationServerController : ServiceBase {
    const char* ClassName() const override { return "AdMediationServerController"; }
};
// The other way a source can name itself: a static constant and no virtual. The tests pass both
// kinds to the same DebugLog calls, so the logger has to accept either.
struct TarkAdsManager {
    static constexpr const char* kClassName = "TarkAdsManager";
};

class TarkLogsTest : public RuntimeFixture {
protected:
    TarkLogsManager* Logger(bool debug) {
        // The scope stays open until the return, so it spans both the AddComponent and the setting
        // of _DebugLog.
        engine::WakeScope scope;
        auto* logger = GameObject::Create("TarkLogsManager")->AddComponent<TarkLogsManager>();
        logger->_DebugLog = debug;
        return logger;
    }
};

TEST_F(TarkLogsTest, SwitchDecidesEveryLineErrorsIncluded) {
    const TarkAdsManager ads;
    struct Case {
        bool debug;
        bool error;
    };
    // The four rounds pair each switch position with each level. The last one, switch off with an
    // error, shows that errors get no exemption.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        TarkLogsManager* logger = Logger(c.debug);
        // Without this, lines of an earlier round would be counted: round two logs the same error
        // text that round four expects to be absent.
        engine::Log::ClearCapture();
        if (c.error)
            TarkLogsManager::DebugLogError(ads, "Unity Ad not available");
        else
            TarkLogsManager::DebugLog(ads, "Unity Ad not available");
        const auto lines = LogLinesWith("TarkLogsManager: ", c.error ? LogLevel::Error : LogLevel::Info);
        if (c.debug) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "TarkLogsManager: TarkAdsManager: Unity Ad not available");
        } else {
            EXPECT_TRUE(lines.empty());
            // Asked without a level, so a line that slipped out under a level other than the
            // expected one would be noticed too.
            EXPECT_FALSE(LogContains("TarkLogsManager: TarkAdsManager: Unity Ad not available"));
        }
        // Each round makes its own logger, so the old one has to be gone first. Otherwise two
        // loggers with different switches would exist and the result would depend on which one is
        // found. The frame step lets the destruction take effect.
        engine::Destroy(logger->gameObject());
        StepFrames(1);
    }
}

TEST_F(TarkLogsTest, NameIsThatOfTheObjectPassed) {
    Logger(true);
    AdMediationServerController controller;
    // The static type here is ServiceBase, so the expected AdMediationServerController in the line
    // can only come from the virtual call.
    const ServiceBase& asBase = controller;
    TarkLogsManager::DebugLogError(asBase, "Error in json response format");
    EXPECT_EQ(LogLinesWith("Error in json", LogLevel::Error),
              std::vector<std::string>{"TarkLogsManager: AdMediationServerController: Error in json response format"});
    TarkLogsManager::DebugLogNamed("TarkSoundManager", "x");
    EXPECT_TRUE(LogContains("TarkLogsManager: TarkSoundManager: x"));
    // A null source with a known type: the line is dropped even though the logger is present and
    // switched on.
    const AdMediationServerController* none = nullptr;
    TarkLogsManager::DebugLog(none, "skipped");
    EXPECT_FALSE(LogContains("TarkLogsManager: AdMediationServerController: skipped"));
}

TEST_F(TarkLogsTest, MissingLoggerMeansLoggingOff) {
    // Precondition of the test: neither the fixture nor this test has made a logger yet.
    EXPECT_EQ(TarkLogsManager::instance(), nullptr);
    // The call must return quietly without a logger, and an error is lost just as an info line
    // would be.
    TarkLogsManager::DebugLogError(TarkAdsManager{}, "lost");
    EXPECT_TRUE(LogLinesWith("lost", LogLevel::Error).empty());
    // A logger that appears later is found on the next line.
    Logger(true);
    TarkLogsManager::DebugLog(TarkAdsManager{}, "found");
    EXPECT_TRUE(LogContains("TarkLogsManager: TarkAdsManager: found"));
}

TEST(TarkServiceRoot, FoundKeptAcrossLoadsAndNoneWhenMissing) {
    // MainMenu builds nothing, so whatever is still found after the load must have survived from
    // Splash.
    TestRun run(
        {{"Splash",
          [] {
              auto* root = GameObject::Create("TarkAllPluginsDonotDestroy");
              root->AddComponent<TarkAllPluginsDonotDestroy>()->_domianNameURL = DomainName::UMBREL_DOT_COM;
              // The logger hangs under the root here, so it crosses the load together with its
              // parent. The next test covers a logger that has no root above it.
              GameObject::Create("TarkLogsManager", root->transform())->AddComponent<TarkLogsManager>()->_DebugLog =
                  true;
          }},
         {"MainMenu", [] {}}});
    // Before the boot there is no root to read, and the domain falls back to NONE instead of
    // failing.
    EXPECT_EQ(TarkAllPluginsDonotDestroy::CurrentDomain(), DomainName::NONE);
    ASSERT_TRUE(run.runtime().BootScene(0));
    run.StepFrames(1);
    // The references are taken before the load and tested again after it, which shows that these
    // same objects live on and were not replaced by new ones.
    engine::Ref<TarkAllPluginsDonotDestroy> root = TarkAllPluginsDonotDestroy::instance();
    engine::Ref<TarkLogsManager> logger = TarkLogsManager::instance();
    ASSERT_TRUE(root);
    ASSERT_TRUE(logger);
    engine::SceneManager::LoadScene("MainMenu");
    run.StepFrames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_TRUE(root);
    EXPECT_TRUE(logger);
    // The value set while Splash was built is still read after the load, so the root kept its
    // state as well.
    EXPECT_EQ(TarkAllPluginsDonotDestroy::CurrentDomain(), DomainName::UMBREL_DOT_COM);
    TarkLogsManager::DebugLog(TarkAdsManager{}, "after load");
    EXPECT_TRUE(run.LogContains("TarkLogsManager: TarkAdsManager: after load"));
}

TEST(TarkServiceRoot, LoggerFoundLazilySurvivesLoadsOnItsOwn) {
    TestRun run(
        {{"Splash", [] { GameObject::Create("Logger")->AddComponent<TarkLogsManager>(); }}, {"MainMenu", [] {}}});
    ASSERT_TRUE(run.runtime().BootScene(0));
    engine::Ref<TarkLogsManager> logger = TarkLogsManager::instance();  // marks it to survive
    ASSERT_TRUE(logger);
    // Index 1 is MainMenu, the second entry of the list given to the run.
    engine::SceneManager::LoadScene(1);
    run.StepFrames(1);
    EXPECT_TRUE(logger);
}

}  // namespace
