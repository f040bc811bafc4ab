// The analytics configuration download and population. See tark_analytics_server_controller.h.
#include "analytics/tark_analytics_server_controller.h"

#include <algorithm>
#include <cctype>

#include "ads/tark_ads_types.h"
#include "analytics/tark_analytic_constants.h"
#include "analytics/tark_analytics_manager.h"
#include "platform/device/application.h"
#include "sdk_common/tark_all_plugins_donot_destroy.h"
#include "sdk_common/tark_logs_manager.h"

using namespace engine;

namespace {

const TarkAnalyticsServerController& Self() { return TarkAnalyticsServerController::Instance(); }
void Info(const std::string& text) { TarkLogsManager::DebugLog(Self(), text); }
void Error(const std::string& text) { TarkLogsManager::DebugLogError(Self(), text); }

// Null stands for both a non-object and an absent key, so lookups can be chained: IsTrue and
// IdText take the null as it comes. A key whose value is JSON null still gives a non-null pointer.
const Json* Field(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An absent key, or one that is not text, yields no string.
std::optional<std::string> IdText(const Json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// Both parameters are taken by value because they live in the coroutine's frame across the wait. A
// reference to the controller's lastUrl could change or dangle before the routine resumes.
Routine DownloadRoutine(Ref<TarkAnalyticsManager> manager, std::string url) {
    auto request = WebRequest::Get(url, TarkConfigDownload::RequestOptions());
    RoutineHandle sending = manager->StartCoroutine(manager->GetAdsJson(request));
    co_await sending;
    // The manager may have been destroyed during the wait, so it is looked up again through the
    // Ref. Without it there is nothing to fill or notify.
    TarkAnalyticsManager* m = manager.get();
    if (!m) co_return;
    auto& controller = TarkAnalyticsServerController::Instance();
    switch (request->result()) {
        case WebResult::ProtocolError:
            Error(request->error());
            Error("Package Name: " + controller.packagesURL + " not Found On Server");
            controller.UseFallback(*m);
            break;
        case WebResult::Success: {
            const std::string& body = request->text();
            Info("AllJsonData: " + body);
            JsonParseResult parsed = TarkConfigDownload::ParseDocument(body);
            if (!parsed.ok()) {
                Error("Error in json response format");
                // Leaving by break rather than co_return still reaches ConfigurationStepEnded
                // below, so events queued in the manager do not wait forever.
                controller.source = AnalyticsConfigSource::Unusable;
                break;
            }
            controller.source = AnalyticsConfigSource::Download;
            controller.populateTarkAnalyticsParamsFromResponse(*parsed.value, *m);
            // A document that turns analytics off is kept too, so a later failed request still
            // finds that choice.
            m->SaveAdsDataToFile(body);
            break;
        }
        default:
            // No answer: refused, unreachable, timed out, or a body past the size limit.
            Error(request->error());
            controller.UseFallback(*m);
            break;
    }
    m->ConfigurationStepEnded();
}

}  // namespace

const char* ToString(AnalyticsConfigSource source) {
    switch (source) {
        case AnalyticsConfigSource::None: return "none";
        case AnalyticsConfigSource::Download: return "download";
        case AnalyticsConfigSource::LastGood: return "last good";
        case AnalyticsConfigSource::Packaged: return "packaged";
        case AnalyticsConfigSource::Unusable: return "unusable";
    }
    return "none";
}

TarkAnalyticsServerController& TarkAnalyticsServerController::Instance() {
    // Created on first use, and again if the class state has been emptied since.
    if (!_instance.get()) _instance = std::make_shared<TarkAnalyticsServerController>();
    return *_instance.get();
}

const TarkLastGoodDocument& TarkAnalyticsServerController::LastGood() {
    static const TarkLastGoodDocument keeper(kLastGoodFile, kClassName);
    return keeper;
}

// A null pointer, a number or any other text is false: "TRUE" gives true, while 1 and "true " give
// false.
bool TarkAnalyticsServerController::IsTrue(const Json* value) {
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (!value->is_string()) return false;
    std::string text = value->get<std::string>();
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which bytes of non-ASCII text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

void TarkAnalyticsServerController::DownloadAllJsonData(TarkAnalyticsManager& manager) {
    baseURL = TarkUtils::GetDomainStringFromEnum(TarkAllPluginsDonotDestroy::CurrentDomain());
    if (baseURL.empty()) {
        Error("Dear Developer Select Domain Name For Cross Promotion");
        source = AnalyticsConfigSource::Unusable;
        // Here the step ends inside this call, before any frame passes; on the normal path it ends
        // later, from the routine.
        manager.ConfigurationStepEnded();
        return;
    }
    // Joined without a separator, so the domain text has to bring its own trailing slash. For the
    // identifier com.example.game the address is the domain, then
    // TarkAnalytics/com.example.game.json?random= and the number. Assigning baseURL afresh above
    // keeps repeated calls from appending the folder twice.
    baseURL += TarkAnalyticsURL;
    packagesURL = Application::identifier() + ".json";
    lastUrl = baseURL + packagesURL + "?random=" + TarkConfigDownload::RandomNumberText();
    manager.StartCoroutine(DownloadRoutine(Ref<TarkAnalyticsManager>(&manager), lastUrl));
}

// A document without a true enabled flag returns early: the manager's fields stay as they were and
// the event is not raised.
void TarkAnalyticsServerController::populateTarkAnalyticsParamsFromResponse(const Json& document,
                                                                            TarkAnalyticsManager& manager) {
    if (!IsTrue(Field(document, TarkAnalyticConstants::KEY_AnalyticsEnabled))) {
        Info("Analytics are Disabled From Server Side");
        return;
    }
    manager._AnalyticsEnabled = true;
    Info("Analytics are enabled From Server Side");
    // An absent key keeps the current debug mode; a key that is present but not true switches it
    // off.
    if (const Json* debug = Field(document, TarkAnalyticConstants::KEY_DebugMode)) manager._DebugMode = IsTrue(debug);
    if (const Json* ids = Field(document, TarkAnalyticConstants::KEY_AnalyticsIDs)) {
        // If the ids value is not an object, both lookups give null and both ids are left unset.
        manager._adAnalyticsIDS = TarkAdAnalyticsIDS{IdText(Field(*ids, TarkAnalyticConstants::KEY_FlurryID)),
                                                     IdText(Field(*ids, TarkAnalyticConstants::KEY_OneSignalID))};
    } else {
        Error("Error in json response format");
    }
    // Raised last, so listeners see the filled fields. It is also raised when the ids were
    // missing, so a listener cannot count on _adAnalyticsIDS being set by this document.
    onPopulateTarkAdsParmsCallback->Raise();
}

void TarkAnalyticsServerController::populateTarkAnalyticsParamsFromFile(std::string_view text,
                                                                        TarkAnalyticsManager& manager) {
    JsonParseResult parsed = TarkConfigDownload::ParseDocument(text);
    if (!parsed.ok()) {
        Error("Error in json response format");
        PopulateTarkAnalyticsParamsEmpty(manager);
        return;
    }
    populateTarkAnalyticsParamsFromResponse(*parsed.value, manager);
}

// Raises no event. The ids become present but empty strings, unlike ids missing from a document,
// which are nullopt.
void TarkAnalyticsServerController::PopulateTarkAnalyticsParamsEmpty(TarkAnalyticsManager& manager) {
    manager._AnalyticsEnabled = false;
    manager._DebugMode = false;
    manager._adAnalyticsIDS = TarkAdAnalyticsIDS{std::string(), std::string()};
}

// Does not end the configuration step itself; DownloadRoutine does that once this returns.
void TarkAnalyticsServerController::UseFallback(TarkAnalyticsManager& manager) {
    if (auto kept = LastGood().Load()) {
        // Only documents that parsed were kept; one damaged on disk since falls through.
        if (JsonParseResult parsed = TarkConfigDownload::ParseDocument(*kept); parsed.ok()) {
            Info("Using the last good analytics configuration");
            // Set before populating, because that call raises the event and a listener may read
            // the source.
            source = AnalyticsConfigSource::LastGood;
            populateTarkAnalyticsParamsFromResponse(*parsed.value, manager);
            return;
        }
    }
    source = AnalyticsConfigSource::Packaged;
    manager.ReadJsonAdsDataFromFile();
}
