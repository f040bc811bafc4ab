// The kit's sounds in the scenes that fight (the gameplay scenes and the objective levels):
// the clips of content/clips.json's "kit" section registered for the run, and the kit's
// definitions given their clips by role. The kit components play them themselves, each behind
// the sound switch of the kit hooks.
#pragma once

#include "platform/kits/fps/fps.h"
#include "scenes/content/clips_content.h"

// Reads the table, registers its clips for the run and keeps it for the scene being built;
// a refused file stops the build with its message. Called by every scene build that makes
// the player or characters (EnsureSoundManager).
const KitSoundsContent& InstallKitSounds();
// The table of this run: the installed one, installed on first use.
const KitSoundsContent& KitSounds();

// A weapon by its shop code (its name): fire, reload, switch and aim clips; the grenade weapon
// also gets the grenade blast. A weapon outside the shop other than the grenade stays silent.
void GiveWeaponSounds(engine::fps::WeaponDef& weapon, const KitSoundsContent& sounds);
// The player's steps, landing, pain and death.
void GivePlayerSounds(engine::fps::PlayerRigDef& player, const KitSoundsContent& sounds);
// A character's attack, pain and death, and the pickup sound of the gun it drops.
void GiveCharacterSounds(engine::fps::CharacterDef& character, const CharacterSoundsContent& roles,
                         const KitSoundsContent& sounds);
