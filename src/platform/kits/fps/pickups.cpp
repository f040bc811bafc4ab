// Health and weapon pickups.
#include "platform/kits/fps/pickups.h"

#include <algorithm>

#include "platform/kits/fps/kit_hooks.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/weapons.h"
#include "platform/physics/physics.h"

namespace engine::fps {

// The hook gets the configured amount, not a measured change in hit points. Without removeOnUse,
// used stays false and the pickup can heal again.
void HealthPickup::PickUpItem(FPSPlayer& player) {
    if (used) return;
    float amount = healthToAdd;
    player.HealPlayer(amount);
    if (auto& h = Hooks().healthCollected) h(*this, amount);
    if (pickupSound) PlayClipAtPoint(pickupSound, transform()->position(), 0.75f);
    if (removeOnUse) {
        used = true;
        Destroy(gameObject());
    }
}

void WeaponPickup::OnTriggerEnter(Collider& other) {
    if (used || !other.gameObject()->CompareTag("Player")) return;
    // Tried in order: the player above the touching collider, a weapons component below it, then
    // the current player. If none is found the pickup stays unused.
    PlayerWeapons* weapons = nullptr;
    if (auto* player = other.gameObject()->GetComponentInParent<FPSPlayer>()) weapons = player->weapons.get();
    if (!weapons) weapons = other.gameObject()->GetComponentInChildren<PlayerWeapons>(true);
    if (!weapons)
        if (FPSPlayer* p = FPSPlayer::Current()) weapons = p->weapons.get();
    if (weapons) PickUp(*weapons);
}

void WeaponPickup::PickUp(PlayerWeapons& weapons) {
    if (used) return;
    // The hook runs game code that may destroy the pickup or the weapons, so both are held by Ref
    // and checked again afterwards.
    Ref<WeaponPickup> self = this;
    Ref<PlayerWeapons> holder = &weapons;
    if (auto& h = Hooks().weaponPickedUp) h(*this);
    if (!self || !holder) return;
    holder->SelectWeapon(weaponNumber);
    // With 80 rounds, a magazine of 30 and a maximum of 100, ammo ends at 100. A full weapon is
    // still selected and the pickup still used up.
    if (WeaponBehavior* w = holder->Weapon(weaponNumber); w && w->ammo < w->maxAmmo)
        w->ammo = std::min(w->ammo + w->bulletsPerClip, w->maxAmmo);
    if (pickupSound) PlayClipAtPoint(pickupSound, transform()->position(), 0.75f);
    if (removeOnUse) {
        used = true;
        Destroy(gameObject());
    }
}

}  // namespace engine::fps
