// The local configuration server (its border: GET only, nothing outside the root, the fault
// options) and the game's ads configuration downloaded from it on 127.0.0.1: server up, down,
// 404, 500, too slow, cut off and garbage, each ending in the documented configuration.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/ad_mediation_server_controller.h"
#include "ads/tark_ads_manager.h"
#include "app/config_server.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "scenes/build_list.h"
#include "support/runtime_fixture.h"
#include "support/temp_dir.h"

using namespace engine;
using squad::ConfigServer;
using squad::ConfigServerFaults;

namespace {

namespace fs = std::filesystem;

// Runs a table of request paths through Resolve directly, without HTTP. A null want means the path
// must be refused; otherwise want is the file it must land on.
TEST(ConfigServerTest, ResolvesOnlyPathsInsideTheRoot) {
    TempDir root("cfg-root");
    TempDir outside("cfg-outside");
    root.Write("AdsMediation/com.example.game.json", "{}");
    root.Write("CrossPromotion/GroupsController/com.example.game.txt", "Group2");
    outside.Write("secret.txt", "no");
    // The link's target really exists, so refusing /link.txt shows that the resolved location is
    // judged, not just the request's spelling or a missing file.
    fs::create_symlink(outside.path() / "secret.txt", root.path() / "link.txt");
    struct Case {
        const char* path;
        const char* id;
        const char* want;  // relative to the root; nullptr: refused
    } cases[] = {
        {"/AdsMediation/com.example.game.json", "", "AdsMediation/com.example.game.json"},
        {"/CrossPromotion/GroupsController.php", "com.example.game",
         "CrossPromotion/GroupsController/com.example.game.txt"},
        {"/CrossPromotion/GroupsController.php", "../../etc/passwd", nullptr},
        {"/AdsMediation/../../etc/passwd", "", nullptr},
        {"/AdsMediation/./x.json", "", nullptr},
        {"/AdsMediation//x.json", "", nullptr},
        {"/a\\..\\b", "", nullptr},
        {"AdsMediation/x.json", "", nullptr},
        {"/link.txt", "", nullptr},
    };
    for (const Case& c : cases) {
        auto got = ConfigServer::Resolve(root.path(), c.path, c.id);
        if (!c.want) {
            EXPECT_FALSE(got) << c.path;
        } else {
            ASSERT_TRUE(got) << c.path;
            // weakly_canonical resolves links in the expected path too, so a temporary directory
            // that itself sits behind a link still compares equal.
            EXPECT_EQ(*got, fs::weakly_canonical(root.path() / c.want)) << c.path;
        }
    }
}

TEST(ConfigServerTest, AnswersGetOnlyAndAppliesItsFaults) {
    TempDir root("cfg-http");
    root.Write("AdsMediation/p.json", R"({"AllEnabled": "true"})");
    ConfigServer server;
    std::string error;
    // Port 0 lets the system choose a free port; the client then reads the real one from
    // server.port().
    ASSERT_TRUE(server.Start(root.path(), 0, &error)) << error;
    httplib::Client client("127.0.0.1", server.port());

    // The query string must not take part in finding the file: p.json?random=12.5 still serves
    // p.json.
    auto ok = client.Get("/AdsMediation/p.json?random=12.5");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, R"({"AllEnabled": "true"})");
    EXPECT_EQ(client.Get("/AdsMediation/q.json")->status, 404);
    // The dots arrive percent-encoded, and the answer is 403, a refusal, not the 404 that a
    // missing document gets.
    EXPECT_EQ(client.Get("/AdsMediation/%2e%2e/%2e%2e/etc/passwd")->status, 403);
    auto post = client.Post("/AdsMediation/p.json", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);

    // The three fields are the forced status, the delay in seconds and the number of bytes sent
    // before the cut. Each call replaces the whole set, so the next one, with status 0, also ends
    // the 500.
    server.SetFaults({500, 0, std::nullopt});
    EXPECT_EQ(client.Get("/AdsMediation/p.json")->status, 500);
    server.SetFaults({0, 0, std::size_t{5}});
    EXPECT_FALSE(client.Get("/AdsMediation/p.json"));  // the connection drops after 5 bytes
}

// One boot of the game against the server; ends once the configuration has been read.
struct Boot {
    // The settings and the copy's directory must be in place before BootScene, because the boot
    // starts the download that reads them. The wait lasts five seconds beyond the time-out, 6 for
    // a time-out of 1, so that a timed-out request can still fall back to another source.
    explicit Boot(const std::string& baseUrl, int timeoutSeconds = 10) : run(BuildList()) {
        Settings s;
        s.configServerBrisco = baseUrl;
        s.configTimeoutSeconds = timeoutSeconds;
        Settings::SetCurrent(s);
        TarkLastGoodDocument::directory = lastGood;
        EXPECT_TRUE(run.runtime().BootScene(0));
        run.StepUntil([this] { return Source() != AdsConfigSource::None; }, std::chrono::seconds(timeoutSeconds + 5));
    }
    // Stays None until a configuration has been chosen, which is what the constructor waits for.
    AdsConfigSource Source() const { return AdMediationServerController::Instance().source; }
    TarkAdsManager& manager() { return *TarkAdsManager::Instance(); }

    // Static, so that successive boots share one directory and a copy kept by one is found by the
    // next. Set it before the first Boot.
    static inline fs::path lastGood;
    TestRun run;
};

// The stages build on each other: packaged first, then a download that leaves a copy, then faults
// that fall back to the copy, and last the packaged document again once the copy is gone.
TEST(ConfigServerDownload, EachServerFaultEndsInTheDocumentedConfiguration) {
    TempDir root("cfg-game");
    TempDir kept("cfg-kept");
    Boot::lastGood = kept.path();
    fs::path lastGoodFile = kept.path() / AdMediationServerController::kLastGoodFile;
    const std::string package = Settings().packageName;
    // The served document differs from the packaged one in its test mode, so each outcome shows its source.
    std::string served = *Resources::LoadText("AdsData");
    // The 18 characters replaced are exactly the key, colon, space and quoted true. If the
    // packaged text changes its spacing, find returns npos and replace throws.
    served.replace(served.find("\"TestMode\": \"true\""), 18, "\"TestMode\": \"false\"");
    const fs::path doc = fs::path("AdsMediation") / (package + ".json");

    ConfigServer server;
    std::string error;
    ASSERT_TRUE(server.Start(root.path(), 0, &error)) << error;
    {
        // No last good copy yet, no document for the package: the packaged one, in test mode.
        Boot b(server.BaseUrl());
        EXPECT_EQ(b.Source(), AdsConfigSource::Packaged);
        EXPECT_TRUE(b.manager()._AllEnabled);
        EXPECT_TRUE(b.manager()._TestMode);
        // Falling back to the packaged document must not store it as a last good copy.
        EXPECT_FALSE(fs::exists(lastGoodFile));
    }
    root.Write(doc, served);
    {
        Boot b(server.BaseUrl());
        EXPECT_EQ(b.Source(), AdsConfigSource::Download);
        EXPECT_TRUE(b.manager()._AllEnabled);
        EXPECT_FALSE(b.manager()._TestMode);
        EXPECT_TRUE(b.manager().networksSetUp());
        // An assertion, since the fault cases below all rely on this copy.
        ASSERT_TRUE(fs::exists(lastGoodFile));
    }
    struct Case {
        const char* what;
        ConfigServerFaults faults;
        int timeoutSeconds;
    } cases[] = {
        {"500", {500, 0, std::nullopt}, 10},
        {"slower than the time-out", {0, 2.0, std::nullopt}, 1},
        {"cut off", {0, 0, std::size_t{40}}, 10},
    };
    // The delay case pairs 2.0 seconds with a time-out of 1; the cut-off case sends only 40 bytes
    // of the document.
    for (const Case& c : cases) {
        server.SetFaults(c.faults);
        Boot b(server.BaseUrl(), c.timeoutSeconds);
        EXPECT_EQ(b.Source(), AdsConfigSource::LastGood) << c.what;
        // Test mode off proves that the downloaded copy was used, because the packaged document
        // has it on.
        EXPECT_FALSE(b.manager()._TestMode) << c.what;
        EXPECT_TRUE(b.manager().networksSetUp()) << c.what;
    }
    // With the faults cleared the request itself succeeds, so only the unparsable body can cause
    // the next fallback.
    server.SetFaults({});
    root.Write(doc, "<html>portal</html>");
    {
        Boot b(server.BaseUrl());
        EXPECT_EQ(b.Source(), AdsConfigSource::LastGood);
        // A body that did not parse never replaces the copy.
        std::ifstream in(lastGoodFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, served);
    }
    int port = server.port();
    server.Stop();
    // Without this the copy would be used again and the packaged fallback would not be reached.
    fs::remove(lastGoodFile);
    {
        // Nothing listening, nothing kept: the packaged document.
        Boot b("http://127.0.0.1:" + std::to_string(port) + "/");
        EXPECT_EQ(b.Source(), AdsConfigSource::Packaged);
        EXPECT_TRUE(b.manager()._TestMode);
    }
    Boot::lastGood.clear();
}

}  // namespace
