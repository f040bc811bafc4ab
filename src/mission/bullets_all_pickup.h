// The ammunition pickup: spare rounds for the weapon in hand, up to its maximum, with the
// collected note ("Max Ammo" or "Ammo Added+" and the rounds). A weapon that is not carried
// yet becomes carried and is selected. The player controller calls PickUpItem.
//
// Depends on the first-person kit (player weapons, sounds, pools, stuck objects) and the
// outcome controller's collected note.
#pragma once

#include "platform/engine.h"
#include "platform/kits/fps/kit_audio.h"
#include "platform/ui/widgets.h"

namespace engine::fps {
class PlayerWeapons;
class WeaponBehavior;
}  // namespace engine::fps

class BulletsAllpickup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<engine::fps::WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<engine::fps::PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<engine::Transform> myTransform;
    int weaponNumber = 0;
    int objectPoolIndex = 0;
    bool removeOnUse = true;
    engine::fps::Clip pickupSound, fullSound;
    int ammoToAdd = 30;
    engine::Sprite ammoPickupReticle;

    void Start() override;
    void PickUpItem();

private:
    bool FindWeapons();
    bool used_ = false;
};
