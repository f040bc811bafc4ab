// A small story-mission scene built by hand for the mission tests: "NPC Manager", five spawn
// points, three patrol routes, an invulnerable player rig, a harmless enemy kind and team
// mate (no sight, no damage, so only the test kills), the outcome controller with the enemy
// counter, and the wave manager. Build() wakes everything in creation order; the frames
// that follow are the test's.
#pragma once

#include <string>
#include <vector>

#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "mission/my_npc_wave_manager.h"
#include "platform/kits/fps/fps.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

// Builds one playable mission level and offers helpers to find and kill its characters. A
// WaveSceneDef carries the few values a test varies, and Build() turns it into live objects in one
// pass, ending with the wave manager, which is handed references to the player, registry, HUD
// widgets, spawn points and routes made before it. Those objects stay in Ref fields for the test
// to read. The static helpers ignore these fields and search the whole running scene, so they also
// find characters spawned after Build() returned.
struct WaveSceneDef {
    int wave = 4;                      // enemies_PerLevel_AtStart
    std::vector<int> killTargets{10};  // enemies_ToBe_Killed_PerLevel
    int spawnPoints = 5;
    float timeBetweenSpawns = 0.5f;
    std::vector<engine::fps::WeaponDef> extraWeapons;  // beside weapon 1
};

class WaveScene {
public:
    engine::Ref<engine::GameObject> spawnParent, routes, player;
    engine::Ref<engine::fps::NPCRegistry> registry;
    engine::Ref<engine::fps::LookController> look;
    engine::Ref<MyNPCWaveManager> waves;
    engine::Ref<EnemyCounter> counter;
    engine::Ref<GameStat> outcome;
    engine::Ref<engine::Image> companionHealthBar, crossImage;
    engine::Ref<engine::Text> remainingText, clockText, totalCashText;

    // Takes the definition by value, so the zeroing changes only the returned copy. Both speeds
    // are zeroed along with sight and damage, so characters made from it have no walking or
    // running pace of their own.
    static engine::fps::CharacterDef Harmless(engine::fps::CharacterDef d) {
        d.sightRange = 0.0f;
        d.damagePerAttack = 0.0f;
        d.walkSpeed = d.runSpeed = 0.0f;
        return d;
    }

    void Build(const WaveSceneDef& def = {}) {
        // Set before any object is created, so a component that reads the mode while waking
        // already finds "No".
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "No");
        InstallMissionKitHooks();
        auto* manager = engine::fps::BuildNPCManager();
        registry = manager->GetComponent<engine::fps::NPCRegistry>();

        spawnParent = engine::GameObject::Create("SpawnPoints");
        for (int i = 0; i < def.spawnPoints; ++i) {
            auto* p = engine::GameObject::Create("SP" + std::to_string(i), spawnParent->transform());
            // With the default five points, x runs 10, 20, 30, 40, 50; the i + 1 keeps the first
            // one off the origin.
            p->transform()->setPosition({10.0f * static_cast<float>(i + 1), 0, 0});
        }
        routes = engine::GameObject::Create("PatrolRoutes");
        for (int i = 0; i < 3; ++i) {
            // Each route is a single waypoint, at z = 0, 5 and 10.
            auto* r = engine::fps::BuildWaypointGroup("Route" + std::to_string(i), {{0, 0, 5.0f * i}});
            r->transform()->SetParent(routes->transform());
        }

        engine::fps::PlayerRigDef rigDef;
        // The default weapon goes in first, so extraWeapons[0] becomes the second entry of the
        // rig's list.
        rigDef.weapons.push_back(engine::fps::WeaponDef{});
        for (const auto& w : def.extraWeapons) rigDef.weapons.push_back(w);
        auto rig = engine::fps::BuildPlayerRig(rigDef);
        player = rig.root;
        rig.player->invulnerable = true;
        // Without a camera, look stays null and is passed on to the wave manager as null.
        if (rig.camera) look = rig.camera->GetComponent<engine::fps::LookController>();

        auto* hud = engine::GameObject::Create("HUD");
        companionHealthBar =
            engine::GameObject::Create("companionHealthBar", hud->transform())->AddComponent<engine::Image>();
        crossImage = engine::GameObject::Create("crossImage", hud->transform())->AddComponent<engine::Image>();
        // Starts hidden, so a test that finds it active knows something switched it on after this
        // point.
        crossImage->gameObject()->SetActive(false);
        remainingText = engine::GameObject::Create("RemainingText", hud->transform())->AddComponent<engine::Text>();
        clockText = engine::GameObject::Create("gameplayTimeText", hud->transform())->AddComponent<engine::Text>();
        totalCashText = engine::GameObject::Create("TotalCash", hud->transform())->AddComponent<engine::Text>();

        auto* statObject = engine::GameObject::Create("GameStat");
        outcome = statObject->AddComponent<GameStat>();
        outcome->crossImage = crossImage;
        counter = statObject->AddComponent<EnemyCounter>();
        counter->RemainingText = remainingText;
        // The same list also goes into the environment entry below, so the counter and the wave
        // manager agree on the kill targets.
        counter->LevelEnemies = def.killTargets;

        auto* wavesObject = engine::GameObject::Create("WaveManager");
        waves = wavesObject->AddComponent<MyNPCWaveManager>();
        // AddComponent has already woken the component, so these fields are not yet set during
        // Awake; they must all be filled before the first frame.
        waves->fps_Player = player;
        waves->playerLook = look;
        waves->npcRegistry = registry;
        waves->time_BTW_NPC_Spawn = def.timeBetweenSpawns;
        waves->companionHealthBar = companionHealthBar;
        waves->gameplayTimeText = clockText;
        waves->TotalCash = totalCashText;
        waves->typesOfNPC.push_back(engine::fps::MakeCharacterTemplate(Harmless(engine::fps::EnemyDef())));
        waves->teamMembers.push_back(engine::fps::MakeCharacterTemplate(Harmless(engine::fps::TeamMateDef())));
        EnvironmentLogic env;
        env.enemies_PerLevel_AtStart = def.wave;
        env.enemies_ToBe_Killed_PerLevel = def.killTargets;
        env.spawnPoints_Parent = spawnParent;
        env.enemyPatrolPointsParent = routes;
        // push_back stores a copy, so env must be complete by now. It is the only entry, which
        // gives the scene one environment.
        waves->env_Enem_Player_SP_Array.push_back(env);
    }

    // Comparing the faction test with the flag lets one condition serve both sides: true keeps
    // live player-faction characters, false keeps the live rest. The pointers are raw, so query
    // again after frames that may destroy objects.
    static std::vector<engine::fps::CharacterDamage*> Characters(bool teamMates) {
        std::vector<engine::fps::CharacterDamage*> out;
        for (auto* d : engine::FindObjectsOfType<engine::fps::CharacterDamage>())
            if (!d->dead && (d->Faction() == engine::fps::NPCCharacter::kPlayerFaction) == teamMates) out.push_back(d);
        return out;
    }
    static std::vector<engine::fps::CharacterDamage*> Enemies() { return Characters(false); }
    static std::vector<engine::fps::CharacterDamage*> TeamMates() { return Characters(true); }

    static void Kill(engine::fps::CharacterDamage* d) {
        // The damage is far above ordinary health, and the point passed with it lies 30 units
        // along z from the character, never on top of it.
        d->ApplyDamage(10000.0f, d->transform()->position() + engine::Vector3{0, 0, 30});
    }
    // Kills one live enemy; false when none is left.
    static bool KillOne() {
        auto live = Enemies();
        if (live.empty()) return false;
        Kill(live.front());
        return true;
    }
};
