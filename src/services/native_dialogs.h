// The two small bridges to the phone's system: the maker's native alert box (an Android
// class of the application package, reached through the Android bridge) and the store's
// own rate page (opened as an address). The iOS side has no operations.
#pragma once

#include <string>

#include "platform/android/android_bridge.h"
#include "platform/engine.h"

namespace TarkNativePopup {

class TarkNativeAlertAndroid {
public:
    static constexpr const char* PluginClass = "com.tark.pellam.tarknativepopup.TarkNativePopup";

    // A new plug-in object per alert; it shows `msg` in a system dialog. Without the plug-in
    // class (or off Android) the alert is logged and nothing is shown.
    static void showAlertBox(const std::string& msg);

    // The plug-in object of the latest alert; the null handle when it could not be made.
    static inline engine::ClassState<engine::AndroidObjectHandle> tarkPopup{};
};

class TarkNativeAlert {
public:
    static void showAlertBox(const std::string& msg) { TarkNativeAlertAndroid::showAlertBox(msg); }
};

}  // namespace TarkNativePopup

class TarkNativeRateUs {
public:
    // The store application's details page for this game.
    static void openNativeRateUs();
    static std::string RatePageAddress();
};

// A demonstration button: shows a fixed test message through the Android alert.
class TarkNativePopup_Example : public engine::Behaviour {
public:
    static constexpr const char* TestMessage = "Hello! This is a native alert test.";
    void showPopup();
};

class TarkIOSBridge {};
