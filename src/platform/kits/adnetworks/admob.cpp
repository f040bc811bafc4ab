// Simulated AdMob. See admob.h.
#include "platform/kits/adnetworks/admob.h"

#include "platform/core/class_state.h"

namespace engine::admob {
namespace {

using adnet::AdKit;
// Turns the kit's answers into advert state and events. LoadAd goes through LoadThrough to AdKit,
// whose scheduled answer updates the object's flags and raises OnAdLoaded or OnAdFailedToLoad. A
// full-screen Show hands AdKit a request whose callbacks raise the later events, while a banner's
// Show and Hide just flip a flag. Ad objects must be owned by a std::shared_ptr, because loading
// and full-screen shows call shared_from_this. The start state in sdk is kept apart from the flags
// of the objects.
constexpr adnet::Network kNet = adnet::Network::AdMob;

struct SdkState {
    bool initialized = false;
    std::string appId;
};
ClassState<SdkState> sdk{};

// Schedules the answer of a load; the object is reached through a weak reference.
template <class Ad, class OnFilled>
void LoadThrough(const std::shared_ptr<Ad>& ad, const std::string& unitId, OnFilled onFilled) {
    AdKit::Record(kNet, "call LoadAd " + unitId);
    if (!AdKit::ValidAdmobUnitId(unitId)) {
        // The refusal is scheduled instead of raised here, so handlers added right after LoadAd
        // can still hear it, as with an ordinary load. The id is captured by value because the
        // caller's string may be gone by then.
        AdKit::ScheduleAfter(0, [weak = std::weak_ptr<Ad>(ad), unitId] {
            // The locked pointer holds the object for the whole callback, so a handler may drop
            // the game's last reference without destroying the object in the middle of its own
            // event.
            if (auto a = weak.lock()) {
                AdKit::Record(kNet, "event OnAdFailedToLoad invalid ad unit id");
                a->OnAdFailedToLoad.Invoke("Invalid ad unit id: " + unitId);
            }
        });
        return;
    }
    // The second argument decides whether the fill is certain: a published test id passes true,
    // another id leaves the answer to the fill rate.
    AdKit::ScheduleLoad(kNet, IsTestId(unitId), [weak = std::weak_ptr<Ad>(ad), onFilled](bool filled) {
        if (auto a = weak.lock()) onFilled(*a, filled);
    });
}

}  // namespace

bool IsTestId(const std::string& id) {
    return id == TestIds::Banner || id == TestIds::Interstitial || id == TestIds::Rewarded || id == TestIds::AppId;
}

const char* ToString(AdSize size) {
    switch (size) {
        case AdSize::Banner: return "Banner";
        case AdSize::MediumRectangle: return "MediumRectangle";
        case AdSize::IABBanner: return "IABBanner";
        case AdSize::Leaderboard: return "Leaderboard";
        case AdSize::SmartBanner: return "SmartBanner";
    }
    // The switch has no default, which lets a compiler warn when an enumerator is added without a
    // name; this line answers for a value cast from outside the enum.
    return "Banner";
}

const char* ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
    }
    return "Top";
}

void MobileAds::Initialize(const std::string& appId) {
    AdKit::Record(kNet, "call Initialize " + appId);
    // A refused id leaves the state as it was, so after an earlier good start initialized() stays
    // true and appId() keeps the earlier id.
    if (!AdKit::ValidAdmobAppId(appId)) {
        AdKit::Record(kNet, "event InitializationFailed invalid app id");
        return;
    }
    sdk->initialized = true;
    sdk->appId = appId;
}

bool MobileAds::initialized() { return sdk->initialized; }
const std::string& MobileAds::appId() { return sdk->appId; }

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {
    AdKit::Record(kNet, std::string("call BannerView ") + unitId_ + " " + ToString(size) + " " + ToString(position));
}

void BannerView::LoadAd(AdRequest) {
    // Destroy is final: nothing sets destroyed_ back, so a destroyed banner schedules no further
    // loads.
    if (destroyed_) return;
    LoadThrough(shared_from_this(), unitId_, [](BannerView& b, bool filled) {
        // Tested again because Destroy may come between the request and its answer while the game
        // still holds the object; the weak reference alone would let that answer through.
        if (b.destroyed_) return;
        if (filled) {
            b.loaded_ = true;
            AdKit::Record(kNet, "event Banner OnAdLoaded");
            b.OnAdLoaded.Invoke("banner " + b.unitId_);
        } else {
            // loaded_ is left alone here, so a failed reload does not take down a banner that an
            // earlier load filled.
            AdKit::Record(kNet, "event Banner OnAdFailedToLoad no fill");
            b.OnAdFailedToLoad.Invoke("No fill");
        }
    });
}

void BannerView::Show() {
    AdKit::Record(kNet, "call Banner Show");
    // Only the wish is stored; visible() combines it with loaded_ and destroyed_. A banner hidden
    // while its load is pending therefore stays hidden when the load fills.
    hidden_ = false;
}

void BannerView::Hide() {
    AdKit::Record(kNet, "call Banner Hide");
    hidden_ = true;
}

void BannerView::Destroy() {
    AdKit::Record(kNet, "call Banner Destroy");
    destroyed_ = true;
}

InterstitialAd::InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}

void InterstitialAd::LoadAd(AdRequest) {
    // One load at a time, and none while an advert is waiting: repeated calls return without an
    // event, so a caller must not count on one answer per call.
    if (loading_ || loaded_) return;
    loading_ = true;
    LoadThrough(shared_from_this(), unitId_, [](InterstitialAd& ad, bool filled) {
        // Cleared before the events, so a handler of OnAdFailedToLoad can call LoadAd again at
        // once and get past the guard.
        ad.loading_ = false;
        if (filled) {
            ad.loaded_ = true;
            AdKit::Record(kNet, "event Interstitial OnAdLoaded");
            ad.OnAdLoaded.Invoke("interstitial " + ad.unitId_);
        } else {
            AdKit::Record(kNet, "event Interstitial OnAdFailedToLoad no fill");
            ad.OnAdFailedToLoad.Invoke("No fill");
        }
    });
}

void InterstitialAd::Show() {
    AdKit::Record(kNet, "call Interstitial Show");
    if (!loaded_) return;
    // The advert on show keeps its object alive, as the SDK does, even if the game lets go of it.
    auto self = shared_from_this();
    bool up =
        AdKit::Show({kNet, adnet::AdKind::Interstitial, unitId_, {}, [self](bool) { self->OnAdClosed.Invoke(); }});
    // When the kit refuses the show, loaded_ stays true and the same advert can be shown later
    // without a new load.
    if (!up) return;
    // Cleared before OnAdOpening, so a handler may already start the next load on this object.
    loaded_ = false;
    OnAdOpening.Invoke();
}

RewardedAd::RewardedAd(std::string unitId) : unitId_(std::move(unitId)) {}

void RewardedAd::LoadAd(AdRequest) {
    // Tested before the loading guard because a used object has both flags false and would
    // otherwise start a load. This failure is raised inside the call itself, not scheduled.
    if (used_) {
        AdKit::Record(kNet, "event Rewarded OnAdFailedToLoad used object");
        OnAdFailedToLoad.Invoke("This ad object has already been used; create a new one");
        return;
    }
    if (loading_ || loaded_) return;
    loading_ = true;
    LoadThrough(shared_from_this(), unitId_, [](RewardedAd& ad, bool filled) {
        ad.loading_ = false;
        if (filled) {
            ad.loaded_ = true;
            AdKit::Record(kNet, "event Rewarded OnAdLoaded");
            ad.OnAdLoaded.Invoke("rewarded " + ad.unitId_);
        } else {
            AdKit::Record(kNet, "event Rewarded OnAdFailedToLoad no fill");
            ad.OnAdFailedToLoad.Invoke("No fill");
        }
    });
}

void RewardedAd::Show() {
    AdKit::Record(kNet, "call Rewarded Show");
    if (!loaded_) {
        // used_ tells apart the two ways of not being loaded: already shown, or not yet filled.
        OnAdFailedToShow.Invoke(used_ ? "The ad has already been shown" : "The ad is not ready");
        return;
    }
    // The game replaces its rewarded object a second after the show; the one on screen lives on.
    auto self = shared_from_this();
    bool up = AdKit::Show({kNet, adnet::AdKind::Rewarded, unitId_,
                           [self] {
                               AdKit::Record(kNet, "event Rewarded OnUserEarnedReward");
                               self->OnUserEarnedReward.Invoke(kRewardAmount, kRewardType);
                           },
                           [self](bool) { self->OnAdClosed.Invoke(); }});
    // A refused show does not use up the object: loaded_ stays true and used_ false, so Show can
    // be tried again.
    if (!up) {
        OnAdFailedToShow.Invoke("Another ad is showing");
        return;
    }
    loaded_ = false;
    // Set once and not cleared, this makes the object good for a single show; from here LoadAd and
    // Show both answer with a failure event.
    used_ = true;
    OnAdOpening.Invoke();
}

}  // namespace engine::admob
