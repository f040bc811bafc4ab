// The environment and level selection on the packaged content (thresholds 0, 10, 25, ...)
// and the single-row level list.
#include <gtest/gtest.h>

#include "frontend/level_manager.h"
#include "frontend/new_level_selection.h"
#include "platform/ui/ui_query.h"
#include "scenes/main_menu/menu_panels.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Opens the environment and level screens, taps their buttons or calls their video callbacks, and
// checks the stored progress against what the buttons show. Count and SetCount read and write the
// number of open levels of an environment, so a test can set up progress without playing.
// Environments and levels are indexed from 0 in the store, while the widget names and labels count
// from 1. The single-row list at the end keeps separate keys and has its own fixture.
int Count(int e) { return PlayerPrefs::GetInt(GameConfiguration::CompleteLevelKey(e), 0); }
void SetCount(int e, int v) { PlayerPrefs::SetInt(GameConfiguration::CompleteLevelKey(e), v); }
// The order is main menu, item selection, game play, so {0, 1, 0} means the shop is the chosen
// screen.
std::vector<int> Flags() {
    return {PlayerPrefs::GetInt("IsMainMenu"), PlayerPrefs::GetInt("IsItemSelection"),
            PlayerPrefs::GetInt("IsGamePlay")};
}

class LevelSelectionTest : public RuntimeFixture {
protected:
    void Open() {
        shop = GameObject::Create("ShopStandIn");
        // Starts hidden, so finding it active later shows that choosing a level opened it.
        shop->SetActive(false);
        sel = BuildLevelSelectionPanel(nullptr, shop);
        StepFrames(1);
    }
    // Level buttons 0 .. n-1 pressable and unlocked, the rest locked.
    void ExpectOpen(int n) {
        // Checks both sides of the border: below n the button is pressable and has no lock, from n
        // on it is the reverse. ExpectOpen(0) therefore means that the whole environment is
        // locked.
        for (int i = 0; i < 20; ++i) {
            auto* b = sel->LevelButtons[i]->GetComponent<engine::Button>();
            EXPECT_EQ(b->interactable(), i < n) << "level " << i;
            EXPECT_EQ(sel->lockedImage[i]->gameObject()->activeSelf(), i >= n) << "level " << i;
        }
    }
    void Tap(const std::string& name) {
        engine::ui::PressResult r = engine::ui::Press(name);
        ASSERT_TRUE(r.delivered) << name << ": " << r.reason();
    }

    GameObject* shop = nullptr;
    NewLevelSelection* sel = nullptr;
};

TEST_F(LevelSelectionTest, FreshStoreOpensTheFirstLevelOfEnvironmentZeroOnly) {
    Open();
    // Nothing was stored, so the 1 was written by the opening itself, and for environment 0 alone.
    EXPECT_EQ(Count(0), 1);
    for (int e = 1; e < 6; ++e) EXPECT_EQ(Count(e), 0) << e;
    // Labels join environment and level, both counted from 1, so index 0 of environment 0 reads
    // "1-1".
    EXPECT_EQ(engine::ui::FindText("Level_1/Label")->text, "1-1");
    EXPECT_EQ(engine::ui::FindText("Level_20/Label")->text, "1-20");
    ExpectOpen(1);
    EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(sel->envirnSelectedImage[0]->activeSelf());
    EXPECT_EQ(sel->EnvironmentInfo->text, sel->EnvironmentTexts[0]);
}

TEST_F(LevelSelectionTest, EnvironmentUnlocksOnTapAtTheThreshold) {
    Open();
    ASSERT_EQ(sel->levelsToPlayToUnlockNewEnvironment[1], 10);
    // One short of the threshold of 10. The tap still selects and shows the environment, but opens
    // no level in it.
    SetCount(0, 9);
    Tap("Environment_2");
    EXPECT_EQ(Count(1), 0);
    ExpectOpen(0);
    EXPECT_EQ(engine::ui::FindText("Level_4/Label")->text, "2-4");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedEnvironment"), 1);

    SetCount(0, 10);
    StepFrames(1);
    EXPECT_EQ(Count(1), 0);  // passing the threshold alone unlocks nothing
    // The threshold is checked on the tap: with 10 levels open in environment 0, the same button
    // now opens the first level of the next.
    Tap("Environment_2");
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("OnceEnvironment1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedEnvironment1"), 1);
    ExpectOpen(1);
    EXPECT_TRUE(sel->LevelGlows[0]->activeSelf());
    EXPECT_FALSE(sel->LevelGlows[1]->activeSelf());
}

TEST_F(LevelSelectionTest, LevelVideoAddsOneLevelUpToTwenty) {
    Open();
    SetCount(2, 3);
    // Count and flag together are the state of an environment that has already been opened; the
    // count alone would not match what an unlock stores.
    PlayerPrefs::SetInt("OnceEnvironment2", 1);
    Tap("Environment_3");
    sel->LevelUnlockVideoCallback("incentivized_result_skipped", "");
    EXPECT_EQ(Count(2), 3);  // a video that did not complete changes nothing
    // The result text decides: only the complete result raises the count, here from 3 to 4, which
    // opens index 3 as well.
    sel->LevelUnlockVideoCallback("incentivized_result_complete", "");
    EXPECT_EQ(Count(2), 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sel->LevelButtons[i]->GetComponent<engine::Button>()->interactable(), i < 4) << i;
    EXPECT_TRUE(sel->RewardPanel->activeSelf());
    // Game time has to run before the reward panel goes off by itself; 2.6 s is enough.
    StepSeconds(2.6);
    EXPECT_FALSE(sel->RewardPanel->activeSelf());

    // At the environment's last level another completed video must not push the count to 21.
    SetCount(2, 20);
    sel->LevelUnlockVideoCallback("incentivized_result_complete", "");
    EXPECT_EQ(Count(2), 20);
}

TEST_F(LevelSelectionTest, EnvironmentVideoOpensTheEnvironmentOnShow) {
    Open();
    Tap("Environment_4");
    // Still locked, as the fresh store is far below its threshold. The video must open it without
    // that threshold being met.
    ASSERT_EQ(Count(3), 0);
    sel->ModeUnlockVideoCallback("incentivized_result_complete", "");
    EXPECT_EQ(Count(3), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedEnvironment"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("OnceEnvironment3"), 1);
    EXPECT_TRUE(LogContains("Modes Unlock  : 1"));

    SetCount(3, 5);  // an environment that has open levels keeps them
    sel->SetCallAfterWatchVideo(3);
    EXPECT_EQ(Count(3), 5);

    Tap("Environment_1");
    // Deleted so that its absence afterwards shows the callback wrote no unlock for environment 0,
    // which is open from the start.
    PlayerPrefs::DeleteKey("UnlockedEnvironment0");
    sel->ModeUnlockVideoCallback("incentivized_result_complete", "");
    EXPECT_FALSE(PlayerPrefs::HasKey("UnlockedEnvironment0"));
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedEnvironment"), 0);
}

TEST_F(LevelSelectionTest, ChoosingALevelStoresItAndOpensTheShop) {
    Open();
    // Six open levels put the border between the two buttons pressed below: Level_5 is index 4 and
    // open, Level_7 is index 6 and locked.
    SetCount(1, 6);
    PlayerPrefs::SetInt("OnceEnvironment1", 1);
    Tap("Environment_2");
    Tap("Level_5");
    // The key starts with the environment index, 1, and the value is the level index: Level_5 is
    // stored as 4.
    EXPECT_EQ(PlayerPrefs::GetInt("1Level_Num", -1), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedEnvironment"), 1);
    EXPECT_EQ(Flags(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_TRUE(LogContains("Current Environment: 1   Current Level: 4"));
    EXPECT_EQ(engine::ui::Press("Level_7").reason(), "not interactable");  // locked levels take no press
}

TEST_F(LevelSelectionTest, BackKeyLeavesForTheMainPanel) {
    Open();
    // Released only after the step, so the screen sees the key down during one whole frame.
    engine::Input::Press(engine::KeyCode::Escape);
    StepFrames(1);
    engine::Input::Release(engine::KeyCode::Escape);
    EXPECT_FALSE(sel->gameObject()->activeSelf());
    EXPECT_EQ(Flags(), (std::vector<int>{1, 0, 0}));
}

TEST_F(LevelSelectionTest, ReopeningShowsTheLastChosenEnvironment) {
    Open();
    SetCount(0, 10);
    Tap("Environment_2");
    // Hidden and shown again without a rebuild, so the environment must be kept across an opening.
    // The tap before it had met the threshold, hence one open level.
    sel->gameObject()->SetActive(false);
    sel->gameObject()->SetActive(true);
    EXPECT_EQ(sel->currentEnvironment, 1);
    EXPECT_EQ(engine::ui::FindText("Level_1/Label")->text, "2-1");
    ExpectOpen(1);
}

// The single-row list: three levels, each with a number label and a marker.
class LevelManagerTest : public RuntimeFixture {
protected:
    // Builds three buttons whose children are found by position: the number label must be child 0
    // and the marker child 1. Swapping the two Create calls would break Marker and the label
    // check.
    LevelManager* Make() {
        engine::WakeScope scope;
        auto* g = GameObject::Create("LevelManager");
        // The list gets its sprites, cash label and buttons while the WakeScope is open, which it
        // is until the return.
        auto* list = g->AddComponent<LevelManager>();
        list->LockedImage = engine::Sprite("locked");
        list->UnlockedImage = engine::Sprite("unlocked");
        list->CashTxt = GameObject::Create("CashTxt", g->transform())->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            auto* b = GameObject::Create("Level" + std::to_string(i + 1), g->transform());
            b->AddComponent<engine::Image>();
            GameObject::Create("Number", b->transform())->AddComponent<engine::Text>();
            GameObject::Create("Marker", b->transform());
            list->Levels.emplace_back(b->AddComponent<engine::Button>());
        }
        return list;
    }
    static bool Marker(LevelManager* l, int i) {
        return l->Levels[i]->transform()->GetChild(1)->gameObject()->activeSelf();
    }
    static std::string Sprite(LevelManager* l, int i) {
        return l->Levels[i]->GetComponent<engine::Image>()->sprite.name;
    }
};

TEST_F(LevelManagerTest, NoCompletedLevelsPreselectsTheFirst) {
    GameConfiguration::setTotalCash(321);
    LevelManager* list = Make();
    StepFrames(1);
    // Level numbers in this list count from 1, so the preselected level is 1 while its button is
    // Levels[0].
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), 1);
    EXPECT_EQ(list->CashTxt->text, "321");
    EXPECT_EQ(Sprite(list, 0), "unlocked");
    EXPECT_EQ(Sprite(list, 1), "locked");
    EXPECT_TRUE(Marker(list, 0));
    EXPECT_FALSE(Marker(list, 1));
    EXPECT_EQ(list->Levels[2]->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, "3");

    list->LevelClicked(3);  // locked: only the click
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), 1);
    EXPECT_TRUE(Marker(list, 0));
}

TEST_F(LevelManagerTest, VideoOpensOneMoreLevelUpToTheRowLength) {
    // Two open levels preselect the later one, which is button index 1.
    PlayerPrefs::SetInt("CompletedLevels", 2);
    LevelManager* list = Make();
    StepFrames(1);
    EXPECT_TRUE(Marker(list, 1));
    // Choosing an open level moves the marker as well as the stored number, so only one of these
    // two buttons shows it.
    list->LevelClicked(1);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), 1);
    EXPECT_TRUE(Marker(list, 0));
    EXPECT_FALSE(Marker(list, 1));
    // The count goes from 2 to 3, the third button changes to the unlocked sprite, and the marker
    // moves to it from level 1.
    list->UnlockLevelVideoCallback("incentivized_result_complete", "");
    EXPECT_EQ(PlayerPrefs::GetInt("CompletedLevels"), 3);
    EXPECT_EQ(Sprite(list, 2), "unlocked");
    EXPECT_TRUE(Marker(list, 2));
    // The row has three buttons, so a further completed video must leave the count at 3.
    list->UnlockLevelVideoCallback("incentivized_result_complete", "");
    EXPECT_EQ(PlayerPrefs::GetInt("CompletedLevels"), 3);
}

}  // namespace
