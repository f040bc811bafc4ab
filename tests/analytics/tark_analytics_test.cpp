// The analytics manager: event names, what a configuration starts, the debug lines, the
// events that wait for the configuration step, the single manager, and the application's
// pause, resume and quit.
#include <gtest/gtest.h>

#include <climits>

#include "analytics/tark_analytics_manager.h"
#include "analytics/tark_analytics_server_controller.h"
#include "platform/device/application.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "platform/settings/settings.h"
#include "sdk_common/tark_logs_manager.h"
#include "support/runtime_fixture.h"

using namespace engine;
using engine::analyticssdk::Analytics;

namespace {

// The names keep the order of the SDK's record, which lets tests compare whole sequences and use
// back() for the latest event.
std::vector<std::string> RecordedNames() {
    std::vector<std::string> names;
    for (const auto& r : Analytics::Recent()) names.push_back(r.name);
    return names;
}

// Builds the line just as the logger writes it for the manager, so the tests do not depend on the
// prefix format.
std::string Line(const std::string& text) { return TarkLogsManager::FormatLine("TarkAnalyticsManager", text); }

// This and the version event are sent by the manager itself at start-up, and come ahead of any
// event a test logs.
const std::string kLaunch = "GameLaunch-" + Application::identifier();
const std::string kVersion = "VersionNo-" + Application::version();

TEST(TarkAnalyticsEventTest, NamesCarryTheAbsoluteNumberAndUnknownValuesAreUnrecognized) {
    using E = TarkAnalyticsEvent;
    // The sign is dropped, so -3 gives "level-3-complete", where the hyphen belongs to the name.
    // INT_MIN is the edge case: its absolute value, 2147483648, is one more than an int can hold,
    // so negating it as an int would overflow. The names are compared letter by letter, so their
    // spelling must stay as it stands, and the casts supply values outside the enum on both sides.
    struct Case {
        E event;
        int number;
        const char* want;
    } cases[] = {
        {E::LevelComplete, -3, "level-3-complete"},
        {E::LevelComplete, 0, "level-0-complete"},
        {E::WeaponPurchased, 17, "weapon-17-purchased"},
        {E::GameModeSelected, INT_MIN, "gamemode-2147483648-selected"},
        {E::HelpBtn, 5, "help-ban-click"},
        {E::WatchVideoUnlockLvl, 0, "watch-video-UnlcokLVL"},
        {E::OnApplicationResume, 0, "OnApplicationResume"},
        {static_cast<E>(999), 1, "unrecognized"},
        {static_cast<E>(-1), 0, "unrecognized"},
    };
    for (const Case& c : cases) EXPECT_EQ(getStringFromEventType(c.event, c.number), c.want) << c.want;
}

// The SDK starts only if the switch is on and an id is present. The switch may be a boolean or the
// text "true" in any case, while "yes" counts as off. A missing id, an empty id and a text that is
// not JSON each end with analytics off and a line of their own.
TEST(TarkAnalyticsConfigTest, EachDocumentStartsTheSdkOrNotAndEventsAlwaysReachIt) {
    struct Case {
        const char* doc;
        bool started;
        bool debug;
        const char* line;  // a services' line the case must write
    } cases[] = {
        {R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "x"}})", true, false,
         "Analytics are enabled From Server Side"},
        {R"({"AnalyticsEnabled": "TRUE", "DebugMode": true, "AnalyticsIDs": {"FlurryID": "x"}})", true, true,
         "Analytics are enabled From Server Side"},
        {R"({"AnalyticsEnabled": false, "AnalyticsIDs": {"FlurryID": "x"}})", false, false,
         "Analytics are Disabled From Server Side"},
        {R"({"AnalyticsEnabled": "yes", "AnalyticsIDs": {"FlurryID": "x"}})", false, false,
         "Analytics are Disabled From Server Side"},
        {R"({"AnalyticsEnabled": true})", false, false, "Flurry Id empty"},
        {R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": ""}})", false, false, "Flurry Id empty"},
        {"not json", false, false, "Error in json response format"},
    };
    for (const Case& c : cases) {
        TestRun run;
        TestRun::Spawn<TarkLogsManager>("TarkLogsManager")->_DebugLog = true;
        auto* manager = TestRun::Spawn<TarkAnalyticsManager>("TarkAnalyticsManager");
        manager->LogEvent("early");  // before the configuration step has ended: it waits
        TarkAnalyticsServerController::Instance().populateTarkAnalyticsParamsFromFile(c.doc, *manager);
        run.StepFrames(1);  // no persistent root: the step ends at the manager's start
        manager->LogEvent(TarkAnalyticsEvent::LevelComplete, -3);

        EXPECT_EQ(Analytics::isStarted(), c.started) << c.doc;
        // Some of these lines come from the server controller and others from the manager, so
        // either prefix is accepted.
        EXPECT_TRUE(TestRun::LogContains(TarkLogsManager::FormatLine("TarkAnalyticsServerController", c.line)) ||
                    TestRun::LogContains(Line(c.line)))
            << c.doc;
        if (c.started) {
            // The early event was logged before the document was read, yet it comes third: waiting
            // events are sent after the two start-up events and before anything logged later.
            EXPECT_EQ(RecordedNames(), (std::vector<std::string>{kLaunch, kVersion, "early", "level-3-complete"}))
                << c.doc;
            EXPECT_EQ(Analytics::logEnabled(), c.debug) << c.doc;
        } else {
            // Handed to the SDK all the same (the two start-up events and the last one); the
            // waiting one was dropped with one line.
            EXPECT_TRUE(RecordedNames().empty()) << c.doc;
            EXPECT_EQ(Analytics::CallCount(), 3u) << c.doc;
            EXPECT_EQ(TestRun::LogCount(
                          Line("1 events logged before analytics started were dropped: analytics did not start")),
                      1u)
                << c.doc;
        }
        // Event lines are written only in debug mode, so the row with "DebugMode" expects exactly
        // one for this event and the others none.
        EXPECT_EQ(TestRun::LogCount(Line("TarkAnalytics EVENT: level-3-complete")), c.debug ? 1u : 0u) << c.doc;
        EXPECT_EQ(TestRun::LogCount(Line("TarkAnalytics EVENT: " + kLaunch)), c.debug ? 1u : 0u) << c.doc;
    }
}

// The "FlurryID" in the document only has to be present; the key that reaches the SDK comes from
// the settings. The first row replaces that key with a malformed one and the SDK must stay off.
// The second leaves the default in place and the SDK must start. Debug mode is on so that the log
// is as full as it gets.
TEST(TarkAnalyticsConfigTest, TheKeyHandedToTheSdkIsTheSettingAndIsNeverLogged) {
    const char* doc = R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "x"}})";
    for (const char* key : {"not a key", ""}) {
        TestRun run;
        Settings s;
        if (*key) s.analyticsKey = key;
        Settings::SetCurrent(s);
        TestRun::Spawn<TarkLogsManager>("TarkLogsManager")->_DebugLog = true;
        auto* manager = TestRun::Spawn<TarkAnalyticsManager>("TarkAnalyticsManager");
        TarkAnalyticsServerController::Instance().populateTarkAnalyticsParamsFromFile(doc, *manager);
        // Only the compiled-in key (a well-formed one) starts the SDK; neither reaches the log.
        EXPECT_EQ(Analytics::isStarted(), !*key) << key;
        // Read back from the settings in force, so the search uses the real key also in the row
        // that does not set one.
        const std::string used = Settings::Current().analyticsKey;
        for (const auto& e : Log::Captured()) EXPECT_EQ(e.text.find(used), std::string::npos) << e.text;
    }
}

// Each test starts with the SDK running and the configuration step over, so its events are
// recorded at once and do not wait.
class TarkAnalyticsRun : public RuntimeFixture {
protected:
    void SetUp() override {
        Spawn<TarkLogsManager>("TarkLogsManager")->_DebugLog = true;
        manager = Spawn<TarkAnalyticsManager>("TarkAnalyticsManager");
        TarkAnalyticsServerController::Instance().populateTarkAnalyticsParamsFromFile(
            R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "x"}})", *manager);
        // The configuration step ends when the manager starts, which takes this frame. Without it,
        // events logged by the tests would still be queued.
        StepFrames(1);
    }
    TarkAnalyticsManager* manager = nullptr;
};

TEST_F(TarkAnalyticsRun, ASecondManagerRemovesItselfAndEventsKeepGoingThroughTheFirst) {
    GameObject* second = GameObject::Create("TarkAnalyticsManager");
    second->AddComponent<TarkAnalyticsManager>();
    // The second manager needs a frame to be removed before the objects are counted.
    StepFrames(1);
    EXPECT_EQ(TarkAnalyticsManager::Instance(), manager);
    EXPECT_EQ(FindObjectsOfType<TarkAnalyticsManager>().size(), 1u);
    TarkAnalyticsManager::Instance()->LogEvent(TarkAnalyticsEvent::PlayBtn);
    EXPECT_EQ(RecordedNames().back(), "play-btn-click");
}

TEST_F(TarkAnalyticsRun, AManagerThatNeverWokeRecordsNothing) {
    GameObject* asleep = GameObject::Create("Asleep");
    // The object is made inactive before the component is added; in the other order the manager
    // would wake at once and the test would lose its subject.
    asleep->SetActive(false);
    auto* early = asleep->AddComponent<TarkAnalyticsManager>();
    // The fixture's start-up events have already been counted, so the test compares with this
    // number and not with zero.
    std::size_t before = Analytics::CallCount();
    early->LogEvent("lost");
    EXPECT_EQ(Analytics::CallCount(), before);
    EXPECT_TRUE(LogContains(Line("LOAD SPLASH SCREEN ANALYTICS NOT WORKING...")));
}

TEST_F(TarkAnalyticsRun, PauseResumeAndQuitAreLogged) {
    runtime().SetApplicationPaused(true);
    runtime().SetApplicationPaused(false);
    runtime().Quit();
    auto names = RecordedNames();
    // Only the last three names are compared, because the start-up events come before them. The
    // order matters too: pause, resume, quit.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"OnApplicationPause", "OnApplicationResume", "OnApplicationQuit"}));
}

// The event name is taken from the object passed in, not from the demo component's own object,
// which is called "Demo" here.
TEST_F(TarkAnalyticsRun, TheDemoButtonLogsItsObjectName) {
    GameObject* button = GameObject::Create("DemoEventBtn");
    Spawn<TarkAnalyticsDemo>("Demo")->FlurryEventsBtnClick(button);
    EXPECT_EQ(RecordedNames().back(), "DemoEventBtn");
}

}  // namespace
