// The weapon shop.
#include "frontend/item_selection_manager.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "ads/tark_ads_manager.h"

#include <cmath>

#include "analytics/tark_analytics_manager.h"
#include "frontend/main_menu_link.h"
#include "frontend/stat_bar.h"
#include "platform/core/input.h"
#include "platform/prefs/prefs_store.h"
#include "state/cash_sum.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

// Drives the shop around one number, counter, the index of the entry on show. The arrows and
// NewGunSelectON change it, InitItem redraws model, texts, lock and buttons from it, and
// FixedUpdate glides the stat bars toward that entry's values. Buying writes the cash, the
// ownership key and the selected item to the store and then redraws from there. Selecting stores
// the weapon number and hands over to the mission. OnEnable prepares each opening, while Start
// sets the defaults and puts the first entry on show.
void Show(const Ref<Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}

// The scene's lists need not be as long as itemsList: an index past the end is ignored. The
// elements are GameObjects, so the call goes to the Show for those, not to the Button one above.
void SetActiveAt(const std::vector<Ref<GameObject>>& list, std::size_t i, bool on) {
    if (i < list.size()) Show(list[i], on);
}

// Moves the bar one step per call, and the number follows the bar as it glides, not the target. A
// missing filler or a value list too short for the entry leaves both as they were. The sign of
// index is tested before the cast, because -1 turned into std::size_t would be a huge number.
void StepBar(const Ref<Image>& filler, const Ref<Text>& number, const std::vector<float>& values, int index) {
    if (!filler || index < 0 || static_cast<std::size_t>(index) >= values.size()) return;
    const float fill = stat_bar::Step(*filler, values[index]);
    // The value in percent, rounded: truncated, 0.59 (0.58999997 in single precision) would
    // read 58.
    if (number) number->text = std::to_string(static_cast<int>(std::lround(fill * 100.0f)));
}

}  // namespace

bool ItemSelectionManager::IsOwned(const ItemAttributes& item) {
    return GameConfiguration::IsWeaponOwnedForShop(item.itemName);
}

void ItemSelectionManager::Awake() {
    instance = Ref<ItemSelectionManager>(this);
    // The listener keeps a Ref and tests it at the click, so it doesn't call through a reference
    // that has gone empty.
    Ref<ItemSelectionManager> self = this;
    if (selectBtn)
        selectBtn->onClick.AddListener([self] {
            if (self) self.get()->OnSelectBtnClick();
        });
}

void ItemSelectionManager::OnEnable() {
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::ItemSelection);
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::ItemSelection);
    Show(hideShowPanel, true);
    // The label names what the next tap will do, so it must read "Hide" whenever the panel is
    // switched on. HideAndShowBtnClick keeps the same pairing.
    if (hideShowTxt) hideShowTxt->text = kHidePanel;
    Show(itemViewCamera, true);
    // A notice left open when the shop was last closed would sit over the model shown again.
    Show(sorryPanel, false);
}

void ItemSelectionManager::Start() {
    for (std::size_t i = 0; i < selectedIndicator.size(); ++i) Show(selectedIndicator[i], false);
    for (std::size_t i = 0; i < newGunSpecs.size(); ++i) Show(newGunSpecs[i], false);
    PlayerPrefs::SetInt(PrefKey::SelectedGun, 1);
    // Weapon 1 is marked as owned before the first InitItem, which reads ownership to choose
    // between the select and purchase buttons.
    PlayerPrefs::SetInt(std::string(GameConfiguration::WeaponCode(1)), 1);
    selectedItemNum = PlayerPrefs::GetInt(GameConfiguration::SelectedItemKey, 0);
    Log::Info("this is default set Item Index : " + std::to_string(selectedItemNum));
    InitItem();
    for (auto& gun : Guns) Show(gun, false);
    if (selectedGun >= 0) {
        SetActiveAt(Guns, static_cast<std::size_t>(selectedGun), true);
        SetActiveAt(selectedIndicator, static_cast<std::size_t>(selectedGun), true);
    }
    if (itemNameTxt) itemNameTxt->text = "SMG3";
    if (selectedGun == 0) {
        Show(selectBtn, true);
        Show(purchaseBtn, false);
        Show(coinsBtn, false);
    }
    // Sets counter to selectedGun and runs InitItem again, so for a valid entry the name written
    // above gives way to the entry's own itemName.
    NewGunSelectON(selectedGun);
}

void ItemSelectionManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OnBackBtnCLick();
}

// Runs on the fixed step, so the bars stand still at time scale 0. Each bar checks the length of
// its own value list, so one short list stops that bar alone.
void ItemSelectionManager::FixedUpdate() {
    StepBar(damageFiller, damage, damageValue, counter);
    StepBar(accurracyFiller, accurracy, accuracyValue, counter);
    StepBar(rangeFiller, range, rangeValue, counter);
    StepBar(fireRateFiller, fireRate, fireRateValue, counter);
    StepBar(mobilityFiller, mobility, mobilityValue, counter);
}

// Redraws from counter and the stored ownership, so it must run after either changes. For the
// entry on show, the select button and the purchase and coins buttons are opposites. A counter
// outside the list hides all the models and leaves texts and buttons untouched.
void ItemSelectionManager::InitItem() {
    for (std::size_t i = 0; i < itemsList.size(); ++i) {
        const ItemAttributes& item = itemsList[i];
        bool owned = IsOwned(item);
        // Done for entries not on show as well: an owned weapon loses its lock wherever it stands,
        // while the lock of an unowned one is switched on only when it comes on show.
        if (owned) SetActiveAt(lockImages, i, false);
        if (static_cast<int>(i) == counter) {
            Log::Info("this is Initial Method");
            Show(item.itemObject, true);
            if (itemNameTxt) itemNameTxt->text = item.itemName;
            if (itemDescriptionTxt && i < ItemDescriptions.size()) itemDescriptionTxt->text = ItemDescriptions[i];
            if (itemPriceTxt) itemPriceTxt->text = std::to_string(item.itemPrice);
            Show(selectBtn, owned);
            Show(purchaseBtn, !owned);
            Show(coinsBtn, !owned);
            SetActiveAt(lockImages, i, !owned);
        } else {
            Show(item.itemObject, false);
        }
    }
}

void ItemSelectionManager::NewGunSelectON(int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= itemsList.size()) {
        Log::Warning("ItemSelectionManager: no shop entry " + std::to_string(n));
        return;
    }
    // Must be set before InitItem, which takes the entry to draw from it.
    counter = n;
    playBtnSound();
    for (auto& s : selectedIndicator) Show(s, false);
    for (auto& s : newGunSpecs) Show(s, false);
    // The indicator moves here and not with the arrows, so while browsing it stays on the entry
    // last chosen directly.
    SetActiveAt(selectedIndicator, static_cast<std::size_t>(n), true);
    InitItem();
    // Entry 0 can be selected whatever InitItem read from the store, so this has to come after it.
    if (n == 0) {
        Show(selectBtn, true);
        Show(purchaseBtn, false);
        Show(coinsBtn, false);
    }
}

void ItemSelectionManager::OnNextItemClick() {
    if (itemsList.empty()) return;
    // Wraps past the end: with 17 entries, 16 + 1 reaches the size and becomes 0.
    counter = counter + 1 >= static_cast<int>(itemsList.size()) ? 0 : counter + 1;
    playBtnSound();
    InitItem();
}

void ItemSelectionManager::OnPrevItemClick() {
    if (itemsList.empty()) return;
    // Wraps before the start: with 17 entries, 0 - 1 is negative and becomes 16. An empty list
    // would give -1 here, hence the early return.
    counter = counter - 1 < 0 ? static_cast<int>(itemsList.size()) - 1 : counter - 1;
    playBtnSound();
    InitItem();
}

void ItemSelectionManager::OnPurchaseBtnClick() {
    if (counter < 0 || static_cast<std::size_t>(counter) >= itemsList.size()) return;
    const ItemAttributes& item = itemsList[counter];
    playBtnSound();
    int cash = GameConfiguration::getTotalCash();
    // Cash equal to the price is enough: 300 against 300 buys the weapon and leaves 0.
    if (cash < item.itemPrice) {
        PlayerPrefs::SetInt(item.itemName, 0);
        // The cash screen (CashBundlesScreen.Instance.ShowCashBundleScreen) opens here. It is
        // not in the game yet, so the scene's notice says why nothing was bought instead.
        if (sorryPanel) {
            sorryPanel->SetActive(true);
            // Despite its name this only switches the model's camera off; the panel itself was
            // shown on the line before.
            ShowSorryPanel();
        }
        return;
    }
    if (auto* analytics = TarkAnalyticsManager::Instance())
        analytics->LogEvent(TarkAnalyticsEvent::WeaponPurchased, counter + 1);
    Log::Info("Item purchased");
    {
        // The price and the weapon land together: a kill in between must not take the money
        // and keep the weapon.
        engine::PrefsBatch purchase;
        GameConfiguration::setTotalCash(cash - item.itemPrice);
        PlayerPrefs::SetInt(item.itemName, 1);
        PlayerPrefs::SetInt(GameConfiguration::SelectedItemKey, item.itemIndex);
    }
    // Follows the writes, so the entry now reads as owned: its lock goes and the select button
    // replaces the purchase button.
    InitItem();
    if (PlayerPrefs::GetInt(GameConfiguration::SoundKey, 0) == 1 && UnlockedSOund) UnlockedSOund->Play();
}

// Goes on to the mission even when the entry on show is not owned; the weapon number stored
// earlier then stands.
void ItemSelectionManager::OnSelectBtnClick() {
    if (counter >= 0 && static_cast<std::size_t>(counter) < itemsList.size()) {
        const ItemAttributes& item = itemsList[counter];
        if (PlayerPrefs::GetInt(item.itemName, 0) == 1) {
            Log::Info("Item Selected : " + item.itemName);
            PlayerPrefs::SetInt(GameConfiguration::SelectedItemKey, item.itemIndex);
        }
        // The mission carries the weapon on show. Only the entry buttons store a weapon
        // number, so after tapping a locked entry and browsing with the arrows to an owned
        // one the player would otherwise take the weapon never bought into the mission.
        int number = GameConfiguration::WeaponNumber(item.itemName);
        if (number > 0 && IsOwned(item)) PlayerPrefs::SetInt(PrefKey::SelectedGun, number);
    }
    // The main menu's Weapons button leads here without the mode question; that road plays
    // the story mission of the level last chosen.
    if (main_menu_link::TakeIsFromMainMenu()) PlayerPrefs::SetString(PrefKey::InfiniteMode, "No");
    Show(itemViewCamera, false);
    main_menu_link::GoOnFromWeaponShop();
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::ItemSelectNext);
    CrossPromoHideIcons();
    CrossPromoShowIcons(ScreeName::Loading);
    // Switching the shop off makes the next opening run OnEnable again, which brings back the
    // camera and the side panel.
    gameObject()->SetActive(false);
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::None);
}

void ItemSelectionManager::SetGunNumbersAccordingToVemra(int n) { PlayerPrefs::SetInt(PrefKey::SelectedGun, n); }

void ItemSelectionManager::OnBackBtnCLick() {
    if (main_menu_link::Exists()) {
        playBtnSound();
        main_menu_link::HideItemSelectionPanel();
    }
    // The top bar's buttons return only if the shop was entered from the main menu, whose
    // GoToGunSelection switched them off.
    if (main_menu_link::TakeIsFromMainMenu()) main_menu_link::TopBarBtnsStatus(true);
    CrossPromoHideIcons();
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::None);
}

void ItemSelectionManager::OnWatchVideoBtnClick2() {
    // Remembered before the video starts, because CashGiftVideoCallback adds the gift to this
    // figure.
    cashAtVideoClick_ = GameConfiguration::getTotalCash();
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::ItemSelectionRewarded,
                               TarkAdsManager::Bind(this, &ItemSelectionManager::CashGiftVideoCallback));
}

void ItemSelectionManager::CashGiftVideoCallback(const std::string& adState, const std::string&) {
    // Any other result, such as a video broken off, pays nothing.
    if (adState != kRewardedComplete) return;
    Log::Info("test0 : Rewarded Video Successful");
    // With 250 at the click the cash is set to 350, whatever it holds by now.
    GameConfiguration::setTotalCash(CashSum(cashAtVideoClick_, kVideoGift));
    Invoke(
        "AwardPanelFalse2", [this] { AwardPanelFalse2(); }, kGiftBannerSeconds);
}

// Hides no panel: it switches the model's camera on once kGiftBannerSeconds have passed.
void ItemSelectionManager::AwardPanelFalse2() { Show(itemViewCamera, true); }

void ItemSelectionManager::HideAndShowBtnClick() {
    playBtnSound();
    if (hideShowPanel && hideShowPanel->activeSelf()) {
        hideShowPanel->SetActive(false);
        if (hideShowTxt) hideShowTxt->text = kShowPanel;
    } else {
        Show(hideShowPanel, true);
        if (hideShowTxt) hideShowTxt->text = kHidePanel;
    }
}

void ItemSelectionManager::ShowSorryPanel() { Show(itemViewCamera, false); }

void ItemSelectionManager::CloseSorryPanel() {
    playBtnSound();
    Show(itemViewCamera, true);
}

void ItemSelectionManager::PlayGunUnclockSound() {
    // A sound key not yet stored reads as 0, so the sound stays off until the setting has been
    // written as 1.
    if (UnlockedSOund && PlayerPrefs::GetInt(GameConfiguration::SoundKey, 0) == 1) UnlockedSOund->Play();
}

void ItemSelectionManager::playBtnSound() { main_menu_link::Click(); }
