// Cost of one simulated second (60 frames) of a story mission in the real gameplay scene
// "GamePlay_1" with 10 to 4,000 live enemies: the wave manager, the enemy counter, the
// outcome controller, the HUD, the player and the kit's characters all run. The level is
// sized so the enemies are all live at once (the initial wave is the whole count) and the
// player is invulnerable, so the mission neither ends nor thins out while it is measured.
// Goals: 1,000 enemies under 0.4 ms per frame, and the cost per enemy (us_per_enemy) from 100
// to 4,000 enemies within 1.2 times of flat, compared in one phase of the mission (see
// BM_MissionCrowdStanding). The first benchmark also reports the peak resident memory (VmHWM)
// of the 100-enemy mission.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mission/my_npc_wave_manager.h"
#include "mission/on_objectives.h"
#include "platform/engine.h"
#include "platform/json/json.h"
#include "platform/kits/fps/fps.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "process_status.h"
#include "scenes/build_list.h"
#include "scenes/content/missions_content.h"
#include "state/game_configuration.h"

namespace {

using namespace engine;

struct Mission {
    std::unique_ptr<Runtime> rt;

    explicit Mission(int enemies) {
        RuntimeOptions options;
        options.buildList = BuildList();
        rt = std::make_unique<Runtime>(std::move(options));
        PlayerPrefs::SetStore(std::make_shared<MemoryPrefsStore>());
        Json doc = *ParseJson(*Resources::LoadText(kMissionsFile)).value;
        for (auto& env : doc["environments"]) {
            env["bankCutScene"] = false;
            // The whole count comes in the first second, one enemy per frame.
            env["timeBetweenSpawns"] = 0.01;
            for (auto& level : env["levels"]) {
                level["wave"] = enemies;
                level["killTarget"] = enemies;
            }
            // Team mates that do not thin the enemies out while the frames are timed.
            for (auto& m : env["teamMates"]) m["damagePerAttack"] = 0;
        }
        Resources::Register(kMissionsFile, doc.dump());
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "No");
        rt->BootScene("GamePlay_1");
        rt->StepFrames(1);
        if (auto* p = fps::FPSPlayer::Current()) p->invulnerable = true;
        rt->StepSeconds(0.6);  // the objectives panel shows and freezes the game
        if (auto* o = FindObjectOfType<OnObjectives>()) o->OkButtonWork();
        auto* waves = MyNPCWaveManager::instance->get();
        // The clock would fail the mission after its minutes and freeze the game, and a long
        // run of a small mission would then time frozen frames.
        if (waves) waves->useTime = false;
        for (int i = 0; i < 20000 && waves && waves->totalEnemies_Spawned < enemies; ++i) rt->Step();
    }
    ~Mission() { rt.reset(); }

    static fps::NPCRegistry* Registry() {
        auto* m = GameObject::Find("NPC Manager");
        return m ? m->GetComponent<fps::NPCRegistry>() : nullptr;
    }
    int Live() const {
        auto* r = Registry();
        return r ? r->LiveCount() : 0;
    }
    // Steps one frame and counts the live enemies that changed place in it.
    int StepCountingMovers() {
        auto* r = Registry();
        std::vector<std::pair<Ref<fps::NPCCharacter>, Vector3>> before;
        if (r)
            for (auto& n : r->Npcs)
                if (n) before.emplace_back(n, n->transform()->position());
        rt->Step();
        int moved = 0;
        for (auto& [n, at] : before) {
            if (!n) continue;
            Vector3 now = n->transform()->position();
            if (now.x != at.x || now.y != at.y || now.z != at.z) ++moved;
        }
        return moved;
    }
    // Steps until a frame in which no enemy moved: the crowd has arrived and stands round the
    // player firing (at most a simulated minute).
    void Settle() {
        for (int i = 0; i < 3600 && StepCountingMovers() > 0; ++i) {
        }
    }
};

void Measure(benchmark::State& state, Mission& mission) {
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        mission.rt->StepFrames(60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    int live = mission.Live();
    // The phase the frames were timed in: how many enemies still walk (one frame, not timed).
    state.counters["moving_enemies"] = mission.StepCountingMovers();
    double perFrame = seconds * 1e6 / (static_cast<double>(state.iterations()) * 60.0);
    state.counters["live_enemies"] = live;
    state.counters["us_per_frame"] = perFrame;
    state.counters["us_per_enemy"] = live > 0 ? perFrame / live : 0;
}

// Registered first, so the peak it reports is that of this mission (and nothing larger ran before).
void BM_MissionMemory100(benchmark::State& state) {
    Mission mission(100);
    Measure(state, mission);
    state.counters["VmHWM_MiB"] = StatusMiB("VmHWM");
}
BENCHMARK(BM_MissionMemory100)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_MissionOneSecond(benchmark::State& state) {
    Mission mission(static_cast<int>(state.range(0)));
    Measure(state, mission);
}
BENCHMARK(BM_MissionOneSecond)->Arg(10)->Arg(100)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The same seconds once the crowd stands. The wave comes one enemy per frame, so timed from
// its last spawn a large wave's first enemies have long arrived while a small wave is still
// on its way, and the small counts run long enough to time mostly standers: the cases above
// compare different mixes of walkers and standers (moving_enemies says which). Here every
// count is timed in one phase, which is what the cost per enemy compares across counts.
void BM_MissionCrowdStanding(benchmark::State& state) {
    Mission mission(static_cast<int>(state.range(0)));
    mission.Settle();
    Measure(state, mission);
}
BENCHMARK(BM_MissionCrowdStanding)->Arg(10)->Arg(100)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
