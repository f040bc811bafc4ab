// The grenade and medikit panel of a mission, from the pause panel: what it sells reaches the
// mission's own counters instead of being written over by them, and Back lets play run again.
#include <gtest/gtest.h>

#include "mission_scene_support.h"
#include "platform/core/time.h"

namespace {

using namespace engine;
using namespace mission_test;

TEST(MissionPanels, AGrenadeAndAMedikitBoughtFromThePauseReachThePlay) {
    TestRun run{BuildList()};
    GameConfiguration::setTotalCash(5000);
    PlayerPrefs::SetInt(PrefKey::FirstTime, 1);  // the gift was had in the menu
    BootStoryInPlay(run);
    ASSERT_TRUE(Tap("PauseBtn"));
    run.StepFrames(1);
    ASSERT_TRUE(Tap("GrenadeMedicBtn"));
    run.StepFrames(1);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game stays frozen while the player shops";
    ASSERT_TRUE(Tap("GernadeBuyBtn"));
    run.StepFrames(1);
    ASSERT_TRUE(Tap("rightArrow"));
    run.StepFrames(1);
    ASSERT_TRUE(Tap("GernadeBuyBtn"));
    run.StepFrames(1);
    ASSERT_TRUE(Tap("GernadeBackBtn"));
    run.StepSeconds(1.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("GernadeMedicPanel"));
    EXPECT_TRUE(EnemyCounter::instance->get()->isMedicKit);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_GRENADE), 1);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT), 1);
    EXPECT_EQ(TextOf("gernadeLeftText"), "1");
    EXPECT_EQ(TextOf("medicKitText"), "1");
    EXPECT_EQ(GameConfiguration::getTotalCash(), 5000 - 400 - 300);
}

}  // namespace
