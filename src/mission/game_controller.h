// The objective-level flow's hub in its scene "GamePlay": which of the scene's level objects
// is played (the stored 1-based "SelectedLevel"), the player's weapon (the stored shop entry
// "SelectedItem"), the kills and head shots of the level, and what a won level pays and opens
// ("CompletedLevels").
#pragma once

#include <vector>

#include "platform/engine.h"

// The objective levels' scene, loaded by name (the menu, the level panels' Replay and Next).
inline constexpr const char* kObjectiveSceneName = "GamePlay";

namespace engine::fps {
class PlayerWeapons;
class WeaponBehavior;
}  // namespace engine::fps

class GameController : public engine::Behaviour {
public:
    static inline engine::ClassState<engine::Ref<GameController>> instance{};

    static constexpr int kPerKill = 10;
    static constexpr int kCompletionBonus = 50;
    static constexpr float kCompletePanelDelay = 3.0f;  // seconds of game time

    // Scene data.
    engine::Ref<engine::GameObject> PlayerCharacter;
    std::vector<engine::Ref<engine::GameObject>> Levels;  // each carries a LevelController
    engine::Ref<engine::fps::PlayerWeapons> playerWeaponComponent;
    std::vector<engine::Ref<engine::fps::WeaponBehavior>> weaponsUsedinGame;  // by shop entry - 1

    int currentLevel = 0;
    int currentWeaponIndex = 0;
    int enemyKilled = 0;
    int headshotCount = 0;
    int reward = 0;
    int isFirstLevelPlayedFirstTime = 0;
    int currentCompleteLevel = 0;

    void Awake() override;
    void Start() override;

    void Init();
    void GetObjectivesDetail(engine::GameObject* level);
    void SelectWeapon();
    void SetLevelComplete();
    void ShowLevelCompletePanel();
    void ShowLevelFailedPanel();
};
