// The worst frame while cross-promotion loads its pictures, on the real clock as the window
// runs: two promoted apps, so four pictures (two PNG icons, a small JPG and a 2048x2048 JPG
// of noise, which takes tens of milliseconds to decode), against the same run with
// cross-promotion switched off by the server (the group and enable queries still go out; no
// picture does). Pictures are decoded on the network's decoding thread and handed over at a
// frame end, so no frame should wait for one: `ratio` (worst frame with the pictures / worst
// frame without) is the figure to watch, goal under 1.2. Each run boots the splash and steps
// frames until both picture lists have arrived (with the pictures) or the same number of
// seconds has passed (without); the scene build of the boot is not counted. The worst frame is
// the smallest over iterations of each run's largest, to leave out the machine's own hiccups.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>

#include "app/config_server.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/settings/settings.h"
#include "scenes/build_list.h"
#include "support/encoded_picture.h"

namespace {

namespace fs = std::filesystem;

// Noise compresses badly, so the file is large and its decode slow: the worst case a
// promoted app's artwork can be within the limits.
void WriteLargeJpg(const fs::path& path) {
    const int side = 2048;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(side) * side * 3);
    std::mt19937 gen(7);
    for (auto& c : rgb) c = static_cast<unsigned char>(gen());
    std::ofstream(path, std::ios::binary) << picturetest::EncodeJpg(side, side, rgb, 90);
}

struct Server {
    explicit Server(bool promote)
        : root(fs::temp_directory_path() /
               ("squad-bench-crosspromo-" + std::to_string(::getpid()) + (promote ? "-on" : "-off"))) {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(SQUAD_RESOURCES_DIR) / "config-server" / "CrossPromotion", root / "CrossPromotion",
                 fs::copy_options::recursive);
        std::ofstream(root / "CrossPromotion" / "MoreApps.json")
            << R"({"Group2": ["com.tark.zombiesniper", "com.tark.tankrush"]})";
        std::ofstream(root / "CrossPromotion" / "EnableController" / (engine::Settings().packageName + ".txt"))
            << (promote ? "1" : "0");
        WriteLargeJpg(root / "CrossPromotion" / "Interstitials" / "com.tark.zombiesniper.jpg");
        std::string error;
        server.Start(root, 0, &error);
    }
    ~Server() {
        server.Stop();
        fs::remove_all(root);
    }
    fs::path root;
    squad::ConfigServer server;
};

struct RunResult {
    double worstMicroseconds = -1;
    double seconds = 0;
};

bool PicturesArrived() {
    const CrossPromoClientController* icon = CrossPromoClientController::Instance->get();
    const CrossPromoInterstitial* interstitial = CrossPromoInterstitial::Instance->get();
    return icon && interstitial && icon->apps().size() == 2 && interstitial->_crossPromoAppsData.size() == 2;
}

// Until the pictures arrived, or for `seconds` of wall time when `seconds` is given.
RunResult Run(const std::string& baseUrl, std::optional<double> seconds) {
    engine::RuntimeOptions ro;
    ro.buildList = BuildList();
    ro.clock = std::make_unique<engine::RealClock>();
    engine::Runtime rt(std::move(ro));
    engine::Settings s;
    s.domain = "BRISCO_DOT_COM";
    s.configServerBrisco = baseUrl;
    engine::Settings::SetCurrent(s);
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    RunResult r;
    if (!rt.BootScene(0)) return r;
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::duration<double>(seconds.value_or(20.0));
    double worst = 0;
    while (std::chrono::steady_clock::now() < until) {
        auto t0 = std::chrono::steady_clock::now();
        rt.Step();
        worst =
            std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        if (!seconds && PicturesArrived()) {
            // A few frames more: the frame that hands the large picture over is the one to see.
            for (int i = 0; i < 5; ++i) {
                t0 = std::chrono::steady_clock::now();
                rt.Step();
                worst = std::max(
                    worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            }
            r.worstMicroseconds = worst;
            break;
        }
    }
    if (seconds) r.worstMicroseconds = worst;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

void BM_WorstFrameWhilePicturesLoad(benchmark::State& state) {
    Server on(true);
    double best = std::numeric_limits<double>::max(), off = std::numeric_limits<double>::max();
    for (auto _ : state) {
        RunResult with = Run(on.server.BaseUrl(), std::nullopt);
        if (with.worstMicroseconds < 0) {
            state.SkipWithError("the pictures never arrived");
            break;
        }
        best = std::min(best, with.worstMicroseconds);
        state.PauseTiming();
        {
            Server none(false);
            off = std::min(off, Run(none.server.BaseUrl(), with.seconds).worstMicroseconds);
        }
        state.ResumeTiming();
    }
    state.counters["worst_frame_us"] = best;
    state.counters["without_worst_frame_us"] = off;
    state.counters["ratio"] = off > 0 ? best / off : 0;
}
BENCHMARK(BM_WorstFrameWhilePicturesLoad)->Unit(benchmark::kMillisecond)->Iterations(std::getenv("SQUAD_BENCH_SMOKE") ? 1 : 5);

}  // namespace

BENCHMARK_MAIN();
