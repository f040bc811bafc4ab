// The analytics manager. See tark_analytics_manager.h.
#include "analytics/tark_analytics_manager.h"

#include "analytics/tark_analytic_constants.h"
#include "analytics/tark_analytics_server_controller.h"
#include "platform/device/application.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "sdk_common/tark_config_download.h"
#include "sdk_common/tark_logs_manager.h"

using namespace engine;
using engine::analyticssdk::Analytics;
using engine::analyticssdk::SdkLogLevel;

// Collects the game's analytics events and passes them to the SDK once the configuration step has
// ended. Start requests the configuration; its populate callback starts the SDK if analytics are
// enabled and an ID is present, and ConfigurationStepEnded then releases the waiting events. That
// order matters: if the step ends before the SDK has started, the queue is dropped. The enable,
// start, pause and quit hooks act only for the object held in _instance, so a second copy stays
// idle there.
TarkAnalyticsManager* BuildAnalyticsManager() {
    GameObject* g = GameObject::Create(TarkAnalyticsManager::kObjectName);
    return g->AddComponent<TarkAnalyticsManager>();
}

TarkAnalyticsManager* TarkAnalyticsManager::Instance() { return FindSingleInstance(_instance); }

void TarkAnalyticsManager::Log(const std::string& text) const { TarkLogsManager::DebugLog(*this, text); }
void TarkAnalyticsManager::LogError(const std::string& text) const { TarkLogsManager::DebugLogError(*this, text); }

void TarkAnalyticsManager::Awake() {
    ClaimSingleInstance(this, _instance, KeepAcrossLoads::Yes);
    // Opens LogEvent. Before this, events are refused with an error and are not even queued.
    isFromAwake = true;
}

void TarkAnalyticsManager::OnEnable() {
    if (_instance->get() != this) return;
    // The handler holds a Ref, so a call after this object is gone does nothing. The returned id
    // is kept because OnDisable needs it to unsubscribe.
    populateListener_ =
        TarkAnalyticsServerController::onPopulateTarkAdsParmsCallback->Add([self = Ref<TarkAnalyticsManager>(this)] {
            if (self) self->TarkAnalyticsServerController_onPopulateTarkAdsParmsCallback();
        });
}

void TarkAnalyticsManager::OnDisable() {
    TarkAnalyticsServerController::onPopulateTarkAdsParmsCallback->Remove(populateListener_);
    populateListener_ = 0;
}

void TarkAnalyticsManager::Start() {
    if (_instance->get() != this) return;
    // Must come after OnEnable has subscribed, or the populate callback could fire with nobody
    // listening and the SDK would not start.
    TarkAnalyticsServerController::Instance().DownloadAllJsonData(*this);
}

void TarkAnalyticsManager::OnDestroy() {
    // Testing the queue alone is enough, because overflow is counted only when the queue is full.
    // After the step has ended the queue is empty and this stays silent.
    if (!pending_.empty()) DropPending("the configuration step never ended");
}

void TarkAnalyticsManager::OnApplicationPause(bool paused) {
    if (_instance->get() != this) return;
    LogEvent(paused ? TarkAnalyticsEvent::OnApplicationPause : TarkAnalyticsEvent::OnApplicationResume);
}

void TarkAnalyticsManager::OnApplicationQuit() {
    if (_instance->get() != this) return;
    LogEvent(TarkAnalyticsEvent::OnApplicationQuit);
}

std::string TarkAnalyticsManager::getStringFromEventType(TarkAnalyticsEvent event, int number) {
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::getStringFromEventType(event, number);
}

// Passes 0, so an event that carries a number is sent as, say, "level-0-play". Use the overload
// with a number for those.
void TarkAnalyticsManager::LogEvent(TarkAnalyticsEvent event) { LogEvent(getStringFromEventType(event, 0)); }

void TarkAnalyticsManager::LogEvent(TarkAnalyticsEvent event, int number) {
    LogEvent(getStringFromEventType(event, number));
}

void TarkAnalyticsManager::LogEvent(const std::string& EventName) {
    if (!isFromAwake) {
        LogError("LOAD SPLASH SCREEN ANALYTICS NOT WORKING...");
        return;
    }
    if (!stepEnded_) {
        // When the queue is full the earliest events are kept and later ones are only counted.
        // With a limit of 2, a third event is lost and overflow_ becomes 1.
        if (pending_.size() < kPendingLimit)
            pending_.push_back(EventName);
        else
            ++overflow_;
        return;
    }
    Deliver(EventName);
}

void TarkAnalyticsManager::Deliver(const std::string& name) {
    if (_DebugMode) Log("TarkAnalytics EVENT: " + name);
    // The SDK's answer is not read: before a start it records nothing, by design.
    Analytics::logEvent(name);
}

void TarkAnalyticsManager::DropPending(const std::string& why) {
    // Taken before the clearing below, and includes events that never fitted: 5 queued and 2 past
    // the limit add 7 to dropped_.
    std::uint64_t count = pending_.size() + overflow_;
    dropped_ += count;
    pending_.clear();
    overflow_ = 0;
    Log(std::to_string(count) + " events logged before analytics started were dropped: " + why);
}

void TarkAnalyticsManager::ConfigurationStepEnded() {
    // Makes a repeated call harmless; otherwise the launch and version events would be sent twice.
    if (stepEnded_) return;
    stepEnded_ = true;
    // Sent directly and ahead of the queue, so the launch and version come before events that were
    // logged earlier. The names are built here with a suffix and differ from the plain ones for
    // the same enum members.
    Deliver(std::string("GameLaunch") + "-" + Application::identifier());
    Deliver(std::string("VersionNo") + "-" + Application::version());
    if (!Analytics::isStarted()) {
        if (!pending_.empty() || overflow_) DropPending("analytics did not start");
        return;
    }
    // Only the events past the limit are lost here, so they are counted by hand; DropPending would
    // also clear the queue that is about to be sent.
    if (overflow_) {
        Log(std::to_string(overflow_) + " events logged before analytics started were past the queue's limit");
        dropped_ += overflow_;
        overflow_ = 0;
    }
    // Moves the queue into a local so that the loop runs over a list no other call can change. The
    // clear is needed because a moved-from container has no guaranteed content.
    auto waiting = std::move(pending_);
    pending_.clear();
    for (const std::string& name : waiting) Deliver(name);
}

bool TarkAnalyticsManager::ShouldProceedForAnalytics() {
    if (_AnalyticsEnabled) return true;
    Log("Analytics are disabled From Server");
    return false;
}

void TarkAnalyticsManager::TarkAnalyticsServerController_onPopulateTarkAdsParmsCallback() {
    if (ShouldProceedForAnalytics()) IntializeFlurry();
}

void TarkAnalyticsManager::IntializeNetworks() {
    if (ShouldProceedForAnalytics()) IntializeFlurry();
}

void TarkAnalyticsManager::IntializeFlurry() {
    // Tested from left to right: the record, the ID's presence, then its length. Each test
    // protects the next from dereferencing nothing.
    if (!_adAnalyticsIDS || !_adAnalyticsIDS->_FlurryID || _adAnalyticsIDS->_FlurryID->empty()) {
        Log("Flurry Id empty");
        return;
    }
    // A second document in the same run (none today) must not start a second session.
    if (Analytics::isStarted()) return;
    // The document's ID only decides whether to start; the key given to the SDK comes from the
    // settings. _DebugMode is read at this moment, so a later change does not alter the SDK's
    // logging.
    Analytics::Builder()
        .withCrashReporting(true)
        .withLogEnabled(_DebugMode)
        .withLogLevel(SdkLogLevel::Verbose)
        .build(Settings::Current().analyticsKey);
}

Routine TarkAnalyticsManager::GetAdsJson(std::shared_ptr<WebRequest> request) {
    return TarkConfigDownload::SendAndWait(std::move(request));
}

void TarkAnalyticsManager::ReadJsonAdsDataFromFile() {
    auto& controller = TarkAnalyticsServerController::Instance();
    auto text = Resources::LoadText(TarkAnalyticConstants::FILE_PATH_AnalyticData);
    // Even without a packaged text the controller is called, with an empty population, instead of
    // returning with only an error logged.
    if (!text) {
        LogError("the packaged analytics configuration is missing");
        controller.PopulateTarkAnalyticsParamsEmpty(*this);
        return;
    }
    Log("jsonString: " + *text);
    controller.populateTarkAnalyticsParamsFromFile(*text, *this);
}

void TarkAnalyticsManager::SaveAdsDataToFile(const std::string& jsonString) {
    TarkAnalyticsServerController::LastGood().Save(jsonString);
}

void TarkAnalyticsDemo::FlurryEventsBtnClick(GameObject* btn) {
    if (!btn) return;
    // The button object's name becomes the event name, so renaming the object changes what is
    // reported. Without a live manager the click is ignored.
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(btn->name());
}
