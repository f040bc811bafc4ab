// The spine of a story mission: level set-up, player and team-mate placement, the enemy
// waves with their replacements, kill counting, the mission clock and the mission's cash
// arithmetic. One per gameplay scene, reached through `instance`.
//
// Depends on the engine core, the UI model (texts and images of the HUD and result panels),
// the first-person kit (characters, registry, look component), the game-state facade, the
// sound manager, the enemy counter and the outcome controller.
//
// Callers test for the manager with `if (auto* wm = MyNPCWaveManager::instance->get())`.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/render_settings.h"
#include "platform/ui/widgets.h"

namespace engine::fps {
class LookController;
class NPCRegistry;
class NPCCharacter;
}  // namespace engine::fps

// The spawn data of one environment, set in the scene.
struct EnvironmentLogic {
    std::string level_Name;                                   // editor label; not read
    int total_Levels = 0;                                     // not read
    int enemies_PerLevel_AtStart = 0;                         // size of the initial wave
    std::vector<int> enemies_ToBe_Killed_PerLevel;            // kill target by level index
    engine::Ref<engine::GameObject> spawnPoints_Parent;       // children: spawn points
    engine::Ref<engine::GameObject> enemyPatrolPointsParent;  // children: patrol routes
};

class MyNPCWaveManager : public engine::Behaviour {
public:
    static engine::ClassState<engine::Ref<MyNPCWaveManager>> instance;

    engine::Material EnvironmentSkybox;
    std::vector<engine::Ref<engine::GameObject>> environments;
    bool _testenv = false;
    int _envno = 0;
    bool _testlvl = false;
    int _levlno = 0;
    engine::Ref<engine::GameObject> fps_Player;
    engine::Ref<engine::fps::LookController> playerLook;  // base orientation set at placement
    engine::Ref<engine::fps::NPCRegistry> npcRegistry;    // every live enemy
    std::vector<EnvironmentLogic> env_Enem_Player_SP_Array;
    EnvironmentLogic activeEnvironment_Logic;
    std::vector<engine::Template> typesOfNPC;
    std::vector<engine::Template> teamMembers;
    int currentTeamMemmber = 0;
    std::vector<engine::Sprite> teamMemberSprites;
    engine::Ref<engine::Image> companionImage;
    engine::Ref<engine::Image> companionHealthBar;
    engine::Ref<engine::Text> warmUpTimeText;
    float time_BTW_NPC_Spawn = 1.0f;
    engine::Ref<engine::GameObject> flag;
    int totalEnemies_To_Be_Killed = 0;
    int totalEnemies_Spawned = 0;
    int player_SpawnPoint_Number = 0;
    engine::Ref<engine::Transform> playerTransformDebug;
    engine::WaitForSeconds wfs{0.0};
    engine::WaitForSeconds wfs_Enemies_Count_Check{1.0};
    int current_Environment_Number = 0;
    int current_Level_Number = 0;
    int tempCounter = 0;
    int random = 0;
    engine::Ref<engine::Transform> t;
    int randomSpawnPoint = 0;
    engine::Ref<engine::Text> TotalCash, HeadShot, Timeremain, totalEnemykilled, NoofCollectcoinpack, Coincollected,
        Coinheadshot, Cointime, Coinenemykilled;
    int CoinsCollected = 0;
    float min = 8.0f;
    float sec = 40.0f;
    int secd = 0;
    int currentCash = 0;
    int totalcash = 0;
    int fullTotalCash = 0;
    bool useTime = false;
    engine::Ref<engine::Text> gameplayTimeText;
    // How far from the player's point a team mate spawns at the least: beyond the blast of
    // the launcher's missile and of a grenade, both of which the player may fire at once.
    float teamMateClearance = 8.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool Singleton();
    void Initialization();
    void LevelInitialization();
    void PlayerInitialization();
    void SpwanTeamMember(int setFaction);
    engine::Routine SpawnEnemies(int enemies_PerLevel_AtStart);
    void respawnEnemies(int checkfaction);
    void Check_If_Enemy_Killed();
    engine::Routine EnemyDownSoundCR();
    void Check_If_All_Enemies_Dead();
    int SetGameCompleteTexts();
    void GameFailrComplete();
    void DoubleCash();
    void AddMoreCoins(int amount);
    void TimeCounterStart();

    // The kill target of the level in play (the table read at the clamped level index;
    // 0 when the environment has no targets).
    int KillTargetOfCurrentLevel() const;
    // Whether the last death of this mission has been credited as a win (the flag timer runs).
    bool WinCredited() const { return winCredited_; }

private:
    void MissionClock();
    void ApplyEnemyBehaviourCycle(engine::fps::NPCCharacter& npc);
    engine::GameObject* PatrolRoute(int child) const;
    // A spawn point index other than the player's; -1 when none is left.
    int DrawEnemySpawnPoint(engine::Transform& parent);
    engine::Vector3 TeamMateSpawnPosition() const;

    int killTargetIndex_ = -1;
    // Enemies that running SpawnEnemies routines have still to create, and whether this
    // mission's win was already credited: fast kills can empty the registry while the wave
    // is still being sent, and the win must be credited once only.
    int enemiesStillToSpawn_ = 0;
    bool winCredited_ = false;
};
