// The ads configuration's names and tables. See tark_ads_types.h.
#include "ads/tark_ads_types.h"

#include <array>
#include <utility>

#include "platform/settings/settings.h"

namespace {

// Turns the text of the ads configuration into enum values, writes enum values out for the logs,
// and maps the banner settings onto AdMob's own types. Placeholder names sit in one array whose
// index is the enum value, so reading and printing share it; networks and banner positions are
// read through small key tables searched by FromKeys. Text is not rejected: an absent or unknown
// one becomes a fallback value, so a caller that cares must test for it. The functions change no
// shared state.
constexpr std::array<const char*, 20> kPlaceholderNames{"MainMenuPlay",
                                                        "LvlSelectNext",
                                                        "ItemSelectNext",
                                                        "GamePlayComplete",
                                                        "GamePlayFail",
                                                        "SettingsBtn",
                                                        "HomeBtn",
                                                        "RetryBtn",
                                                        "PauseBtn",
                                                        "Location1",
                                                        "Location2",
                                                        "Location3",
                                                        "Location4",
                                                        "MainMenuRewarded",
                                                        "LvlSelectionRewarded",
                                                        "ItemSelectionRewarded",
                                                        "LvlRetryRewarded",
                                                        "RewardedLocation1",
                                                        "RewardedLocation2",
                                                        "RewardedLocation3"};

// The value whose document key equals the text; `otherwise` for an absent or unknown text.
template <class E, std::size_t N>
E FromKeys(const std::optional<std::string>& text, const std::array<std::pair<const char*, E>, N>& table, E otherwise) {
    // This has to come first, because the loop dereferences the optional and that is undefined
    // when it holds nothing.
    if (!text) return otherwise;
    // Compares contents, not pointers, and the first match wins. "Admob" finds its row, while
    // "admob" or an empty string runs through the table and gives `otherwise`.
    for (const auto& [key, value] : table)
        if (*text == key) return value;
    return otherwise;
}

}  // namespace

// For logs only. The spelling differs from the document's keys: ADMOB prints as "ADMOB" but is
// read from "Admob", so feeding this text back to GetNetworkNameEnumFromString gives NONE.
const char* ToString(AdNetworkName name) {
    switch (name) {
        case AdNetworkName::NONE: return "NONE";
        case AdNetworkName::ADMOB: return "ADMOB";
        case AdNetworkName::UNITY: return "UNITY";
        case AdNetworkName::TARKADS: return "TARKADS";
        case AdNetworkName::APPLOVIN: return "APPLOVIN";
        case AdNetworkName::FACEBOOK: return "FACEBOOK";
        case AdNetworkName::IRONSOURCE: return "IRONSOURCE";
        case AdNetworkName::VUNGLE: return "VUNGLE";
        case AdNetworkName::MOPUB: return "MOPUB";
    }
    // Reached by a number outside the enumeration, such as 9 cast to the type. Leaving out a
    // default case lets the compiler warn when a new network has no name.
    return "NONE";
}

const char* ToString(PlaceholderName name) {
    int v = static_cast<int>(name);
    // NONE is -1 and is caught here too. The test must precede the cast to size_t, where -1 would
    // become a huge index. 19 gives "RewardedLocation3", 20 gives "NONE".
    if (v < 0 || v >= static_cast<int>(kPlaceholderNames.size())) return "NONE";
    return kPlaceholderNames[static_cast<std::size_t>(v)];
}

// Prints the enumerator, not the document key. Bottom prints as "Bottom" but is read from
// "BottomCentre"; given "Bottom", the parser would fall back to Top.
const char* ToString(BannerPosition position) {
    switch (position) {
        case BannerPosition::NONE: return "NONE";
        case BannerPosition::Top: return "Top";
        case BannerPosition::Bottom: return "Bottom";
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomRight: return "BottomRight";
        case BannerPosition::Center: return "Center";
    }
    return "NONE";
}

const char* ToString(BannerSize size) {
    switch (size) {
        case BannerSize::NONE: return "NONE";
        case BannerSize::Banner: return "Banner";
        case BannerSize::MediumRectangle: return "MediumRectangle";
        case BannerSize::IABBanner: return "IABBanner";
        case BannerSize::Leaderboard: return "Leaderboard";
        case BannerSize::SmartBanner: return "SmartBanner";
    }
    return "NONE";
}

// Both getters return a reference into the current settings, looked up at each call; copy the
// string if it must outlast them.
const std::string& TarkConstants::KEY_BRISCO_DOT_COM() { return engine::Settings::Current().configServerBrisco; }
const std::string& TarkConstants::KEY_UMBREL_DOT_COM() { return engine::Settings::Current().configServerUmbrel; }

AdNetworkName TarkUtils::GetNetworkNameEnumFromString(const std::optional<std::string>& text) {
    // The row count is part of the type. An extra row does not compile, but a count larger than
    // the rows leaves null keys at the end, and comparing a string with a null pointer is
    // undefined. Change the number together with the rows.
    static const std::array<std::pair<const char*, AdNetworkName>, 7> table{{
        {TarkConstants::KEY_Admob, AdNetworkName::ADMOB},
        {TarkConstants::KEY_Unity, AdNetworkName::UNITY},
        {TarkConstants::KEY_TarkAds, AdNetworkName::TARKADS},
        {TarkConstants::KEY_Applovin, AdNetworkName::APPLOVIN},
        {TarkConstants::KEY_Facebook, AdNetworkName::FACEBOOK},
        {TarkConstants::KEY_IronSource, AdNetworkName::IRONSOURCE},
        {TarkConstants::KEY_Mopub, AdNetworkName::MOPUB},
    }};
    // "Vungle" is deliberately absent: the game has no Vungle adapter.
    return FromKeys(text, table, AdNetworkName::NONE);
}

PlaceholderName TarkUtils::GetPlaceholderNameEnumFromString(const std::optional<std::string>& text) {
    if (!text) return PlaceholderName::NONE;
    // The index found is cast straight to the enum, so the array must keep the enumerators' order:
    // "LvlSelectNext" is at index 1 and becomes value 1. Reordering only one of the two would
    // silently attach networks to the wrong places.
    for (std::size_t i = 0; i < kPlaceholderNames.size(); ++i)
        if (*text == kPlaceholderNames[i]) return static_cast<PlaceholderName>(i);
    return PlaceholderName::NONE;
}

BannerPosition TarkUtils::GetBannerPositionEnumFromString(const std::optional<std::string>& text) {
    static const std::array<std::pair<const char*, BannerPosition>, 6> table{{
        {TarkConstants::KEY_BannerPos_TopCentre, BannerPosition::Top},
        {TarkConstants::KEY_BannerPos_TopLeft, BannerPosition::TopLeft},
        {TarkConstants::KEY_BannerPos_TopRight, BannerPosition::TopRight},
        {TarkConstants::KEY_BannerPos_BottomCentre, BannerPosition::Bottom},
        {TarkConstants::KEY_BannerPos_BottomLeft, BannerPosition::BottomLeft},
        {TarkConstants::KEY_BannerPos_BottomRight, BannerPosition::BottomRight},
    }};
    // Falls back to Top rather than NONE, so a misspelt position still yields a usable one.
    // "Center" has no row and also reads as Top.
    return FromKeys(text, table, BannerPosition::Top);
}

// Every size reads as the standard banner: the served documents were written against that,
// and a bigger banner would cover the game's buttons.
BannerSize TarkUtils::GetBannerSizeEnumFromString(const std::optional<std::string>&) { return BannerSize::Banner; }

std::optional<engine::admob::AdSize> TarkUtils::GetAdmobBannerSizeFromTarkBannerSize(BannerSize size) {
    switch (size) {
        case BannerSize::Banner: return engine::admob::AdSize::Banner;
        case BannerSize::MediumRectangle: return engine::admob::AdSize::MediumRectangle;
        case BannerSize::IABBanner: return engine::admob::AdSize::IABBanner;
        case BannerSize::Leaderboard: return engine::admob::AdSize::Leaderboard;
        case BannerSize::SmartBanner: return engine::admob::AdSize::SmartBanner;
        // NONE and unlisted values give no size, so the caller must test the result before using
        // it.
        default: return std::nullopt;
    }
}

engine::admob::AdPosition TarkUtils::GetAdmobBannerPosFromTarkBannerPos(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top: return engine::admob::AdPosition::Top;
        case BannerPosition::Bottom: return engine::admob::AdPosition::Bottom;
        case BannerPosition::TopLeft: return engine::admob::AdPosition::TopLeft;
        case BannerPosition::TopRight: return engine::admob::AdPosition::TopRight;
        case BannerPosition::BottomLeft: return engine::admob::AdPosition::BottomLeft;
        case BannerPosition::BottomRight: return engine::admob::AdPosition::BottomRight;
        // Center and NONE have no case of their own and land here in the top right corner. This
        // differs from the text fallback, which is Top; a position read from the document has
        // already been turned into one of the six cases above.
        default: return engine::admob::AdPosition::TopRight;
    }
}

std::string TarkUtils::GetDomainStringFromEnum(DomainName domain) {
    switch (domain) {
        case DomainName::BRISCO_DOT_COM: return TarkConstants::KEY_BRISCO_DOT_COM();
        case DomainName::UMBREL_DOT_COM: return TarkConstants::KEY_UMBREL_DOT_COM();
        // Any other domain gives an empty string, so test for that before building an address from
        // the result.
        default: return {};
    }
}
