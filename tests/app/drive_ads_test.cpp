// drive's ads commands through the binary, against a configuration server on 127.0.0.1:
// where the configuration came from, the manager's state, a network's answers changed for
// the run, and the menu's free cash played through by taps with its video watched to the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config_server.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "run_squad.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each command gets one answer, so a[k] below answers script[k]; adding a command shifts the
// indices after it.
TEST(DriveAds, ReadsTheConfigurationAndTheManagerAndWatchesTheMenuVideo) {
    TempDir root("drive-ads");
    // Served unchanged from the packaged document, so test mode stays on and only the source field
    // shows that it was downloaded.
    root.Write(fs::path("AdsMediation") / (engine::Settings().packageName + ".json"),
               *engine::Resources::LoadText("AdsData"));
    squad::ConfigServer server;
    std::string error;
    ASSERT_TRUE(server.Start(root.path(), 0, &error)) << error;

    std::vector<json> script = {
        {{"cmd", "boot"}, {"scene", 0}, {"settings", {{"configServerBrisco", server.BaseUrl()}}}},
        {{"cmd", "advance"}, {"seconds", 8}},
        {{"cmd", "config"}},
        {{"cmd", "adnet"}, {"network", "AppLovin"}, {"fill", 0}, {"latency", 0.5}},
        {{"cmd", "adnet"}, {"network", "Vungle"}},
        {{"cmd", "tap"}, {"target", "Canvas/PrivacyNotice/PrivacyNoticeOkBtn"}},
        {{"cmd", "tap"}, {"target", "Canvas/MainMenuPanel/WatchVideoBtn"}},
        {{"cmd", "ads"}, {"history", 3}},
        {{"cmd", "advance"}, {"seconds", 10.5}},
        {{"cmd", "pref"}, {"key", "Cash"}},
        {{"cmd", "ads"}, {"history", 0}},
        {{"cmd", "quit"}},
    };
    std::vector<json> a;
    ASSERT_NO_FATAL_FAILURE(squadtest::DriveScript(script, &a));

    // Eight seconds after the boot the download has been taken up.
    EXPECT_EQ(a[2]["source"], "download") << a[2];
    EXPECT_EQ(a[3]["fill"], 0);
    // The first adnet command sets a fill and a latency and is accepted; this one gives neither
    // and is refused.
    EXPECT_EQ(a[4]["ok"], false);
    const json& during = a[7];
    EXPECT_EQ(during["enabled"], true);
    EXPECT_EQ(during["testMode"], true);
    EXPECT_EQ(during["networksSetUp"], true);
    // The reward is still owed while the video shows: the callback is pending here and gone in the
    // later answer.
    EXPECT_EQ(during["pendingCallback"], true);
    EXPECT_EQ(during["showing"]["kind"], "rewarded") << during;
    EXPECT_EQ(during["recentShows"].back()["placeholder"], "MainMenuRewarded");
    // The history length follows the number asked for, here 3.
    EXPECT_EQ(during["history"].size(), 3u);
    // The video has ended within the 10.5 seconds, and its 100 cash is in the stored value.
    EXPECT_EQ(a[9]["value"], 100);
    const json& after = a[10];
    EXPECT_EQ(after["showing"], nullptr);
    EXPECT_EQ(after["pendingCallback"], false);
    EXPECT_EQ(after["recentRewards"].back()["paid"], true);
    server.Stop();
}

}  // namespace
