// The ads configuration document read from fuzzed text into a manager, then every placeholder
// requested: the result is a configuration (or the disabled one), never a crash, and a
// refusal at the border always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "ads/ad_mediation_server_controller.h"
#include "ads/tark_ads_manager.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = AdMediationServerController::ParseDocument(text);
    if (!parsed.ok() && parsed.error.empty()) std::abort();

    engine::Runtime runtime;  // a fresh run per input: class-wide state starts over
    auto* manager = engine::GameObject::Create(TarkAdsManager::kObjectName)->AddComponent<TarkAdsManager>();
    bool read = AdMediationServerController::Instance().populateTarkAdsParamsFromFile(text, *manager);
    if (read != parsed.ok()) std::abort();
    if (!read && manager->_AllEnabled) std::abort();  // a document that did not parse leaves ads off
    for (int p = -1; p <= 19; ++p) {
        manager->ShowInterstitial(static_cast<PlaceholderName>(p));
        manager->ShowRewardedVideo(static_cast<PlaceholderName>(p), [](const std::string&, const std::string&) {});
    }
    manager->hideBanner();
    manager->showBanner();
    runtime.StepFrames(2);
    engine::Log::ClearCapture();
    return 0;
}
