// Frame cost of the engine core: the behaviour walk with empty hooks, routines parked on
// long waits, and a scene teardown with routines still running. The goal for the walk is
// at most 50 ns per behaviour per frame; "per_behaviour" is that figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine.h"

namespace {

struct EmptyUpdate : engine::Behaviour {
    void Update() override {}
};

engine::Routine Parked() {
    for (;;) co_await engine::WaitForSeconds(1e9);
}

engine::Routine Polling(const bool* flag) {
    co_await engine::WaitUntil([flag] { return *flag; });
}

// A quiet runtime: the log is not echoed, and the scene is built outside the timed loop.
std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::Log::SetEcho(false);
    auto rt = std::make_unique<engine::Runtime>();
    rt->Step();
    return rt;
}

void BM_FrameEmptyUpdate(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    auto rt = MakeRuntime();
    for (int i = 0; i < n; ++i) engine::GameObject::Create("B" + std::to_string(i))->AddComponent<EmptyUpdate>();
    rt->Step();  // their Start
    for (auto _ : state) rt->Step();
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameEmptyUpdate)->Arg(1000)->Arg(10000);

// Behaviours hold several routines each, all waiting on game time far away.
void BM_FrameWaitingRoutines(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    auto rt = MakeRuntime();
    auto* holder = engine::GameObject::Create("Holder");
    for (int i = 0; i < n / 10; ++i) {
        auto* b =
            engine::GameObject::Create("R" + std::to_string(i), holder->transform())->AddComponent<engine::Behaviour>();
        for (int k = 0; k < 10; ++k) b->StartCoroutine(Parked());
    }
    rt->Step();
    for (auto _ : state) rt->Step();
    state.counters["per_routine"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWaitingRoutines)->Arg(10000);

void BM_FramePollingRoutines(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    auto rt = MakeRuntime();
    bool never = false;
    auto* b = engine::GameObject::Create("Poller")->AddComponent<engine::Behaviour>();
    for (int i = 0; i < n; ++i) b->StartCoroutine(Polling(&never));
    rt->Step();
    for (auto _ : state) rt->Step();
    state.counters["per_routine"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePollingRoutines)->Arg(10000);

// Loading a scene tears down every behaviour, each with a running routine: the stop of
// each owner's routines must not scan every routine of the run.
void BM_SceneTeardownWithRoutines(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    engine::Log::SetEcho(false);
    engine::RuntimeOptions o;
    o.buildList = {{"Busy",
                    [n] {
                        for (int i = 0; i < n; ++i)
                            engine::GameObject::Create("T" + std::to_string(i))->AddComponent<EmptyUpdate>();
                    }},
                   {"Empty", [] {}}};
    engine::Runtime rt(std::move(o));
    for (auto _ : state) {
        state.PauseTiming();
        rt.BootScene(0);
        for (engine::Behaviour* b : engine::FindObjectsOfType<EmptyUpdate>()) b->StartCoroutine(Parked());
        state.ResumeTiming();
        rt.BootScene(1);
    }
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneTeardownWithRoutines)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
