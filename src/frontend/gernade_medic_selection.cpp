// See gernade_medic_selection.h.
#include "frontend/gernade_medic_selection.h"

#include "frontend/generic_popup.h"
#include "frontend/main_menu_controller.h"
#include "frontend/main_menu_link.h"
#include "frontend/top_bar_gameplay.h"
#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"
#include "wallet/cash_bundles_screen.h"

using namespace engine;

namespace {

// Shows one of two items, grenade or medikit, and sells it for wallet cash. ShowItem switches
// models, texts and arrows and records the choice in currentItemIndex, which BuyItem reads to pick
// the price and the key. The totals are copies of the stored stock: loaded in OnEnable, refreshed
// when Update sees a stock change, and set from the store's answer after a purchase. Registration
// as a stock display lasts from OnEnable to OnDisable. Back returns to the menu or the mission,
// while Next goes on to the loading screen.
void SetShown(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// Only the count of the item on show is visible: its text's parent object.
void ShowCountOf(const Ref<Text>& text, bool on) {
    if (!text) return;
    // A text without a parent is switched itself.
    Transform* parent = text->transform()->parent();
    (parent ? parent->gameObject() : text->gameObject())->SetActive(on);
}

}  // namespace

void GernadeMedicSelection::OnEnable() {
    GameConfiguration::RegisterStockDisplay(this);
    totalGernade = GameConfiguration::StockCount(GameConfiguration::KEY_GRENADE);
    totalMedic = GameConfiguration::StockCount(GameConfiguration::KEY_MEDIKIT);
    // A stored 0 means the starting gift is still due. One is added to what is already owned, so 0
    // becomes 1 and 2 becomes 3, and the mark set to 1 keeps later openings from repeating it.
    if (GameConfiguration::GetIntegerKeyValue(PrefKey::FirstTime) == 0) {
        ++totalGernade;
        ++totalMedic;
        PrefsBatch gift;  // both counts and the "given" mark, or none of them
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_GRENADE, totalGernade);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT, totalMedic);
        GameConfiguration::SetIntegerKeyValue(PrefKey::FirstTime, 1);
    }
    ShowCounts();
}

void GernadeMedicSelection::OnDisable() { GameConfiguration::UnregisterStockDisplay(this); }

// OnEnable fills the counts but picks no item; Start makes the grenade the first one on show.
void GernadeMedicSelection::Start() { Initialization(); }

void GernadeMedicSelection::Update() {
    if (!GameConfiguration::StockChangedFor(this)) return;
    UpdateGrenadeMediKitUI();
    Log::Info("Yes Its Purchased ");
}

void GernadeMedicSelection::ShowCounts() {
    if (totalGernadeText) totalGernadeText->text = std::to_string(totalGernade);
    if (totalMedicKitsText) totalMedicKitsText->text = std::to_string(totalMedic);
}

void GernadeMedicSelection::ShowItem(bool grenade) {
    SetShown(gernadeModel, grenade);
    SetShown(gernadeSpecs, grenade);
    SetShown(medicKitModel, !grenade);
    SetShown(medicKitSpecs, !grenade);
    if (itemPriceText) itemPriceText->text = std::to_string(grenade ? gernadePrice : medicKitPrice);
    if (descriptionText) descriptionText->text = grenade ? gernadeDescriptionString : medicDescriptionString;
    ShowCounts();
    ShowCountOf(totalGernadeText, grenade);
    ShowCountOf(totalMedicKitsText, !grenade);
    // With two items only one direction is open: from the grenade rightwards, from the medikit
    // back left.
    SetShown(leftArrow, !grenade);
    SetShown(rightArrow, grenade);
    currentItemIndex = grenade ? 0 : 1;
}

void GernadeMedicSelection::Initialization() { ShowItem(true); }
void GernadeMedicSelection::RightArrow() { ShowItem(false); }
void GernadeMedicSelection::LeftArrow() { Initialization(); }

void GernadeMedicSelection::BuyItem() {
    const bool grenade = currentItemIndex == 0;
    const int price = grenade ? gernadePrice : medicKitPrice;
    const int cash = GameConfiguration::getTotalCash();
    // Cash equal to the price is enough: 500 for a price of 500 leaves 0. Falling short opens the
    // cash bundles and changes no stock.
    if (cash < price) {
        if (auto* screen = CashBundlesScreen::Instance()) screen->ShowCashBundleScreen();
        return;
    }
    const std::string& key = grenade ? GameConfiguration::KEY_GRENADE : GameConfiguration::KEY_MEDIKIT;
    // Declared outside the batch's block, because the count is needed after the batch has closed.
    int owned = 0;
    {
        PrefsBatch purchase;  // the unit and its price land together
        owned = GameConfiguration::AddToIntKey(key, 1);
        GameConfiguration::setTotalCash(cash - price);
    }
    // The screen's copy follows the store: a stock spent in the mission since the screen
    // opened is not written back.
    (grenade ? totalGernade : totalMedic) = owned;
    ShowCounts();
    // Raised once the batch has closed, so a display that rereads the store finds the new count.
    GameConfiguration::RaiseStockChanged();
    if (auto* popup = GenericPopup::Instance()) popup->SetMessageText("Success", grenade ? " 1 Gernade" : " 1 MediKit");
}

void GernadeMedicSelection::UpdateGrenadeMediKitUI() {
    totalGernade = GameConfiguration::StockCount(GameConfiguration::KEY_GRENADE);
    totalMedic = GameConfiguration::StockCount(GameConfiguration::KEY_MEDIKIT);
    ShowCounts();
}

void GernadeMedicSelection::Back() {
    if (auto* counter = EnemyCounter::instance->get()) counter->isMedicKit = true;
    if (auto* menu = MainMenuController::instance.get().get()) Show(menu->ItemSelectionPanel, true);
    gameObject()->SetActive(false);
    Time::setTimeScale(1.0f);
    // Without a GameStat there is no mission display to bring back, and this part is skipped.
    if (auto* outcome = GameStat::instance->get()) {
        SetShown(outcome->playerCanvas, true);
        SetShown(outcome->miniMapCanvas, true);
        if (outcome->playerCrossHairImage) outcome->playerCrossHairImage->setEnabled(true);
    }
}

void GernadeMedicSelection::Next() {
    // A purchase's message goes with the menu: its hide runs on game time, and the mission's
    // briefing freezes the game, so a message still up would stay over the briefing's OK.
    if (auto* popup = GenericPopup::Instance()) popup->DelayForPopupDisable();
    main_menu_link::ShowLoadingScreen();
    if (auto* bar = TopBarGameplay::Instance()) bar->HideTopBar();
    gameObject()->SetActive(false);
}
