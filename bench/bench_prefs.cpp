// Cost of the preference store on the game thread: a set that reaches the disk, a set
// that changes nothing, and a read, all through the PlayerPrefs facade the game calls.
// The tail run times every one of 100,000 changing sets, because a single stalled set
// is a dropped frame and an average would hide it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace {

class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        engine::PlayerPrefs::SetStore(engine::OpenPrefsStore(dir_));
    }
    ~BenchStore() {
        engine::PlayerPrefs::SetStore(nullptr);  // closes the file before it is removed
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

void BM_SetChangingInt(benchmark::State& state) {
    BenchStore store;
    int value = 0;
    for (auto _ : state) engine::PlayerPrefs::SetInt("Cash", ++value);
}
BENCHMARK(BM_SetChangingInt)->Unit(benchmark::kMicrosecond);

void BM_SetUnchangedInt(benchmark::State& state) {
    BenchStore store;
    engine::PlayerPrefs::SetInt("Cash", 1200);
    for (auto _ : state) engine::PlayerPrefs::SetInt("Cash", 1200);
}
BENCHMARK(BM_SetUnchangedInt);

void BM_GetInt(benchmark::State& state) {
    BenchStore store;
    for (int i = 0; i < 200; ++i) engine::PlayerPrefs::SetInt("key" + std::to_string(i), i);
    engine::PlayerPrefs::SetInt("Cash", 1200);
    const std::string key = "Cash";
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(key));
}
BENCHMARK(BM_GetInt);

void BM_ChangingSetTail(benchmark::State& state) {
    constexpr int kSets = 100000;
    std::vector<double> micros;
    micros.reserve(kSets);
    for (auto _ : state) {
        BenchStore store;
        micros.clear();
        // A handful of keys, as the game writes: cash, counters, flags.
        const std::string keys[] = {"Cash", "TotalGernades", "0Level_Num", "IsMainMenu", "touchsmooths"};
        for (int i = 0; i < kSets; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine::PlayerPrefs::SetInt(keys[i % 5], i);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["over_2ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
}
BENCHMARK(BM_ChangingSetTail)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
