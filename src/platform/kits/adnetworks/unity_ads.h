// Simulated Unity Ads: initialise with a game id and a test-mode flag, load placements,
// ask whether one is ready, show the default placement ("video") or a named one, and tell
// the listeners: ready, started, finished (placement and result) and error. In test mode
// every load fills. A shown placement is no longer ready until it is loaded again.
//
// Listeners are sets of functions; the owner's lifetime is the caller's business (the ads
// manager's functions hold a handle to it, so a removed manager is simply not called).
#pragma once

#include <functional>
#include <string>

namespace engine::unityads {

enum class ShowResult { Failed, Skipped, Finished };
const char* ToString(ShowResult result);

struct Listener {
    std::function<void(const std::string& placementId)> OnUnityAdsReady;
    std::function<void(const std::string& message)> OnUnityAdsDidError;
    std::function<void(const std::string& placementId)> OnUnityAdsDidStart;
    std::function<void(const std::string& placementId, ShowResult result)> OnUnityAdsDidFinish;
};

class Advertisement {
public:
    static constexpr const char* DefaultPlacement = "video";

    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool testMode();
    static void AddListener(Listener listener);
    static void Load(const std::string& placementId);
    static bool IsReady(const std::string& placementId);
    static void Show();
    static void Show(const std::string& placementId);
};

}  // namespace engine::unityads
