// The ads configuration as the manager holds it: the enumerations the configuration
// document names, the records one population fills, the document's keys (`TarkConstants`)
// and the text-to-enum tables (`TarkUtils`). Enumerations keep their stored 32-bit values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/adnetworks/admob.h"
#include "sdk_common/tark_all_plugins_donot_destroy.h"

// Holds the ads configuration in typed form, between the document's text and the code that shows
// adverts. Text found under the TarkConstants keys goes through TarkUtils to become enum values,
// which fill the records gathered in TarkAdType, while the network accounts go into
// TarkAdNetworkIDS. The order of a network list carries meaning, since the manager falls back
// along it. Default values describe a configuration with the banner off, no placeholders and no
// IDs. The numbers are fixed, so add new members without shifting the existing ones.
enum class AdNetworkName : int {
    NONE = -1,
    ADMOB = 0,
    UNITY = 1,
    TARKADS = 2,
    APPLOVIN = 3,
    FACEBOOK = 4,
    IRONSOURCE = 5,
    VUNGLE = 6,
    MOPUB = 7
};

// Center can be stored and printed, but no document key produces it. Convert to AdMob's positions
// through TarkUtils, which maps case by case, and not by casting the number.
enum class BannerPosition : int {
    NONE = -1,
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// Numbering starts at 1, so a zeroed value is no named size and prints as "NONE". Records
// therefore need an explicit default, as TarkBannerMediation has.
enum class BannerSize : int {
    NONE = -1,
    Banner = 1,
    MediumRectangle = 2,
    IABBanner = 3,
    Leaderboard = 4,
    SmartBanner = 5
};

// Values from 0 up are also indices into the name array in tark_ads_types.cpp, so a new place must
// be added to both at the same position. The explicit 13 and 19 match what counting gives:
// Location4 is 12, MainMenuRewarded 13, RewardedLocation1 17 and RewardedLocation3 19. If an
// insertion upsets that, the fixed numbers would collide with or skip values.
enum class PlaceholderName : int {
    NONE = -1,
    MainMenuPlay = 0,
    LvlSelectNext,
    ItemSelectNext,
    GamePlayComplete,
    GamePlayFail,
    SettingsBtn,
    HomeBtn,
    RetryBtn,
    PauseBtn,
    Location1,
    Location2,
    Location3,
    Location4,
    MainMenuRewarded = 13,
    LvlSelectionRewarded,
    ItemSelectionRewarded,
    LvlRetryRewarded,
    RewardedLocation1,
    RewardedLocation2,
    RewardedLocation3 = 19,
};

// The enumeration names as the services' log lines write them ("ADMOB", "MainMenuPlay").
const char* ToString(AdNetworkName name);
const char* ToString(PlaceholderName name);
const char* ToString(BannerPosition position);
const char* ToString(BannerSize size);

// One place in the game with the networks to try there, in order: with ADMOB then UNITY, Unity is
// the fallback for AdMob. An empty list leaves nothing to try. The NONE default keeps an unfilled
// entry from matching a real place.
struct PlaceHolder {
    PlaceholderName _placeholderName = PlaceholderName::NONE;
    std::vector<AdNetworkName> _adNetworkName;
};

// The banner is not tied to a placeholder, so it has a single network list, of which the manager
// uses the first entry. Unfilled, the record is disabled but still holds a valid position and
// size.
struct TarkBannerMediation {
    bool _isEnabled = false;
    BannerPosition _position = BannerPosition::Top;
    BannerSize _size = BannerSize::Banner;
    std::vector<AdNetworkName> _adNetworkName;
};

struct TarkInterstitialMediation {
    std::vector<PlaceHolder> _placeHolder;
};

// Same shape as the interstitial record but a type of its own, so one cannot be assigned to the
// other by mistake. Both lists have the type that the manager's FindPlaceholder accepts.
struct TarkRewardedMediation {
    std::vector<PlaceHolder> _placeHolder;
};

// Everything is held by value, so a copy is independent and assigning a fresh TarkAdType clears
// the lists and restores the defaults in one step.
struct TarkAdType {
    TarkBannerMediation _tarkBannerMediation;
    TarkInterstitialMediation _tarkInterstitialMediation;
    TarkRewardedMediation _tarkRewardedMediation;
};

// A field without a value ("no text") and an empty one are both "absent" to every user.
using TarkId = std::optional<std::string>;
// The presence test must stay on the left, since it stops empty() from being called on an optional
// without a value. Only length counts: an ID of one space is not empty.
inline bool IsEmptyId(const TarkId& id) { return !id || id->empty(); }

// All the IDs start without a value. Check one with IsEmptyId before dereferencing it.
struct TarkAdNetworkIDS {
    TarkId _admobAppID, _admobBannerID, _admobInterstitialID, _admobRewardedID, _unityAppID, _fbBannerID, _fbInterID,
        _fbRewardedID, _ISAPPID, _AppLovinSDKKey, _VungleAppID, _MopubBannerID, _MopubInterstitialID, _MopubRewardedID;
};

struct TarkConstants {
    static constexpr const char* KEY_AllEnabled = "AllEnabled";
    static constexpr const char* KEY_TestMode = "TestMode";
    static constexpr const char* KEY_ADTYPE = "AdType";
    static constexpr const char* KEY_AdIDs = "AdIDs";
    // The spelling belongs to the document's format; changing it here alone would leave the banner
    // section unfound.
    static constexpr const char* KEY_BanerAd = "BanerAd";
    static constexpr const char* KEY_Interstitial = "Interstitial";
    static constexpr const char* KEY_Rewarded = "Rewarded";
    static constexpr const char* KEY_Enabled = "Enabled";
    static constexpr const char* KEY_Position = "Position";
    static constexpr const char* KEY_Size = "Size";
    static constexpr const char* KEY_Network = "Network";
    static constexpr const char* KEY_placeholder = "placeholder";

    // The two configuration servers' base URLs are settings (configServerBrisco, configServerUmbrel).
    static const std::string& KEY_BRISCO_DOT_COM();
    // A function rather than a constant like its neighbours, because the value is known only at
    // run time.
    static const std::string& KEY_UMBREL_DOT_COM();

    static constexpr const char* KEY_BannerPos_TopRight = "TopRight";
    static constexpr const char* KEY_BannerPos_TopLeft = "TopLeft";
    static constexpr const char* KEY_BannerPos_TopCentre = "TopCentre";
    static constexpr const char* KEY_BannerPos_BottomRight = "BottomRight";
    static constexpr const char* KEY_BannerPos_BottomLeft = "BottomLeft";
    // "Centre" must be spelled this way. "BottomCenter" matches no key and puts the banner at the
    // top, the fallback position.
    static constexpr const char* KEY_BannerPos_BottomCentre = "BottomCentre";

    static constexpr const char* KEY_BannerSize_Banner = "Banner";
    static constexpr const char* KEY_BannerSize_MediumRectangle = "MediumRectangle";
    static constexpr const char* KEY_BannerSize_IABBanner = "IABBanner";
    static constexpr const char* KEY_BannerSize_Leaderboard = "Leaderboard";
    static constexpr const char* KEY_BannerSize_SmartBanner = "SmartBanner";

    // These network keys are matched with their exact capitals, and are not the upper-case names
    // that ToString writes to the log.
    static constexpr const char* KEY_Admob = "Admob";
    static constexpr const char* KEY_Unity = "Unity";
    static constexpr const char* KEY_TarkAds = "TarkAds";
    static constexpr const char* KEY_Facebook = "Facebook";
    static constexpr const char* KEY_IronSource = "IronSource";
    static constexpr const char* KEY_Applovin = "Applovin";
    static constexpr const char* KEY_Vungle = "Vungle";
    static constexpr const char* KEY_Mopub = "Mopub";

    static constexpr const char* KEY_AdmobAppID = "AdmobAppID";
    static constexpr const char* KEY_AdmobBannerID = "AdmobBannerID";
    static constexpr const char* KEY_AdmobInterstitialID = "AdmobInterstitialID";
    static constexpr const char* KEY_AdmobRewardedID = "AdmobRewardedID";
    static constexpr const char* KEY_UnityAppID = "UnityAppID";
    static constexpr const char* KEY_FBBannerID = "FBBannerID";
    static constexpr const char* KEY_FBInterID = "FBInterID";
    static constexpr const char* KEY_FBRewardedID = "FBRewardedID";
    static constexpr const char* KEY_ISAPPID = "ISAPPID";
    static constexpr const char* KEY_AppLovinSDKKey = "AppLovinSDKKey";
    static constexpr const char* KEY_VungleAppID = "VungleAppID";
    static constexpr const char* KEY_MopubBannerID = "MopubBannerID";
    static constexpr const char* KEY_MopubInterstitialID = "MopubInterstitialID";
    static constexpr const char* KEY_MopubRewardedID = "MopubRewardedID";

    // The placeholder parser compares with its own name array in tark_ads_types.cpp, not with
    // these constants. A placeholder key that changes here must change there as well.
    static constexpr const char* KEY_PHMainMenuPlay = "MainMenuPlay";
    static constexpr const char* KEY_PHLvlSelectNext = "LvlSelectNext";
    static constexpr const char* KEY_PHItemSelectNext = "ItemSelectNext";
    static constexpr const char* KEY_PHGamePlayComplete = "GamePlayComplete";
    static constexpr const char* KEY_PHGamePlayFail = "GamePlayFail";
    static constexpr const char* KEY_PHSettingsBtn = "SettingsBtn";
    static constexpr const char* KEY_PHHomeBtn = "HomeBtn";
    static constexpr const char* KEY_PHRetryBtn = "RetryBtn";
    static constexpr const char* KEY_PHPauseBtn = "PauseBtn";
    static constexpr const char* KEY_PHLocation1 = "Location1";
    static constexpr const char* KEY_PHLocation2 = "Location2";
    static constexpr const char* KEY_PHLocation3 = "Location3";
    static constexpr const char* KEY_PHLocation4 = "Location4";
    static constexpr const char* KEY_PHMainMenuRewarded = "MainMenuRewarded";
    static constexpr const char* KEY_PHLvlSelectionRewarded = "LvlSelectionRewarded";
    static constexpr const char* KEY_PHItemSelectionRewarded = "ItemSelectionRewarded";
    static constexpr const char* KEY_PHLvlRetryRewarded = "LvlRetryRewarded";
    static constexpr const char* KEY_PHRewardedLocation1 = "RewardedLocation1";
    static constexpr const char* KEY_PHRewardedLocation2 = "RewardedLocation2";
    static constexpr const char* KEY_PHRewardedLocation3 = "RewardedLocation3";

    static constexpr const char* FILE_PATH_ADSDATA = "AdsData";
};

// Stateless helpers in two stages: document text to the game's enums, then those enums to AdMob's
// types. Keeping the stages apart leaves the stored configuration independent of AdMob's
// numbering.
struct TarkUtils {
    // Exact, case-sensitive matches; anything else (and no text) is the table's fallback.
    static AdNetworkName GetNetworkNameEnumFromString(const std::optional<std::string>& text);
    // NONE means that the text names no known place.
    static PlaceholderName GetPlaceholderNameEnumFromString(const std::optional<std::string>& text);
    // Does not report failure: an unknown text and "TopCentre" both give Top.
    static BannerPosition GetBannerPositionEnumFromString(const std::optional<std::string>& text);
    static BannerSize GetBannerSizeEnumFromString(const std::optional<std::string>& text);
    // Unlike the position mapping below, this one can come back empty, for instance for
    // BannerSize::NONE.
    static std::optional<engine::admob::AdSize> GetAdmobBannerSizeFromTarkBannerSize(BannerSize size);
    static engine::admob::AdPosition GetAdmobBannerPosFromTarkBannerPos(BannerPosition position);
    static std::string GetDomainStringFromEnum(DomainName domain);
};
