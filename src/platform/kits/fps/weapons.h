// The player's weapons: the weapon holder with timed selection, and the weapon itself
// (magazine, spare ammunition, fire rate, automatic reload, the hit ray, grenades).
//
// A weapon is a child object of the holder, active only while it is in hand. The holder
// reads the touch buttons "Fire", "Reload" and "Throw Grenade".
#pragma once

#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/object.h"
#include "platform/kits/fps/kit_audio.h"

namespace engine::fps {

class WeaponBehavior;

class PlayerWeapons : public Behaviour {
public:
    // Kept for the whole run (the try-weapon offer hands it back at the end of a mission).
    static inline ClassState<int> rememberedWeaponNumber{0};

    int firstWeapon = 1;       // set by the weapons-created hook
    int currentWeapon = 0;     // weapon number in hand, 0 = none
    float switchDelay = 0.4f;  // seconds of game time between lowering and raising
    bool switching = false;
    Ref<Transform> aimOrigin;  // the camera; weapons fire from here (default: own)
    Clip switchSound;          // for a weapon raised without a switch clip of its own

    // Starts the timed selection of weapon n. A number no weapon carries is logged and
    // ignored (the returned handle is empty).
    RoutineHandle SelectWeapon(int weaponNumber);
    // Fires the weapon in hand once (auto-fire and bots); false when it could not fire.
    bool FireCurrentWeapon();
    // Throws one grenade from the grenade weapon, without switching to it.
    bool ThrowGrenade();
    // Selects the next carried, cycle-selectable weapon after the one in hand.
    RoutineHandle CycleWeapon();

    WeaponBehavior* Weapon(int weaponNumber) const;
    WeaponBehavior* CurrentWeapon() const { return Weapon(currentWeapon); }
    WeaponBehavior* GrenadeWeapon() const;
    const std::vector<Ref<WeaponBehavior>>& AllWeapons() const { return weapons_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    friend class WeaponBehavior;
    Routine SelectRoutine(int weaponNumber);
    void Activate(int weaponNumber);
    void CollectWeapons();
    std::vector<Ref<WeaponBehavior>> weapons_;
    int selectSeq_ = 0;  // a later selection overrides one still waiting
};

class WeaponBehavior : public Behaviour {
public:
    int weaponNumber = 1;
    float damage = 20.0f;
    float range = 200.0f;
    int ammo = 90;  // spare rounds (for the grenade weapon: grenades left)
    int maxAmmo = 180;
    int bulletsPerClip = 30;
    int bulletsLeft = 30;
    float reloadTime = 1.5f;
    float fireRate = 0.1f;   // seconds between shots
    bool haveWeapon = true;  // carried
    bool cycleSelect = true;
    bool isGrenade = false;
    bool withoutReload = false;  // weapons that never reload (melee, launcher)
    // A weapon whose shot is a projectile made by a behaviour beside it (a launcher's missile):
    // firing spends the round, plays its sound and reloads, but casts no hit ray of its own.
    bool projectile = false;
    // The game's talent levels, stored here for the pause panel.
    int ammoLevel = 0, fireRateLevel = 0, reloadLevel = 0;

    // Grenades.
    Template grenadeTemplate;  // built at the throw point when thrown
    float throwSpeed = 14.0f;
    float fuseTime = 2.5f;
    float blastRadius = 6.0f;
    float blastDamage = 200.0f;
    Clip blastSound;  // given to each thrown grenade that has none of its own

    Clip fireSound, reloadSound, emptySound;
    Clip switchSound;  // as it is raised into the hand
    Clip aimSound;     // as the player zooms in with it

    // State.
    bool reloading = false;
    float nextFireTime = 0.0f;
    int shotsFired = 0;

    // One shot if the fire rate and ammunition allow; starts the automatic reload when the
    // magazine runs dry. Returns whether a shot (or throw) went off.
    bool Fire();
    // Starts the reload routine when a reload makes sense. Returns whether it started.
    bool Reload();

    void Start() override;
    void OnDisable() override;

private:
    Routine ReloadRoutine();
    void CastHit();
    void Throw();
    Transform* AimOrigin() const;
    bool started_ = false;
};

// A thrown grenade: flies under its rigid body and explodes after its fuse.
class Grenade : public Behaviour {
public:
    float fuseTime = 2.5f;
    float blastRadius = 6.0f;
    float blastDamage = 200.0f;
    bool fromPlayer = true;
    bool exploded = false;
    Clip explosionSound;

    void Start() override;
    void Explode();
};

}  // namespace engine::fps
