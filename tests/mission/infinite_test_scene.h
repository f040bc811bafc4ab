// A small infinite-mode scene built by hand for the spawner, counter and fail-panel tests:
// "NPC Manager", player start points and enemy spawn points, a player rig, the outcome
// controller with the enemy counter (kill count from 0), the infinite-mode fail panel
// (hidden until the outcome shows it) and the spawner with one enemy kind that carries the
// death-bound counter. Enemies are harmless unless a test asks otherwise.
#pragma once

#include <string>
#include <vector>

#include "mission/automate_level_manager.h"
#include "mission/decrease_enemy_counter.h"
#include "mission/enemy_counter.h"
#include "mission/fail_panel_infinit_mode.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "platform/kits/fps/fps.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

// Tests fill this by position, as in {counts, damage, beforeStart, between, playerPoints}, so the
// order of the members is part of its use. The two vectors are per level, and a single entry
// serves level 0.
struct InfiniteSceneDef {
    std::vector<int> counts{40};
    std::vector<float> damage{6.0f};
    float beforeStart = 3.0f;
    float between = 0.5f;
    int playerPoints = 3;
    int npcPoints = 4;
    bool harmless = true;
};

// Build() creates the objects and wires them together but steps no frame, so a test can still move
// points or add a weapon before the first one. The Refs give tests access to the parts and turn
// false once their objects are destroyed.
class InfiniteScene {
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::fps::FPSPlayer> fpsPlayer;
    engine::Ref<engine::fps::LookController> look;
    std::vector<engine::Ref<engine::GameObject>> playerPoints, npcPoints;
    engine::Ref<AutomateLevelManager> spawner;
    engine::Ref<EnemyCounter> counter;
    engine::Ref<GameStat> outcome;
    engine::Ref<engine::Text> remainingText;
    engine::Ref<engine::GameObject> failPanel;
    engine::Ref<FailPanelInfinitMode> panel;
    engine::Ref<engine::Text> previousKills, currentKills, previousFlags, currentFlags;

    // An enemy template whose death moves the counter.
    static engine::Template CountedEnemy(engine::fps::CharacterDef def) {
        engine::Template base = engine::fps::MakeCharacterTemplate(std::move(def));
        // The base template is captured by value, so the returned one can be built from again and
        // again after this function has ended. Each enemy gets its own counter component.
        return engine::Template{base.name, [base] {
                                    engine::GameObject* g = base.build();
                                    g->AddComponent<DecreaseEnemyCounter>();
                                    return g;
                                }};
    }

    void Build(const InfiniteSceneDef& def = {}) {
        // Deaths count upwards only while the stored mode is exactly "Yes", and the fail panel is
        // chosen by the same key.
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "Yes");
        // Installed before any rig or character is built, in the same order as in the outcome
        // scene.
        InstallMissionKitHooks();
        engine::fps::BuildNPCManager();

        auto* starts = engine::GameObject::Create("PlayerSpawnPoints");
        for (int i = 0; i < def.playerPoints; ++i) {
            auto* p = engine::GameObject::Create("PSP" + std::to_string(i), starts->transform());
            // Player points lie at x = -5, -10, -15 and enemy points at x = 10, 20, 30, 40 with z
            // = 20. No two coincide, so a position tells which point was used.
            p->transform()->setLocalPosition({-5.0f * static_cast<float>(i + 1), 0, 0});
            playerPoints.emplace_back(p);
        }
        auto* spawns = engine::GameObject::Create("NPCSpawnPoints");
        for (int i = 0; i < def.npcPoints; ++i) {
            auto* p = engine::GameObject::Create("NSP" + std::to_string(i), spawns->transform());
            p->transform()->setLocalPosition({10.0f * static_cast<float>(i + 1), 0, 20.0f});
            npcPoints.emplace_back(p);
        }

        engine::fps::PlayerRigDef rigDef;
        rigDef.weapons.push_back(engine::fps::WeaponDef{});
        auto rig = engine::fps::BuildPlayerRig(rigDef);
        player = rig.root;
        fpsPlayer = rig.player;
        look = rig.camera->GetComponent<engine::fps::LookController>();

        auto* hud = engine::GameObject::Create("HUD");
        remainingText = engine::GameObject::Create("RemainingText", hud->transform())->AddComponent<engine::Text>();
        failPanel = engine::GameObject::Create("FailPanelInifiniteMode", hud->transform());
        // Switched off before the panel component is added, so the panel does not take its figures
        // during the build but waits until the outcome shows it.
        failPanel->SetActive(false);
        panel = failPanel->AddComponent<FailPanelInfinitMode>();
        auto text = [&](const char* name) {
            return engine::Ref<engine::Text>(
                engine::GameObject::Create(name, failPanel->transform())->AddComponent<engine::Text>());
        };
        previousKills = panel->previousEnemyKillsText = text("previousEnemyKillsText");
        currentKills = panel->currentEnemyKillsText = text("currentEnemyKillsText");
        previousFlags = panel->previousFlagsCapturedText = text("previousFlagsCapturedText");
        currentFlags = panel->currentFlagsCapturedText = text("currentFlagsCapturedText");

        auto* statObject = engine::GameObject::Create("GameStat");
        outcome = statObject->AddComponent<GameStat>();
        // The one panel the outcome controller is given here: it is what FailFun() brings up in
        // the infinite mode.
        outcome->FailPanelInifiniteMode = failPanel;
        counter = statObject->AddComponent<EnemyCounter>();
        counter->RemainingText = remainingText;
        // One level entry of 0, so the kill count starts from nothing and rises with each death.
        counter->LevelEnemies = {0};

        engine::fps::CharacterDef enemy = engine::fps::EnemyDef();
        if (def.harmless) {
            // With no sight and no speed an enemy neither notices the player nor leaves its spawn
            // point, which the placement test relies on.
            enemy.sightRange = 0.0f;
            enemy.walkSpeed = enemy.runSpeed = 0.0f;
        }
        enemy.huntPlayer = false;  // the spawner sets it
        enemy.damagePerAttack = 1.0f;

        auto* spawnerObject = engine::GameObject::Create("AutomateLevelManager");
        spawner = spawnerObject->AddComponent<AutomateLevelManager>();
        spawner->fps_Player = player;
        spawner->playerLook = look;
        spawner->player_Spawn_Points = playerPoints;
        spawner->npc_Spawn_Points = npcPoints;
        // With a single kind in the list, whatever the spawner picks carries the death-bound
        // counter.
        spawner->types_OF_NPC.push_back(CountedEnemy(enemy));
        spawner->total_Enemies_Per_Level = def.counts;
        spawner->damageToPlayer = def.damage;
        spawner->time_Before_Start_Spawning = def.beforeStart;
        spawner->time_BTW_NPC_Spawns = def.between;
    }

    static std::vector<engine::fps::NPCCharacter*> Enemies() {
        std::vector<engine::fps::NPCCharacter*> out;
        // Searches afresh on each call, so the result covers the enemies present at that moment,
        // and characters on the player's side are left out. The pointers are plain and must not be
        // kept past an enemy's destruction.
        for (auto* n : engine::FindObjectsOfType<engine::fps::NPCCharacter>())
            if (!n->IsPlayerSide()) out.push_back(n);
        return out;
    }
    static void Kill(engine::fps::CharacterDamage* d) {
        // One hit has to kill outright, because the tests count one death per call; hence the very
        // large damage. The second argument is a point 30 units from the enemy along z.
        d->ApplyDamage(10000.0f, d->transform()->position() + engine::Vector3{0, 0, 30});
    }
};
