// Resident memory of an idle run: a runtime holding a 1,000-object scene (100 roots of
// ten children, a behaviour on each object, a parked routine on every tenth), stepping
// frames with nothing to do. Goal: the whole process under 20 MiB. The counters are the
// process's VmRSS and VmHWM in MiB, read after the scene is built and has run a while;
// "before_MiB" is the same process before any runtime existed, and "scene_heap_KiB" the
// heap the run holds beyond that (malloc's own count, finer than resident pages).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "platform/engine.h"
#include "process_status.h"

namespace {

struct Idle : engine::Behaviour {
    int frames = 0;
    void Update() override { ++frames; }
};

engine::Routine Parked() {
    for (;;) co_await engine::WaitForSeconds(30);
}

void BuildScene() {
    for (int r = 0; r < 100; ++r) {
        auto* root = engine::GameObject::Create("Group" + std::to_string(r));
        root->AddComponent<Idle>();
        for (int c = 0; c < 9; ++c) {
            auto* child = engine::GameObject::Create("Item" + std::to_string(c), root->transform());
            child->transform()->setLocalPosition({static_cast<float>(c), 0, static_cast<float>(r)});
            child->AddComponent<Idle>();
        }
    }
}

const double kBeforeMiB = StatusMiB("VmRSS");

void BM_IdleRuntime1000Objects(benchmark::State& state) {
    const auto heapBefore = mallinfo2().uordblks;
    engine::Log::SetEcho(false);
    engine::RuntimeOptions o;
    o.buildList = {{"Idle", BuildScene}};
    engine::Runtime rt(std::move(o));
    rt.BootScene(0);
    for (engine::Behaviour* b : engine::FindObjectsOfType<Idle>())
        if (b->GetInstanceID() % 10 == 0) b->StartCoroutine(Parked());
    rt.StepFrames(600);  // ten seconds of simulated play settles every container
    for (auto _ : state) rt.Step();
    state.counters["objects"] = static_cast<double>(rt.objectCount());
    state.counters["before_MiB"] = kBeforeMiB;
    state.counters["scene_heap_KiB"] = static_cast<double>(mallinfo2().uordblks - heapBefore) / 1024.0;
    state.counters["VmRSS_MiB"] = StatusMiB("VmRSS");
    state.counters["VmHWM_MiB"] = StatusMiB("VmHWM");
}
BENCHMARK(BM_IdleRuntime1000Objects);

}  // namespace

BENCHMARK_MAIN();
