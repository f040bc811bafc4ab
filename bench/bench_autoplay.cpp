// Whole-run scenario: the autoplay bot from the splash screen through ten story missions,
// menus and scene loads included. Reports simulated frames per wall-clock second and how
// many times faster than real time at 60 fps that is (goal: at least 200), and the peak
// resident memory of the process (VmHWM; goal: under 64 MiB).
#include <benchmark/benchmark.h>

#include <string>

#include "app/autoplay.h"
#include "process_status.h"

namespace {

void BM_AutoplayTenMissions(benchmark::State& state) {
    std::int64_t frames = 0;
    double simulated = 0, wall = 0;
    int won = 0;
    for (auto _ : state) {
        squad::AutoplayOptions options;
        options.missions = 10;
        options.settings.seed = 7;
        squad::AutoplaySummary summary = squad::RunAutoplay(options, nullptr);
        if (!summary.ok()) {
            state.SkipWithError(summary.error.c_str());
            return;
        }
        frames += summary.frames;
        simulated += summary.simulatedSeconds;
        wall += summary.wallSeconds;
        won += summary.won;
        benchmark::DoNotOptimize(summary.cash);
    }
    state.counters["frames_per_s"] = wall > 0 ? static_cast<double>(frames) / wall : 0;
    state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
    state.counters["us_per_frame"] = frames > 0 ? wall * 1e6 / static_cast<double>(frames) : 0;
    state.counters["missions_won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
    state.counters["VmHWM_MiB"] = StatusMiB("VmHWM");
}
BENCHMARK(BM_AutoplayTenMissions)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
