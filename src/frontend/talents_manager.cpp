// The talents screen. See talents_manager.h.
#include "frontend/talents_manager.h"

#include "analytics/tark_analytics_manager.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "frontend/generic_popup.h"
#include "frontend/main_menu_link.h"
#include "platform/core/input.h"
#include "platform/prefs/prefs_store.h"
#include "services/tark_sound_manager.h"
#include "wallet/cash_bundles_screen.h"

using namespace engine;

namespace {

// Sells talent upgrades by roulette. Opening the screen loads the price index, levels and combat
// value from the store and redraws them. A click on the upgrade button checks the cash and starts
// a coroutine that flashes random talents; only when it ends is the price taken, the last talent
// picked raised and the popup shown. randomNumber carries the pick from the roulette to the popup,
// and upgradePriceIndex is both the number of upgrades bought and the position of the next price.
void Show(const Ref<Image>& image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

std::string LevelText(int level) { return "Lvl " + std::to_string(level); }

}  // namespace

std::string TalentsManager::UpgradedText(int upgrades) { return "Upgraded  " + std::to_string(upgrades) + "  times"; }

// The clamp keeps a damaged stored level from indexing outside a talent's tables later on.
int TalentsManager::StoredLevel(int k) {
    return GameConfiguration::GetClampedIntKeyValue(GameConfiguration::ItemLevelKey(k), 0, kMaxLevel);
}

void TalentsManager::Awake() {
    instance = Ref<TalentsManager>(this);
    if (unlockedPopup) unlockedPopup->SetActive(false);
}

void TalentsManager::OnEnable() {
    // Closing the screen stopped a roulette under way (nothing was paid).
    rouletteRunning_ = false;
    CrossPromoHideIcons();
    CheckIntialInfo();
}

void TalentsManager::OnDisable() { CrossPromoShowIcons(ScreeName::MainMenu); }

void TalentsManager::Update() {
    // A click going down anywhere closes the result; taps land on the popup itself, which
    // covers the screen and closes it the same way.
    if (unlockedPopup && unlockedPopup->activeSelf() && Input::GetKeyDown(KeyCode::Mouse0)) UnlockedPopupDisable();
}

void TalentsManager::CheckIntialInfo() {
    // Stored by this screen only, but a damaged store must not make it index past the prices.
    upgradePriceIndex =
        GameConfiguration::GetClampedIntKeyValue(PrefKey::PriceIndex, 0, static_cast<int>(upgradePrices.size()));
    Log::Info("Upgrade Price : " + std::to_string(upgradePriceIndex.get()));
    // Bounded by both containers, since the scene may list more talents than there are counters.
    for (std::size_t k = 0; k < itemsList.size() && k < levelCounters->size(); ++k) {
        const int slot = static_cast<int>(k);
        levelCounters.get()[k] = StoredLevel(slot);
        const int unlocked = GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(slot));
        ItemsList& item = itemsList[k];
        // A locked talent is left with the texts and lock picture it has in the scene.
        if (unlocked == 1) {
            Show(item.itemsLockedImages, false);
            SetText(item.itemsUnlockedText, item.itemsUnlockedNames);
            SetText(item.itemsLvlText, LevelText(levelCounters.get()[k]));
            Log::Info("Unlocked Items : " + std::to_string(unlocked));
        }
        // Clears a highlight left lit by a roulette that closing the screen cut short.
        ShowHighlight(slot, false);
    }
    ShowPrice();
    // ShowPrice can only switch the button off. It is switched on here because an interrupted
    // roulette leaves it off.
    if (upgradeBtn && upgradePriceIndex < static_cast<int>(upgradePrices.size())) upgradeBtn->setInteractable(true);
    combatValue = GameConfiguration::GetIntegerKeyValue(PrefKey::CombatValue);
    SetText(mainCombatValue, std::to_string(combatValue.get()));
    Log::Info("Combat Value  : " + std::to_string(combatValue.get()));
}

// With 3 upgrades bought, the index is 3: the fourth price is shown beside "Upgraded  3  times".
// Once the index reaches the list's size, the full text replaces the price and the button goes
// off.
void TalentsManager::ShowPrice() {
    const int index = upgradePriceIndex;
    if (index >= static_cast<int>(upgradePrices.size())) {
        SetText(upgradePriceText, kFull);
        if (upgradeBtn) upgradeBtn->setInteractable(false);
    } else {
        SetText(upgradePriceText, std::to_string(upgradePrices[static_cast<std::size_t>(index)]));
    }
    SetText(upgradeValue, UpgradedText(index));
}

void TalentsManager::ShowFailed() {
    if (GenericPopup* popup = GenericPopup::Instance()) popup->SetMessageText(kFailed, kNotEnoughCoins);
}

void TalentsManager::ShowHighlight(int k, bool on) {
    if (k >= 0 && static_cast<std::size_t>(k) < itemsList.size()) Show(itemsList[k].highlightImages, on);
}

// Nothing is paid here. This check only decides whether the roulette may start; the coroutine
// checks again before it takes the price. The click sounds whatever the outcome.
void TalentsManager::UpgradeBtnClick() {
    currentCash = GameConfiguration::getTotalCash();
    // Every price used: the price list has no entry to read.
    if (upgradePriceIndex >= static_cast<int>(upgradePrices.size())) {
        SetText(upgradePriceText, kFull);
        if (upgradeBtn) upgradeBtn->setInteractable(false);
    } else if (currentCash < upgradePrices[static_cast<std::size_t>(upgradePriceIndex.get())]) {
        ShowFailed();
    } else if (!rouletteRunning_ && !itemsList.empty()) {
        // Off while the roulette spins; a completed purchase turns it on again if prices remain.
        if (upgradeBtn) upgradeBtn->setInteractable(false);
        StartCoroutine(UnlockOrUpgradeItems());
    }
    main_menu_link::Click();
}

// Shows kRoulettePicks highlights, each lit for one step, then buys. The first pick is made before
// the loop and each pass ends one highlight and draws the next.
Routine TalentsManager::UnlockOrUpgradeItems() {
    rouletteRunning_ = true;
    const int talents = static_cast<int>(itemsList.size());
    randomNumber = Random::Range(0, talents);
    ShowHighlight(randomNumber, true);
    for (int i = 0;;) {
        co_await WaitForSeconds(kRouletteStepSeconds);
        for (int k = 0; k < talents; ++k) ShowHighlight(k, false);
        if (audioSource && audioClip && TarkSoundManager::IsPresent() && TarkSoundManager::isSoundON())
            audioSource->PlayOneShot(audioClip);
        // Leaves before another draw, so randomNumber is still the talent the player saw lit last.
        // With 3 picks there would be three draws and three waits.
        if (++i >= kRoulettePicks) break;
        randomNumber = Random::Range(0, talents);
        ShowHighlight(randomNumber, true);
    }

    rouletteRunning_ = false;
    // Cash and price index are read afresh, because the waits let other code run since the click
    // and the balance may have changed.
    currentCash = GameConfiguration::getTotalCash();
    const int index = upgradePriceIndex;
    if (index >= static_cast<int>(upgradePrices.size()) ||
        currentCash < upgradePrices[static_cast<std::size_t>(index)]) {
        ShowFailed();
        co_return;
    }
    {
        // The price, the talent and the count land together or not at all.
        PrefsBatch purchase;
        GameConfiguration::setTotalCash(currentCash - upgradePrices[static_cast<std::size_t>(index)]);
        CheckUnlockItems(randomNumber);
        // Moves on even when the picked talent was already at its top level, in step with the
        // price being taken.
        upgradePriceIndex = index + 1;
        PlayerPrefs::SetInt(PrefKey::PriceIndex, upgradePriceIndex);
    }
    ShowPrice();
    if (upgradeBtn && upgradePriceIndex < static_cast<int>(upgradePrices.size())) upgradeBtn->setInteractable(true);
    UnlockedPopupEnable();
}

// Raises talent k by one level from L, its level before the purchase. From L = 0, entry 0 of the
// combat table is added to the combat value, the popup shows level 1 leading to 2 with entries 0
// and 1, and level 1 is stored. The popup's texts are filled here, its picture and titles in
// UnlockedPopupEnable.
void TalentsManager::CheckUnlockItems(int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= itemsList.size() ||
        static_cast<std::size_t>(k) >= levelCounters->size())
        return;
    int& counter = levelCounters.get()[static_cast<std::size_t>(k)];
    const int L = counter;
    // At the top level the roulette's pick raises nothing (the price is still taken).
    if (L > kMaxLevel - 1 || L < 0) return;
    ItemsList& item = itemsList[static_cast<std::size_t>(k)];
    SetText(popupItemCuurentValue, "+ " + std::to_string(item.itemsLvlValue[L]) + "%");
    SetText(popupCurrentCombatValue, std::to_string(item.itemsCombatLvl[L]));

    // Starts from the stored total rather than the member, so the gain is added to what was last
    // saved.
    combatValue = GameConfiguration::GetIntegerKeyValue(PrefKey::CombatValue) + item.itemsCombatLvl[L];
    PlayerPrefs::SetInt(PrefKey::CombatValue, combatValue);
    SetText(mainCombatValue, std::to_string(combatValue.get()));

    // counter is a reference, so this updates levelCounters itself; L keeps the old level for the
    // lines below.
    counter = L + 1;
    // L can be kMaxLevel - 1 here, so both tables are read as far as entry kMaxLevel.
    SetText(popupNextCombatValue, std::to_string(item.itemsCombatLvl[L + 1]));
    SetText(popupCurrentLvl, std::to_string(L + 1));
    SetText(popupItemNextValue, std::to_string(item.itemsLvlValue[L + 1]));
    SetText(popupNextLvl, std::to_string(L + 2));

    // Written on each raise, though only the first one changes it from locked to unlocked.
    PlayerPrefs::SetInt(GameConfiguration::ItemUnlockedKey(k), 1);
    PlayerPrefs::SetInt(GameConfiguration::ItemLevelKey(k), L + 1);
    SetText(item.itemsLvlText, LevelText(L + 1));
    Show(item.itemsLockedImages, false);
    SetText(item.itemsUnlockedText, item.itemsUnlockedNames);
    if (auto* analytics = TarkAnalyticsManager::Instance())
        analytics->LogEvent("Talents_" + std::to_string(k) + " _level_" + std::to_string(L + 1) + "_unlocked");
}

void TalentsManager::UnlockedPopupEnable() {
    if (randomNumber < 0 || static_cast<std::size_t>(randomNumber) >= itemsList.size()) return;
    const ItemsList& item = itemsList[static_cast<std::size_t>(randomNumber)];
    if (popupUnlock) {
        popupUnlock->sprite = item.itemsUnlockedSprite;
        // A fixed square, so the popup picture keeps one size whatever the sprite's own.
        if (auto* rect = popupUnlock->gameObject()->GetComponent<UiRect>())
            rect->sizeDelta = {kPopupPictureSize, kPopupPictureSize};
    }
    SetText(popupTitle, item.itemsUnlockedNames);
    SetText(popupMsg, item.itemsUnlockedMsg);
    SetText(popupItem, item.itemsPopupName);
    // Shown last, once its picture and texts are in place.
    if (unlockedPopup) unlockedPopup->SetActive(true);
}

void TalentsManager::UnlockedPopupDisable() {
    if (unlockedPopup) unlockedPopup->SetActive(false);
}

void TalentsManager::BackToMainMenu() {
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::MainMenu);
    if (auto* screen = CashBundlesScreen::Instance()) screen->ShowIcon();
    // This runs OnDisable, which brings the cross-promotion icons back, and stops a roulette still
    // spinning before it takes the price.
    gameObject()->SetActive(false);
}
