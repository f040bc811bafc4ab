// The ad networks' timers, history and the advert overlay. See ad_kit.h.
#include "platform/kits/adnetworks/ad_kit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"

namespace engine::adnet {
namespace {

// Keeps one shared state for three simulated advert networks and runs it from the overlay's
// per-frame Update. Loads and other delayed work become timers stamped in unscaled time; a Tick
// runs the due ones, then advances the advert on show and finishes it at full length. Show fills
// the single advert slot and pauses the audio; closing, skipping and running out all go through
// Finish, which frees the slot, resumes the audio and then calls the request's handlers. The
// overlay only draws the snapshot that Current returns. Configuration, random seed and overlay
// objects are set up on first need.
struct Timer {
    double due;
    // Order of scheduling, which decides between timers with the same due time.
    std::uint64_t seq;
    std::function<void()> work;
};

struct ActiveShow {
    ShowRequest request;
    double elapsed = 0;
};

struct KitState {
    bool configured = false;
    std::array<NetworkConfig, kNetworkCount> config{};
    std::deque<HistoryEntry> history;
    std::vector<Timer> timers;
    std::uint64_t timerSeq = 0;
    bool seeded = false;
    std::uint64_t random = 0;
    std::optional<ActiveShow> show;
    // Counts adverts put up, whether or not they were watched to the end.
    int shown = 0;
    Ref<AdOverlay> host;
};

ClassState<KitState> state{};

double Now() { return Time::unscaledTime(); }

double Length(AdKind kind) { return kind == AdKind::Rewarded ? AdKit::kRewardedSeconds : AdKit::kInterstitialSeconds; }

NetworkConfig FromSettings(int latencyMs, int fillPercent) { return {latencyMs / 1000.0, fillPercent}; }

// Reads the settings once, on first use. Later changes to the settings are not picked up;
// SetConfig is the way to change a network after that.
void EnsureConfigured() {
    KitState& s = state.get();
    if (s.configured) return;
    const Settings& set = Settings::Current();
    s.config[static_cast<int>(Network::AdMob)] = FromSettings(set.admobLatencyMs, set.admobFillPercent);
    s.config[static_cast<int>(Network::UnityAds)] = FromSettings(set.unityLatencyMs, set.unityFillPercent);
    s.config[static_cast<int>(Network::AppLovin)] = FromSettings(set.applovinLatencyMs, set.applovinFillPercent);
    for (auto& c : s.config) {
        // A latency of 90000 ms arrives as 90 seconds and is cut to the 60 second maximum; a
        // negative one becomes 0.
        c.latencySeconds = std::clamp(c.latencySeconds, 0.0, AdKit::kMaxLatencySeconds);
        c.fillPercent = std::clamp(c.fillPercent, 0, 100);
    }
    s.configured = true;
}

// Compares with '0' to '9' directly, so the locale has no say. Empty text is not a number.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "ca-app-pub-" + 16 digits + separator + 10 digits: the form of AdMob's app and unit ids.
bool AdmobIdWith(std::string_view id, char separator) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The length test (11 + 16 + 1 + 10 = 38) must come first: it guarantees 27 characters after
    // the prefix, which makes the fixed positions used below valid.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = id.substr(prefix.size());
    return AllDigits(rest.substr(0, 16)) && rest[16] == separator && AllDigits(rest.substr(17));
}

}  // namespace

const char* ToString(Network network) {
    switch (network) {
        case Network::AdMob: return "AdMob";
        case Network::UnityAds: return "UnityAds";
        case Network::AppLovin: return "AppLovin";
    }
    return "AdMob";
}

std::optional<Network> NetworkFromString(std::string_view name) {
    // Compares with ToString's own output, so both directions agree on the spelling; the match is
    // case-sensitive.
    for (Network n : {Network::AdMob, Network::UnityAds, Network::AppLovin})
        if (name == ToString(n)) return n;
    return std::nullopt;
}

const char* ToString(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

NetworkConfig AdKit::Config(Network network) {
    EnsureConfigured();
    return state->config[static_cast<int>(network)];
}

void AdKit::SetConfig(Network network, NetworkConfig config) {
    // Loads the settings first; otherwise the first later read would load them over the values set
    // here.
    EnsureConfigured();
    // clamp() lets NaN through, since every comparison with it is false, so non-finite values are
    // caught separately. Infinity too becomes 0, not the maximum.
    config.latencySeconds =
        std::isfinite(config.latencySeconds) ? std::clamp(config.latencySeconds, 0.0, kMaxLatencySeconds) : 0.0;
    config.fillPercent = std::clamp(config.fillPercent, 0, 100);
    state->config[static_cast<int>(network)] = config;
    Record(network,
           "config latency " + std::to_string(config.latencySeconds) + " fill " + std::to_string(config.fillPercent));
}

void AdKit::Record(Network network, std::string line) {
    auto& h = state->history;
    h.push_back({Now(), network, std::move(line)});
    while (h.size() > kHistoryLimit) h.pop_front();
}

// A live reference: the next Record adds to this same deque and may drop its oldest entry.
const std::deque<HistoryEntry>& AdKit::History() { return state->history; }

std::uint64_t AdKit::NextRandom() {
    KitState& s = state.get();
    if (!s.seeded) {
        // Offset from the game's seed so the two sources do not walk in step.
        s.random =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(Settings::Current().seed)) ^ 0xA5A5'0000'5A5AULL;
        s.seeded = true;
    }
    // splitmix64: small, seedable and the same on every machine.
    std::uint64_t z = (s.random += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void AdKit::ScheduleLoad(Network network, bool alwaysFill, std::function<void(bool filled)> done) {
    NetworkConfig c = Config(network);
    // A draw runs from 0 to 99, so a fill of 30 succeeds on 0 to 29, 0 never fills and 100 always
    // does. With alwaysFill no number is drawn, so such a load leaves the sequence where it was.
    bool filled = alwaysFill || static_cast<int>(NextRandom() % 100) < c.fillPercent;
    // The answer is fixed now and only its delivery waits; a SetConfig in the meantime does not
    // alter it. `done` is called without a test, so it must not be empty.
    ScheduleAfter(c.latencySeconds, [filled, done = std::move(done)] { done(filled); });
}

void AdKit::ScheduleAfter(double seconds, std::function<void()> work) {
    // The overlay's Update is what drives Tick, so without a host the timer would wait with
    // nothing to run it.
    EnsureHost();
    KitState& s = state.get();
    // Negative and NaN delays both become 0. Even then the work waits for a Tick and never runs
    // inside this call.
    s.timers.push_back({Now() + std::max(0.0, seconds), ++s.timerSeq, std::move(work)});
}

std::size_t AdKit::PendingCount() { return state->timers.size(); }

// One advert at a time: a refused request leaves no history line and none of its handlers is
// called.
bool AdKit::Show(ShowRequest request) {
    KitState& s = state.get();
    if (s.show) return false;
    EnsureHost();
    // Must come before the request is moved into the state below, which would leave the placement
    // text unspecified.
    Record(request.network, std::string("show ") + ToString(request.kind) + " " + request.placement);
    s.show = ActiveShow{std::move(request), 0.0};
    ++s.shown;
    AudioListener::pause = true;
    // Puts the panel up at once instead of at the overlay's next Update.
    if (AdOverlay* host = s.host.get()) host->Refresh();
    return true;
}

// Returns a copy, so callers such as Skip can go on using it after the advert is gone. An
// interstitial is not closable at 2.9 seconds and is at 3.0; a rewarded video is skippable
// throughout and never closable.
std::optional<ShowState> AdKit::Current() {
    const KitState& s = state.get();
    if (!s.show) return std::nullopt;
    const ShowRequest& r = s.show->request;
    double length = Length(r.kind);
    bool rewarded = r.kind == AdKind::Rewarded;
    return ShowState{r.network,       r.kind, r.placement,
                     s.show->elapsed, length, !rewarded && s.show->elapsed >= kInterstitialClosableAfter,
                     rewarded};
}

// Checks the rule again rather than relying on the button being hidden, since it can be called
// directly.
bool AdKit::Close() {
    auto cur = Current();
    if (!cur || !cur->closable) return false;
    Finish(false);
    return true;
}

bool AdKit::Skip() {
    auto cur = Current();
    if (!cur || !cur->skippable) return false;
    Record(cur->network, "skipped at " + std::to_string(cur->elapsed));
    Finish(false);
    return true;
}

int AdKit::ShownCount() { return state->shown; }

void AdKit::Finish(bool completed) {
    KitState& s = state.get();
    if (!s.show) return;
    // Taken out first: a handler may put the next advert up.
    ShowRequest r = std::move(s.show->request);
    s.show.reset();
    // Audio, history and overlay are settled before the handlers run. If a handler shows another
    // advert, doing this afterwards would turn the sound back on underneath it.
    AudioListener::pause = false;
    Record(r.network, std::string(completed ? "ended " : "closed ") + ToString(r.kind));
    if (AdOverlay* host = s.host.get()) host->Refresh();
    // A rewarded video watched to its end gives onReward and then onClosed(true); a skipped one
    // gives only onClosed(false).
    if (completed && r.kind == AdKind::Rewarded && r.onReward) r.onReward();
    if (r.onClosed) r.onClosed(completed);
}

void AdKit::Tick() {
    KitState& s = state.get();
    double now = Now();
    // Due timers in the order they were set; work may add timers, seen next frame.
    std::vector<Timer> due;
    // Timers still waiting move to the front and due ones to the tail, which is then taken out of
    // the list before any work runs. Work can therefore schedule more without disturbing the loop
    // below.
    auto split = std::stable_partition(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.due > now; });
    std::move(split, s.timers.end(), std::back_inserter(due));
    s.timers.erase(split, s.timers.end());
    // The earlier due time goes first, whatever the order of scheduling: one due at 1.5 runs
    // before one due at 2.0 that was set earlier.
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (Timer& t : due) t.work();

    // Looked up afresh, because the timer work above may have put an advert up or closed one.
    if (state->show) {
        state->show->elapsed += Time::unscaledDeltaTime();
        // Finish comes last because its handlers may already have filled the slot with a new
        // advert, whose time must not be touched in this step.
        if (state->show->elapsed >= Length(state->show->request.kind)) Finish(true);
    }
}

void AdKit::EnsureHost() {
    KitState& s = state.get();
    if (s.host) return;
    GameObject* root = GameObject::Create(AdOverlay::kObjectName);
    DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    root->AddComponent<UiRect>()->sizeDelta = {800, 480};
    auto* overlay = root->AddComponent<AdOverlay>();

    GameObject* panel = GameObject::Create("AdPanel", root->transform());
    panel->AddComponent<UiRect>()->sizeDelta = {800, 480};
    panel->AddComponent<Image>()->color = Color{0, 0, 0, 0.92f};
    auto text = [&](const char* name, Vector2 at) {
        GameObject* g = GameObject::Create(name, panel->transform());
        auto* r = g->AddComponent<UiRect>();
        r->anchoredPosition = at;
        r->sizeDelta = {600, 40};
        return g->AddComponent<Text>();
    };
    auto button = [&](const char* name, Vector2 at, const char* caption, bool (*press)()) {
        GameObject* g = GameObject::Create(name, panel->transform());
        auto* r = g->AddComponent<UiRect>();
        r->anchoredPosition = at;
        r->sizeDelta = {120, 40};
        g->AddComponent<Image>();
        auto* b = g->AddComponent<Button>();
        // Captures the function pointer by value, since the listener outlives this lambda's
        // parameters. The true or false result is dropped: a press that is not allowed simply does
        // nothing.
        b->onClick.AddListener([press] { press(); });
        GameObject* label = GameObject::Create("Text", g->transform());
        label->AddComponent<UiRect>()->sizeDelta = {120, 40};
        label->AddComponent<Text>()->text = caption;
        return b;
    };
    overlay->panel = panel;
    overlay->networkText = text("AdNetworkText", {0, 120});
    overlay->kindText = text("AdKindText", {0, 60});
    overlay->countdownText = text("AdCountdownText", {0, 0});
    overlay->closeButton = button("AdCloseBtn", {340, 200}, "X", &AdKit::Close);
    overlay->skipButton = button("AdSkipBtn", {340, -200}, "Skip", &AdKit::Skip);
    // Only the child panel is hidden. The overlay component sits on the root, which stays active
    // so that its Update keeps the timers running between adverts.
    panel->SetActive(false);
    s.host = overlay;
}

void AdOverlay::Update() {
    // Time advances before drawing, so the countdown and the buttons show this frame's state.
    AdKit::Tick();
    Refresh();
}

void AdOverlay::Refresh() {
    auto cur = AdKit::Current();
    if (panel) panel->SetActive(cur.has_value());
    if (!cur) return;
    if (networkText) networkText->text = ToString(cur->network);
    if (kindText) kindText->text = cur->kind == AdKind::Rewarded ? "Rewarded video" : "Interstitial";
    // Rounds up, so the count starts at the full length and reads 1 until the very end: 5 - 0.8 =
    // 4.2 shows 5, and 0.1 left shows 1.
    int left = static_cast<int>(std::ceil(std::max(0.0, cur->length - cur->elapsed)));
    if (countdownText) countdownText->text = std::to_string(left);
    if (closeButton) closeButton->gameObject()->SetActive(cur->closable);
    if (skipButton) skipButton->gameObject()->SetActive(cur->skippable);
}

// App ids and unit ids differ only in the separator, so neither passes for the other.
bool AdKit::ValidAdmobAppId(std::string_view id) { return AdmobIdWith(id, '~'); }
bool AdKit::ValidAdmobUnitId(std::string_view id) { return AdmobIdWith(id, '/'); }
bool AdKit::ValidUnityGameId(std::string_view id) { return id.size() >= 5 && id.size() <= 10 && AllDigits(id); }
bool AdKit::ValidAppLovinKey(std::string_view key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               // isalnum() is undefined for negative values, which a plain char can hold; hence
               // the cast.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
}

}  // namespace engine::adnet
