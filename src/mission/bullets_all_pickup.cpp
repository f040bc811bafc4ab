// Ammunition pickup.
#include "mission/bullets_all_pickup.h"

#include "mission/pickup_coins.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/weapons.h"
#include "platform/kits/fps/world_objects.h"
#include "platform/render/camera.h"

using engine::Log;

// Gives the weapon in hand extra rounds, once per pickup. Start and PickUpItem both call
// FindWeapons, which caches the player's weapons, and PickUpItem then fills the ammo, shows a
// note, plays the sound and removes the object.
void BulletsAllpickup::Start() {
    myTransform = transform();
    FindWeapons();
}

bool BulletsAllpickup::FindWeapons() {
    if (PlayerWeaponsComponent) return true;
    engine::GameObject* cam = engine::GameObject::FindWithTag(engine::Camera::kMainCameraTag);
    engine::fps::PlayerWeapons* weapons = cam ? cam->GetComponentInChildren<engine::fps::PlayerWeapons>(true) : nullptr;
    // Fallback when the camera's children hold no weapons: ask the player object instead.
    if (!weapons)
        if (engine::fps::FPSPlayer* player = FindPlayerThroughMainCamera()) weapons = player->weapons.get();
    if (!weapons) return false;
    PlayerWeaponsComponent = weapons;
    weaponObj = weapons->gameObject();
    return true;
}

void BulletsAllpickup::PickUpItem() {
    if (used_) return;
    // The player may have been built after this pickup first ran.
    if (!FindWeapons()) {
        Log::Warning("BulletsAllpickup: no player weapons to fill; the pickup stays");
        return;
    }
    engine::fps::WeaponBehavior* weapon = PlayerWeaponsComponent->CurrentWeapon();
    if (!weapon) {
        Log::Warning("BulletsAllpickup: no weapon in hand; the pickup stays");
        return;
    }
    // Set only after both checks, so a failed attempt can be repeated while a second call after
    // success adds nothing.
    used_ = true;
    WeaponBehaviorComponent = weapon;

    // With 80 of 100 rounds, adding 30 gives 110, so ammo stops at 100 with "Max Ammo"; from 70 it
    // reaches exactly 100 and the note says "Ammo Added+30".
    if (weapon->ammo + ammoToAdd > weapon->maxAmmo) {
        weapon->ammo = weapon->maxAmmo;
        ShowCollectedNote("Max Ammo");
    } else {
        weapon->ammo += ammoToAdd;
        ShowCollectedNote("Ammo Added+" + std::to_string(ammoToAdd));
    }

    engine::Vector3 at = transform()->position();
    if (pickupSound) engine::fps::PlayClipAtPoint(pickupSound, at, 0.75f);

    if (!weapon->reloading && !weapon->haveWeapon && !weapon->withoutReload) {
        weapon->haveWeapon = true;
        PlayerWeaponsComponent->SelectWeapon(weapon->weaponNumber);
    }

    engine::Destroy(gameObject());
    if (removeOnUse) {
        engine::fps::ReleaseStuckObjects(*gameObject());
        if (objectPoolIndex != 0) engine::fps::ObjectPools::Return(objectPoolIndex, gameObject());
    }
}
