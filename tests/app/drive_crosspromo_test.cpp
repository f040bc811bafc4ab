// drive's crosspromo command and the tree's pictures through the binary, against the sample
// configuration server root on 127.0.0.1: the icon and interstitial states after the
// downloads, and the downloaded pictures named and sized in the tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config_server.h"
#include "run_squad.h"

namespace {

using nlohmann::json;

// Looks for an exact path match. A node without a path reads as empty and is passed over; no match
// gives nullptr. The result points into the tree, so it holds only while that answer lives
// unchanged.
const json* Node(const json& tree, const std::string& path) {
    for (const json& n : tree["nodes"])
        if (n.value("path", "") == path) return &n;
    return nullptr;
}

TEST(DriveCrossPromo, ReadsTheIconAndTheInterstitialAndTheTreeNamesTheirPictures) {
    squad::ConfigServer server;
    std::string error;
    // Serves the repository's own sample root, so the package names, group and picture sizes
    // expected below come from those files and change with them.
    ASSERT_TRUE(server.Start(std::filesystem::path(SQUAD_RESOURCES_DIR) / "config-server", 0, &error)) << error;
    std::vector<json> script = {
        {{"cmd", "boot"}, {"scene", 0}, {"settings", {{"configServerBrisco", server.BaseUrl()}}}},
        {{"cmd", "advance"}, {"seconds", 8}},
        {{"cmd", "tap"}, {"target", "Canvas/PrivacyNotice/PrivacyNoticeOkBtn"}},
        {{"cmd", "crosspromo"}},
        {{"cmd", "tree"}},
        {{"cmd", "quit"}},
    };
    std::vector<json> a;
    ASSERT_NO_FATAL_FAILURE(squadtest::DriveScript(script, &a));

    // Answer 3 is the crosspromo command and answer 4 the tree. No time is advanced between them,
    // so both describe the same moment.
    const json& icon = a[3]["icon"];
    EXPECT_EQ(icon["visible"], true) << a[3];
    EXPECT_EQ(icon["scale"], 1);
    EXPECT_EQ(icon["placement"], "MainMenu");
    EXPECT_EQ(icon["hideFlag"], false);
    EXPECT_EQ(icon["apps"].size(), 3u);
    const json& inter = a[3]["interstitial"];
    EXPECT_EQ(inter["loaded"], true);
    EXPECT_EQ(inter["impressions"], 0);
    EXPECT_EQ(inter["currentPackage"], "com.tark.zombiesniper");
    EXPECT_EQ(a[3]["server"]["group"], "Group2");

    const json* face = Node(a[4], "CrossPromoCanvas/_CrossPromoPannel/_crossPromoBtn");
    // Asserted, not just expected, because the next lines dereference the pointer.
    ASSERT_TRUE(face) << "the icon in the tree";
    // The expected name is built from the package the icon reports, so the test does not depend on
    // which of the three apps is showing.
    EXPECT_EQ((*face)["image"]["sprite"], "Icons/" + icon["currentPackage"].get<std::string>() + ".png");
    EXPECT_EQ((*face)["image"]["pixels"], json::array({64, 64}));
    const json* picture = Node(a[4], "CrossPromoInterstitialCanvas/_interstitialPanel/_adImage");
    ASSERT_TRUE(picture);
    // The interstitial's package is fixed here, matching the currentPackage checked above.
    EXPECT_EQ((*picture)["image"]["sprite"], "Interstitials/com.tark.zombiesniper.jpg");
    EXPECT_EQ((*picture)["image"]["pixels"], json::array({320, 180}));
    server.Stop();
}

}  // namespace
