// Cost of a gameplay frame with many live enemies hunting the player: the characters' target
// choice and steering, the player's aim ray and the physics step over the enemies' hit boxes.
// One iteration is one simulated second (60 frames); the per-frame cost should stay well
// under a millisecond at 100 enemies and grow about linearly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "hunting_ground.h"
#include "platform/core/runtime.h"
#include "platform/kits/fps/fps.h"

namespace {

using namespace engine;
using namespace engine::fps;

struct Battle {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();

    explicit Battle(int enemies) {
        Template enemy = BuildHuntingGround(2000);
        // A ring per hundred enemies, far enough out that they walk for the whole run.
        for (int i = 0; i < enemies; ++i) {
            float angle = static_cast<float>(i) * 2.399963f;
            float radius = 60.0f + static_cast<float>(i / 100) * 4.0f;
            Instantiate(enemy, {std::cos(angle) * radius, 0, std::sin(angle) * radius}, Quaternion::identity());
        }
        Instantiate(MakeCharacterTemplate(TeamMateDef("Mate")), {2, 0, 0}, Quaternion::identity());
        rt->Step();
    }
};

void BM_HuntingEnemiesOneSecond(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Battle battle(enemies);
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        battle.rt->StepFrames(60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["enemies"] = enemies;
    state.counters["us_per_frame"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * 60.0);
}
BENCHMARK(BM_HuntingEnemiesOneSecond)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
