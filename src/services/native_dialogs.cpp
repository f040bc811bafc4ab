// See native_dialogs.h.
#include "services/native_dialogs.h"

#include "platform/device/application.h"
#include "platform/settings/settings.h"

namespace TarkNativePopup {

void TarkNativeAlertAndroid::showAlertBox(const std::string& msg) {
    using engine::AndroidBridge;
    using engine::AndroidObjectHandle;

    const AndroidObjectHandle activity = AndroidBridge::CurrentActivity();
    const engine::AndroidValue contextValue = AndroidBridge::Call(activity, "getApplicationContext");
    const auto* context = std::get_if<AndroidObjectHandle>(&contextValue);

    // The replaced object is no longer reachable from the game; on a phone the collector
    // would take it, here the bridge is told so it does not pile up over a long run.
    if (tarkPopup.get()) AndroidBridge::Release(tarkPopup);
    tarkPopup = AndroidBridge::NewObject(PluginClass);
    if (!tarkPopup.get()) {
        engine::Log::Warning(std::string("TarkNativeAlertAndroid: no ") + PluginClass + ", alert not shown: " + msg);
        return;
    }
    AndroidBridge::Call(tarkPopup, "showAlertBox",
                        {context ? engine::AndroidValue(*context) : engine::AndroidValue(), msg});
}

}  // namespace TarkNativePopup

std::string TarkNativeRateUs::RatePageAddress() {
    return engine::Settings::Current().storeSchemeUrl + engine::Application::identifier();
}

void TarkNativeRateUs::openNativeRateUs() { engine::Application::OpenURL(RatePageAddress()); }

void TarkNativePopup_Example::showPopup() { TarkNativePopup::TarkNativeAlertAndroid::showAlertBox(TestMessage); }
