// The splash scene's behaviour: the splash picture, then a loading picture, then the main
// menu; plus the device-information log and the memory-based quality choice that the
// scene offers.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class SplashScreen : public engine::Behaviour {
public:
    static constexpr float kSplashSeconds = 2.0f;
    static constexpr float kLoadingSeconds = 5.0f;
    static constexpr int kHighMemoryMB = 3000;  // at or above: level 2
    static constexpr int kLowMemoryMB = 1000;   // at or below: level 0

    // Scene data, in declared order.
    engine::Ref<engine::Image> _SplashImg;
    engine::Ref<engine::GameObject> _LoadingScreen;
    bool DeletePlayerPref = false;
    std::string deviceInfo = "DEVICE INFO: ";

    void Start() override;

    void ShowLoadingScreen();
    void LoadMenu();
    void LogDeviceInfo();
    void SetQualitySettings();

    // The quality level for a device memory size in MB.
    static int QualityLevelForMemory(int memoryMB);
};
