// The kit's sound table for the run. See kit_sounds.h.
#include "scenes/gameplay/kit_sounds.h"

#include <optional>

#include "platform/audio/audio.h"
#include "platform/core/class_state.h"

using namespace engine;

namespace {

// Read again by every scene build, so a scene loaded later in the run sees the file as it is.
ClassState<std::optional<KitSoundsContent>> installed{};

}  // namespace

// The table is stored only after loading and registering succeed, so a refused file leaves the
// earlier table in place. The returned reference is to the stored table, which the next call
// replaces; do not keep it across scene builds.
const KitSoundsContent& InstallKitSounds() {
    KitSoundsContent sounds = LoadClipsContent().kit;
    for (const ClipContent& c : sounds.clips) AudioClips::Register(c.name, c.length);
    installed = std::optional<KitSoundsContent>(std::move(sounds));
    return *installed.get();
}

const KitSoundsContent& KitSounds() { return installed->has_value() ? *installed.get() : InstallKitSounds(); }

void GiveWeaponSounds(fps::WeaponDef& weapon, const KitSoundsContent& sounds) {
    // Set before the row is looked up, so a grenade without a row still gets its blast.
    if (weapon.isGrenade) weapon.blastSound = sounds.grenadeBlast;
    const WeaponSoundsContent* row = sounds.ForWeapon(weapon.name);
    // Without a row the other sounds keep the values they had.
    if (!row) return;
    weapon.fireSound = row->fire;
    weapon.reloadSound = row->reload;
    weapon.switchSound = row->switchTo;
    weapon.aimSound = row->aim;
}

void GivePlayerSounds(fps::PlayerRigDef& player, const KitSoundsContent& sounds) {
    player.stepSounds = sounds.footsteps;
    player.landSound = sounds.land;
    player.painSound = sounds.playerPain;
    player.deathSound = sounds.playerDeath;
}

// Attack, pain and death come from the caller's roles, while the pickup sound is shared by all
// characters given the same table.
void GiveCharacterSounds(fps::CharacterDef& character, const CharacterSoundsContent& roles,
                         const KitSoundsContent& sounds) {
    character.attackSound = roles.attack;
    character.painSound = roles.pain;
    character.deathSound = roles.death;
    character.gunPickupSound = sounds.weaponPickup;
}
