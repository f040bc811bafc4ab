// The infinite-mode spawner: set-up, player placement and the one spawning routine.
#include "mission/automate_level_manager.h"

#include <string>

#include "mission/component_lookup.h"
#include "mission/level_index.h"
#include "platform/kits/fps/fps.h"
#include "state/game_configuration.h"

using engine::Log;
using engine::Random;

// Sets up an infinite-mode run in one pass, then leaves the spawning to a coroutine that outlives
// Start. Initialization loads the grenade stock, PlayerInitialization picks a start point, and
// LevelInitialization fixes the level and the waits that SpawnRoutine uses. Per-level tables are
// read through Row, whose negative result means an empty table and has to be tested before
// indexing.
void AutomateLevelManager::Start() {
    Initialization();
    PlayerInitialization();
    LevelInitialization();
}

int AutomateLevelManager::Row(std::size_t size, const char* table) const {
    return LevelIndex::ClampToTable(levelNumber, size, table);
}

void AutomateLevelManager::Initialization() {
    totalGernades = GameConfiguration::StockCount(GameConfiguration::KEY_GRENADE);
    // The stored stock replaces whatever ammo the scene gave the grenade weapon.
    if (gernadeWeaaponBehaviour) gernadeWeaaponBehaviour->ammo = totalGernades;
    completeFlag = true;
    const int row = Row(total_Enemies_Per_Level.size(), "total_Enemies_Per_Level");
    remainingEnemies = row < 0 ? 0 : total_Enemies_Per_Level[row];
    if (GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode) == "No") levelNumber = LevelIndex::Stored();
}

void AutomateLevelManager::PlayerInitialization() {
    if (player_Spawn_Points.empty()) {
        Log::Error("AutomateLevelManager: no player spawn points; the player stays where the scene put it");
        return;
    }
    // The upper bound is exclusive: three points give 0, 1 or 2.
    const int index = Random::Range(0, static_cast<int>(player_Spawn_Points.size()));
    engine::GameObject* point = player_Spawn_Points[index].get();
    if (!point) {
        Log::Error("AutomateLevelManager: player spawn point " + std::to_string(index) + " is missing");
        return;
    }
    // Local positions are copied, so the player lands on the point only if both parents share the
    // same frame.
    if (fps_Player) fps_Player->transform()->setLocalPosition(point->transform()->localPosition());
    if (playerLook) {
        const engine::Vector3 euler = point->transform()->eulerAngles();
        // Pitch and yaw come from the point; roll is forced to 0 so the view starts level.
        playerLook->SetBaseOrientation(engine::Quaternion::Euler({euler.x, euler.y, 0.0f}));
    }
}

void AutomateLevelManager::LevelInitialization() {
    levelNumber = LevelIndex::Stored();
    // Both waits must be built before StartCoroutine, because the routine awaits them.
    wfs = engine::WaitForSeconds(time_BTW_NPC_Spawns);
    wfs_Time_Before_Start_Spawning = engine::WaitForSeconds(time_Before_Start_Spawning);
    StartCoroutine(SpawnRoutine());
}

engine::Routine AutomateLevelManager::SpawnRoutine() {
    co_await wfs_Time_Before_Start_Spawning;
    const int countRow = Row(total_Enemies_Per_Level.size(), "total_Enemies_Per_Level");
    const int damageRow = Row(damageToPlayer.size(), "damageToPlayer");
    const int count = countRow < 0 ? 0 : total_Enemies_Per_Level[countRow];
    // With the default waits of 5 s and 1 s, enemies come at about 5, 6 and 7 s. One bad pick ends
    // the routine instead of skipping an enemy.
    for (int i = 0; i < count; ++i) {
        if (types_OF_NPC.empty() || npc_Spawn_Points.empty()) {
            Log::Error("AutomateLevelManager: no enemy kinds or no enemy spawn points; spawning stops");
            co_return;
        }
        const engine::Template& kind = types_OF_NPC[Random::Range(0, static_cast<int>(types_OF_NPC.size()))];
        engine::GameObject* point = npc_Spawn_Points[Random::Range(0, static_cast<int>(npc_Spawn_Points.size()))].get();
        if (!kind || !point) {
            Log::Error("AutomateLevelManager: an enemy kind or spawn point is missing; spawning stops");
            co_return;
        }
        engine::GameObject* enemy =
            engine::Instantiate(kind, point->transform()->position(), engine::Quaternion::identity());
        ++enemiesSent;
        if (auto* npc = FindOn<engine::fps::NPCCharacter>(enemy)) {
            npc->huntPlayer = true;
            // An empty damage table leaves the damage the enemy kind came with.
            if (damageRow >= 0) npc->damagePerAttack = damageToPlayer[damageRow];
        }
        co_await wfs;
    }
}
