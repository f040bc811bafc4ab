// Building the gameplay world and the player's rig. See world.h.
#include "scenes/gameplay/world.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs_store.h"
#include "scenes/gameplay/additions.h"
#include "scenes/gameplay/kit_sounds.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

// The fighting figures enemy kinds and team mates both carry.
template <class Content>
fps::CharacterDef WithFigures(fps::CharacterDef d, const Content& c) {
    d.hitPoints = c.hitPoints;
    d.damagePerAttack = c.damagePerAttack;
    d.sightRange = c.sightRange;
    d.attackRange = c.attackRange;
    d.timeBetweenAttacks = c.timeBetweenAttacks;
    d.walkSpeed = c.walkSpeed;
    d.runSpeed = c.runSpeed;
    return d;
}

// The ownership flags follow from two content flags. A grenade that is not pick-up-only is owned
// from the start, but left out of cycling and used without reload; a pick-up-only gun is neither
// owned nor cycled to.
fps::WeaponDef Weapon(const MissionWeaponContent& c) {
    fps::WeaponDef d;
    d.weaponNumber = c.weaponNumber;
    d.name = c.name;
    d.damage = c.damage;
    d.range = c.range;
    d.ammo = c.ammo;
    d.maxAmmo = c.maxAmmo;
    d.bulletsPerClip = c.bulletsPerClip;
    d.reloadTime = c.reloadTime;
    d.fireRate = c.fireRate;
    d.isGrenade = c.isGrenade;
    d.projectile = c.projectile;
    d.haveWeapon = !c.pickUpOnly;
    d.cycleSelect = !c.isGrenade && !c.pickUpOnly;
    d.withoutReload = c.isGrenade;
    GiveWeaponSounds(d, KitSounds());
    return d;
}

}  // namespace

fps::CharacterDef EnemyKind(const EnemyKindContent& c) {
    // The kit's enemy definition is the base, so whatever is not overwritten here keeps the kit's
    // value.
    fps::CharacterDef d = WithFigures(fps::EnemyDef(c.name), c);
    d.isHelicopter = c.isHelicopter;
    d.gunWeaponNumber = c.gunWeaponNumber;
    GiveCharacterSounds(d, KitSounds().enemy, KitSounds());
    // One drop is drawn from the slots at each death; the empty slots make the chance.
    if (!c.drops.empty() && c.dropChance > 0) {
        for (const std::string& kind : c.drops) d.rewardItems.push_back(DropTemplate(kind));
        // Two drops at a chance of 0.25 give 2 / 0.25 = 8 slots, six of them empty. Rounding
        // shifts some chances: one drop at 0.3 gives 3 slots, so one in three.
        const auto slots = static_cast<std::size_t>(std::lround(static_cast<float>(c.drops.size()) / c.dropChance));
        // The maximum keeps a chance above 1 from cutting real drops: two drops at 4 would round
        // to a single slot, but both stay.
        d.rewardItems.resize(std::max(slots, c.drops.size()));
    }
    return d;
}

// The clamp holds the factor at 0.5 or more, which lets TeamMate divide by it. A stat of 2 counts
// as 1 and gives 1.5.
float TeamStatFactor(float stat) { return 0.5f + std::clamp(stat, 0.0f, 1.0f); }

fps::CharacterDef TeamMate(const TeamMateContent& c, const TeamMemberContent& stats) {
    fps::CharacterDef d = WithFigures(fps::TeamMateDef(c.name), c);
    d.hitPoints *= TeamStatFactor(stats.health);
    d.damagePerAttack *= TeamStatFactor(stats.damage);
    // Fire rate divides because the figure is a pause: a stat of 1 turns 1.5 seconds between
    // attacks into 1.
    d.timeBetweenAttacks /= TeamStatFactor(stats.fireRate);
    d.attackRange *= TeamStatFactor(stats.accuracy);
    GiveCharacterSounds(d, KitSounds().teamMate, KitSounds());
    return d;
}

World BuildWorld(const MissionEnvironmentContent& env) {
    World w;
    w.npcRegistry = fps::BuildNPCManager()->GetComponent<fps::NPCRegistry>();
    GameObject* root = GameObject::Create("Environment");
    w.environment = root;
    GameObject* floor = GameObject::Create("Floor", root->transform());
    // The box is 1 high and centred at -1.5, which puts its top at -1. The cover's offset below
    // depends on this, so the two must change together.
    floor->transform()->setPosition({0, -1.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({400, 1, 400});
    GameObject* cover = GameObject::Create("Cover", root->transform());
    for (std::size_t i = 0; i < env.cover.size(); ++i) {
        const CoverContent& piece = env.cover[i];
        GameObject* box = GameObject::Create("Cover_" + std::to_string(i), cover->transform());
        // The floor's top is at -1: a piece at height 0 stands on it.
        box->transform()->setPosition(piece.position + Vector3{0, piece.size.y / 2 - 1.0f, 0});
        box->AddComponent<BoxCollider>()->setSize(piece.size);
    }
    GameObject* points = GameObject::Create("SpawnPoints", root->transform());
    for (std::size_t i = 0; i < env.spawnPoints.size(); ++i)
        GameObject::Create("SP_" + std::to_string(i), points->transform())
            ->transform()
            ->setPosition(env.spawnPoints[i]);
    w.spawnPoints = points;
    GameObject* routes = GameObject::Create("PatrolRoutes", root->transform());
    for (std::size_t i = 0; i < env.patrolRoutes.size(); ++i)
        fps::BuildWaypointGroup("Route_" + std::to_string(i), env.patrolRoutes[i])
            ->transform()
            ->SetParent(routes->transform());
    w.routes = routes;
    // Switched on by the wave manager when it sets the level up.
    root->SetActive(false);
    return w;
}

fps::PlayerRig BuildPlayer(const MissionsContent& content) {
    fps::PlayerRigDef rigDef;
    // Current and maximum hit points are set together, so the player starts at full health.
    rigDef.hitPoints = rigDef.maximumHitPoints = content.playerHitPoints;
    rigDef.withCrosshairCanvas = false;
    GivePlayerSounds(rigDef, KitSounds());
    for (const MissionWeaponContent& w : content.weapons) rigDef.weapons.push_back(Weapon(w));
    fps::PlayerRig rig = fps::BuildPlayerRig(rigDef);
    rig.camera->AddComponent<Animator>();
    return rig;
}

void ApplyStoredTouchSmoothing(const fps::PlayerRig& rig) {
    auto* look = rig.camera ? rig.camera->GetComponent<fps::LookController>() : nullptr;
    // Without a camera or look component nothing is applied, and the stored setting is left
    // untouched.
    if (!look) return;
    float smoothing = PlayerPrefs::GetFloat(PrefKey::TouchSmooths, PrefKey::TouchSmoothsDefault);
    // The finite check has to come before the clamp, since a NaN fails both of the clamp's
    // comparisons and would pass through unchanged. Infinities also go to the default, not to the
    // nearer end of the range.
    smoothing = std::isfinite(smoothing) ? std::clamp(smoothing, 0.0f, 3.0f) : PrefKey::TouchSmoothsDefault;
    look->SetTouchSmoothing(smoothing);
    PlayerPrefs::SetFloat(PrefKey::TouchSmooths, smoothing);
}
