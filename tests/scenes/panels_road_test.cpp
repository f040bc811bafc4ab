// A new player's road through the screens by taps, from the splash on a fresh store: the top
// bar's cash screen pays the free claim, the weapon shop leads to the grenade and medikit
// screen where a grenade and a medikit are bought, a story mission is played with both and
// won, and the main menu's top bar then shows the stored cash.
#include <gtest/gtest.h>

#include <string>

#include "mission/custom_character_controller.h"
#include "mission_scene_support.h"
#include "platform/kits/touch/touch_input.h"
#include "road_support.h"

namespace {

using namespace engine;
using namespace mission_test;
using engine::touch::TouchInput;

class PanelsRoad : public road_test::Road<> {
protected:
    static int Stored(const std::string& key) { return GameConfiguration::GetIntegerKeyValue(key); }
};

TEST_F(PanelsRoad, FreshStoreToAWonMissionWithAGrenadeAndAMedikitThenTheMenuBarShowsTheCash) {
    auto doc = PackagedMissions();
    SetLevels(doc, 3, 3, 100);
    MakeHarmless(doc);
    UseMissions(doc);
    ToMainMenu();
    EXPECT_EQ(TextOf("TopBarGameplay/_UIRoot/_TextCoinsTOtal"), "0");

    TapOk("TopBarGameplay/_UIRoot/CashPlusBtn");
    TapOk("_ClaimFreeBtn");
    TapOk("CloseCashScreenBtn");
    EXPECT_EQ(TextOf("TopBarGameplay/_UIRoot/_TextCoinsTOtal"), "1000");

    TapOk("StartBtn");
    TapOk("StoryModeBtn");
    TapOk("Level_1");
    TapOk("selectBtn");
    TapOk("GernadeBuyBtn");  // the gift gave one of each; this is the second grenade
    TapOk("rightArrow");
    TapOk("GernadeBuyBtn");
    EXPECT_EQ(Stored(GameConfiguration::KEY_GRENADE), 2);
    EXPECT_EQ(Stored(GameConfiguration::KEY_MEDIKIT), 2);
    EXPECT_EQ(TextOf("TopBarGameplay/_UIRoot/_TextCoinsTOtal"), "300");
    TapOk("GernadeNextBtn");
    run.StepSeconds(2.5);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "GamePlay_1");
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 30.0));
    TapOk("ObjectiveOkBtn");
    EXPECT_FALSE(Shown("TopBarGameplay/_UIRoot")) << "the bar is off in play";
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("AutoShootBtn"); }, 30.0));
    EXPECT_EQ(TextOf("gernadeLeftText"), "2");

    TouchInput::Press("Throw Grenade");
    run.StepFrames(2);
    TouchInput::Release("Throw Grenade");
    run.StepSeconds(0.5);
    EXPECT_EQ(TextOf("gernadeLeftText"), "1");
    TapOk("medicKitBtn");
    EXPECT_EQ(TextOf("medicKitText"), "1");

    KillWholeLevel(run);
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("giftPanel") || Shown("CompletePanel"); }, 15.0));
    EXPECT_EQ(Stored(GameConfiguration::KEY_GRENADE), 1);
    EXPECT_EQ(Stored(GameConfiguration::KEY_MEDIKIT), 1);
    ASSERT_NO_FATAL_FAILURE(HomeFromTheWin());
    run.StepFrames(2);
    const int cash = GameConfiguration::getTotalCash();
    EXPECT_GT(cash, 300) << "the mission paid";
    EXPECT_TRUE(Shown("TopBarGameplay/_UIRoot"));
    EXPECT_EQ(TextOf("TopBarGameplay/_UIRoot/_TextCoinsTOtal"), std::to_string(cash));
}

}  // namespace
