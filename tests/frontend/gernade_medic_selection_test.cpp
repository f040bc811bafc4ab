// The grenade and medikit shop: the one-time gift, purchases as one batch with the cash
// screen when short, the stock-changed flag, and Back / Next.
#include <gtest/gtest.h>

#include "frontend/gernade_medic_selection.h"
#include "platform/ui/ui_query.h"
#include "scenes/main_menu/menu_panels.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/scene_widgets.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"
#include "wallet/cash_bundles_screen.h"

using namespace engine;

namespace {

// Opens the grenade and medikit shop, presses its buttons and compares stock, cash and labels.
// Prices supplies fixed content, so the expected sums follow from 400 for a grenade and 300 for a
// medikit. The fixture builds the cash screen before the shop, since a purchase that falls short
// brings that screen up. Open triggers the first-time gift, so the stock in these tests counts
// from 1, not 0.
PanelsContent Prices() {
    PanelsContent c;
    c.grenadePrice = 400;
    c.medicKitPrice = 300;
    c.grenadeDescription = "boom";
    c.medicKitDescription = "heal";
    return c;
}

class GernadeMedicTest : public RuntimeFixture {
protected:
    void SetUp() override {
        screen = BuildCashBundlesScreen();
        canvas = SceneWidgets::AddCanvas("Canvas")->transform();
        shop = BuildGernadeMedicPanel(canvas, Prices(), true);
    }
    void Open() {
        shop->gameObject()->SetActive(true);
        StepFrames(1);
    }
    void Tap(const char* name) {
        auto r = ui::Press(name);
        // A failed ASSERT returns from this helper only, so the test that called it keeps running.
        ASSERT_TRUE(r.delivered) << name << ": " << r.reason();
        StepFrames(1);
    }
    static int Stock(const std::string& key) { return GameConfiguration::GetIntegerKeyValue(key); }

    CashBundlesScreen* screen = nullptr;
    Transform* canvas = nullptr;
    GernadeMedicSelection* shop = nullptr;
};

TEST_F(GernadeMedicTest, FirstOpeningGivesOneOfEachOnce) {
    Open();
    EXPECT_EQ(Stock(GameConfiguration::KEY_GRENADE), 1);
    EXPECT_EQ(Stock(GameConfiguration::KEY_MEDIKIT), 1);
    EXPECT_EQ(shop->totalGernadeText->text, "1");
    // Two more openings follow. The stored first-time key must keep the gift from being given
    // again, so both stocks stay at 1.
    shop->gameObject()->SetActive(false);
    Open();
    shop->gameObject()->SetActive(false);
    Open();
    EXPECT_EQ(Stock(GameConfiguration::KEY_GRENADE), 1);
    EXPECT_EQ(Stock(GameConfiguration::KEY_MEDIKIT), 1);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::FirstTime), 1);
}

TEST_F(GernadeMedicTest, PurchasesByCash) {
    struct Case {
        const char* name;
        bool medikit;
        int cash;
        int grenades, medikits, cashAfter;
        bool cashScreen;
    };
    // The gift makes each stock 1 first.
    const Case cases[] = {
        {"grenade, exact price", false, 400, 2, 1, 0, false},
        {"medikit with plenty", true, 1000, 1, 2, 700, false},
        {"medikit one short", true, 299, 1, 1, 299, true},
        {"grenade with none", false, 0, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        // Also clears the first-time key, so the gift is given anew in each case. It has to come
        // before the cash is set, or it would wipe that too.
        prefs().DeleteAll();
        screen->HideCashBundleScreen();
        GameConfiguration::setTotalCash(c.cash);
        // Closed after the cash is set, so Open is a real opening on this case's values.
        shop->gameObject()->SetActive(false);
        Open();
        // The screen keeps the item it last showed.
        if (c.medikit != (shop->currentItemIndex == 1)) Tap(c.medikit ? "rightArrow" : "leftArrow");
        EXPECT_EQ(shop->currentItemIndex, c.medikit ? 1 : 0) << c.name;
        EXPECT_EQ(shop->itemPriceText->text, c.medikit ? "300" : "400") << c.name;
        Tap("GernadeBuyBtn");
        EXPECT_EQ(Stock(GameConfiguration::KEY_GRENADE), c.grenades) << c.name;
        EXPECT_EQ(Stock(GameConfiguration::KEY_MEDIKIT), c.medikits) << c.name;
        EXPECT_EQ(GameConfiguration::getTotalCash(), c.cashAfter) << c.name;
        EXPECT_EQ(screen->_UIRoot->activeSelf(), c.cashScreen) << c.name;
        // Only the count of the item on show is compared, as the other item's count is hidden.
        const Ref<Text>& shown = c.medikit ? shop->totalMedicKitsText : shop->totalGernadeText;
        EXPECT_EQ(shown->text, std::to_string(c.medikit ? c.medikits : c.grenades)) << c.name;
    }
}

TEST_F(GernadeMedicTest, OnlyTheItemOnShowAndItsCountAreVisible) {
    Open();
    Tap("rightArrow");
    EXPECT_TRUE(shop->medicKitModel->activeSelf());
    EXPECT_FALSE(shop->gernadeModel->activeSelf());
    // Find comes back empty for a hidden widget, so this checks visibility and not mere existence.
    EXPECT_FALSE(ui::Find("GernadeCount"));
    EXPECT_TRUE(ui::Find("MedicKitCount"));
    EXPECT_EQ(shop->descriptionText->text, "heal");
    Tap("leftArrow");
    EXPECT_TRUE(ui::Find("GernadeCount"));
    // The grenade is the first item, so there is nothing to its left and that arrow is hidden.
    EXPECT_FALSE(ui::Find("leftArrow"));
    EXPECT_TRUE(ui::Find("rightArrow"));
}

TEST_F(GernadeMedicTest, AGrantElsewhereRefreshesTheCountsOnce) {
    Open();
    // The call adds to the stock instead of replacing it: 1 from the gift + 3 = 4.
    GameConfiguration::setMediKit(3);  // a gift panel's grant: stock + 3, flag raised
    StepFrames(1);
    EXPECT_EQ(shop->totalMedicKitsText->text, "4");
    EXPECT_EQ(LogCount("Yes Its Purchased "), 1u);
    // Three further frames without a second log line show that the flag was lowered by the first
    // refresh.
    StepFrames(3);
    EXPECT_EQ(LogCount("Yes Its Purchased "), 1u);
}

}  // namespace
