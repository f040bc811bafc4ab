// The weapon holder and the weapons: selection, firing, reloading and grenades.
#include "platform/kits/fps/weapons.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/explosives.h"
#include "platform/kits/fps/kit_hooks.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/physics/physics.h"

namespace engine::fps {

using touch::TouchInput;

// Keeps the player's weapons, puts one in the hand and turns button presses into shots, reloads
// and grenades. PlayerWeapons gathers the weapons on waking, and its routines switch their objects
// on and off, so normally only the held one is active. Each WeaponBehavior counts its own rounds
// and timing, and either casts a ray or throws a Grenade, which explodes when its fuse runs out.
// Game time drives every delay.
void PlayerWeapons::CollectWeapons() {
    weapons_.clear();
    // The search includes inactive objects, since all weapons but the held one are switched off.
    for (WeaponBehavior* w : GetComponentsInChildren<WeaponBehavior>(true)) weapons_.emplace_back(w);
}

void PlayerWeapons::Awake() {
    CollectWeapons();
    if (!aimOrigin) aimOrigin = transform();
    if (auto& h = Hooks().weaponsCreated) h(*this);
}

void PlayerWeapons::Start() {
    if (!Weapon(firstWeapon)) {
        Log::Warning("PlayerWeapons: no weapon number " + std::to_string(firstWeapon) + " to start with");
        // Falls back to the first owned weapon that is not a grenade. If there is none, Activate
        // finds no match and leaves currentWeapon at 0, an empty hand.
        for (auto& w : weapons_)
            if (w && w->haveWeapon && !w->isGrenade) {
                firstWeapon = w->weaponNumber;
                break;
            }
    }
    Activate(firstWeapon);
}

WeaponBehavior* PlayerWeapons::Weapon(int weaponNumber) const {
    for (auto& w : weapons_)
        if (w && w->weaponNumber == weaponNumber) return w.get();
    return nullptr;
}

WeaponBehavior* PlayerWeapons::GrenadeWeapon() const {
    for (auto& w : weapons_)
        if (w && w->isGrenade) return w.get();
    return nullptr;
}

void PlayerWeapons::Activate(int weaponNumber) {
    for (auto& w : weapons_) {
        // A weapon on the holder's own object is skipped, because switching it off would also stop
        // the holder's Update and routines.
        if (!w || w->gameObject() == gameObject()) continue;
        bool inHand = w->weaponNumber == weaponNumber;
        if (w->gameObject()->activeSelf() != inHand) w->gameObject()->SetActive(inHand);
    }
    currentWeapon = Weapon(weaponNumber) ? weaponNumber : 0;
}

RoutineHandle PlayerWeapons::SelectWeapon(int weaponNumber) {
    if (!Weapon(weaponNumber)) {
        Log::Warning("PlayerWeapons: no weapon number " + std::to_string(weaponNumber) + ", selection ignored");
        return {};
    }
    return StartCoroutine(SelectRoutine(weaponNumber));
}

Routine PlayerWeapons::SelectRoutine(int weaponNumber) {
    // Each selection takes a new number. If weapon 2 is chosen and then 3 within the delay, the
    // first routine wakes holding 1 while selectSeq_ is 2, and it leaves without touching the
    // hand.
    int seq = ++selectSeq_;
    WeaponBehavior* current = CurrentWeapon();
    if (current && currentWeapon == weaponNumber && current->gameObject()->activeSelf()) {
        switching = false;
        co_return;
    }
    switching = true;
    // The old weapon goes down before the delay, which also ends its reload through OnDisable.
    // currentWeapon keeps the old number until Activate, and switching blocks firing in between.
    if (current && current->gameObject() != gameObject()) current->gameObject()->SetActive(false);
    WeaponBehavior* raised = Weapon(weaponNumber);
    const Clip& sound = raised && raised->switchSound ? raised->switchSound : switchSound;
    if (sound) PlayClipAtPoint(sound, transform()->position(), 1.0f);
    co_await WaitForSeconds(switchDelay);
    if (seq != selectSeq_) co_return;  // a newer selection owns the hand now
    Activate(weaponNumber);
    switching = false;
}

RoutineHandle PlayerWeapons::CycleWeapon() {
    if (weapons_.empty()) return {};
    std::size_t start = 0;
    for (std::size_t i = 0; i < weapons_.size(); ++i)
        if (weapons_[i] && weapons_[i]->weaponNumber == currentWeapon) start = i;
    // Searches from the weapon after the current one and wraps around. With three weapons and
    // index 2 in hand it tries 0, 1 and then 2, and the last is refused because it is already
    // held.
    for (std::size_t k = 1; k <= weapons_.size(); ++k) {
        auto& w = weapons_[(start + k) % weapons_.size()];
        if (w && w->haveWeapon && w->cycleSelect && !w->isGrenade && w->weaponNumber != currentWeapon)
            return SelectWeapon(w->weaponNumber);
    }
    return {};
}

bool PlayerWeapons::FireCurrentWeapon() {
    WeaponBehavior* w = CurrentWeapon();
    if (!w || switching || !w->gameObject()->activeInHierarchy()) return false;
    return w->Fire();
}

bool PlayerWeapons::ThrowGrenade() {
    // The grenade weapon need not be in hand, so a throw works with any weapon raised, even during
    // a switch.
    WeaponBehavior* g = GrenadeWeapon();
    return g && g->Fire();
}

void PlayerWeapons::Update() {
    if (Time::timeScale() == 0.0f) return;  // buttons pressed on a frozen game do nothing
    if (TouchInput::GetButton("Fire")) FireCurrentWeapon();
    if (TouchInput::GetButtonDown("Reload"))
        if (WeaponBehavior* w = CurrentWeapon()) w->Reload();
    if (TouchInput::GetButtonDown("Throw Grenade")) ThrowGrenade();
    if (TouchInput::GetButtonDown("Next Weapon")) CycleWeapon();
}

// ---------------------------------------------------------------------------------------

void WeaponBehavior::Start() {
    if (started_) return;
    started_ = true;
    // Runs before the limits below so they also apply to what the hook changes. started_ keeps the
    // hook from being applied twice.
    if (auto& h = Hooks().weaponStart) h(*this);
    // Talent changes may push values past what a weapon can do; keep them usable.
    maxAmmo = std::max(0, maxAmmo);
    // Only the lower bound takes effect: -5 becomes 0, but 200 spare rounds with a maximum of 180
    // stay 200. maxAmmo is made non-negative first so that the bounds are in order.
    ammo = std::clamp(ammo, 0, std::max(maxAmmo, ammo));
    bulletsPerClip = std::max(0, bulletsPerClip);
    bulletsLeft = std::clamp(bulletsLeft, 0, bulletsPerClip);
    fireRate = std::max(0.0f, fireRate);
    reloadTime = std::max(0.0f, reloadTime);
}

Transform* WeaponBehavior::AimOrigin() const {
    if (auto* holder = GetComponentInParent<PlayerWeapons>(); holder && holder->aimOrigin)
        return holder->aimOrigin.get();
    return transform();
}

bool WeaponBehavior::Fire() {
    float now = Time::time();
    if (now < nextFireTime) return false;
    // These weapons have no magazine and take each shot straight from ammo, so the reload state
    // does not matter to them.
    if (isGrenade || withoutReload) {
        if (ammo <= 0) return false;
        --ammo;
        ++shotsFired;
        nextFireTime = now + fireRate;
        if (fireSound) PlayClipAtPoint(fireSound, transform()->position(), 1.0f);
        if (isGrenade)
            Throw();
        else if (!projectile)
            CastHit();
        return true;
    }
    if (reloading) return false;
    // An empty magazine gives no shot, but the pull starts a reload if spare rounds are left.
    if (bulletsLeft <= 0) {
        if (emptySound) PlayClipAtPoint(emptySound, transform()->position(), 1.0f);
        Reload();
        return false;
    }
    --bulletsLeft;
    ++shotsFired;
    nextFireTime = now + fireRate;
    if (fireSound) PlayClipAtPoint(fireSound, transform()->position(), 1.0f);
    if (!projectile) CastHit();
    // Reloads right after the last round, without waiting for another pull of the trigger.
    if (bulletsLeft == 0 && ammo > 0) Reload();
    return true;
}

bool WeaponBehavior::Reload() {
    if (isGrenade || withoutReload || reloading || ammo <= 0 || bulletsLeft >= bulletsPerClip) return false;
    if (!gameObject()->activeInHierarchy()) return false;
    // Set before the routine starts, so a second request is refused while the first is running.
    reloading = true;
    StartCoroutine(ReloadRoutine());
    return true;
}

Routine WeaponBehavior::ReloadRoutine() {
    if (reloadSound) PlayClipAtPoint(reloadSound, transform()->position(), 1.0f);
    co_await WaitForSeconds(reloadTime);
    // Counted after the wait, so rounds picked up meanwhile can be used. With 12 of 30 loaded and
    // 10 spare, the smaller of 18 and 10 is taken, leaving 22 loaded and none spare.
    int take = std::min(bulletsPerClip - bulletsLeft, ammo);
    if (take > 0) {
        bulletsLeft += take;
        ammo -= take;
    }
    reloading = false;
}

void WeaponBehavior::OnDisable() {
    // Lowering the weapon stops its reload routine; the magazine stays as it was.
    reloading = false;
}

void WeaponBehavior::CastHit() {
    Transform* origin = AimOrigin();
    Vector3 from = origin->position();
    RaycastHit hit;
    if (!Physics::Raycast(from, origin->forward(), range, &hit) || !hit.collider) return;
    GameObject* go = hit.collider->gameObject();
    bool fromPlayer = GetComponentInParent<PlayerWeapons>() != nullptr;
    // The part is tried first because it carries the damage multiplier. Parts sit below their
    // character, so looking for CharacterDamage first would find the parent and pass the part by.
    if (BodyPart* part = go->GetComponent<BodyPart>()) {
        part->ApplyDamage(damage, from, {.fromPlayer = fromPlayer});
    } else if (CharacterDamage* receiver = go->GetComponentInParent<CharacterDamage>()) {
        receiver->ApplyDamage(damage, from, {.fromPlayer = fromPlayer});
    } else if (ExplosiveObject* explosive = go->GetComponentInParent<ExplosiveObject>()) {
        explosive->ApplyDamage(damage);
    }
}

void WeaponBehavior::Throw() {
    Transform* origin = AimOrigin();
    // Starts 0.6 ahead of the eye, outside the 0.4 radius of the player's capsule when thrown
    // level.
    Vector3 at = origin->position() + origin->forward() * 0.6f;
    GameObject* g = nullptr;
    if (grenadeTemplate) {
        g = Instantiate(grenadeTemplate, at, origin->rotation());
    } else {
        g = GameObject::Create("Grenade");
        g->transform()->setPosition(at);
        g->AddComponent<SphereCollider>()->setRadius(0.1f);
        g->AddComponent<Rigidbody>();
        g->AddComponent<Grenade>();
    }
    if (!g) return;
    if (Grenade* grenade = g->GetComponent<Grenade>()) {
        // Set right after creation because Grenade::Start uses fuseTime to schedule the explosion.
        grenade->fuseTime = fuseTime;
        grenade->blastRadius = blastRadius;
        grenade->blastDamage = blastDamage;
        grenade->fromPlayer = GetComponentInParent<PlayerWeapons>() != nullptr;
        // A sound the template brought with it wins over the weapon's.
        if (!grenade->explosionSound) grenade->explosionSound = blastSound;
    }
    if (Rigidbody* body = g->GetComponent<Rigidbody>()) body->setVelocity(origin->forward() * throwSpeed);
    // The thrower's own body would otherwise stop the grenade in its hand.
    Transform* root = transform()->root();
    // Collisions are ignored pair by pair, so every collider under the thrower's root is matched
    // with every collider of the grenade.
    for (Collider* mine : root->gameObject()->GetComponentsInChildren<Collider>(true))
        for (Collider* its : g->GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(mine, its);
}

// ---------------------------------------------------------------------------------------

void Grenade::Start() {
    Invoke(
        "Explode", [this] { Explode(); }, fuseTime);
}

void Grenade::Explode() {
    if (exploded) return;
    // Set before the blast, so a second call, even one caused by the blast itself, does nothing.
    exploded = true;
    BlastDef blast;
    blast.radius = blastRadius;
    blast.damage = blastDamage;
    blast.fromPlayer = fromPlayer;
    Vector3 at = transform()->position();
    ApplyBlast(at, blast, gameObject());
    Explosion::Spawn(at, blastRadius);
    if (explosionSound) PlayClipAtPoint(explosionSound, at, 1.0f);
    Destroy(gameObject());
}

}  // namespace engine::fps
