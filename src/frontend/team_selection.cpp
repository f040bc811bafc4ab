// The team screen. See team_selection.h.
#include "frontend/team_selection.h"

#include "analytics/tark_analytics_manager.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "frontend/main_menu_link.h"
#include "frontend/stat_bar.h"
#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

// Drives the screen where team mates are browsed, bought and equipped. The counter field is the
// entry on show and selectedMember the equipped one; both index itemsList. OnEnable resets the
// view, SelectTeamMember moves the counter, and InitItem redraws the panel and buttons from it.
// Ownership and the equipped index live in the preferences, while Equipped reads the badge on
// screen, so ShowEquipped has to run before that check.
void SetShown(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void SetShown(const Ref<Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}

bool Showing(const Ref<GameObject>& object) { return object && object->activeSelf(); }

void StepBar(const Ref<Image>& filler, float value) {
    if (filler) stat_bar::Step(*filler, value);
}

}  // namespace

bool TeamSelection::Owned(const ItemsList& entry) { return PlayerPrefs::GetInt(entry.memberName, 0) == 1; }

// An index outside the list reads as 0: with four entries, 3 stays 3 while 4 or -1 gives 0. An
// empty list also gives 0, so callers must check for entries before indexing.
int TeamSelection::StoredMember() const {
    const int stored = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_TEAM_MEMBER);
    return stored >= 0 && static_cast<std::size_t>(stored) < itemsList.size() ? stored : 0;
}

// Reads the badge's active flag, not the store, so an entry without a badge image never counts as
// equipped.
bool TeamSelection::Equipped(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < itemsList.size() &&
           Showing(itemsList[static_cast<std::size_t>(index)].equippedImage);
}

void TeamSelection::ShowEquipped(int index) {
    // Clearing each badge first keeps at most one lit; an index out of range leaves none.
    for (const ItemsList& entry : itemsList) SetShown(entry.equippedImage, false);
    if (index >= 0 && static_cast<std::size_t>(index) < itemsList.size())
        SetShown(itemsList[static_cast<std::size_t>(index)].equippedImage, true);
}

void TeamSelection::Awake() { instance = Ref<TeamSelection>(this); }

void TeamSelection::OnEnable() {
    CrossPromoHideIcons();
    for (const auto& indicator : selectedIndicator) SetShown(indicator, false);
    for (const ItemsList& entry : itemsList) SetShown(entry.teamMembers, false);
    // Browsing starts at entry 0, whichever member is equipped; InitItem below then hides the
    // equipped model unless it is entry 0.
    counter = 0;
    PlayerPrefs::SetInt(kFreeMember, 1);
    // Bound once: opening the screen again must not make one tap buy twice.
    if (!buttonsBound_) {
        buttonsBound_ = true;
        const Ref<TeamSelection> self(this);
        if (selectBtn)
            selectBtn->onClick.AddListener([self] {
                if (self) self.get()->OnSelectBtnClick();
            });
        if (purchaseBtn)
            purchaseBtn->onClick.AddListener([self] {
                if (self) self.get()->OnPurchaseBtnClick();
            });
    }
    selectedMember = StoredMember();
    if (!itemsList.empty()) {
        const ItemsList& equipped = itemsList[static_cast<std::size_t>(selectedMember)];
        SetShown(equipped.teamMembers, true);
        if (memberName) memberName->text = equipped.memberName;
    }
    SetShown(selectBtn, false);
    ShowEquipped(selectedMember);
    InitItem();
    // The entry on show may be the equipped one, which offers no select button.
    if (Equipped(counter)) SetShown(selectBtn, false);
}

void TeamSelection::OnDisable() { CrossPromoShowIcons(ScreeName::MainMenu); }

void TeamSelection::FixedUpdate() {
    if (counter < 0 || static_cast<std::size_t>(counter) >= itemsList.size()) return;
    const ItemsList& entry = itemsList[static_cast<std::size_t>(counter)];
    StepBar(healthFiller, entry.healthValue);
    StepBar(damageFiller, entry.damageValue);
    StepBar(fireRateFiller, entry.fireRateValue);
    StepBar(accuracyFiller, entry.accuracyValue);
}

// Draws the entry at counter and hides the models of the others. It decides the buttons by
// ownership alone, so an owned entry gets the select button even when equipped; callers that may
// show the equipped entry hide that button afterwards.
void TeamSelection::InitItem() {
    for (std::size_t i = 0; i < itemsList.size(); ++i) {
        const ItemsList& entry = itemsList[i];
        Log::Info("Counter Value " + std::to_string(counter));
        if (static_cast<int>(i) != counter) {
            SetShown(entry.teamMembers, false);
            continue;
        }
        Log::Info("this is Initial Method");
        SetShown(entry.teamMembers, true);
        if (memberName) memberName->text = entry.memberName;
        if (memberPrice) memberPrice->text = std::to_string(entry.memberPrice);
        // Only switched on here; callers clear the earlier indicator first. The list may be
        // shorter than itemsList, hence the bounds test.
        if (i < selectedIndicator.size()) SetShown(selectedIndicator[i], true);
        const bool owned = Owned(entry);
        SetShown(selectBtn, owned);
        SetShown(purchaseBtn, !owned);
    }
}

void TeamSelection::SelectTeamMember(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= itemsList.size()) {
        Log::Warning("TeamSelection: no team mate " + std::to_string(index));
        return;
    }
    // Set before InitItem, which draws whatever counter points at; FixedUpdate also takes its bar
    // values from it.
    counter = index;
    for (const auto& indicator : selectedIndicator) SetShown(indicator, false);
    for (const ItemsList& entry : itemsList) SetShown(entry.teamMembers, false);
    const ItemsList& entry = itemsList[static_cast<std::size_t>(index)];
    SetShown(entry.teamMembers, true);
    if (static_cast<std::size_t>(index) < selectedIndicator.size()) SetShown(selectedIndicator[index], true);
    if (memberName) memberName->text = entry.memberName;
    InitItem();
    if (Equipped(index)) SetShown(selectBtn, false);
    main_menu_link::Click();
}

void TeamSelection::OnSelectBtnClick() {
    if (counter < 0 || static_cast<std::size_t>(counter) >= itemsList.size()) return;
    const ItemsList& entry = itemsList[static_cast<std::size_t>(counter)];
    if (!Owned(entry)) return;
    Log::Info("Item Selected : " + entry.memberName);
    PlayerPrefs::SetInt(GameConfiguration::KEY_TEAM_MEMBER, counter);
    selectedMember = StoredMember();
    SetShown(selectBtn, false);
    ShowEquipped(counter);
    main_menu_link::Click();
}

void TeamSelection::OnPurchaseBtnClick() {
    if (counter < 0 || static_cast<std::size_t>(counter) >= itemsList.size()) return;
    const ItemsList& entry = itemsList[static_cast<std::size_t>(counter)];
    // Owned already: the button is hidden then, and nothing is charged twice.
    if (Owned(entry)) return;
    const int cash = GameConfiguration::getTotalCash();
    // A price equal to the cash passes and leaves 0: 500 held against a price of 500 buys, while
    // 499 returns without a change.
    if (cash < entry.memberPrice) return;
    {
        // The team mate and its price land together.
        PrefsBatch purchase;
        PlayerPrefs::SetInt(entry.memberName, 1);
        GameConfiguration::setTotalCash(cash - entry.memberPrice);
    }
    if (auto* analytics = TarkAnalyticsManager::Instance())
        analytics->LogEvent("Friend_" + std::to_string(counter) + "_purchased");
    // Ownership has just changed, so this redraw swaps the purchase button for the select button;
    // the new member still has to be equipped by a separate tap.
    InitItem();
    main_menu_link::Click();
}
