// Pickups the first-person kit owns: health kits and weapons. Coins and ammunition belong
// to the game.
#pragma once

#include "platform/core/object.h"
#include "platform/kits/fps/kit_audio.h"

namespace engine::fps {

class FPSPlayer;
class PlayerWeapons;

class HealthPickup : public Behaviour {
public:
    float healthToAdd = 50.0f;
    Clip pickupSound;
    bool removeOnUse = true;
    bool used = false;

    // The player touched it: heal, the game's note, the sound at 0.75, removal.
    void PickUpItem(FPSPlayer& player);
};

class WeaponPickup : public Behaviour {
public:
    int weaponNumber = 1;
    bool removeOnUse = true;
    Clip pickupSound;
    bool used = false;

    // The player (tag "Player") walks in.
    void OnTriggerEnter(Collider& other) override;
    // Hook, weapon selection, one magazine of spare rounds up to the maximum, sound.
    void PickUp(PlayerWeapons& weapons);
};

}  // namespace engine::fps
