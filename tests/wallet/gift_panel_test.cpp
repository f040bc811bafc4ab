// The level-complete gift: drawn anew at every opening, granted only for an earned video,
// and closing leads on to the complete panel.
#include <gtest/gtest.h>

#include "mission/game_stat_scene.h"
#include "support/runtime_fixture.h"

namespace {

// Drives the gift panel of a built stat scene through opening, video result and closing.
// Activating the panel draws a 0 or 1 that picks the picture, and the video callback's result
// decides whether that item is granted. Closing, with or without a grant, leads on to the complete
// panel after a delay.
class GiftPanelTest : public RuntimeFixture {
protected:
    void SetUp() override {
        stat = scene.Build();
        StepFrames(1);
    }
    GameStatScene scene;
    GameStat* stat = nullptr;
};

TEST_F(GiftPanelTest, EachOpeningDrawsAndShowsTheGift) {
    int grenades = 0;
    for (int i = 0; i < 200; ++i) {
        stat->giftPanel->SetActive(true);
        const int drawn = scene.gift->randomNumberForGift;
        ASSERT_TRUE(drawn == 0 || drawn == 1);
        EXPECT_EQ(scene.gift->giftImage->sprite.name, drawn == 1 ? "grenade" : "medikit");
        grenades += drawn;
        // Hiding the panel makes the next activation a new opening with its own draw.
        stat->giftPanel->SetActive(false);
    }
    // A fair draw averages 100 grenades in 200 openings with a deviation near 7, so these bounds
    // almost never fail by chance.
    EXPECT_GT(grenades, 60);
    EXPECT_LT(grenades, 140);
}

TEST_F(GiftPanelTest, EarnedVideoGrantsTheItemShownThenTheCompletePanel) {
    for (int gift : {0, 1}) {
        SCOPED_TRACE(gift);
        const int grenades = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_GRENADE);
        const int medikits = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT);
        stat->giftPanel->SetActive(true);
        // Set after the panel opens, since opening draws again and would overwrite it.
        scene.gift->randomNumberForGift = gift;
        scene.gift->GiftVideoCallback("incentivized_result_skipped", "LvlSelectionRewarded");
        EXPECT_TRUE(stat->giftPanel->activeSelf());
        EXPECT_FALSE(stat->IsInvoking("Complete1"));

        scene.gift->GiftVideoCallback(GameStat::kRewardEarned, "LvlSelectionRewarded");
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_GRENADE), grenades + gift);
        // Gift 0 adds one medikit and no grenade; gift 1 does the reverse.
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT), medikits + 1 - gift);
        EXPECT_FALSE(stat->giftPanel->activeSelf());
        EXPECT_TRUE(stat->IsInvoking("Complete1"));
        StepSeconds(2.1);
        EXPECT_TRUE(stat->CompletePanel->activeSelf());
        // Hidden again so the second pass cannot succeed on a panel left showing.
        stat->CompletePanel->SetActive(false);
        engine::Time::setTimeScale(1.0f);
    }
}

TEST_F(GiftPanelTest, ClosingWithoutAVideoGrantsNothing) {
    stat->giftPanel->SetActive(true);
    scene.gift->CloseGiftPanel();
    // Checks for the key itself, so even writing a zero count would fail.
    EXPECT_FALSE(prefs().HasKey(GameConfiguration::KEY_GRENADE));
    EXPECT_FALSE(prefs().HasKey(GameConfiguration::KEY_MEDIKIT));
    StepSeconds(2.1);
    EXPECT_TRUE(stat->CompletePanel->activeSelf());
}

}  // namespace
