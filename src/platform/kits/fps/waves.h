// The kit's wave sequencer: sends waves of enemies one after another, each once the one
// before is dead and a pause has passed, and tells the game when the last wave is over.
// Switched on by the game (its object starts inactive in the levels that use it).
#pragma once

#include <vector>

#include "platform/core/object.h"

namespace engine::fps {

struct Wave {
    std::vector<Template> enemies;  // one of each is spawned, in order
    float timeBetweenSpawns = 0.5f;
};

class WaveSequencer : public Behaviour {
public:
    std::vector<Wave> waves;
    Ref<GameObject> spawnPoints;    // its children; used in turn
    float timeBetweenWaves = 3.0f;  // seconds of game time after a wave is cleared
    bool huntPlayer = true;

    // State.
    int currentWave = -1;
    bool completed = false;
    std::vector<Ref<GameObject>> alive;

    void Start() override;

private:
    Routine Run();
    Vector3 NextSpawnPoint();
    int nextPoint_ = 0;
};

}  // namespace engine::fps
