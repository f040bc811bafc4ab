// Factory helpers for the kit's rigs, parameterised by small definition structs. Scene
// builders fill these from content data; the functions wire every component and reference.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace engine::fps {

class FPSPlayer;
class PlayerWeapons;
class NPCCharacter;
class CharacterDamage;

struct WeaponDef {
    int weaponNumber = 1;
    std::string name = "Weapon";
    float damage = 20.0f;
    float range = 200.0f;
    int ammo = 90;
    int maxAmmo = 180;
    int bulletsPerClip = 30;
    float reloadTime = 1.5f;
    float fireRate = 0.1f;
    bool haveWeapon = true;
    bool cycleSelect = true;
    bool isGrenade = false;
    bool withoutReload = false;
    bool projectile = false;             // its shot is made by a launcher on the weapon, not a ray
    // Clip names, each optional: fire, reload, raising it, zooming with it, and (for the
    // grenade weapon) the blast of each grenade it throws.
    std::string fireSound, reloadSound, switchSound, aimSound, blastSound;
};

struct PlayerRigDef {
    std::string name = "Player";
    Vector3 position{};
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    float eyeHeight = 0.8f;
    std::vector<WeaponDef> weapons;
    int firstWeapon = 1;
    bool withCrosshairCanvas = true;
    // Clip names, each optional: the steps (played in turn), landing, pain and death.
    std::vector<std::string> stepSounds;
    std::string landSound, painSound, deathSound;
};

struct PlayerRig {
    Ref<GameObject> root;    // tag "Player", rigid body, capsule, walker, player
    Ref<GameObject> camera;  // "Main Camera": look component, aim origin
    Ref<FPSPlayer> player;
    Ref<PlayerWeapons> weapons;
    Ref<GameObject> crosshair;  // "Crosshair" with four image children
};

// Builds the player rig in the scene being built (or the active scene).
PlayerRig BuildPlayerRig(const PlayerRigDef& def);

struct BodyPartDef {
    std::string name = "Body";
    Vector3 center{0, 0, 0};
    float radius = 0.35f;
    float damageMultiplier = 1.0f;
    std::string headShotClip;  // set on heads
};

struct CharacterDef {
    std::string name = "Enemy";
    int faction = 2;
    float hitPoints = 100.0f;
    bool huntPlayer = false, standWatch = false, walkOnPatrol = true;
    float sightRange = 40.0f;
    float attackRange = 20.0f;
    float damagePerAttack = 5.0f;
    float timeBetweenAttacks = 1.0f;
    float walkSpeed = 2.5f, runSpeed = 4.0f;
    bool isHelicopter = false;
    float removeBodyDelay = 8.0f;
    // Empty: a torso (x1) and a head (x2 with head-shot clip "headshot").
    std::vector<BodyPartDef> bodyParts;
    bool carriesGun = true;
    int gunWeaponNumber = 9;
    std::vector<Template> rewardItems;
    // Clip names, each optional; the last one is the sound of the gun it drops.
    std::string attackSound, painSound, deathSound, gunPickupSound;
};

CharacterDef EnemyDef(std::string name = "Enemy");
CharacterDef TeamMateDef(std::string name = "TeamMate");

// A template that builds the character on every Instantiate.
Template MakeCharacterTemplate(CharacterDef def);

// The registry object "NPC Manager" for a scene.
GameObject* BuildNPCManager();

// A waypoint group: an object whose children are the given points.
GameObject* BuildWaypointGroup(const std::string& name, const std::vector<Vector3>& points);

}  // namespace engine::fps
