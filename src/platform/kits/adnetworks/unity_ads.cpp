// Simulated Unity Ads. See unity_ads.h.
#include "platform/kits/adnetworks/unity_ads.h"

#include <set>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/kits/adnetworks/ad_kit.h"

namespace engine::unityads {
namespace {

using adnet::AdKit;
// Moves each placement through two sets: Load puts it in loading, a filled answer moves it to
// ready, and a successful Show takes it out again. Outcomes go to the listeners through Tell, and
// errors also pass through Error, which records them. Initialize must succeed before Load will
// schedule anything. The sets are updated before listeners are told, so a listener can load or
// show again from inside its callback.
constexpr adnet::Network kNet = adnet::Network::UnityAds;
constexpr const char* kRewardedPlacement = "rewardedVideo";

struct SdkState {
    bool initialized = false;
    bool testMode = false;
    std::vector<Listener> listeners;
    std::set<std::string> ready, loading;
};
ClassState<SdkState> sdk{};

template <class F>
void Tell(F&& f) {
    // A copy: a listener may add another one.
    std::vector<Listener> listeners = sdk->listeners;
    // A listener added during this round is first told at the next event. Its functions may be
    // empty, which is why callers test each one before calling it.
    for (const Listener& l : listeners) f(l);
}

void Error(const std::string& message) {
    AdKit::Record(kNet, "event OnUnityAdsDidError " + message);
    Tell([&](const Listener& l) {
        if (l.OnUnityAdsDidError) l.OnUnityAdsDidError(message);
    });
}

}  // namespace

const char* ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "Failed";
}

void Advertisement::Initialize(const std::string& gameId, bool testMode) {
    AdKit::Record(kNet, "call Initialize " + gameId + (testMode ? " test" : ""));
    // A refused id is told to the listeners at once, so they should be added before this call. The
    // earlier initialized and testMode values stay in force.
    if (!AdKit::ValidUnityGameId(gameId)) {
        Error("Invalid game id: " + gameId);
        return;
    }
    sdk->initialized = true;
    sdk->testMode = testMode;
}

bool Advertisement::isInitialized() { return sdk->initialized; }
bool Advertisement::testMode() { return sdk->testMode; }

// Entries are not compared, so adding the same listener twice makes it hear each event twice.
void Advertisement::AddListener(Listener listener) { sdk->listeners.push_back(std::move(listener)); }

void Advertisement::Load(const std::string& placementId) {
    AdKit::Record(kNet, "call Load " + placementId);
    if (!sdk->initialized) {
        Error("Unity Ads is not initialized");
        return;
    }
    // insert both tests and marks: with two calls for "video" before the answer, the second gets
    // false and returns, so one load is scheduled and one answer is told.
    if (sdk->ready.count(placementId) || !sdk->loading.insert(placementId).second) return;
    // testMode is read when the load is asked for, so a later Initialize does not change the
    // answer of a pending one.
    AdKit::ScheduleLoad(kNet, sdk->testMode, [placementId](bool filled) {
        // Erasing first ends the pending state, so a listener told of no fill can load again at
        // once; an answer for a placement no longer in loading is dropped.
        if (!sdk->loading.erase(placementId)) return;
        if (!filled) {
            Error("No fill for placement " + placementId);
            return;
        }
        // Entered before the listeners hear of it, so IsReady is already true in OnUnityAdsReady
        // and they can call Show there.
        sdk->ready.insert(placementId);
        AdKit::Record(kNet, "event OnUnityAdsReady " + placementId);
        Tell([&](const Listener& l) {
            if (l.OnUnityAdsReady) l.OnUnityAdsReady(placementId);
        });
    });
}

bool Advertisement::IsReady(const std::string& placementId) { return sdk->ready.count(placementId) > 0; }

void Advertisement::Show() { Show(DefaultPlacement); }

void Advertisement::Show(const std::string& placementId) {
    AdKit::Record(kNet, "call Show " + placementId);
    // Holds the placement id by value because the kit calls it when the advert closes, long after
    // the caller's string may be gone.
    auto finish = [placementId](ShowResult result) {
        AdKit::Record(kNet, std::string("event OnUnityAdsDidFinish ") + placementId + " " + ToString(result));
        Tell([&](const Listener& l) {
            if (l.OnUnityAdsDidFinish) l.OnUnityAdsDidFinish(placementId, result);
        });
    };
    // This also covers a show before Initialize, since ready is filled by loads alone. Listeners
    // get a Failed finish with no start before it.
    if (!IsReady(placementId)) {
        finish(ShowResult::Failed);
        return;
    }
    adnet::AdKind kind = placementId == kRewardedPlacement ? adnet::AdKind::Rewarded : adnet::AdKind::Interstitial;
    // Unity reports one finish per show: watched to the end is Finished, anything shorter Skipped.
    if (!AdKit::Show({kNet, kind, placementId, {}, [finish](bool completed) {
                          finish(completed ? ShowResult::Finished : ShowResult::Skipped);
                      }})) {
        // The placement stays in ready when the kit refuses, so it can be shown later without
        // another load.
        finish(ShowResult::Failed);
        return;
    }
    sdk->ready.erase(placementId);
    Tell([&](const Listener& l) {
        if (l.OnUnityAdsDidStart) l.OnUnityAdsDidStart(placementId);
    });
}

}  // namespace engine::unityads
