// Event names. See tark_analytics_event.h.
#include "analytics/tark_analytics_event.h"

#include <cstdlib>

// Builds the text under which an analytics event is reported, by a switch over the events. Those
// about a numbered thing put the number in the middle, so LevelPlay with 7 gives "level-7-play",
// and with the default 0 "level-0-play"; the others ignore it.
std::string getStringFromEventType(TarkAnalyticsEvent event, int number) {
    // In 64 bits, so the lowest int has an absolute value too.
    const std::string n = std::to_string(std::llabs(static_cast<long long>(number)));
    using E = TarkAnalyticsEvent;
    switch (event) {
        case E::VersionNo: return "VersionNo";
        case E::GameLaunch: return "GameLaunch";
        // The text is the event's identity in the service. Altering even its spelling would start
        // a new event there and split the counts, so treat these strings as fixed.
        case E::PlayBtn: return "play-btn-click";
        case E::SettingsBtn: return "settings-btn-click";
        case E::RateUsBtn: return "rateus-btn-click";
        case E::RateUsInGame: return "rateus-in-game";
        case E::RateUsYes: return "rateus-yes";
        case E::RateUsNo: return "rateus-no";
        case E::MoreGamesBtn: return "moregames-btn-click";
        case E::ExitBtn: return "exit-btn-click";
        case E::HelpBtn: return "help-ban-click";
        case E::ShopOpen: return "shop-open";
        case E::WatchVideoUnlockLvl: return "watch-video-UnlcokLVL";
        case E::WatchVideoEarnCoins: return "watch-video-EarnCoins";
        // The sign is lost, so 3 and -3 both give "player-3-purchased" and cannot be told apart in
        // the reports.
        case E::PlayerPurchased: return "player-" + n + "-purchased";
        case E::PlayerSelect: return "player-" + n + "-selected";
        case E::VehiclePurchased: return "vehicle-" + n + "-purchased";
        case E::VehicleSelect: return "vehicle-" + n + "-selected";
        case E::WeaponPurchased: return "weapon-" + n + "-purchased";
        case E::WeaponSelect: return "weapon-" + n + "-selected";
        case E::ToolPurchased: return "tool-" + n + "-purchased";
        case E::ToolSelect: return "tool-" + n + "-selected";
        case E::ItemPurchased: return "item-" + n + "-purchased";
        case E::ItemSelect: return "item-" + n + "-selected";
        case E::LevelPlay: return "level-" + n + "-play";
        case E::LevelFailed: return "level-" + n + "-failed";
        case E::LevelComplete: return "level-" + n + "-complete";
        case E::GameModeSelected: return "gamemode-" + n + "-selected";
        case E::OnApplicationPause: return "OnApplicationPause";
        case E::OnApplicationResume: return "OnApplicationResume";
        case E::OnApplicationQuit: return "OnApplicationQuit";
    }
    // There is no default case, so the compiler can warn about an event without a name. If one is
    // added without a case, it ends up here at run time.
    return "unrecognized";
}
