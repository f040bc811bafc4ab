// The ads configuration download and population. See ad_mediation_server_controller.h.
#include "ads/ad_mediation_server_controller.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "ads/tark_ads_manager.h"
#include "platform/device/application.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "sdk_common/tark_config_download.h"
#include "sdk_common/tark_logs_manager.h"

using namespace engine;

namespace {

// The log helpers pass the controller itself as the sender. Instance() builds it on demand, so a
// message can be logged before anything else has asked for the controller.
const AdMediationServerController& Self() { return AdMediationServerController::Instance(); }
void Info(const std::string& text) { TarkLogsManager::DebugLog(Self(), text); }
void Error(const std::string& text) { TarkLogsManager::DebugLogError(Self(), text); }

// The thirteen ids a document sets ("VungleAppID" is never read), with their keys.
const std::pair<TarkId TarkAdNetworkIDS::*, const char*> kDocumentIds[] = {
    {&TarkAdNetworkIDS::_admobAppID, TarkConstants::KEY_AdmobAppID},
    {&TarkAdNetworkIDS::_admobBannerID, TarkConstants::KEY_AdmobBannerID},
    {&TarkAdNetworkIDS::_admobInterstitialID, TarkConstants::KEY_AdmobInterstitialID},
    {&TarkAdNetworkIDS::_admobRewardedID, TarkConstants::KEY_AdmobRewardedID},
    {&TarkAdNetworkIDS::_unityAppID, TarkConstants::KEY_UnityAppID},
    {&TarkAdNetworkIDS::_fbBannerID, TarkConstants::KEY_FBBannerID},
    {&TarkAdNetworkIDS::_fbInterID, TarkConstants::KEY_FBInterID},
    {&TarkAdNetworkIDS::_fbRewardedID, TarkConstants::KEY_FBRewardedID},
    {&TarkAdNetworkIDS::_ISAPPID, TarkConstants::KEY_ISAPPID},
    {&TarkAdNetworkIDS::_AppLovinSDKKey, TarkConstants::KEY_AppLovinSDKKey},
    {&TarkAdNetworkIDS::_MopubBannerID, TarkConstants::KEY_MopubBannerID},
    {&TarkAdNetworkIDS::_MopubInterstitialID, TarkConstants::KEY_MopubInterstitialID},
    {&TarkAdNetworkIDS::_MopubRewardedID, TarkConstants::KEY_MopubRewardedID},
};

// Returns null for a missing key and also when the parent is not an object, so lookups can be
// chained through malformed sections without checks in between. A key present with a JSON null
// gives a non-null pointer, which ReadText treats as absent. The pointer refers into the document
// and must not outlive it.
const Json* Field(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Keeps the document's order and any duplicates, one output per array element. A missing list, or
// one that is not an array, gives an empty result.
std::vector<AdNetworkName> Networks(const Json* list) {
    std::vector<AdNetworkName> out;
    if (!list || !list->is_array()) return out;
    for (const Json& entry : *list)
        out.push_back(TarkUtils::GetNetworkNameEnumFromString(AdMediationServerController::ReadText(&entry)));
    return out;
}

// "Interstitial" or "Rewarded": a missing section or "placeholder" object reads as no entries.
std::vector<PlaceHolder> Placeholders(const Json& adType, const char* section) {
    std::vector<PlaceHolder> out;
    const Json* s = Field(adType, section);
    const Json* list = s ? Field(*s, TarkConstants::KEY_placeholder) : nullptr;
    if (!list || !list->is_object()) return out;
    for (const auto& [key, value] : list->items()) {
        PlaceHolder p;
        p._placeholderName = TarkUtils::GetPlaceholderNameEnumFromString(key);
        // A value that is not an object still produces an entry, with an empty network list,
        // because Field answers null for it.
        p._adNetworkName = Networks(Field(value, TarkConstants::KEY_Network));
        out.push_back(std::move(p));
    }
    return out;
}

// The Ref and the URL are taken by value because the coroutine frame must own them while it is
// suspended, long after DownloadAdsData has returned.
Routine DownloadRoutine(Ref<TarkAdsManager> manager, std::string url) {
    auto request = WebRequest::Get(url, TarkConfigDownload::RequestOptions());
    RoutineHandle sending = manager->StartCoroutine(manager->GetAdsJson(request));
    co_await sending;
    // The manager can be destroyed while the request is in flight, so it is looked up again after
    // the wait. Nothing below suspends, so this one check covers the remaining uses of m.
    TarkAdsManager* m = manager.get();
    if (!m) co_return;
    auto& controller = AdMediationServerController::Instance();
    switch (request->result()) {
        case WebResult::ProtocolError:
            Error(request->error());
            Error("Package Name: " + controller.packagesURL + " not Found On Server");
            controller.UseFallback(*m);
            co_return;
        case WebResult::Success: break;
        default:
            Error(request->error());
            controller.UseFallback(*m);
            co_return;
    }
    const std::string& body = request->text();
    Info("AllDataJson: " + body);
    JsonParseResult parsed = AdMediationServerController::ParseDocument(body);
    if (!parsed.ok()) {
        // Unlike a failed request, the server did answer; but a page that is not our document
        // (a portal, a cut-off transfer) says nothing about ads, so the fallbacks decide.
        Error("Error in json response format");
        controller.UseFallback(*m);
        co_return;
    }
    controller.populateTarkAdsParamsFromResponse(*parsed.value, *m);
    controller.source = AdsConfigSource::Download;
    // Only a body that parsed gets here, so a failed request or a foreign page is never passed on
    // for saving. A document that switches ads off is saved like any other.
    m->SaveAdsDataToFile(body);
}

}  // namespace

const char* ToString(AdsConfigSource source) {
    switch (source) {
        case AdsConfigSource::None: return "none";
        case AdsConfigSource::Download: return "download";
        case AdsConfigSource::LastGood: return "last good";
        case AdsConfigSource::Packaged: return "packaged";
    }
    // Reached only by a value outside the enumerators. With no default case above, compilers can
    // warn when a new source is added without a name.
    return "none";
}

AdMediationServerController& AdMediationServerController::Instance() {
    if (!_instance.get()) _instance = std::make_shared<AdMediationServerController>();
    return *_instance.get();
}

// Returns as soon as the routine is started; the configuration and source change later, when
// DownloadRoutine finishes. baseURL is assigned afresh before the path is appended, so repeated
// calls do not pile up suffixes. For an application called com.example.game, packagesURL becomes
// com.example.game.json.
void AdMediationServerController::DownloadAdsData(TarkAdsManager& manager) {
    baseURL = TarkUtils::GetDomainStringFromEnum(TarkAllPluginsDonotDestroy::CurrentDomain());
    if (baseURL.empty()) {
        Error("Dear Developer Select Domain Name For Cross Promotion");
        return;
    }
    baseURL += AdsMediationURL;
    packagesURL = Application::identifier() + ".json";
    lastUrl = baseURL + packagesURL + "?random=" + TarkConfigDownload::RandomNumberText();
    manager.StartCoroutine(DownloadRoutine(Ref<TarkAdsManager>(&manager), lastUrl));
}

JsonParseResult AdMediationServerController::ParseDocument(std::string_view text) {
    return TarkConfigDownload::ParseDocument(text);
}

// Works on text, so a JSON false and the string "False" both read as false, as do a missing value,
// null and an empty string. Everything else is true, including the number 0, whose text is "0".
bool AdMediationServerController::ReadBool(const Json* value) {
    auto text = ReadText(value);
    if (!text || text->empty()) return false;
    std::string lower = *text;
    // The unsigned char parameter matters: passing a negative char to std::tolower is undefined
    // behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower != "false";
}

// Strings come back without quotes and other values as their JSON text, so 12 gives "12" and true
// gives "true". Missing and null both give nullopt, which stays distinct from an empty string.
std::optional<std::string> AdMediationServerController::ReadText(const Json* value) {
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    return value->dump();
}

// The enabled flag decides first: unless it reads true, everything is reset and the other sections
// are ignored. Otherwise an absent test flag, id section or ad type section leaves the manager's
// current value alone.
void AdMediationServerController::populateTarkAdsParamsFromResponse(const Json& document, TarkAdsManager& manager) {
    if (!ReadBool(Field(document, TarkConstants::KEY_AllEnabled))) {
        Info("Ads are Disabled From Server Side");
        populateTarkAdsParamsEmpty(manager);
        return;
    }
    manager._AllEnabled = true;
    Info("Ads are enabled From Server Side");
    if (const Json* test = Field(document, TarkConstants::KEY_TestMode)) manager._TestMode = ReadBool(test);

    if (const Json* ids = Field(document, TarkConstants::KEY_AdIDs)) {
        // Filled from scratch and then moved in, so an id the section omits becomes nullopt
        // instead of surviving from an earlier configuration.
        TarkAdNetworkIDS fresh;
        for (const auto& [field, key] : kDocumentIds) fresh.*field = ReadText(Field(*ids, key));
        manager._tarkAdNetworkIDS = std::move(fresh);
    } else {
        Error("Error in json response format");
    }

    const Json* adType = Field(document, TarkConstants::KEY_ADTYPE);
    if (!adType) return;

    TarkAdType fresh;
    if (const Json* banner = Field(*adType, TarkConstants::KEY_BanerAd)) {
        auto& b = fresh._tarkBannerMediation;
        b._isEnabled = ReadBool(Field(*banner, TarkConstants::KEY_Enabled));
        b._position = TarkUtils::GetBannerPositionEnumFromString(ReadText(Field(*banner, TarkConstants::KEY_Position)));
        b._size = TarkUtils::GetBannerSizeEnumFromString(ReadText(Field(*banner, TarkConstants::KEY_Size)));
        b._adNetworkName = Networks(Field(*banner, TarkConstants::KEY_Network));
    }
    fresh._tarkInterstitialMediation._placeHolder = Placeholders(*adType, TarkConstants::KEY_Interstitial);
    fresh._tarkRewardedMediation._placeHolder = Placeholders(*adType, TarkConstants::KEY_Rewarded);
    manager._tarkAdType = std::move(fresh);

    // Raised last, so listeners see flags, ids and placements already in place. Documents that
    // disable ads or lack the ad type section return earlier and do not raise it.
    onPopulateTarkAdsParmsCallback->Raise();
}

void AdMediationServerController::populateTarkAdsParamsEmpty(TarkAdsManager& manager) {
    manager._AllEnabled = false;
    manager._TestMode = false;
    TarkAdNetworkIDS ids;
    // Ids become empty strings here, whereas an enabled document leaves its omitted ids as
    // nullopt.
    for (const auto& [field, key] : kDocumentIds) ids.*field = std::string();
    manager._tarkAdNetworkIDS = std::move(ids);
    TarkAdType type;
    type._tarkBannerMediation._position = static_cast<BannerPosition>(0);
    type._tarkBannerMediation._size = static_cast<BannerSize>(0);
    manager._tarkAdType = std::move(type);
}

// The result tells whether the text parsed, not whether ads are on: a valid document that disables
// them still returns true.
bool AdMediationServerController::populateTarkAdsParamsFromFile(std::string_view text, TarkAdsManager& manager) {
    JsonParseResult parsed = ParseDocument(text);
    if (!parsed.ok()) {
        Error("Error in json response format");
        populateTarkAdsParamsEmpty(manager);
        return false;
    }
    populateTarkAdsParamsFromResponse(*parsed.value, manager);
    return true;
}

// Tries the kept document first, then the packaged one. Parsing before populating matters, since
// populateTarkAdsParamsFromFile clears the manager when given unreadable text.
void AdMediationServerController::UseFallback(TarkAdsManager& manager) {
    if (auto kept = LastGood().Load()) {
        Info("Using the last good ads configuration");
        // Only documents that parsed were kept; one damaged on disk since falls through.
        if (ParseDocument(*kept).ok() && populateTarkAdsParamsFromFile(*kept, manager)) {
            source = AdsConfigSource::LastGood;
            return;
        }
    }
    manager.ReadJsonAdsDataFromFile();
    source = AdsConfigSource::Packaged;
}

const TarkLastGoodDocument& AdMediationServerController::LastGood() {
    // Built on the first call and shared by all later ones, so the returned reference stays valid
    // between calls.
    static const TarkLastGoodDocument keeper(kLastGoodFile, kClassName);
    return keeper;
}
