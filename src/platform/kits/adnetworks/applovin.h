// Simulated AppLovin: an SDK key, a banner placed by the plug-in's position constants,
// preloaded interstitials and rewarded videos, and event texts sent to a scene object by
// name, as the plug-in does ("LOADEDINTER", "REWARDAPPROVEDINFO|10|Coins", ...).
//
// Unlike the other two networks this one keeps its ad state on its own worker thread and
// reports from there: the texts it writes wait in a queue until the main thread takes them
// in the kit's frame tick and hands each to the receiver's onAppLovinEventReceived. The
// main thread waits for the worker to finish what it was given before it takes the queue,
// so a simulated run stays the same from one machine to the next.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/runtime.h"

namespace engine::applovin {

// What a scene object implements to hear the plug-in's texts.
class AppLovinEventReceiver {
public:
    virtual ~AppLovinEventReceiver() = default;
    virtual void onAppLovinEventReceived(const std::string& text) = 0;
};

class AppLovin {
public:
    static constexpr float AD_POSITION_CENTER = -10000;
    static constexpr float AD_POSITION_LEFT = -20000;
    static constexpr float AD_POSITION_RIGHT = -30000;
    static constexpr float AD_POSITION_TOP = -40000;
    static constexpr float AD_POSITION_BOTTOM = -50000;

    static constexpr double kRewardAmount = 10;
    static constexpr const char* kRewardCurrency = "Coins";

    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool initialized();
    static void SetAdWidth(int width);
    static void ShowAd(float x, float y);
    static void ShowAd();
    static void HideAd();
    static void PreloadInterstitial();
    static bool HasPreloadedInterstitial();
    static void ShowInterstitial();
    static void LoadRewardedInterstitial();
    static bool IsIncentInterstitialReady();
    static void ShowRewardedInterstitial();
    static void SetUnityAdListener(const std::string& gameObjectName);

    // The banner as the plug-in would draw it.
    static bool bannerVisible();
    static int bannerWidth();

    // The plug-in is known to send its reward text twice now and then; the kit can be told
    // to do so every time.
    static void SetSendRewardTwice(bool twice);
};

// The plug-in's thread, owned by the run: jobs run there in order; the texts they write wait
// for the main thread.
class AppLovinWorker final : public RuntimeSubsystem {
public:
    AppLovinWorker() = default;
    ~AppLovinWorker() override;

    static AppLovinWorker& Get();

    // `job` runs on the worker and returns the texts it reports.
    void Submit(std::function<std::vector<std::string>()> job);
    // Main thread: waits until every submitted job has run, then takes their texts.
    std::vector<std::string> TakeReports();
    std::thread::id threadId() const { return thread_.get_id(); }

    // The adverts the plug-in holds: written by the worker's jobs, read by the main thread.
    struct AdState {
        std::mutex mutex;
        bool interReady = false;
        bool rewardedReady = false;
    } ads;

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<std::vector<std::string>()>> jobs_;
    std::vector<std::string> reports_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine::applovin
