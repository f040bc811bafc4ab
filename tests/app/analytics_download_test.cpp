// The analytics configuration downloaded from the local configuration server on 127.0.0.1:
// each answer ends in the documented configuration, the request address has its form, and a
// server that never answers does not hold the splash's frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "analytics/tark_analytics_manager.h"
#include "analytics/tark_analytics_server_controller.h"
#include "app/config_server.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "platform/settings/settings.h"
#include "scenes/build_list.h"
#include "sdk_common/tark_config_download.h"
#include "support/runtime_fixture.h"
#include "support/temp_dir.h"

using namespace engine;
using engine::analyticssdk::Analytics;
using squad::ConfigServer;

namespace {

namespace fs = std::filesystem;

Settings ServerSettings(const std::string& baseUrl, int timeoutSeconds) {
    Settings s;
    s.configServerBrisco = baseUrl;
    s.configTimeoutSeconds = timeoutSeconds;
    return s;
}

bool StepEnded() {
    auto* m = TarkAnalyticsManager::Instance();
    return m && m->configurationStepEnded();
}

// The splash booted against `baseUrl` until the analytics configuration step has ended.
struct Boot {
    explicit Boot(const std::string& baseUrl) : run(BuildList()) {
        Settings::SetCurrent(ServerSettings(baseUrl, 10));
        TarkLastGoodDocument::directory = kept;
        EXPECT_TRUE(run.runtime().BootScene(0));
        run.StepUntil(StepEnded, std::chrono::seconds(15), std::chrono::milliseconds(0));
    }
    AnalyticsConfigSource source() const { return TarkAnalyticsServerController::Instance().source; }
    TarkAnalyticsManager& manager() { return *TarkAnalyticsManager::Instance(); }

    static inline fs::path kept;
    TestRun run;
};

TEST(AnalyticsDownload, EachAnswerEndsInTheDocumentedConfiguration) {
    TempDir root("analytics-root");
    TempDir kept("analytics-kept");
    Boot::kept = kept.path();
    const fs::path doc = root.path() / "TarkAnalytics" / (Settings().packageName + ".json");
    const fs::path keptFile = kept.path() / TarkAnalyticsServerController::kLastGoodFile;
    // Debug mode on only here, so each outcome shows which copy it read.
    const std::string served = R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "s"}})";

    ConfigServer server;
    std::string error;
    ASSERT_TRUE(server.Start(root.path(), 0, &error)) << error;
    {
        // No document for the package (404) and nothing kept: the resource copy.
        Boot b(server.BaseUrl());
        EXPECT_EQ(b.source(), AnalyticsConfigSource::Packaged);
        EXPECT_TRUE(b.manager()._AnalyticsEnabled);
        EXPECT_FALSE(b.manager()._DebugMode);
        EXPECT_TRUE(Analytics::isStarted());
        // The address: base + "TarkAnalytics/" + package + ".json?random=" + a number from 0 to 100.
        const std::string url = TarkAnalyticsServerController::Instance().lastUrl;
        const std::size_t query = url.find("?random=");
        ASSERT_NE(query, std::string::npos) << url;
        EXPECT_EQ(url.substr(0, query), server.BaseUrl() + "TarkAnalytics/" + Settings().packageName + ".json");
        const std::string text = url.substr(query + 8);
        std::size_t used = 0;
        double number = std::stod(text, &used);
        EXPECT_EQ(used, text.size()) << url;
        EXPECT_GE(number, 0.0);
        EXPECT_LE(number, 100.0);
    }
    fs::create_directories(doc.parent_path());
    std::ofstream(doc) << served;
    {
        Boot b(server.BaseUrl());
        EXPECT_EQ(b.source(), AnalyticsConfigSource::Download);
        EXPECT_TRUE(b.manager()._DebugMode);
        EXPECT_TRUE(Analytics::isStarted());
        EXPECT_TRUE(fs::exists(keptFile));
    }
    server.SetFaults({500, 0, std::nullopt});
    {
        Boot b(server.BaseUrl());
        EXPECT_EQ(b.source(), AnalyticsConfigSource::LastGood);
        EXPECT_TRUE(b.manager()._DebugMode);
    }
    server.SetFaults({});
    std::ofstream(doc) << "<html>portal</html>";
    {
        // An answer that is not a document: analytics stay off, no other copy is read.
        Boot b(server.BaseUrl());
        EXPECT_EQ(b.source(), AnalyticsConfigSource::Unusable);
        EXPECT_FALSE(b.manager()._AnalyticsEnabled);
        EXPECT_FALSE(Analytics::isStarted());
        std::ifstream in(keptFile);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), served);
    }
    Boot::kept.clear();
}

TEST(AnalyticsDownload, AServerThatNeverAnswersDoesNotHoldTheSplashsFrames) {
    TempDir root("analytics-slow");
    ConfigServer server;
    std::string error;
    ASSERT_TRUE(server.Start(root.path(), 0, &error)) << error;
    server.SetFaults({0, 1.6, std::nullopt});  // longer than the time-out

    RuntimeOptions options;
    options.clock = std::make_unique<RealClock>();
    options.buildList = BuildList();
    Runtime runtime(std::move(options));
    PlayerPrefs::SetStore(std::make_shared<MemoryPrefsStore>());
    Settings::SetCurrent(ServerSettings(server.BaseUrl(), 1));
    ASSERT_TRUE(runtime.BootScene(0));
    int framesWhileWaiting = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!StepEnded() && std::chrono::steady_clock::now() < until) {
        runtime.Step();
        ++framesWhileWaiting;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(StepEnded());
    // A main thread held by the request would have run a frame or two in that second.
    EXPECT_GT(framesWhileWaiting, 20);
    EXPECT_EQ(TarkAnalyticsServerController::Instance().source, AnalyticsConfigSource::Packaged);
    EXPECT_TRUE(Analytics::isStarted());
    std::vector<std::string> names;
    for (const auto& r : Analytics::Recent()) names.push_back(r.name);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0].rfind("GameLaunch-", 0), 0u);
    EXPECT_EQ(names[1].rfind("VersionNo-", 0), 0u);
}

}  // namespace
