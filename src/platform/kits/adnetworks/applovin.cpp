// Simulated AppLovin and its worker thread. See applovin.h.
#include "platform/kits/adnetworks/applovin.h"

#include <atomic>
#include <sstream>

#include "platform/core/class_state.h"
#include "platform/core/object.h"
#include "platform/kits/adnetworks/ad_kit.h"

namespace engine::applovin {
namespace {

using adnet::AdKit;
// Models a plug-in whose texts come from another thread. The static AppLovin calls keep their
// settings in facade on the main thread, while readiness lives in the worker's AdState behind a
// mutex. An event is made by submitting a job through OnWorker; Deliver then waits for the worker
// to go idle, takes the texts and passes them to the named receiver. Loads need an accepted key
// first, and a full-screen show needs a ready advert, which it uses up.
constexpr adnet::Network kNet = adnet::Network::AppLovin;

// Main-thread state of the plug-in's facade.
struct Facade {
    std::string sdkKey;
    bool initialized = false;
    std::string listener;
    int bannerWidth = 320;
    bool bannerShown = false;
    bool sendRewardTwice = false;
    bool interLoading = false, rewardedLoading = false;
};
// Touched by main-thread code alone, so it has no lock; worker jobs must capture what they need by
// value instead of reading it.
ClassState<Facade> facade{};

using WorkerAds = AppLovinWorker::AdState;

WorkerAds& Ads() { return AppLovinWorker::Get().ads; }

std::string Number(double v) {
    std::ostringstream out;
    // Stream formatting drops trailing zeros: 10.0 becomes "10", giving
    // "REWARDAPPROVEDINFO|10|Coins", where std::to_string would write 10.000000.
    out << v;
    return out.str();
}

// Hands the worker's texts to the receiver object, on the main thread.
void Deliver() {
    // The queue is emptied before any receiver runs. A receiver that calls back into AppLovin may
    // cause a nested Deliver, which then finds only the new texts and repeats none of these.
    std::vector<std::string> texts = AppLovinWorker::Get().TakeReports();
    for (const std::string& text : texts) {
        AdKit::Record(kNet, "event " + text);
        // Looked up by name for each text, since a receiver may change the listener or the scene
        // while handling the one before. With no listener, object or component the text is
        // recorded and dropped.
        GameObject* target = facade->listener.empty() ? nullptr : GameObject::Find(facade->listener);
        auto* receiver = target ? target->GetComponent<AppLovinEventReceiver>() : nullptr;
        if (receiver) receiver->onAppLovinEventReceived(text);
    }
}

void OnWorker(std::function<std::vector<std::string>()> job) {
    AppLovinWorker::Get().Submit(std::move(job));
    // Waits for the job just submitted, so its text reaches the receiver before this function
    // returns.
    Deliver();
}

bool ReadReady(bool WorkerAds::*flag) {
    // The lock is released on return, so the answer is a snapshot; Take is what claims an advert.
    std::lock_guard lock(Ads().mutex);
    return Ads().*flag;
}

void Load(bool WorkerAds::*flag, bool Facade::*loading, const char* loaded, const char* failed) {
    // Returns without an event when the SDK is not started, an advert is ready or a load is
    // pending. The member pointers let interstitials and rewarded videos share this code while
    // keeping separate flags.
    if (!facade->initialized || ReadReady(flag) || facade.get().*loading) return;
    facade.get().*loading = true;
    AdKit::ScheduleLoad(kNet, false, [flag, loading, loaded, failed](bool filled) {
        // Cleared before the result is delivered, so a receiver told of a failure can ask for
        // another load from within its handler.
        facade.get().*loading = false;
        OnWorker([flag, filled, loaded, failed] {
            // The flag is set before the text is returned, so a receiver that hears of a loaded
            // advert already finds it ready.
            std::lock_guard lock(Ads().mutex);
            if (filled) Ads().*flag = true;
            return std::vector<std::string>{filled ? loaded : failed};
        });
    });
}

// Takes the ready advert on the worker; true when there was one.
bool Take(bool WorkerAds::*flag) {
    std::lock_guard lock(Ads().mutex);
    // Reading and clearing under one lock means a ready advert can be taken once: a second call
    // gets false until another load fills.
    bool was = Ads().*flag;
    Ads().*flag = false;
    return was;
}

}  // namespace

void AppLovin::SetSdkKey(const std::string& key) {
    AdKit::Record(kNet, "call SetSdkKey");
    facade->sdkKey = key;
}

void AppLovin::InitializeSdk() {
    AdKit::Record(kNet, "call InitializeSdk");
    // The key is checked here, not in SetSdkKey, so it must be set first. A refusal leaves an
    // earlier successful start in force.
    if (!AdKit::ValidAppLovinKey(facade->sdkKey)) {
        AdKit::Record(kNet, "event InitializationFailed invalid sdk key");
        return;
    }
    facade->initialized = true;
}

bool AppLovin::initialized() { return facade->initialized; }

void AppLovin::SetAdWidth(int width) {
    AdKit::Record(kNet, "call SetAdWidth " + std::to_string(width));
    facade->bannerWidth = width;
}

void AppLovin::ShowAd(float x, float y) {
    AdKit::Record(kNet, "call ShowAd " + Number(x) + " " + Number(y));
    // The position goes into the record alone; the banner state is just shown or not. Before a
    // successful start the call is recorded and shows nothing.
    if (facade->initialized) facade->bannerShown = true;
}

void AppLovin::ShowAd() {
    AdKit::Record(kNet, "call ShowAd");
    if (facade->initialized) facade->bannerShown = true;
}

void AppLovin::HideAd() {
    AdKit::Record(kNet, "call HideAd");
    facade->bannerShown = false;
}

bool AppLovin::bannerVisible() { return facade->bannerShown; }
int AppLovin::bannerWidth() { return facade->bannerWidth; }

void AppLovin::PreloadInterstitial() {
    AdKit::Record(kNet, "call PreloadInterstitial");
    Load(&WorkerAds::interReady, &Facade::interLoading, "LOADEDINTER", "LOADINTERFAILED");
}

bool AppLovin::HasPreloadedInterstitial() { return ReadReady(&WorkerAds::interReady); }

void AppLovin::ShowInterstitial() {
    AdKit::Record(kNet, "call ShowInterstitial");
    // The order matters: asking for the advert on screen first keeps Take from using up the ready
    // one when the show could not go ahead.
    if (AdKit::Current() || !Take(&WorkerAds::interReady)) return;
    AdKit::Show({kNet, adnet::AdKind::Interstitial, "interstitial", {}, [](bool) {
                     OnWorker([] { return std::vector<std::string>{"HIDDENINTER"}; });
                 }});
    OnWorker([] { return std::vector<std::string>{"DISPLAYEDINTER"}; });
}

void AppLovin::LoadRewardedInterstitial() {
    AdKit::Record(kNet, "call LoadRewardedInterstitial");
    Load(&WorkerAds::rewardedReady, &Facade::rewardedLoading, "LOADEDREWARDED", "LOADREWARDEDFAILED");
}

bool AppLovin::IsIncentInterstitialReady() { return ReadReady(&WorkerAds::rewardedReady); }

void AppLovin::ShowRewardedInterstitial() {
    AdKit::Record(kNet, "call ShowRewardedInterstitial");
    if (AdKit::Current() || !Take(&WorkerAds::rewardedReady)) return;
    // Copied now, so changing the switch during the advert does not affect its reward, and the
    // worker's job need not read facade.
    bool twice = facade->sendRewardTwice;
    AdKit::Show({kNet, adnet::AdKind::Rewarded, "rewarded",
                 [twice] {
                     OnWorker([twice] {
                         std::string text = "REWARDAPPROVEDINFO|" + Number(kRewardAmount) + "|" + kRewardCurrency;
                         std::vector<std::string> out{text};
                         if (twice) out.push_back(text);
                         return out;
                     });
                 },
                 [](bool) { OnWorker([] { return std::vector<std::string>{"HIDDENREWARDED"}; }); }});
    OnWorker([] { return std::vector<std::string>{"DISPLAYEDREWARDED"}; });
}

void AppLovin::SetUnityAdListener(const std::string& gameObjectName) {
    AdKit::Record(kNet, "call SetUnityAdListener " + gameObjectName);
    facade->listener = gameObjectName;
}

void AppLovin::SetSendRewardTwice(bool twice) { facade->sendRewardTwice = twice; }

AppLovinWorker::~AppLovinWorker() {
    {
        // stop_ changes under the mutex so that the worker cannot test its condition, miss the
        // notification and then sleep for good while join waits.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

AppLovinWorker& AppLovinWorker::Get() { return Runtime::Current().GetSubsystem<AppLovinWorker>(); }

void AppLovinWorker::Submit(std::function<std::vector<std::string>()> job) {
    {
        std::lock_guard lock(mutex_);
        // The thread starts with the first job, so a run that submits nothing has no thread, and
        // the destructor must test joinable().
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::vector<std::string> AppLovinWorker::TakeReports() {
    std::unique_lock lock(mutex_);
    // busy_ covers the job already removed from jobs_ but still running. Calling this from inside
    // a job would wait for ever, as that job itself keeps busy_ true. With nothing submitted it
    // returns at once.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    std::vector<std::string> out;
    out.swap(reports_);
    return out;
}

void AppLovinWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Jobs still queued when stop_ is set are run first; the thread ends once the queue is
        // empty.
        if (jobs_.empty()) return;  // stopping with nothing left
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set in the same locked stretch as the pop, so TakeReports cannot see an empty queue and
        // an idle worker before the job has run.
        busy_ = true;
        // The job runs unlocked so that the main thread can submit more meanwhile; the texts are
        // queued under the lock again, before busy_ is cleared.
        lock.unlock();
        std::vector<std::string> texts = job();
        lock.lock();
        for (auto& t : texts) reports_.push_back(std::move(t));
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace engine::applovin
