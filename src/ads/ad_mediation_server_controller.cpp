// The ads configuration download and population. See ad_mediation_server_controller.h.
#include "ads/ad_mediation_server_controller.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <sstream>
#include <system_error>

#include "ads/tark_ads_manager.h"
#include "platform/device/application.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "sdk_common/tark_logs_manager.h"

using namespace engine;

namespace {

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

const Json* Field(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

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
        p._adNetworkName = Networks(Field(value, TarkConstants::KEY_Network));
        out.push_back(std::move(p));
    }
    return out;
}

std::string RandomText() {
    // A source of its own: the cache-defeating number must not move the game's random sequence.
    static ClassState<std::uint64_t> draws{0};
    std::mt19937 gen(static_cast<std::uint32_t>(Settings::Current().seed) + static_cast<std::uint32_t>(draws++));
    std::uniform_real_distribution<double> dist(0.0, std::nextafter(100.0, 101.0));
    std::ostringstream out;
    out << dist(gen);
    return out.str();
}

Routine DownloadRoutine(Ref<TarkAdsManager> manager, std::string url) {
    WebRequestOptions options;
    double timeout = std::clamp(Settings::Current().configTimeoutSeconds, 1, 120);
    options.timeoutSeconds = timeout;
    options.connectTimeoutSeconds = std::min(timeout, options.connectTimeoutSeconds);
    options.maxBodyBytes = AdMediationServerController::kMaxBodyBytes;
    auto request = WebRequest::Get(url, options);
    RoutineHandle sending = manager->StartCoroutine(manager->GetAdsJson(request));
    co_await sending;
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
    return "none";
}

std::uint64_t PopulateEvent::Add(OnPopulateTarkAdsParm handler) {
    if (!handler) return 0;
    handlers_.emplace_back(++next_, std::move(handler));
    return next_;
}

void PopulateEvent::Remove(std::uint64_t id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void PopulateEvent::Raise() const {
    // A copy: a handler may add or remove handlers.
    auto handlers = handlers_;
    for (const auto& [id, h] : handlers) h();
}

AdMediationServerController& AdMediationServerController::Instance() {
    if (!_instance.get()) _instance = std::make_shared<AdMediationServerController>();
    return *_instance.get();
}

std::string AdMediationServerController::RequestUrl(const std::string& base, const std::string& mediationPath,
                                                    const std::string& packageName, double random) {
    std::ostringstream number;
    number << random;
    return base + mediationPath + packageName + ".json?random=" + number.str();
}

void AdMediationServerController::DownloadAdsData(TarkAdsManager& manager) {
    baseURL = TarkUtils::GetDomainStringFromEnum(TarkAllPluginsDonotDestroy::CurrentDomain());
    if (baseURL.empty()) {
        Error("Dear Developer Select Domain Name For Cross Promotion");
        return;
    }
    baseURL += AdsMediationURL;
    packagesURL = Application::identifier() + ".json";
    lastUrl = baseURL + packagesURL + "?random=" + RandomText();
    manager.StartCoroutine(DownloadRoutine(Ref<TarkAdsManager>(&manager), lastUrl));
}

JsonParseResult AdMediationServerController::ParseDocument(std::string_view text) {
    JsonParseResult parsed = ParseJson(text, JsonLimits{kMaxDepth, kMaxBodyBytes});
    if (parsed.ok() && !parsed.value->is_object()) return {std::nullopt, "the document is not a JSON object"};
    return parsed;
}

bool AdMediationServerController::ReadBool(const Json* value) {
    auto text = ReadText(value);
    if (!text || text->empty()) return false;
    std::string lower = *text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower != "false";
}

std::optional<std::string> AdMediationServerController::ReadText(const Json* value) {
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    return value->dump();
}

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

    onPopulateTarkAdsParmsCallback->Raise();
}

void AdMediationServerController::populateTarkAdsParamsEmpty(TarkAdsManager& manager) {
    manager._AllEnabled = false;
    manager._TestMode = false;
    TarkAdNetworkIDS ids;
    for (const auto& [field, key] : kDocumentIds) ids.*field = std::string();
    manager._tarkAdNetworkIDS = std::move(ids);
    TarkAdType type;
    type._tarkBannerMediation._position = static_cast<BannerPosition>(0);
    type._tarkBannerMediation._size = static_cast<BannerSize>(0);
    manager._tarkAdType = std::move(type);
}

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

void AdMediationServerController::UseFallback(TarkAdsManager& manager) {
    if (auto kept = LoadLastGood()) {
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

std::optional<std::filesystem::path> AdMediationServerController::LastGoodPath() {
    if (!lastGoodDirectory->empty()) return lastGoodDirectory.get() / kLastGoodFile;
    auto* sqlite = dynamic_cast<SqlitePrefsStore*>(&PlayerPrefs::Store());
    if (!sqlite || !sqlite->Persistent()) return std::nullopt;
    return sqlite->Path().parent_path() / kLastGoodFile;
}

bool AdMediationServerController::SaveLastGood(const std::string& text) {
    auto path = LastGoodPath();
    if (!path) return false;
    std::filesystem::path temp = *path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Error("could not keep the ads configuration: " + std::error_code(errno, std::generic_category()).message());
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, *path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        Error("could not keep the ads configuration at " + path->string());
        return false;
    }
    // The rename itself lasts only once the folder's entry is on disk.
    int dir = ::open(path->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> AdMediationServerController::LoadLastGood() {
    auto path = LastGoodPath();
    if (!path) return std::nullopt;
    std::error_code ec;
    auto size = std::filesystem::file_size(*path, ec);
    if (ec || size > kMaxBodyBytes) return std::nullopt;
    std::FILE* f = std::fopen(path->c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t read = std::fread(text.data(), 1, text.size(), f);
    std::fclose(f);
    text.resize(read);
    return text;
}
