// The game-state facade: every value the game remembers between runs goes through the
// preference store, and this is the one place that names its keys, the weapon catalogue and
// the talent slots, and grants grenades and medikits.
//
// All operations and data are class-wide. The behaviour itself holds nothing; it only marks
// its object to survive scene loads, so a scene that carries it and is loaded again merely
// adds a harmless second survivor.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine.h"

class GameConfiguration : public engine::Behaviour {
public:
    void Awake() override;

    // Key constants.
    static inline const std::string CashKey = "Cash";
    static inline const std::string SelectedItemKey = "SelectedItem";
    static inline const std::string SelectedLevelKey = "SelectedLevel";
    static inline const std::string CompletedLevelsKey = "CompletedLevels";
    static inline const std::string SelectedEnvironmentKey = "SelectedEnvironment";
    static inline const std::string SoundKey = "SoundKey";
    static inline const std::string MusicKey = "MusicKey";
    static inline const std::string isPlayedFirstTimeKey = "isPlayedFirstTimeKey";
    static inline const std::string IsMainMenu = "IsMainMenu";
    static inline const std::string IsItemSelection = "IsItemSelection";
    static inline const std::string IsGamePlay = "IsGamePlay";
    static inline const std::string KEY_FREE_CLAIM_1000 = "FREE_CLAIM_1000";
    static inline const std::string KEY_GRENADE = "TotalGernades";
    static inline const std::string KEY_MEDIKIT = "TotalMedicKits";
    static inline const std::string KEY_ITEM_UNLOCKED = "ItemUnlocked_";
    static inline const std::string KEY_ITEM_LVL_NUMBER = "_LvlNumber_";
    static inline const std::string KEY_TEAM_MEMBER = "TeamMember";

    // Class-wide state; none of it is stored.
    static inline engine::ClassState<int> totalGernade{0};
    static inline engine::ClassState<int> totalMedic{0};
    static inline engine::ClassState<int> levelCount{20};
    // The stock-changed flag. Raise it through setGrenade/setMediKit (or
    // RaiseStockChanged); displays read it through StockChangedFor.
    static inline engine::ClassState<bool> isGrenadeMediBuy{false};
    static inline engine::ClassState<bool> isGameComplete{false};
    static inline engine::ClassState<bool> isGameFailed{false};

    // Typed store access. Absent keys read 0, 0.0 and a single blank.
    static void SetIntegerKeyValue(const std::string& key, int val);
    static int GetIntegerKeyValue(const std::string& key);
    static void SetFloatKeyValue(const std::string& key, float val);
    static float GetFloatKeyValue(const std::string& key);
    static void SetStringKeyValue(const std::string& key, const std::string& val);
    static std::string GetStringKeyValue(const std::string& key);

    // Every credit of cash goes through AddCash (the saturating CashSum of cash_sum.h): it
    // adds `amount` to "Cash", stops at the int limit instead of wrapping, and answers the
    // new balance. setTotalCash stays for debits that were checked against the balance.
    // A stored balance below 0 reads as 0 (with one warning).
    static void setTotalCash(int value);
    static int getTotalCash();
    static int AddCash(int amount);
    // The same credit for another balance or count key (the cash-bundle manager's key,
    // stocks); it reads the key as an int with default 0.
    static int AddToIntKey(const std::string& key, int amount);

    // A stored integer that must lie in [lo, hi]: a value outside (a negative count, a
    // level count over levelCount) reads as the nearest end, with one warning per key and run.
    static int GetClampedIntKeyValue(const std::string& key, int lo, int hi);
    // The clamped readers of the stored counts: unlocked levels of environment e
    // (0..levelCount) and a stock such as "TotalGernades" (0 or more).
    static int UnlockedLevelCount(int environment);
    static int StockCount(const std::string& key);

    // Grants: add to the stored stock, confirm through the shared popup, raise the flag.
    static void setGrenade(int value);
    static void setMediKit(int value);

    // The stock-changed protocol (see stock_display_registry.h).
    static void RegisterStockDisplay(engine::Behaviour* display);
    static void UnregisterStockDisplay(engine::Behaviour* display);
    static bool StockChangedFor(engine::Behaviour* display);
    static void RaiseStockChanged();

    // Weapon catalogue: weapon number n (1..17) is WeaponCodes[n - 1]; the code is also the
    // weapon's ownership key.
    static constexpr int WeaponCount = 17;
    static constexpr std::array<std::string_view, WeaponCount> WeaponCodes{
        "SMG3",    "PLUSER", "BLASTER", "SNIPER",  "SCRIFLE", "CARBINE", "CQ16",    "M64C",   "PDR",
        "AMRIFLE", "HMG",    "MINIGUN", "SLUGGER", "SHOTGUN", "QK",      "THUMPER", "BAZOOKA"};
    // Empty outside 1..17, so a bad stored number never indexes past the list.
    static std::string_view WeaponCode(int weaponNumber);
    // 1..17, or 0 for a code that is not in the catalogue.
    static int WeaponNumber(std::string_view code);
    // The shop also takes 5 as owned; the mission's panel and weapon switch take 1 only.
    static bool IsWeaponOwnedForShop(std::string_view code);
    static bool IsWeaponOwnedForMission(std::string_view code);

    // Talent slots, in the talents screen's order.
    enum TalentSlot { Health = 0, ExtraCoins = 1, Ammunition = 2, FireRate = 3, Reload = 4, CombatPoints = 5 };
    static constexpr int TalentSlotCount = 6;

    // Keys that carry a number, written in decimal.
    static std::string ItemUnlockedKey(int slot);                // ItemUnlocked_k
    static std::string ItemLevelKey(int slot);                   // ItemUnlocked_k_LvlNumber_
    static std::string CompleteLevelKey(int environment);        // eComplete_Level
    static std::string LevelNumKey(int environment);             // eLevel_Num
    static std::string UnlockedEnvironmentKey(int environment);  // UnlockedEnvironmente
    static std::string OnceEnvironmentKey(int environment);      // OnceEnvironmente

    // Screen flags: every screen change writes all three, in the order IsMainMenu,
    // IsItemSelection, IsGamePlay. `None` is every screen that is none of the three.
    enum class Screen { MainMenu, None, ItemSelection, GamePlay };
    static void SetScreenFlags(Screen screen);
};

// Literal keys that the game's behaviours use directly (the rest of the catalogue).
namespace PrefKey {
inline constexpr const char* InfiniteMode = "InfiniteMode";
inline constexpr const char* SelectedGun = "Selected_Gun";
inline constexpr const char* TryWeapon = "TryWeapon";
inline constexpr const char* FirstTime = "FirstTime";
inline constexpr const char* PriceIndex = "PriceIndex";
inline constexpr const char* CombatValue = "CombatValue";
inline constexpr const char* LevelNum = "Level_Num";
inline constexpr const char* TouchSmooths = "touchsmooths";
inline constexpr float TouchSmoothsDefault = 0.4f;
inline constexpr const char* QualityLevel = "QualityLevel";
inline constexpr const char* OnlyOnce = "OnlyOnce";
inline constexpr const char* CutScenePlay = "CutScenePlay";
inline constexpr const char* Autoshoot = "Autoshoot";
inline constexpr const char* Rated = "rated";
inline constexpr const char* PreviousEnemyKills = "PreviousEnemyKills";
inline constexpr const char* PreviousFlagCaptured = "PreviousFlagCaptured";
inline constexpr const char* Once = "Once";
inline constexpr const char* FirstTime198452 = "first_time_198452";
inline constexpr const char* Claimer1 = "claimer1";
}  // namespace PrefKey
