// Per-level player start positions: the story mode starts the player at the position of
// the level in play, the infinite mode at a random one.
#pragma once

#include <vector>

#include "platform/engine.h"

class LevelSettings : public engine::Behaviour {
public:
    static engine::ClassState<engine::Ref<LevelSettings>> instance;

    std::vector<engine::Ref<engine::GameObject>> Levels;  // not read
    std::vector<engine::Ref<engine::Transform>> LevelPositions;
    engine::Ref<engine::GameObject> MyPlayer;
    int SelectedLevel = 0;
    bool testlevel = false;  // not read
    int Currentlevel = 0;    // not read

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool SingleTon();
};
