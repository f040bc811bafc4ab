// The simulated ad networks' shared machinery: what each network is set to answer for the
// run (load latency in real time, fill rate), the bounded history of every call and event
// that drive reads, timed load completions, and the full-screen advert that a show puts over
// everything.
//
// The networks themselves (admob.h, unity_ads.h, applovin.h) only hold their own objects and
// flags; they reach time and the screen through here. All of it is class-wide run state and
// lives on the main thread: AppLovin's worker thread hands its events back through its own
// queue (applovin.h).
//
// An advert on show runs on real time (it goes on while the game is frozen): an
// interstitial can be closed once `InterstitialClosableAfter` has passed and closes by itself
// at its end; a rewarded video can be skipped at any moment (no reward) or watched to its end
// (reward, then closed). The engine's audio is paused while an advert is up. The overlay's
// buttons are "AdCloseBtn" and "AdSkipBtn" under the kept canvas "AdOverlay"; a person, drive
// and the bot press them the same way.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace engine::adnet {

enum class Network { AdMob, UnityAds, AppLovin };
constexpr int kNetworkCount = 3;
const char* ToString(Network network);  // "AdMob", "UnityAds", "AppLovin"
std::optional<Network> NetworkFromString(std::string_view name);

enum class AdKind { Interstitial, Rewarded };
const char* ToString(AdKind kind);

struct NetworkConfig {
    double latencySeconds = 1.0;  // real time from a load call to its answer
    int fillPercent = 100;        // chance that a load fills, 0..100
};

struct HistoryEntry {
    double time = 0;  // real time of the run
    Network network = Network::AdMob;
    std::string line;  // "call LoadAd ca-app-pub-...", "event OnAdLoaded"
};

struct ShowRequest {
    Network network = Network::AdMob;
    AdKind kind = AdKind::Interstitial;
    std::string placement;                         // what the overlay names: unit id or placement
    std::function<void()> onReward;                // rewarded only: watched to the end
    std::function<void(bool completed)> onClosed;  // always last; completed = ran to its end
};

struct ShowState {
    Network network = Network::AdMob;
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    double elapsed = 0;
    double length = 0;
    bool closable = false;  // the close button is on
    bool skippable = false;
};

class AdKit {
public:
    static constexpr std::size_t kHistoryLimit = 256;
    static constexpr double kInterstitialSeconds = 5.0;
    static constexpr double kInterstitialClosableAfter = 3.0;
    static constexpr double kRewardedSeconds = 10.0;
    static constexpr double kMaxLatencySeconds = 60.0;

    // Per network, for this run: starts from the settings, drive's `adnet` changes it.
    static NetworkConfig Config(Network network);
    static void SetConfig(Network network, NetworkConfig config);  // clamped to sane ranges

    static void Record(Network network, std::string line);
    static const std::deque<HistoryEntry>& History();

    // `done(filled, message)` runs on the main thread once the network's latency of real
    // time has passed. Whether it fills is drawn now, from the kit's own seeded source
    // (so the game's random sequence does not depend on adverts); `alwaysFill` is test mode.
    static void ScheduleLoad(Network network, bool alwaysFill, std::function<void(bool filled)> done);
    // Any main-thread work after `seconds` of real time (AppLovin hands its worker jobs here).
    static void ScheduleAfter(double seconds, std::function<void()> work);

    // Puts the advert up; false when another one is already up.
    static bool Show(ShowRequest request);
    static std::optional<ShowState> Current();
    static bool Close();  // the close button; false when not allowed now
    static bool Skip();   // the skip button on a rewarded video
    static int ShownCount();

    // Drives the timers and the advert; the overlay's host behaviour calls it each frame.
    static void Tick();

    // The number of loads and timers not yet answered.
    static std::size_t PendingCount();

    // Builds the overlay now. Called when the services are built, so the overlay's place
    // among the run's objects does not depend on when the first network call comes.
    static void Prepare() { EnsureHost(); }

    static bool ValidAdmobAppId(std::string_view id);
    static bool ValidAdmobUnitId(std::string_view id);
    static bool ValidUnityGameId(std::string_view id);
    static bool ValidAppLovinKey(std::string_view key);

private:
    static void EnsureHost();
    static void Finish(bool completed);
    static std::uint64_t NextRandom();
};

// The kept canvas that carries the advert and runs the kit's timers.
class AdOverlay final : public Behaviour {
public:
    static constexpr const char* kObjectName = "AdOverlay";
    Ref<GameObject> panel;
    Ref<Text> networkText, kindText, countdownText;
    Ref<Button> closeButton, skipButton;

    void Update() override;
    void Refresh();
};

}  // namespace engine::adnet
