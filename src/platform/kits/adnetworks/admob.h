// Simulated AdMob: the SDK's start, a banner view, interstitials and rewarded ads, with the
// calls and events the ads manager relies on. Ad objects are shared: a pending load holds
// only a weak reference, so an object dropped by the game is never called back.
//
// Ids are checked for AdMob's form; a malformed one fails its load with a message. The
// published test ids always fill; other ids fill at the network's fill rate (ad_kit.h).
// A rewarded ad object is good for one show: showing it again fails to show, and loading
// it again fails to load, as the real SDK's objects do.
#pragma once

#include <memory>
#include <string>

#include "platform/kits/adnetworks/ad_kit.h"
#include "platform/ui/event.h"

namespace engine::admob {

// The network's published test ids.
struct TestIds {
    static constexpr const char* AppId = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* Banner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* Interstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* Rewarded = "ca-app-pub-3940256099942544/5224354917";
};
bool IsTestId(const std::string& id);

struct AdRequest {};  // the default request; targeting is not simulated

enum class AdSize { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
const char* ToString(AdSize size);
const char* ToString(AdPosition position);

class MobileAds {
public:
    static void Initialize(const std::string& appId);
    static bool initialized();
    static const std::string& appId();
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    void LoadAd(AdRequest request);
    void Show();
    void Hide();
    void Destroy();

    bool loaded() const { return loaded_; }
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    Event<std::string> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;

private:
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    explicit InterstitialAd(std::string unitId);
    void LoadAd(AdRequest request);  // the same object may be loaded again after a show
    bool IsLoaded() const { return loaded_; }
    void Show();

    Event<std::string> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;

private:
    std::string unitId_;
    bool loading_ = false, loaded_ = false;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    explicit RewardedAd(std::string unitId);
    void LoadAd(AdRequest request);
    bool IsLoaded() const { return loaded_; }
    void Show();

    Event<std::string> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<std::string> OnAdFailedToShow;
    Event<double, std::string> OnUserEarnedReward;  // amount, reward type
    Event<> OnAdClosed;

    static constexpr double kRewardAmount = 10;
    static constexpr const char* kRewardType = "coins";

private:
    std::string unitId_;
    bool loading_ = false, loaded_ = false, used_ = false;
};

}  // namespace engine::admob
