// drive's talents and team read-outs through the binary: a fresh menu, one upgrade and one
// team mate bought and equipped by taps, and what the two commands answer.
#include <gtest/gtest.h>

#include "run_squad.h"

namespace {

using nlohmann::json;

// Plays one menu session that starts with 3000 Cash and checks what the talents and team commands
// report about it. The whole script is sent first and the answers are read afterwards by position,
// so a[5] is the reply to the sixth entry, and a step added in the middle shifts the indexes after
// it. The talents are read twice around a 2.5 second advance, once while the roulette turns and
// once after it has stopped.
TEST(DriveTalents, ReadsTheStoredProgressAndTheScreens) {
    std::vector<json> script = {
        {{"cmd", "boot"}, {"scene", 0}, {"prefs", {{"Cash", 3000}}}},
        {{"cmd", "advance"}, {"seconds", 8}},
        {{"cmd", "tap"}, {"target", "Canvas/PrivacyNotice/PrivacyNoticeOkBtn"}},
        {{"cmd", "tap"}, {"target", "Canvas/MainMenuPanel/talentBtn"}},
        {{"cmd", "tap"}, {"target", "Canvas/talentPanel/upgradeBtn"}},
        {{"cmd", "talents"}},
        {{"cmd", "advance"}, {"seconds", 2.5}},
        {{"cmd", "talents"}},
        {{"cmd", "tap"}, {"target", "Canvas/talentPanel/UnlockedPopup"}},
        {{"cmd", "tap"}, {"target", "Canvas/talentPanel/TalentCloseBtn"}},
        {{"cmd", "tap"}, {"target", "Canvas/MainMenuPanel/TeamBtn"}},
        {{"cmd", "tap"}, {"target", "Canvas/teamSelectionPanel/TeamEntries/TeamEntry_2"}},
        {{"cmd", "tap"}, {"target", "Canvas/teamSelectionPanel/TeamPurchaseBtn"}},
        {{"cmd", "tap"}, {"target", "Canvas/teamSelectionPanel/TeamSelectBtn"}},
        {{"cmd", "team"}},
        {{"cmd", "quit"}},
    };
    std::vector<json> a;
    ASSERT_NO_FATAL_FAILURE(squadtest::DriveScript(script, &a));

    // No time passes between the upgrade tap and this read, so the price index is still 0 and the
    // upgrade button is locked.
    const json& turning = a[5];
    EXPECT_EQ(turning["screen"]["rouletteRunning"], true) << turning;
    EXPECT_EQ(turning["screen"]["upgradeInteractable"], false);
    EXPECT_EQ(turning["priceIndex"], 0);
    const json& done = a[7];
    EXPECT_EQ(done["priceIndex"], 1) << done;
    EXPECT_EQ(done["screen"]["resultShown"], true);
    EXPECT_EQ(done["screen"]["price"], "200");
    // The boot names no seed, so the talent drawn is taken from the answer and used as the index
    // into the list.
    const int pick = done["screen"]["lastPick"];
    EXPECT_EQ(done["talents"][pick]["level"], 1);
    EXPECT_EQ(done["talents"][pick]["unlocked"], 1);
    EXPECT_FALSE(done["screen"]["resultTitle"].get<std::string>().empty());

    const json& team = a[14];
    EXPECT_EQ(team["teamMember"], 1) << team;
    // The tap on TeamEntry_2 bought members[1]: the entry names run one ahead of the indexes.
    EXPECT_EQ(team["members"][1], json({{"name", "Viper"}, {"price", 2000}, {"owned", true}}));
    EXPECT_EQ(team["members"][2]["owned"], false);
    EXPECT_EQ(team["screen"]["equipped"], 1);
}

}  // namespace
