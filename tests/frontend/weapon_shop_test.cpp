// The weapon shop on the packaged entries (SMG3 first, PLUSER priced 500), the in-mission
// weapon panel and the model turner.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/game_play_weapon_selection.h"
#include "frontend/item_rotation_script.h"
#include "frontend/item_selection_manager.h"
#include "frontend/main_menu_controller.h"
#include "frontend/new_level_selection.h"
#include "platform/ui/ui_query.h"
#include "scenes/main_menu/menu_panels.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// The shop is built with this text and the refused purchase compares the SorryText label against
// it, so the expected notice is kept in one place.
constexpr const char* kNotEnoughCash = "Not enough cash.";

// Tests open the real panel, drive it through its buttons or handlers, and then read back widgets,
// PlayerPrefs and cash. The pointer is a plain one that stays null until Open() or a test assigns
// it, so nothing may touch it earlier.
class WeaponShopTest : public RuntimeFixture {
protected:
    // Anything the panel should find in PlayerPrefs has to be stored before this call. The one
    // frame lets the new panel run before a test looks at it.
    void Open() {
        shop = BuildItemSelectionPanel(nullptr, kNotEnoughCash);
        StepFrames(1);
    }
    bool Showing(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeSelf(); }
    // Only steps forward, relying on the wrap from entry 16 to 0 to reach an entry behind the
    // current one. A number outside 0 to 16 would never match and the loop would not end.
    void ShowEntry(int n) {
        while (shop->counter != n) shop->OnNextItemClick();
    }
    ItemSelectionManager* shop = nullptr;
};

TEST_F(WeaponShopTest, FirstVisitOwnsAndSelectsTheFirstWeapon) {
    Open();
    EXPECT_EQ(PlayerPrefs::GetInt("SMG3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_Gun"), 1);
    EXPECT_EQ(shop->counter, 0);
    EXPECT_TRUE(Showing(shop->selectBtn));
    EXPECT_FALSE(Showing(shop->purchaseBtn));
    EXPECT_FALSE(shop->coinsBtn->activeSelf());
    EXPECT_EQ(shop->itemNameTxt->text, "SMG3");
    EXPECT_TRUE(shop->selectedIndicator[0]->activeSelf());
    EXPECT_TRUE(shop->itemsList[0].itemObject->activeSelf());
    EXPECT_FALSE(shop->itemsList[1].itemObject->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("IsItemSelection"), 1);
    EXPECT_EQ(shop->hideShowTxt->text, "Hide  Panel");
}

TEST_F(WeaponShopTest, BuyingAtThePriceAndOneBelow) {
    struct Case {
        int cash;
        bool bought;
        int cashAfter;
    };
    // The two sides of the price limit: 500 against a price of 500 buys and leaves 0, while 499 is
    // refused and stays 499.
    for (Case c : {Case{500, true, 0}, Case{499, false, 499}}) {
        // Both cases share one runtime. Without the wipe, PLUSER would still be owned from the
        // first case and the purchase button check in the second would fail.
        PlayerPrefs::DeleteAll();
        Open();
        ShowEntry(1);
        ASSERT_EQ(shop->itemsList[1].itemName, "PLUSER");
        ASSERT_EQ(shop->itemsList[1].itemPrice, 500);
        ASSERT_TRUE(Showing(shop->purchaseBtn));
        // Cash is set after the panel has opened, so the purchase has to go by the balance at the
        // click.
        GameConfiguration::setTotalCash(c.cash);
        ASSERT_TRUE(shop->purchaseBtn->Click());
        EXPECT_EQ(GameConfiguration::getTotalCash(), c.cashAfter) << c.cash;
        // The default of -1 tells a missing key from a stored 0: after a refusal the key must
        // exist and hold 0.
        EXPECT_EQ(PlayerPrefs::GetInt("PLUSER", -1), c.bought ? 1 : 0) << c.cash;
        EXPECT_EQ(Showing(shop->selectBtn), c.bought) << c.cash;
        EXPECT_EQ(shop->lockImages[1]->activeSelf(), !c.bought) << c.cash;
        // A purchase also selects the weapon, storing the entry's own itemIndex. A refusal leaves
        // SelectedItem reading 0.
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedItem"), c.bought ? shop->itemsList[1].itemIndex : 0) << c.cash;
        // Short of cash: the notice stands over the shop, the model hidden behind it, until
        // its button closes it.
        EXPECT_EQ(shop->sorryPanel->activeSelf(), !c.bought) << c.cash;
        EXPECT_EQ(shop->itemViewCamera->activeSelf(), c.bought) << c.cash;
        if (!c.bought) {
            EXPECT_EQ(engine::ui::FindText("SorryText")->text, kNotEnoughCash);
            ASSERT_TRUE(engine::ui::FindButton("SorryCloseBtn")->Click());
            EXPECT_FALSE(shop->sorryPanel->activeSelf());
            EXPECT_TRUE(shop->itemViewCamera->activeSelf());
            EXPECT_EQ(GameConfiguration::getTotalCash(), 499);
        }
        // The old shop gets a frame to go away before the next case opens another, so lookups by
        // name do not meet two shops.
        engine::Destroy(shop->gameObject());
        StepFrames(1);
    }
}

TEST_F(WeaponShopTest, BrowsingWrapsRoundBothEnds) {
    Open();
    // Going back from entry 0 lands on 16, the last entry, and the next step forward returns to 0.
    shop->OnPrevItemClick();
    EXPECT_EQ(shop->counter, 16);
    EXPECT_EQ(shop->itemNameTxt->text, "BAZOOKA");
    EXPECT_TRUE(shop->itemsList[16].itemObject->activeSelf());
    EXPECT_TRUE(shop->selectedIndicator[0]->activeSelf());  // browsing leaves the highlight
    shop->OnNextItemClick();
    EXPECT_EQ(shop->counter, 0);
    EXPECT_EQ(shop->itemNameTxt->text, "SMG3");
    EXPECT_EQ(shop->itemPriceTxt->text, std::to_string(shop->itemsList[0].itemPrice));
}

TEST_F(WeaponShopTest, KeyFiveIsOwnedInTheShopButNotInTheMission) {
    // Both values are stored before the shop opens. The shop accepts 5 as owned, while the mission
    // panel opens a button only for 1, so the same PLUSER value must give opposite answers in the
    // two panels.
    PlayerPrefs::SetInt("PLUSER", 5);
    PlayerPrefs::SetInt("BLASTER", 1);
    Open();
    ShowEntry(1);
    EXPECT_TRUE(Showing(shop->selectBtn));
    EXPECT_FALSE(shop->lockImages[1]->activeSelf());

    std::vector<int> switched;
    GamePlayWeaponSelection* panel = BuildWeaponSelectionPanel(nullptr, [&](int n) { switched.push_back(n); });
    // Weapon numbers start at 1 and the button list at 0, so weapon 2 is weaponsBtns[1]. Locked
    // needs both signs at once: the button refuses input and its second child is showing.
    auto locked = [&](int number) {
        auto& b = panel->weaponsBtns[number - 1];
        return !b->interactable() && b->transform()->GetChild(1)->gameObject()->activeSelf();
    };
    EXPECT_FALSE(locked(1));
    EXPECT_TRUE(locked(2));   // 5 counts only in the shop
    EXPECT_FALSE(locked(3));  // 1 opens the in-mission button
    EXPECT_TRUE(locked(4));
    // A click on a locked button reports false and must not reach the callback, which is why the
    // recorded list holds 3 alone.
    EXPECT_FALSE(engine::ui::FindButton("Weapon_2")->Click());
    EXPECT_TRUE(engine::ui::FindButton("Weapon_3")->Click());
    EXPECT_EQ(switched, std::vector<int>{3});

    // A second panel gives way to the first.
    engine::Ref<GamePlayWeaponSelection> second = BuildWeaponSelectionPanel(nullptr, {});
    // Checked before and after a frame, because the second panel must not take over the instance
    // even briefly. Its Ref turns empty once the duplicate is gone.
    EXPECT_TRUE(GamePlayWeaponSelection::instance.get() == panel);
    StepFrames(1);
    EXPECT_TRUE(GamePlayWeaponSelection::instance.get() == panel);
    EXPECT_FALSE(second);
}

TEST_F(WeaponShopTest, StatBarsGlideAndSettleOnTheEntrysValues) {
    Open();
    shop->damageValue[3] = 0.8f;
    shop->NewGunSelectON(3);
    float before = shop->damageFiller->fillAmount();
    // One frame must leave the bar strictly between its old fill and 0.8, which shows that it
    // glides instead of jumping.
    StepFrames(1);
    float after = shop->damageFiller->fillAmount();
    EXPECT_GT(after, before);
    EXPECT_LT(after, 0.8f);
    // Long enough for the glide to finish, so the fill can be compared with the exact target. The
    // label shows the value times 100: 0.8 becomes "80".
    StepSeconds(20.0);
    EXPECT_FLOAT_EQ(shop->damageFiller->fillAmount(), 0.8f);
    EXPECT_EQ(shop->damage->text, "80");
    shop->NewGunSelectON(0);  // and back down toward the first entry's value
    StepSeconds(20.0);
    // The cast drops the fraction, so the label is expected to truncate rather than round.
    EXPECT_EQ(shop->damage->text, std::to_string(static_cast<int>(shop->damageValue[0] * 100.0f)));
}

TEST_F(WeaponShopTest, SelectCarriesTheOwnedWeaponOnShow) {
    Open();
    // Clicking an entry in the list stores its number counted from 1, so list index 1 becomes 2,
    // even though the weapon has not been bought.
    ASSERT_TRUE(engine::ui::FindButton("Entry_PLUSER")->Click());  // locked entry: stores its number
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_Gun"), 2);
    // Back to SMG3, which is owned and so offers the select button. Selecting it must replace the
    // stored 2 with 1.
    shop->OnPrevItemClick();
    ASSERT_TRUE(shop->selectBtn->Click());
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_Gun"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedItem"), shop->itemsList[0].itemIndex);
    EXPECT_TRUE(LogContains("Item Selected : SMG3"));
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_FALSE(shop->itemViewCamera->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("IsItemSelection"), 0);
}

TEST_F(WeaponShopTest, CashGiftPaysOnTheCashAtTheClick) {
    Open();
    GameConfiguration::setTotalCash(200);
    // The click remembers the cash of that moment, 200, and the reward is later worked out from
    // it: 200 + 100 = 300, not 350.
    shop->OnWatchVideoBtnClick2();
    GameConfiguration::setTotalCash(250);  // arrives while the video plays: overwritten
    // A skipped video pays nothing and leaves the 250 alone. The remembered 200 survives it, since
    // the completed result below still pays out from it without a new click.
    shop->CashGiftVideoCallback("incentivized_result_skipped", "");
    EXPECT_EQ(GameConfiguration::getTotalCash(), 250);
    // Switched off by hand so that the check after 2.6 seconds can only pass if the reward brings
    // the camera back.
    shop->itemViewCamera->SetActive(false);
    shop->CashGiftVideoCallback("incentivized_result_complete", "");
    EXPECT_EQ(GameConfiguration::getTotalCash(), 300);
    StepSeconds(2.6);
    EXPECT_TRUE(shop->itemViewCamera->activeSelf());

    // A wallet at the top of the int range stays there rather than wrapping.
    GameConfiguration::setTotalCash(std::numeric_limits<int>::max() - 50);
    // The click remembers a balance 50 below the limit, so adding 100 would overshoot by 50. The
    // sum has to be capped at the largest int.
    shop->OnWatchVideoBtnClick2();
    shop->CashGiftVideoCallback("incentivized_result_complete", "");
    EXPECT_EQ(GameConfiguration::getTotalCash(), std::numeric_limits<int>::max());
}

TEST_F(WeaponShopTest, HideShowToggleAndModelTurning) {
    Open();
    ASSERT_TRUE(engine::ui::FindButton("HideShowBtn")->Click());
    EXPECT_FALSE(shop->hideShowPanel->activeSelf());
    EXPECT_EQ(shop->hideShowTxt->text, "Show  Panel");
    ASSERT_TRUE(engine::ui::FindButton("HideShowBtn")->Click());
    EXPECT_TRUE(shop->hideShowPanel->activeSelf());
    EXPECT_EQ(shop->hideShowTxt->text, "Hide  Panel");

    // 50 degrees per second of real time at any time scale above 0.
    for (float scale : {1.0f, 0.5f}) {
        engine::Transform* model = shop->itemsList[0].itemObject->transform();
        // Each pass starts from no rotation, so the angle read afterwards is that second's turn
        // alone.
        model->setRotation(engine::Quaternion{});
        // At scale 0.5 a turn driven by scaled time would reach only about 25 degrees, far outside
        // the tolerance of 2.
        engine::Time::setTimeScale(scale);
        StepSeconds(1.0);
        EXPECT_NEAR(model->eulerAngles().y, 50.0f, 2.0f) << scale;
    }
}

// The back key with the real menu controller over both panels.
TEST_F(WeaponShopTest, BackKeyClosesOnlyThePanelInFront) {
    GameObject* menuObj = nullptr;
    MainMenuController* menu = nullptr;
    NewLevelSelection* levels = nullptr;
    {
        // Holds back waking until the block ends, so the panels and the menu controller find their
        // references to each other already set.
        engine::WakeScope scope;
        menuObj = GameObject::Create("MainMenu");
        GameObject* main = GameObject::Create("MainMenuPanel", menuObj->transform());
        shop = nullptr;
        levels = BuildLevelSelectionPanel(menuObj->transform(), nullptr);
        shop = BuildItemSelectionPanel(menuObj->transform(), kNotEnoughCash);
        // Links the level panel to the shop, which is how LevelClicked(0) below can bring the shop
        // up in front of it.
        levels->GunSelection = shop->gameObject();
        menu = menuObj->AddComponent<MainMenuController>();
        menu->MainMenuPanel = main;
        menu->LevelSelectionPanel = levels->gameObject();
        menu->ItemSelectionPanel = shop->gameObject();
    }
    StepFrames(1);
    menu->MainMenuPanel->SetActive(false);
    levels->gameObject()->SetActive(true);
    StepFrames(1);
    levels->LevelClicked(0);
    ASSERT_TRUE(shop->gameObject()->activeInHierarchy());

    // One full key press. The release and its frame matter: with the key still held, a second call
    // would not count as a new press.
    auto back = [&] {
        engine::Input::Press(engine::KeyCode::Escape);
        StepFrames(1);
        engine::Input::Release(engine::KeyCode::Escape);
        StepFrames(1);
    };
    // The first press may close only the shop. The level panel behind it must survive until the
    // second press, which then returns to the main menu.
    back();
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(levels->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("IsItemSelection"), 0);
    back();
    EXPECT_FALSE(levels->gameObject()->activeSelf());
    EXPECT_TRUE(menu->MainMenuPanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("IsMainMenu"), 1);
}

}  // namespace
