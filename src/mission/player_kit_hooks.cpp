// Player-side kit hook bodies.
#include "mission/player_kit_hooks.h"

#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/fps/kit_format.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

namespace {

// Magazines the pick-up weapons arrive with.
constexpr int kM64Magazine = 10;
constexpr int kScrifleMagazine = 16;

// Serves both as the kit's overlay hook and as a helper of ArmPickUpWeapon, so both switch the
// same image. Without an outcome controller or an image it does nothing.
void ShowScopeOverlay(bool shown) {
    GameStat* outcome = GameStat::instance->get();
    if (outcome && outcome->zoomImage) outcome->zoomImage->SetActive(shown);
}

void AutoFireChanged(engine::fps::FPSPlayer&, bool on) {
    GameConfiguration::SetIntegerKeyValue(PrefKey::Autoshoot, on ? 1 : 0);
    // Only switching off touches the fire button; the setting above is stored in both directions,
    // even when there is no outcome controller.
    if (!on)
        if (auto* outcome = GameStat::instance->get()) outcome->FireBtnDisable(true);
}

void HealthCollected(engine::fps::HealthPickup&, float amount) {
    GameStat* outcome = GameStat::instance->get();
    // Only the note is handled here, so a missing controller or text costs the player the message
    // and nothing else.
    if (!outcome || !outcome->CollectedText) return;
    outcome->CollectedText->text = "Health +" + engine::fps::detail::FormatNumber(amount);
    outcome->CollectedText->gameObject()->SetActive(true);
}

// Makes the weapon owned and selectable and sets its rounds instead of adding to them: a weapon
// holding 3 rounds and given a magazine of 10 ends with 10. With a null weapon that part is
// skipped, but the scope overlay is still hidden.
void ArmPickUpWeapon(engine::fps::WeaponBehavior* weapon, int magazine) {
    if (weapon) {
        weapon->haveWeapon = true;
        weapon->cycleSelect = true;
        weapon->bulletsLeft = magazine;
    }
    ShowScopeOverlay(false);
}

void WeaponPickedUp(engine::fps::WeaponPickup& pickup) {
    EnemyCounter* counter = EnemyCounter::instance->get();
    // Raised for every weapon pickup, before the number is compared; numbers other than the two
    // below change nothing further.
    if (counter) counter->isPickUpGun = true;
    if (pickup.weaponNumber == kM64PickUpWeapon)
        ArmPickUpWeapon(counter ? counter->m64PickUp_Weapon.get() : nullptr, kM64Magazine);
    else if (pickup.weaponNumber == kScriflePickUpWeapon)
        ArmPickUpWeapon(counter ? counter->scriflePickUp_Weapon.get() : nullptr, kScrifleMagazine);
}

// The medikit button's low-health warning follows every change of the player's health.
void HealthChanged(engine::fps::FPSPlayer&) {
    if (EnemyCounter* counter = EnemyCounter::instance->get()) counter->CheckPlayerHealth();
}

// Presence is tested first, so the switch is read only when a sound manager exists; without one
// the answer is no.
bool SoundAllowed() { return TarkSoundManager::IsPresent() && TarkSoundManager::isSoundON(); }

}  // namespace

// Overwrites the slots named here and leaves the rest of the structure as it was.
void InstallPlayerKitHooks(engine::fps::KitHooks& hooks) {
    hooks.soundAllowed = SoundAllowed;
    hooks.scopeOverlay = ShowScopeOverlay;
    hooks.autoFireChanged = AutoFireChanged;
    hooks.healthCollected = HealthCollected;
    hooks.healthChanged = HealthChanged;
    hooks.weaponPickedUp = WeaponPickedUp;
}
