// The talents and team screens as a player reaches them, by taps from the splash: one paid
// upgrade with its result closed by a tap, a team mate bought and equipped, and each screen's
// Back leaving the main menu in front, and one analytics event for each purchase.
#include <gtest/gtest.h>

#include <string>

#include "frontend/talents_manager.h"
#include "mission_scene_support.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "platform/ui/ui_query.h"
#include "road_support.h"

namespace {

using namespace engine;

std::size_t EventCount(const std::string& name) {
    std::size_t n = 0;
    for (const auto& r : analyticssdk::Analytics::Recent()) n += r.name == name;
    return n;
}
using namespace mission_test;

class ProgressionRoads : public road_test::Road<> {};

TEST_F(ProgressionRoads, UpgradeATalentThenBuyAndEquipATeamMate) {
    ToMainMenu();
    GameConfiguration::setTotalCash(5000);

    TapOk("talentBtn");
    ASSERT_TRUE(Shown("talentPanel"));
    TapOk("upgradeBtn");
    run.StepSeconds(2.5);
    ASSERT_TRUE(Shown("UnlockedPopup"));
    ASSERT_TRUE(ui::PressAt({400, 240}).delivered);
    run.StepFrames(1);
    EXPECT_FALSE(Shown("UnlockedPopup"));
    EXPECT_EQ(GameConfiguration::getTotalCash(), 4900);
    EXPECT_EQ(TextOf("upgradeValue"), "Upgraded  1  times");
    TapOk("TalentCloseBtn");
    EXPECT_FALSE(Shown("talentPanel"));
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::IsMainMenu), 1);
    // A talent was raised: the level the mission reads.
    const int k = TalentsManager::instance->get()->randomNumber;
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemLevelKey(k)), 1);
    EXPECT_EQ(EventCount("Talents_" + std::to_string(k) + " _level_1_unlocked"), 1u);

    TapOk("TeamBtn");
    ASSERT_TRUE(Shown("teamSelectionPanel"));
    TapOk("TeamEntry_2");
    TapOk("TeamPurchaseBtn");
    TapOk("TeamSelectBtn");
    EXPECT_EQ(GameConfiguration::getTotalCash(), 2900);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_TEAM_MEMBER), 1);
    EXPECT_EQ(EventCount("Friend_1_purchased"), 1u);
    TapOk("TeamBackBtn");
    EXPECT_FALSE(Shown("teamSelectionPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::IsMainMenu), 1);
}

}  // namespace
