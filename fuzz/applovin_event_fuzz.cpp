// AppLovin event texts as the plug-in delivers them to "AdsManager": any text is read
// without a crash, and however many reward texts arrive, one shown video pays at most once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/ad_mediation_server_controller.h"
#include "ads/tark_ads_manager.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

// Each line of the input is one event text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    engine::Runtime runtime;
    auto* manager = engine::GameObject::Create(TarkAdsManager::kObjectName)->AddComponent<TarkAdsManager>();
    manager->_AllEnabled = true;
    // A rewarded video asked for and shown by AppLovin, as far as the manager knows.
    PlaceHolder place{PlaceholderName::MainMenuRewarded, {AdNetworkName::APPLOVIN}};
    manager->_tarkAdType._tarkRewardedMediation._placeHolder = {place};
    int paid = 0;
    manager->ShowRewardedVideo(PlaceholderName::MainMenuRewarded,
                               [&paid](const std::string& state, const std::string&) {
                                   if (state != TarkAdsManager::kRewardedComplete) std::abort();
                                   ++paid;
                               });
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::string text(input.substr(0, end));
        manager->onAppLovinEventReceived(text);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    if (paid > 1) std::abort();
    engine::Log::ClearCapture();
    return 0;
}
