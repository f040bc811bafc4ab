// The analytics events with fixed names, and the names that reach the analytics service.
// Events may also be logged as plain strings (TarkAnalyticsManager::LogEvent(string)).
#pragma once

#include <string>

enum class TarkAnalyticsEvent {
    VersionNo,
    GameLaunch,
    PlayBtn,
    SettingsBtn,
    RateUsBtn,
    RateUsInGame,
    RateUsYes,
    RateUsNo,
    MoreGamesBtn,
    ExitBtn,
    HelpBtn,
    ShopOpen,
    WatchVideoUnlockLvl,
    WatchVideoEarnCoins,
    PlayerPurchased,
    PlayerSelect,
    VehiclePurchased,
    VehicleSelect,
    WeaponPurchased,
    WeaponSelect,
    ToolPurchased,
    ToolSelect,
    ItemPurchased,
    ItemSelect,
    LevelPlay,
    LevelFailed,
    LevelComplete,
    GameModeSelected,
    OnApplicationPause,
    OnApplicationResume,
    OnApplicationQuit,
};

// The event's name; members that carry a number write its absolute value in decimal
// ("level-3-complete" for LevelComplete with 3 or -3). A value outside the enumeration
// gives "unrecognized".
std::string getStringFromEventType(TarkAnalyticsEvent event, int number = 0);
