// One level of the objective-level flow: its objective text, its enemies, its kind, its
// clock, its reward and what ends it. A level object carries one; the level in play is the
// one switched on, and the last controller to wake is `instance`.
//
// SimpleMode levels are won on the last listed enemy's death, DestinationMode levels then
// switch their destination point on and are won in its trigger, WaveMode levels are won when
// the kit's wave sequencer on `WaveManagerObj` runs out of waves.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

enum class LevelType : int { SimpleMode = 0, WaveMode = 1, DestinationMode = 2 };

class LevelController : public engine::Behaviour {
public:
    static inline engine::ClassState<engine::Ref<LevelController>> instance{};

    // Scene data.
    LevelType levelType = LevelType::SimpleMode;
    engine::Ref<engine::Transform> InitialPlayerPos;
    std::string LevelObjectiveString;
    int totalNumOfEnemies = 0;
    std::vector<engine::Ref<engine::GameObject>> enemies;
    int levelCompletionReward = 0;
    float timeForTHisLevel = 0.0f;  // seconds
    bool isLevelCompleted = false;
    engine::Ref<engine::GameObject> WaveManagerObj;
    engine::Ref<engine::GameObject> DestinationPoint;
    bool hasCutScene = false;
    engine::Ref<engine::GameObject> cutSceneObj;

    // Set once the clock ran out, so a lost level is not won afterwards.
    bool isLevelFailed = false;

    void Awake() override;
    void FixedUpdate() override;

    void Init();
    void CheckForLevelType();
    void UpdateTimeForThisLevel();
    void UpdateEnemyCount();

    // "mm:ss" of a clock reading in seconds.
    static std::string ClockText(float seconds);
};
