// The stage the frame benchmarks share: a flat floor, the characters' manager and an
// invulnerable player holding the first weapon, so a run never ends in a death screen.
// Returns the template of an enemy that closes to two metres before it attacks; each
// benchmark places its own enemies (and cover) where its measurement wants them.
#pragma once

#include "platform/core/runtime.h"
#include "platform/kits/fps/fps.h"
#include "platform/physics/physics.h"

inline engine::Template BuildHuntingGround(float floorSize) {
    using namespace engine;
    using namespace engine::fps;
    auto* floor = GameObject::Create("Floor");
    floor->transform()->setPosition({0, -1.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({floorSize, 1, floorSize});
    BuildNPCManager();
    PlayerRig rig = BuildPlayerRig({.weapons = {{.weaponNumber = 1}}});
    rig.player->invulnerable = true;
    CharacterDef def = EnemyDef("Enemy");
    def.attackRange = 2.0f;
    return MakeCharacterTemplate(def);
}
