// The talents screen of the main menu: the player pays an ever-rising price for an upgrade, a
// short roulette flashes the six talent cards and lands on one, which rises one level (to at
// most 4). Each step adds combat points to the combat value; the mission reads the levels
// (more health, extra coins, ammunition, fire rate, reload; the sixth only counts toward the
// combat value). Stored: the levels and unlock flags per slot, "PriceIndex", "CombatValue".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "state/game_configuration.h"

class TalentsManager : public engine::Behaviour {
public:
    static constexpr int kMaxLevel = 4;
    static constexpr int kLevelValues = kMaxLevel + 1;  // the tables cover levels 0..4
    static constexpr int kRoulettePicks = 19;
    static constexpr float kRouletteStepSeconds = 0.1f;
    static constexpr float kPopupPictureSize = 345.0f;
    static constexpr const char* kFull = "Full";
    static constexpr const char* kFailed = "Failed";
    static constexpr const char* kNotEnoughCoins = "You have Not Enough Coins for Upgarde";

    // One card per talent, in slot order.
    struct ItemsList {
        std::string itemsUnlockedNames;
        std::string itemsPopupName;
        std::string itemsUnlockedMsg;
        engine::Ref<engine::Text> itemsUnlockedText;
        engine::Ref<engine::Text> itemsLvlText;
        std::array<int, kLevelValues> itemsLvlValue{};   // bonus in percent at levels 0..4
        std::array<int, kLevelValues> itemsCombatLvl{};  // points of the step from level L, at L
        engine::Ref<engine::Image> highlightImages;
        engine::Ref<engine::Image> itemsLockedImages;
        engine::Sprite itemsUnlockedSprite;
    };

    // Scene data.
    std::vector<ItemsList> itemsList;
    int randomNumber = 0;
    int currentCash = 0;
    std::vector<int> upgradePrices;
    engine::Ref<engine::Text> upgradePriceText;
    engine::Ref<engine::Button> upgradeBtn;
    engine::Ref<engine::Text> mainCombatValue;
    engine::Ref<engine::Text> upgradeValue;
    engine::Ref<engine::GameObject> unlockedPopup;
    engine::Ref<engine::Text> popupTitle, popupMsg, popupItem, popupItemCuurentValue, popupItemNextValue,
        popupCurrentCombatValue, popupNextCombatValue, popupCurrentLvl, popupNextLvl;
    engine::Ref<engine::Image> popupUnlock;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr audioClip;

    // Kept for the run; loaded from the store each time the screen opens. levelCounters holds
    // the six per-slot counters (health, coins, bullets, then the fire-rate and reload slots,
    // then power) in slot order.
    static inline engine::ClassState<int> upgradePriceIndex{0};
    static inline engine::ClassState<std::array<int, GameConfiguration::TalentSlotCount>> levelCounters{};
    static inline engine::ClassState<int> combatValue{0};
    static inline engine::ClassState<engine::Ref<TalentsManager>> instance{};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CheckIntialInfo();
    void UpgradeBtnClick();
    engine::Routine UnlockOrUpgradeItems();
    void CheckUnlockItems(int k);
    void UnlockedPopupEnable();
    void UnlockedPopupDisable();
    void BackToMainMenu();

    // "Upgraded  n  times".
    static std::string UpgradedText(int upgrades);
    // The stored level of slot k, read as 0..4 so a damaged value never indexes past a table.
    static int StoredLevel(int k);

    bool RouletteRunning() const { return rouletteRunning_; }

private:
    void ShowPrice();
    void ShowFailed();
    void ShowHighlight(int k, bool on);
    bool rouletteRunning_ = false;
};
