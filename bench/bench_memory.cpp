// Whole-run scenario: does memory stay flat however long autoplay plays? One process plays
// 10 story missions, then 10,000 with the same seed, and reads its peak resident memory
// (VmHWM) after each. Goal: peak_ratio (long over short) under 1.5. The resident memory at
// every 1,000th mission of the long run (rss_at_<n>k_MiB) shows where growth would start.
//
// The long run takes minutes. SQUAD_BENCH_SMOKE (set by the smoke run) shortens it to 20
// missions, so a smoke run only shows the benchmark still starts and ends.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/autoplay.h"
#include "platform/core/log.h"
#include "process_status.h"

namespace {

// Counts the bot's progress lines (one per mission) and samples resident memory every
// `every` missions.
class MissionSampler final : public std::streambuf {
public:
    explicit MissionSampler(int every) : every_(every) {}
    std::map<int, double> rssMiB;  // by missions played

protected:
    int overflow(int c) override {
        if (c == '\n' && ++missions_ % every_ == 0) rssMiB[missions_] = StatusMiB("VmRSS");
        return c;
    }

private:
    int every_;
    int missions_ = 0;
};

squad::AutoplaySummary Play(int missions, std::ostream* progress) {
    squad::AutoplayOptions options;
    options.missions = missions;
    options.settings.seed = 7;
    return squad::RunAutoplay(options, progress);
}

void BM_AutoplayPeakMemory(benchmark::State& state) {
    const int shortRun = 10;
    const int longRun = std::getenv("SQUAD_BENCH_SMOKE") ? 20 : 10000;
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        squad::AutoplaySummary first = Play(shortRun, nullptr);
        const double peakShort = StatusMiB("VmHWM");
        MissionSampler sampler(1000);
        std::ostream progress(&sampler);
        squad::AutoplaySummary second = Play(longRun, &progress);
        const double peakLong = StatusMiB("VmHWM");
        if (!first.ok() || !second.ok()) {
            state.SkipWithError((first.error + second.error).c_str());
            return;
        }
        state.counters["missions_short"] = shortRun;
        state.counters["missions_long"] = longRun;
        state.counters["peak_short_MiB"] = peakShort;
        state.counters["peak_long_MiB"] = peakLong;
        state.counters["peak_ratio"] = peakLong / peakShort;
        for (const auto& [missions, rss] : sampler.rssMiB)
            state.counters["rss_at_" + std::to_string(missions / 1000) + "k_MiB"] = rss;
    }
}
BENCHMARK(BM_AutoplayPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
