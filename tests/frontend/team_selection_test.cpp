// The team screen on its built panel: the free team mate on a fresh store, buying at the price
// and one short of it, one tap acting once however often the screen opened, browsing and
// equipping, and the stat bars settling on the entry's values.
#include <gtest/gtest.h>

#include <string>

#include "frontend/team_selection.h"
#include "platform/ui/ui_query.h"
#include "scenes/content/progression_content.h"
#include "scenes/main_menu/progression_panels.h"
#include "scenes/scene_widgets.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using engine::PlayerPrefs;

namespace {

class TeamSelectionTest : public RuntimeFixture {
protected:
    // A case of a table opens on a screen of its own: the last one's objects go first.
    void Open() {
        if (canvas) {
            engine::Destroy(canvas);
            StepFrames(1);
        }
        canvas = SceneWidgets::AddCanvas("Canvas");
        team = BuildTeamSelectionPanel(canvas->transform());
        team->gameObject()->SetActive(true);
        StepFrames(1);
    }
    void Reopen() {
        team->gameObject()->SetActive(false);
        StepFrames(1);
        team->gameObject()->SetActive(true);
        StepFrames(1);
    }
    static void Tap(const std::string& name) {
        const engine::ui::PressResult r = engine::ui::Press(name);
        EXPECT_TRUE(r.delivered) << name << ": " << r.reason();
    }
    bool Equipped(int i) const { return team->itemsList[static_cast<std::size_t>(i)].equippedImage->activeSelf(); }
    bool SelectShown() const { return team->selectBtn->gameObject()->activeSelf(); }
    bool PurchaseShown() const { return team->purchaseBtn->gameObject()->activeSelf(); }

    engine::GameObject* canvas = nullptr;
    TeamSelection* team = nullptr;
};

TEST_F(TeamSelectionTest, FreshStoreGivesPhoniexAndShowsEntryZeroEquipped) {
    Open();
    EXPECT_EQ(PlayerPrefs::GetInt("Phoniex"), 1);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("TeamMember"), 0);
    EXPECT_EQ(team->counter, 0);
    EXPECT_EQ(team->memberName->text, "Phoniex");
    EXPECT_TRUE(Equipped(0));
    EXPECT_FALSE(Equipped(1));
    EXPECT_FALSE(Equipped(2));
    EXPECT_TRUE(team->itemsList[0].teamMembers->activeSelf());
    EXPECT_FALSE(team->itemsList[1].teamMembers->activeSelf());
    // Owned and equipped already: neither buy nor equip is offered.
    EXPECT_FALSE(PurchaseShown());
    EXPECT_FALSE(SelectShown());
}

TEST_F(TeamSelectionTest, BuyingAtThePriceAndOneShort) {
    struct Case {
        int cash;
        bool bought;
        int cashAfter;
    };
    for (Case c : {Case{2500, true, 500}, Case{1999, false, 1999}}) {
        SCOPED_TRACE(c.cash);
        PlayerPrefs::DeleteAll();
        Open();
        Tap("TeamEntry_2");
        ASSERT_EQ(team->itemsList[1].memberName, "Viper");
        ASSERT_EQ(team->itemsList[1].memberPrice, 2000);
        EXPECT_EQ(team->memberPrice->text, "2000");
        GameConfiguration::setTotalCash(c.cash);
        Tap("TeamPurchaseBtn");
        EXPECT_EQ(GameConfiguration::getTotalCash(), c.cashAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Viper"), c.bought ? 1 : 0);
        EXPECT_EQ(SelectShown(), c.bought);
        EXPECT_EQ(PurchaseShown(), !c.bought);
        // Buying does not equip.
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("TeamMember"), 0);
    }
}

TEST_F(TeamSelectionTest, OneTapActsOnceHoweverOftenTheScreenOpened) {
    GameConfiguration::setTotalCash(10000);
    Open();
    Reopen();
    Reopen();
    Tap("TeamEntry_3");
    Tap("TeamPurchaseBtn");
    EXPECT_EQ(GameConfiguration::getTotalCash(), 10000 - team->itemsList[2].memberPrice);
    Tap("TeamSelectBtn");
    EXPECT_EQ(LogCount("Item Selected : Ghost"), 1u);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("TeamMember"), 2);
}

TEST_F(TeamSelectionTest, BrowsingAndEquipping) {
    PlayerPrefs::SetInt("Viper", 1);
    Open();
    Tap("TeamEntry_2");  // owned, not equipped
    EXPECT_TRUE(SelectShown());
    EXPECT_TRUE(team->selectedIndicator[1]->activeSelf());
    EXPECT_FALSE(team->selectedIndicator[0]->activeSelf());
    EXPECT_TRUE(team->itemsList[1].teamMembers->activeSelf());
    EXPECT_FALSE(team->itemsList[0].teamMembers->activeSelf());
    Tap("TeamSelectBtn");
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("TeamMember"), 1);
    EXPECT_EQ(team->selectedMember, 1);
    EXPECT_TRUE(Equipped(1));
    EXPECT_FALSE(Equipped(0));
    EXPECT_FALSE(SelectShown());
    Tap("TeamEntry_1");  // owned, no longer equipped
    EXPECT_TRUE(SelectShown());
    Tap("TeamEntry_2");  // the equipped one
    EXPECT_FALSE(SelectShown());
    // Not owned: equipping it anyway changes nothing.
    team->SelectTeamMember(2);
    EXPECT_TRUE(PurchaseShown());
    team->OnSelectBtnClick();
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue("TeamMember"), 1);
    EXPECT_TRUE(Equipped(1));
    // The next visit shows the stored choice equipped.
    Reopen();
    EXPECT_TRUE(Equipped(1));
    EXPECT_FALSE(Equipped(0));
}

TEST_F(TeamSelectionTest, StatBarsSettleOnTheEntrysValues) {
    Open();
    Tap("TeamEntry_3");
    StepSeconds(6.0);
    const TeamSelection::ItemsList& ghost = team->itemsList[2];
    EXPECT_EQ(team->healthFiller->fillAmount(), ghost.healthValue);
    EXPECT_EQ(team->damageFiller->fillAmount(), ghost.damageValue);
    EXPECT_EQ(team->fireRateFiller->fillAmount(), ghost.fireRateValue);
    EXPECT_EQ(team->accuracyFiller->fillAmount(), ghost.accuracyValue);
}

TEST_F(TeamSelectionTest, AStoredChoiceOutsideTheListShowsTheFreeTeamMate) {
    GameConfiguration::SetIntegerKeyValue("TeamMember", 7);
    Open();
    EXPECT_EQ(team->selectedMember, 0);
    EXPECT_TRUE(Equipped(0));
}

}  // namespace
