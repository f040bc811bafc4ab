// The story mission's spine: the enemy counter's hold on the HUD and the player's weapons,
// and the wave manager "WaveManager" over the environment's content.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/kits/fps/fps.h"
#include "scenes/content/missions_content.h"

class EnemyCounter;
class MyNPCWaveManager;
struct Hud;
struct StatsPanel;
struct World;

// The counter's texts, medikit warning and capture-flag note from the HUD, the level table's
// kill targets, and the grenade and the two pick-up weapons among the rig's weapons.
void ConnectEnemyCounter(EnemyCounter& counter, const Hud& hud, const engine::fps::PlayerRig& rig,
                         const std::vector<int>& killTargets);

// The root "WaveManager" for `env`, its level `played` wave and the HUD's and stats panel's
// texts it fills.
MyNPCWaveManager* BuildWaveManager(const MissionEnvironmentContent& env, const LevelContent& played, const World& world,
                                   const engine::fps::PlayerRig& rig, const Hud& hud, const StatsPanel& stats);
