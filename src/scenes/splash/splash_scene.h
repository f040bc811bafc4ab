// The splash scene (build position 0): the splash and loading pictures with SplashScreen,
// and the services' objects that live from here to the end of the run:
// "TarkAllPluginsDonotDestroy", "TarkLogsManager", "TarkSoundManager" (effects then music
// player, the click clip and every clip of resources/content/clips.json), "AdsManager",
// "TarkAnalyticsManager", "GameConfiguration",
// "GenericPopup" (panel "genericPopup" with "messageText"), "cashBundlesManager" and the
// cross-promotion objects (cross_promo_objects.h).
//
// Canvas "SplashCanvas": "_SplashImg", "_LoadingScreen" (hidden; Loading with
// "LoadingBackground" and "TipsText"), and "DevTools" with "LogDeviceInfoBtn" and
// "SetQualityBtn", the scene's way to call SplashScreen's two device operations.
#pragma once

class TarkSoundManager;

inline constexpr const char* kSplashSceneName = "Splash";

// The "TarkSoundManager" object as the splash builds it; a scene booted on its own builds one too.
TarkSoundManager* BuildSoundManager();

void BuildSplashScene();
