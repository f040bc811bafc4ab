// The analytics configuration document read from fuzzed text into a manager, then an event
// logged: the result is a configuration (or the reset one), never a crash; a document that
// does not parse never turns analytics on, and the SDK starts only with analytics on and an id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analytics/tark_analytics_manager.h"
#include "analytics/tark_analytics_server_controller.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = TarkConfigDownload::ParseDocument(text);
    if (!parsed.ok() && parsed.error.empty()) std::abort();

    engine::Runtime runtime;  // a fresh run per input: class-wide state starts over
    auto* manager = engine::GameObject::Create(TarkAnalyticsManager::kObjectName)->AddComponent<TarkAnalyticsManager>();
    TarkAnalyticsServerController::Instance().populateTarkAnalyticsParamsFromFile(text, *manager);
    using engine::analyticssdk::Analytics;
    if (!parsed.ok() && (manager->_AnalyticsEnabled || Analytics::isStarted())) std::abort();
    if (Analytics::isStarted() && (!manager->_AnalyticsEnabled || !manager->_adAnalyticsIDS ||
                                   manager->_adAnalyticsIDS->_FlurryID.value_or("").empty()))
        std::abort();
    runtime.StepFrames(1);
    manager->LogEvent(TarkAnalyticsEvent::LevelComplete, static_cast<int>(size));
    engine::Log::ClearCapture();
    return 0;
}
