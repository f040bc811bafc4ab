// The infinite mode's spawner, in place of the story wave manager: it places the player at a
// random start point and, after a short wait, sends the level's fixed number of enemies one
// by one, every one hunting the player with the level's attack damage. Nothing ends the run
// but the player's death.
//
// Depends on the engine core, the first-person kit (characters, look component, grenade
// weapon) and the game-state facade.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace engine::fps {
class LookController;
class WeaponBehavior;
}  // namespace engine::fps

class AutomateLevelManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fps_Player;
    engine::Ref<engine::fps::LookController> playerLook;  // base orientation set at placement
    std::vector<engine::Ref<engine::GameObject>> player_Spawn_Points;
    std::vector<engine::Template> types_OF_NPC;
    std::vector<engine::Ref<engine::GameObject>> npc_Spawn_Points;
    std::vector<int> total_Enemies_Per_Level;
    std::vector<float> damageToPlayer;
    engine::Ref<engine::fps::WeaponBehavior> gernadeWeaaponBehaviour;
    engine::Ref<engine::Text> gernadeLeftText;  // not written here
    int levelNumber = 0;
    int remainingEnemies = 0;
    int Currentlevel = 0;  // not used
    int totalGernades = 0;
    float time_BTW_NPC_Spawns = 1.0f;
    float time_Before_Start_Spawning = 5.0f;
    bool isTestLevel = false;  // not used
    bool completeFlag = false;
    engine::WaitForSeconds wfs{0.0};
    engine::WaitForSeconds wfs_Time_Before_Start_Spawning{0.0};

    // Enemies sent so far by the spawning routine (for the HUD of tools and tests).
    int enemiesSent = 0;

    void Start() override;

    void Initialization();
    void PlayerInitialization();
    void LevelInitialization();

private:
    engine::Routine SpawnRoutine();
    // The per-level tables read at the clamped level index (-1: the table is empty).
    int Row(std::size_t size, const char* table) const;
};
