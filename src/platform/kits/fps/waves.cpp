// Waves run as one routine on the sequencer; switching its object off stops them.
#include "platform/kits/fps/waves.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/kit_hooks.h"

namespace engine::fps {

// Sends the waves from one coroutine that Start launches. Run spawns a wave's enemies with a pause
// after each, waits until all of them are dead or gone, pauses again and moves on. After the last
// wave it sets completed and calls the game's hook.
void WaveSequencer::Start() { StartCoroutine(Run()); }

Vector3 WaveSequencer::NextSpawnPoint() {
    if (!spawnPoints || spawnPoints->transform()->childCount() == 0) return transform()->position();
    Transform* t = spawnPoints->transform();
    Vector3 p = t->GetChild(nextPoint_ % t->childCount())->position();
    // Spawn points are taken in turn, and the turn carries over between waves: with three points
    // the fourth enemy is back at the first.
    nextPoint_ = (nextPoint_ + 1) % t->childCount();
    return p;
}

Routine WaveSequencer::Run() {
    for (std::size_t w = 0; w < waves.size(); ++w) {
        currentWave = static_cast<int>(w);
        alive.clear();
        for (const Template& t : waves[w].enemies) {
            if (!t) continue;
            GameObject* e = Instantiate(t, NextSpawnPoint(), Quaternion::identity());
            if (!e) continue;
            if (auto* npc = e->GetComponent<NPCCharacter>()) npc->huntPlayer = huntPlayer;
            alive.emplace_back(e);
            co_await WaitForSeconds(waves[w].timeBetweenSpawns);
        }
        co_await WaitUntil([this] {
            return std::all_of(alive.begin(), alive.end(), [](const Ref<GameObject>& g) {
                // A destroyed enemy leaves an empty Ref and counts as dead. An empty wave passes
                // at once.
                if (!g) return true;
                auto* d = g->GetComponent<CharacterDamage>();
                return d && d->dead;
            });
        });
        if (w + 1 < waves.size()) co_await WaitForSeconds(timeBetweenWaves);
    }
    completed = true;
    Log::Info("All Waves COmpleted");
    if (auto& h = Hooks().allWavesCompleted) h();
}

}  // namespace engine::fps
