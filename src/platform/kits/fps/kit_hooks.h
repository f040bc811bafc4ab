// The first-person kit's doors into the game.
//
// The kit never includes game code. Every place where a kit component has to tell the game
// something (a death, a heal, a head shot) or let it set something up (talent bonuses, the
// stored weapon) is a named slot here that the game fills when its scene is built. An empty
// slot is skipped. The slots are class-wide and empty again at every new run.
#pragma once

#include <functional>

#include "platform/core/math.h"

namespace engine::fps {

class FPSPlayer;
class PlayerWeapons;
class WeaponBehavior;
class NPCCharacter;
class CharacterDamage;
class BodyPart;
class HealthPickup;
class WeaponPickup;

struct KitHooks {
    // Asked before every sound the kit plays (player, weapons, enemies, pickups, blasts).
    // Unset: sounds are allowed. The game answers with its sound manager's switch.
    std::function<bool()> soundAllowed;

    // --- Player ---
    // Runs in the player's Start before the kit's own start-up: the game reads the health
    // talent and raises hitPoints / maximumHitPoints / healthLevel.
    std::function<void(FPSPlayer&)> playerStart;
    // Runs once, in the frame the armed player's hit points reach 1 or less, after the
    // cross-hair is hidden and the camera got "PlayerDeath", before the player is switched
    // off. The game fails the mission here.
    std::function<void(FPSPlayer&)> playerDied;
    // The scope overlay: shown for the scope weapons on zoom-in, hidden on zoom-out and
    // whenever the player moves or jumps.
    std::function<void(bool shown)> scopeOverlay;
    // After the auto-fire switch flipped (the kit has already swapped the button picture):
    // the game stores the switch and, when off, shows its fire buttons again.
    std::function<void(FPSPlayer&, bool on)> autoFireChanged;
    // After a heal or a hit changed the hit points (health bar and text already updated by
    // the kit).
    std::function<void(FPSPlayer&)> healthChanged;

    // --- Weapons ---
    // Runs when the player's weapon component is created (its Awake): the game sets
    // firstWeapon from the stored weapon and may set PlayerWeapons::rememberedWeaponNumber.
    std::function<void(PlayerWeapons&)> weaponsCreated;
    // Runs in each weapon's Start before the kit's own start-up: the game applies the
    // ammunition, fire-rate and reload talents and stores their levels on the weapon.
    std::function<void(WeaponBehavior&)> weaponStart;

    // --- Characters ---
    // Called after a dead character left the registry of live enemies (only when it was
    // listed). The game updates its level controller and, for faction != 1, its kill count.
    std::function<void(NPCCharacter&)> characterRemoved;
    // Called after an enemy (faction != 1) died and fell, so after characterRemoved:
    // the game's all-enemies-dead test.
    std::function<void(CharacterDamage&)> enemyDied;
    // A faction-1 character (a team mate) took a hit; hitPointsBefore is before the hit.
    std::function<void(CharacterDamage&, float hitPointsBefore)> teamMateDamaged;
    // A team mate died (after it fell).
    std::function<void(CharacterDamage&)> teamMateDied;
    // A head shot qualified (the part's clip already played): the game pays for it.
    std::function<void(BodyPart&, CharacterDamage&)> headShot;

    // The wave sequencer's last wave is over (after "All Waves COmpleted" was logged).
    std::function<void()> allWavesCompleted;

    // --- Pickups ---
    // A health pickup healed the player by `amount` (the game shows its collected note).
    std::function<void(HealthPickup&, float amount)> healthCollected;
    // The player entered a weapon pickup; runs before the kit selects the weapon and adds
    // the magazine, so the game can mark its pick-up weapons carried first.
    std::function<void(WeaponPickup&)> weaponPickedUp;
};

// The one set of slots of this run.
KitHooks& Hooks();

// The sound switch, as every kit sound asks it.
bool SoundAllowed();

}  // namespace engine::fps
