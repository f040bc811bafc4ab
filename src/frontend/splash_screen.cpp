// The splash sequence on game time: 2 s of splash, 5 s of loading picture, then the menu.
#include "frontend/splash_screen.h"

#include "platform/device/quality_settings.h"
#include "platform/device/system_info.h"
#include "platform/prefs/prefs_store.h"

using namespace engine;

// Two chained timers carry the splash to the menu: Start arms ShowLoadingScreen, which swaps the
// pictures and arms LoadMenu. The device log and the memory-based quality choice read SystemInfo
// and take no part in that chain.
void SplashScreen::Start() {
    // Wipes every stored preference, not just the splash's own, whenever the scene has this flag
    // set.
    if (DeletePlayerPref) PlayerPrefs::DeleteAll();
    Invoke(
        "ShowLoadingScreen", [this] { ShowLoadingScreen(); }, kSplashSeconds);
}

void SplashScreen::ShowLoadingScreen() {
    if (_SplashImg) _SplashImg->gameObject()->SetActive(false);
    if (_LoadingScreen) _LoadingScreen->SetActive(true);
    // Armed only when the first timer fires, so the delays add up: the menu loads 7 seconds after
    // Start.
    Invoke(
        "LoadMenu", [this] { LoadMenu(); }, kLoadingSeconds);
}

void SplashScreen::LoadMenu() { SceneManager::LoadScene(1); }

void SplashScreen::LogDeviceInfo() {
    const DeviceDescription& d = SystemInfo::Current();
    auto line = [this](const char* label, const std::string& value) { Log::Info(deviceInfo + label + value); };
    line("deviceModel: ", d.deviceModel);
    line("deviceName: ", d.deviceName);
    line("deviceType: ", ToString(d.deviceType));
    line("graphicsDeviceID: ", std::to_string(d.graphicsDeviceID));
    line("graphicsDeviceName: ", d.graphicsDeviceName);
    line("graphicsDeviceType: ", ToString(d.graphicsDeviceType));
    line("graphicsDeviceVendor: ", d.graphicsDeviceVendor);
    line("graphicsDeviceVersion: ", d.graphicsDeviceVersion);
    line("graphicsMemorySize: ", std::to_string(d.graphicsMemorySize));
    line("maxTextureSize: ", std::to_string(d.maxTextureSize));
    line("operatingSystem: ", d.operatingSystem);
    line("processorCount: ", std::to_string(d.processorCount));
    line("processorFrequency: ", std::to_string(d.processorFrequency));
    line("processorType: ", d.processorType);
    line("systemMemorySize: ", std::to_string(d.systemMemorySize));
}

// The two bounds differ in kind: 3000 gives 2, 2999 and 1001 give 1, 1000 gives 0. Zero or a
// negative size also ends at 0.
int SplashScreen::QualityLevelForMemory(int memoryMB) {
    if (memoryMB >= kHighMemoryMB) return 2;
    if (memoryMB > kLowMemoryMB) return 1;
    return 0;
}

void SplashScreen::SetQualitySettings() {
    // The splash's own wording for the quality table's Low, Medium and High.
    static const char* const kNames[] = {"Very LOW", "MEDIUM", "Very High"};
    int level = QualityLevelForMemory(SystemInfo::systemMemorySize());
    QualitySettings::SetQualityLevel(level);
    // The level indexes kNames directly, so a further level would need a further name.
    Log::Info(deviceInfo + "QUALITY SETTING: " + kNames[level]);
}
