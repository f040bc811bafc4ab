// Frame time of the desktop window at 1280 x 720 (vsync off) with 10, 100 and 300 live
// enemies walking at the player: one iteration is one whole frame (the runtime's step, the
// world, the view's overlays and ImGui drawn, the buffers swapped). Reported per argument:
// the median and 99th-percentile frame in milliseconds and the simulation's share of the
// frame. Needs a display: run it as `xvfb-run -a build/default/bench_frame` (Mesa's
// llvmpipe there); without one it reports an error and measures nothing.
#include <benchmark/benchmark.h>

#ifdef SQUAD_DESKTOP

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "desktop/scene_view.h"
#include "desktop/window.h"
#include "hunting_ground.h"
#include "platform/core/runtime.h"
#include "platform/kits/fps/fps.h"
#include "platform/physics/physics.h"

namespace {

using namespace engine;
using namespace engine::fps;
using Clock = std::chrono::steady_clock;

struct Battle {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();

    explicit Battle(int enemies) {
        Template enemy = BuildHuntingGround(400);
        for (int i = 0; i < 12; ++i) {
            auto* cover = GameObject::Create("Cover_" + std::to_string(i));
            cover->transform()->setPosition({static_cast<float>(i % 4) * 9 - 13, -0.5f, 12.0f + (i / 4) * 10});
            cover->AddComponent<BoxCollider>()->setSize({3, 1.6f, 1});
        }
        // In front of the player, in rows, so they are in view while they come.
        for (int i = 0; i < enemies; ++i) {
            float x = static_cast<float>(i % 20) * 2.5f - 24, z = 30.0f + static_cast<float>(i / 20) * 3;
            Instantiate(enemy, {x, 0, z}, Quaternion::identity());
        }
        rt->Step();
    }
};

squad::desktop::Window* SharedWindow() {
    static std::unique_ptr<squad::desktop::Window> window = [] {
        auto w = std::make_unique<squad::desktop::Window>();
        std::string error;
        squad::desktop::WindowOptions o;
        o.width = 1280, o.height = 720, o.vsync = false;
        if (!w->Open(o, &error)) w.reset();
        return w;
    }();
    return window.get();
}

void BM_WindowFrame(benchmark::State& state) {
    squad::desktop::Window* window = std::getenv("DISPLAY") ? SharedWindow() : nullptr;
    if (!window) {
        state.SkipWithError("no display for the window (run under xvfb-run -a)");
        return;
    }
    const int enemies = static_cast<int>(state.range(0));
    Battle battle(enemies);
    squad::desktop::SceneView view;
    std::vector<double> frames;
    double simulation = 0, total = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        window->PollEvents([](const SDL_Event&) {});
        battle.rt->Step();
        auto t1 = Clock::now();
        window->BeginFrame();
        view.Draw(window->width(), window->height(), *ImGui::GetBackgroundDrawList(), nullptr);
        window->RenderOverlay();
        window->Present();
        auto t2 = Clock::now();
        double frame = std::chrono::duration<double>(t2 - t0).count();
        frames.push_back(frame * 1000);
        simulation += std::chrono::duration<double>(t1 - t0).count();
        total += frame;
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["sim_share"] = total > 0 ? simulation / total : 0;
    }
    state.counters["enemies"] = enemies;
    state.counters["shapes"] = view.worldStats().instances;
}
BENCHMARK(BM_WindowFrame)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

#else

namespace {
void BM_WindowFrame(benchmark::State& state) { state.SkipWithError("built without the desktop window"); }
BENCHMARK(BM_WindowFrame);
}  // namespace

#endif

BENCHMARK_MAIN();
