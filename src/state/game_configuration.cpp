// See game_configuration.h.
#include "state/game_configuration.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "frontend/generic_popup.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "state/cash_sum.h"
#include "state/stock_display_registry.h"

using engine::PlayerPrefs;

namespace {

// Keys already reported as out of range in this run, so a value read every frame warns once.
engine::ClassState<std::set<std::string>>& WarnedKeys() {
    // A function-local static is built on the first call, so a clamped read made while other
    // files' statics are still being set up finds the set ready.
    static engine::ClassState<std::set<std::string>> warned{{}};
    return warned;
}

// The grants store the new count before calling this, so with no popup instance only the message
// is lost.
void ShowSuccess(const std::string& message) {
    if (GenericPopup* popup = GenericPopup::Instance()) popup->SetMessageText("Success", message);
}

}  // namespace

// Only roots survive a load, so the tree holding the facade is kept whole.
void GameConfiguration::Awake() { engine::DontDestroyOnLoad(transform()->root()->gameObject()); }

void GameConfiguration::SetIntegerKeyValue(const std::string& key, int val) { PlayerPrefs::SetInt(key, val); }
int GameConfiguration::GetIntegerKeyValue(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
void GameConfiguration::SetFloatKeyValue(const std::string& key, float val) { PlayerPrefs::SetFloat(key, val); }
float GameConfiguration::GetFloatKeyValue(const std::string& key) { return PlayerPrefs::GetFloat(key, 0.0f); }
void GameConfiguration::SetStringKeyValue(const std::string& key, const std::string& val) {
    PlayerPrefs::SetString(key, val);
}
// The default is one blank, so a caller that tests an absent key with empty() gets false.
std::string GameConfiguration::GetStringKeyValue(const std::string& key) { return PlayerPrefs::GetString(key, " "); }

void GameConfiguration::setTotalCash(int value) { PlayerPrefs::SetInt(CashKey, value); }
int GameConfiguration::getTotalCash() { return GetClampedIntKeyValue(CashKey, 0, std::numeric_limits<int>::max()); }

// The sum starts from the clamped balance, not the raw one: a stored -50 credited with 100 becomes
// 100, since getTotalCash reads the -50 as 0.
int GameConfiguration::AddCash(int amount) {
    const int balance = CashSum(getTotalCash(), amount);
    PlayerPrefs::SetInt(CashKey, balance);
    return balance;
}

// Unlike AddCash this starts from the raw stored value, so -50 plus 100 gives 50. Only the int
// limits bound the result.
int GameConfiguration::AddToIntKey(const std::string& key, int amount) {
    const int value = CashSum(PlayerPrefs::GetInt(key, 0), amount);
    PlayerPrefs::SetInt(key, value);
    return value;
}

// Only the answer is clamped; the store keeps its value, so 25 read with limits 0..20 answers 20
// and stays 25 until something writes the key. lo must not exceed hi, as std::clamp is undefined
// then.
int GameConfiguration::GetClampedIntKeyValue(const std::string& key, int lo, int hi) {
    const int stored = PlayerPrefs::GetInt(key, 0);
    const int value = std::clamp(stored, lo, hi);
    // insert().second is true only when the key was not yet in the set. Testing the range first
    // keeps good keys out of it, so a key that goes bad later still gets its warning.
    if (value != stored && WarnedKeys().get().insert(key).second)
        engine::Log::Warning("GameConfiguration: stored \"" + key + "\" = " + std::to_string(stored) + " is outside " +
                             std::to_string(lo) + ".." + std::to_string(hi) + "; reading " + std::to_string(value));
    return value;
}

// The upper end is levelCount at the moment of the call, so changing levelCount changes what the
// same stored number reads as.
int GameConfiguration::UnlockedLevelCount(int environment) {
    return GetClampedIntKeyValue(CompleteLevelKey(environment), 0, levelCount);
}

int GameConfiguration::StockCount(const std::string& key) {
    return GetClampedIntKeyValue(key, 0, std::numeric_limits<int>::max());
}

// Adds to the stock rather than replacing it: with 3 stored, a value of 2 leaves 5.
void GameConfiguration::setGrenade(int value) {
    // Starting from the store, not from the class-wide copy, keeps changes that were written
    // straight to the key.
    totalGernade = StockCount(KEY_GRENADE);
    // CashSum stops a wrap at the top and max holds the bottom at 0: 3 with -5 sums to -2 and is
    // stored as 0.
    totalGernade = std::max(0, CashSum(totalGernade, value));
    PlayerPrefs::SetInt(KEY_GRENADE, totalGernade);
    ShowSuccess(" Grenade X" + std::to_string(value));
    // Raised after the store write, so a display that re-reads on the flag finds the new count.
    RaiseStockChanged();
}

// Same steps as setGrenade on the medikit key. Both share one flag, so a grenade display also
// refreshes after a medikit grant.
void GameConfiguration::setMediKit(int value) {
    totalMedic = StockCount(KEY_MEDIKIT);
    totalMedic = std::max(0, CashSum(totalMedic, value));
    PlayerPrefs::SetInt(KEY_MEDIKIT, totalMedic);
    ShowSuccess("Medikit X" + std::to_string(value));
    RaiseStockChanged();
}

void GameConfiguration::RegisterStockDisplay(engine::Behaviour* display) { StockDisplayRegistry::Register(display); }
void GameConfiguration::UnregisterStockDisplay(engine::Behaviour* display) {
    StockDisplayRegistry::Unregister(display);
}
bool GameConfiguration::StockChangedFor(engine::Behaviour* display) {
    return StockDisplayRegistry::ChangedFor(display);
}
void GameConfiguration::RaiseStockChanged() { StockDisplayRegistry::Raise(); }

std::string_view GameConfiguration::WeaponCode(int weaponNumber) {
    if (weaponNumber < 1 || weaponNumber > WeaponCount) return {};
    // Numbers start at 1 and the array at 0: weapon 1 is index 0, "SMG3", and 17 is index 16,
    // "BAZOOKA".
    return WeaponCodes[static_cast<std::size_t>(weaponNumber - 1)];
}

// Exact, case-sensitive search that undoes WeaponCode: "SNIPER" at index 3 gives 4, and the empty
// view for a bad number gives 0.
int GameConfiguration::WeaponNumber(std::string_view code) {
    for (int i = 0; i < WeaponCount; ++i)
        if (WeaponCodes[static_cast<std::size_t>(i)] == code) return i + 1;
    return 0;
}

bool GameConfiguration::IsWeaponOwnedForShop(std::string_view code) {
    // A code never stored reads 0, hence not owned.
    const int v = PlayerPrefs::GetInt(std::string(code), 0);
    return v == 1 || v == 5;
}

bool GameConfiguration::IsWeaponOwnedForMission(std::string_view code) {
    return PlayerPrefs::GetInt(std::string(code), 0) == 1;
}

// Saved progress is found only by this exact text, so changing how a key is built leaves earlier
// values unread.
std::string GameConfiguration::ItemUnlockedKey(int slot) { return KEY_ITEM_UNLOCKED + std::to_string(slot); }
std::string GameConfiguration::ItemLevelKey(int slot) {
    return KEY_ITEM_UNLOCKED + std::to_string(slot) + KEY_ITEM_LVL_NUMBER;
}
std::string GameConfiguration::CompleteLevelKey(int environment) {
    return std::to_string(environment) + "Complete_Level";
}
std::string GameConfiguration::LevelNumKey(int environment) { return std::to_string(environment) + "Level_Num"; }
std::string GameConfiguration::UnlockedEnvironmentKey(int environment) {
    return "UnlockedEnvironment" + std::to_string(environment);
}
std::string GameConfiguration::OnceEnvironmentKey(int environment) {
    return "OnceEnvironment" + std::to_string(environment);
}

// At most one comparison can match, so at most one flag ends as 1 and None clears all three. Going
// from GamePlay to MainMenu, both flags are 1 until the last write.
void GameConfiguration::SetScreenFlags(Screen screen) {
    PlayerPrefs::SetInt(IsMainMenu, screen == Screen::MainMenu ? 1 : 0);
    PlayerPrefs::SetInt(IsItemSelection, screen == Screen::ItemSelection ? 1 : 0);
    PlayerPrefs::SetInt(IsGamePlay, screen == Screen::GamePlay ? 1 : 0);
}
