// From the splash to an interactive main menu on the real clock, as the window runs: the
// worst frame's wall time with the ads configuration downloading from a local server that is
// up, down (nothing listening) or slower than the run (15 s per answer), against the same run
// with ads off (no server chosen, so no download and no networks). The download runs off the
// main thread, so no frame should wait for it: `ratio` (worst frame with ads / worst frame
// without) is the figure to watch, goal under 1.2. Each iteration is two whole runs of about
// 8 s each (the splash holds 7 s); the worst frame is the smallest over iterations of each
// run's largest, to leave out the machine's own hiccups.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/config_server.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_query.h"
#include "scenes/build_list.h"

namespace {

namespace fs = std::filesystem;

enum Scenario { kAdsOff, kServerUp, kServerDown, kServerDelayed };

// One run to the menu; the largest frame in microseconds, or a negative number on failure.
double WorstFrameToMenu(Scenario scenario, const std::string& baseUrl) {
    engine::RuntimeOptions ro;
    ro.buildList = BuildList();
    ro.clock = std::make_unique<engine::RealClock>();
    engine::Runtime rt(std::move(ro));
    engine::Settings s;
    s.domain = scenario == kAdsOff ? "NONE" : "BRISCO_DOT_COM";
    s.configServerBrisco = baseUrl;
    engine::Settings::SetCurrent(s);
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    double worst = 0;
    auto timed = [&](auto&& step) {
        auto t0 = std::chrono::steady_clock::now();
        step();
        worst =
            std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    };
    bool booted = false;
    timed([&] { booted = rt.BootScene(0); });
    if (!booted) return -1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        timed([&] { rt.Step(); });
        // Interactive: the first-run privacy notice over the menu, or the menu itself, takes a tap.
        for (const char* first : {"Canvas/PrivacyNotice/PrivacyNoticeOkBtn", "Canvas/MainMenuPanel/StartBtn"}) {
            auto* button = engine::ui::FindButton(first);
            if (button && engine::ui::CheckPress(*button).delivered) return worst;
        }
    }
    return -1;
}

struct Server {
    Server() {
        fs::create_directories(root / "AdsMediation");
        std::ofstream(root / "AdsMediation" / (engine::Settings().packageName + ".json"))
            << *engine::Resources::LoadText("AdsData");
        std::string error;
        server.Start(root, 0, &error);
    }
    ~Server() {
        server.Stop();
        fs::remove_all(root);
    }
    fs::path root = fs::temp_directory_path() / ("squad-bench-ads-" + std::to_string(::getpid()));
    squad::ConfigServer server;
};

void BM_WorstFrameSplashToMenu(benchmark::State& state) {
    Scenario scenario = static_cast<Scenario>(state.range(0));
    Server server;
    std::string url = server.server.BaseUrl();
    if (scenario == kServerDown) {
        int port = server.server.port();
        server.server.Stop();
        url = "http://127.0.0.1:" + std::to_string(port) + "/";
    }
    if (scenario == kServerDelayed) server.server.SetFaults({0, 15.0, std::nullopt});
    double best = std::numeric_limits<double>::max(), off = std::numeric_limits<double>::max();
    for (auto _ : state) {
        double worst = WorstFrameToMenu(scenario, url);
        if (worst < 0) {
            state.SkipWithError("the menu never became interactive");
            break;
        }
        best = std::min(best, worst);
        // The same run with ads off, right beside it, so both see the machine alike.
        state.PauseTiming();
        off = std::min(off, WorstFrameToMenu(kAdsOff, url));
        state.ResumeTiming();
    }
    state.counters["worst_frame_us"] = best;
    state.counters["ads_off_worst_frame_us"] = off;
    state.counters["ratio"] = off > 0 ? best / off : 0;
    // The delayed server is still holding its answers: let them go before the next case.
    server.server.SetFaults({});
}
BENCHMARK(BM_WorstFrameSplashToMenu)
    ->ArgName("scenario")
    ->Arg(kServerUp)
    ->Arg(kServerDown)
    ->Arg(kServerDelayed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
