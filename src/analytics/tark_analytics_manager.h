// The analytics manager: the one place the game logs analytics events.
//
// The manager lives on the survivor object "TarkAnalyticsManager" built with the splash. When
// it first runs it downloads its configuration (tark_analytics_server_controller.h) without
// stalling frames; when that step has ended it logs "GameLaunch-<package>" and
// "VersionNo-<version>". A configuration with analytics on and a Flurry id starts the
// analytics SDK (platform/kits/analyticssdk) with the analyticsKey setting.
//
// Call sites test that the manager exists, then log:
//     if (auto* analytics = TarkAnalyticsManager::Instance())
//         analytics->LogEvent(TarkAnalyticsEvent::PlayBtn);       // or a plain string
// Events logged while the configuration step runs wait in a bounded queue, in order, and are
// handed to the SDK once it has started; when the step ends without a start (analytics off,
// no id) they are dropped with one line. After the step every event goes to the SDK's event
// call, which records nothing while the SDK is not started.
//
// The application's pause, resume and quit, which the front end reports to the engine
// (Runtime::SetApplicationPaused, Runtime::Quit), are logged as "OnApplicationPause",
// "OnApplicationResume" and "OnApplicationQuit".
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "analytics/tark_analytics_event.h"
#include "platform/engine.h"

struct TarkAdAnalyticsIDS {
    std::optional<std::string> _FlurryID;
    std::optional<std::string> _OneSignalID;
};

class TarkAnalyticsManager : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "TarkAnalyticsManager";
    static constexpr const char* kObjectName = "TarkAnalyticsManager";
    // Events logged during the configuration step beyond this many are dropped (and counted).
    static constexpr std::size_t kPendingLimit = 256;

    bool isFromAwake = false;
    bool _AnalyticsEnabled = false;
    bool _DebugMode = false;
    std::optional<TarkAdAnalyticsIDS> _adAnalyticsIDS;

    static inline engine::ClassState<engine::Ref<TarkAnalyticsManager>> _instance{};

    // The live manager, found among the loaded scenes on first use; null when there is none.
    static TarkAnalyticsManager* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void LogEvent(const std::string& EventName);
    void LogEvent(TarkAnalyticsEvent event);
    void LogEvent(TarkAnalyticsEvent event, int number);
    static std::string getStringFromEventType(TarkAnalyticsEvent event, int number);

    bool ShouldProceedForAnalytics();
    void IntializeFlurry();
    void IntializeNetworks();
    void TarkAnalyticsServerController_onPopulateTarkAdsParmsCallback();

    // The download's hooks.
    engine::Routine GetAdsJson(std::shared_ptr<engine::WebRequest> request);
    void ReadJsonAdsDataFromFile();
    // Keeps a downloaded document that parsed as the last good copy.
    void SaveAdsDataToFile(const std::string& jsonString);

    // The configuration step has ended, whatever its outcome: the start-up events, then the
    // events that waited for it. Called once by the server controller.
    void ConfigurationStepEnded();
    bool configurationStepEnded() const { return stepEnded_; }
    std::size_t pendingCount() const { return pending_.size(); }
    std::uint64_t droppedCount() const { return dropped_; }

private:
    void Deliver(const std::string& name);
    void DropPending(const std::string& why);
    void Log(const std::string& text) const;
    void LogError(const std::string& text) const;

    std::uint64_t populateListener_ = 0;
    bool stepEnded_ = false;
    std::deque<std::string> pending_;
    std::uint64_t overflow_ = 0;  // logged past kPendingLimit while waiting
    std::uint64_t dropped_ = 0;
};

// Puts the analytics manager on its survivor object "TarkAnalyticsManager". The splash scene
// calls it with the other services.
TarkAnalyticsManager* BuildAnalyticsManager();

// A demonstration screen's button handler: logs the button's object name as an event.
class TarkAnalyticsDemo : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "TarkAnalyticsDemo";
    void FlurryEventsBtnClick(engine::GameObject* btn);
};
