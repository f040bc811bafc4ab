// The wave manager and the enemy counter of a gameplay scene. See waves.h.
#include "scenes/gameplay/waves.h"

#include "mission/enemy_counter.h"
#include "mission/kit_hooks.h"
#include "mission/my_npc_wave_manager.h"
#include "scenes/gameplay/hud.h"
#include "scenes/gameplay/outcome_panels.h"
#include "scenes/gameplay/world.h"

using namespace engine;

// Wires the enemy counter and the wave manager by filling their members directly from the HUD, the
// player's rig, the built world and the environment's content. Both functions read objects that
// must be built beforehand: the counter itself, the rig with its weapons, the world and the stats
// panel. Enemy kinds and team mates reach the wave manager as character templates, while its
// result texts come through ConnectResultFigures.
void ConnectEnemyCounter(EnemyCounter& counter, const Hud& hud, const fps::PlayerRig& rig,
                         const std::vector<int>& killTargets) {
    counter.gernadeLeftText = hud.grenades;
    counter.RemainingText = hud.remaining;
    counter.LevelEnemies = killTargets;
    counter.captureFlagInicator = hud.captureFlag;
    counter.medicKitUIAnimator = hud.medicKitAnimator;
    counter.medicKitImage = hud.medicKitBtn->GetComponent<Image>();
    // The three checks are independent and a later match replaces an earlier one, so with two
    // grenade weapons the last one visited is kept. Without a match the counter's member stays as
    // it was.
    for (const auto& w : rig.weapons->GetComponentsInChildren<fps::WeaponBehavior>(true)) {
        if (w->isGrenade) counter.gernadeWeaaponBehaviour = w;
        if (w->weaponNumber == kM64PickUpWeapon) counter.m64PickUp_Weapon = w;
        if (w->weaponNumber == kScriflePickUpWeapon) counter.scriflePickUp_Weapon = w;
    }
}

MyNPCWaveManager* BuildWaveManager(const MissionEnvironmentContent& env, const LevelContent& played, const World& world,
                                   const fps::PlayerRig& rig, const Hud& hud, const StatsPanel& stats) {
    auto* waves = GameObject::Create("WaveManager")->AddComponent<MyNPCWaveManager>();
    if (!env.skybox.empty()) waves->EnvironmentSkybox = Material{env.skybox};
    waves->environments = {world.environment};
    waves->fps_Player = rig.root;
    waves->playerLook = rig.camera->GetComponent<fps::LookController>();
    waves->npcRegistry = world.npcRegistry;
    EnvironmentLogic logic;
    logic.level_Name = env.label;
    logic.total_Levels = static_cast<int>(env.levels.size());
    // The starting wave comes from the played level alone, while the kill targets below cover each
    // level of the environment, in order.
    logic.enemies_PerLevel_AtStart = played.wave;
    for (const LevelContent& l : env.levels) logic.enemies_ToBe_Killed_PerLevel.push_back(l.killTarget);
    logic.spawnPoints_Parent = world.spawnPoints;
    logic.enemyPatrolPointsParent = world.routes;
    waves->env_Enem_Player_SP_Array = {logic};
    for (const EnemyKindContent& e : env.enemies) waves->typesOfNPC.push_back(fps::MakeCharacterTemplate(EnemyKind(e)));
    // "TeamMember" indexes both lists: the team screen's entry gives the stats, the
    // environment the team mate's own figures and portrait.
    const std::vector<TeamMemberContent> team = LoadTeamContent();
    // An environment may carry more team mates than the screen offers; those keep their figures.
    const TeamMemberContent unscaled{.health = 0.5f, .damage = 0.5f, .fireRate = 0.5f, .accuracy = 0.5f};
    // The loop follows the environment's list, not the team screen's. With four mates and three
    // entries, mate 3 takes `unscaled`, whose 0.5 stats give a factor of 0.5 + 0.5 = 1. Template
    // and portrait are pushed together so that both lists keep the same index.
    for (std::size_t i = 0; i < env.teamMates.size(); ++i) {
        const TeamMateContent& m = env.teamMates[i];
        const fps::CharacterDef def = TeamMate(m, i < team.size() ? team[i] : unscaled);
        waves->teamMembers.push_back(fps::MakeCharacterTemplate(def));
        waves->teamMemberSprites.emplace_back(m.portrait);
    }
    waves->companionImage = hud.companionImage;
    waves->companionHealthBar = hud.companionHealthBar;
    waves->time_BTW_NPC_Spawn = env.timeBetweenSpawns;
    waves->gameplayTimeText = hud.clock;
    ConnectResultFigures(*waves, stats);
    return waves;
}
