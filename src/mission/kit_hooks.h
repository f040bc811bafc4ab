// The game's side of the first-person kit's hook slots: what happens in the mission when a
// character dies, a team mate is hit, a head shot lands, the player starts, dies or gets its
// weapons. The kit calls the slots; the bodies here call the game's classes.
#pragma once

// The two weapons that lie in levels as pickups; the enemy counter tracks both
// (m64PickUp_Weapon, scriflePickUp_Weapon) and the weapon pickup hook arms them.
inline constexpr int kM64PickUpWeapon = 9;
inline constexpr int kScriflePickUpWeapon = 5;

// Fills the kit's hook slots. The gameplay scene's builder calls it before it creates the
// player, whose weapons ask their hooks as they wake; a scene built by hand for a test calls
// it the same way. Filling them again sets the same bodies.
void InstallMissionKitHooks();

// The talent bonus tables of the player and weapon start hooks (level 1..4; others add 0).
namespace TalentBonus {
float HitPoints(int healthLevel);   // 15, 30, 45, 60
int Ammunition(int ammoLevel);      // 15, 30, 45, 60
float FireRate(int fireRateLevel);  // -0.01, -0.015, -0.03, -0.09 seconds between shots
float ReloadTime(int reloadLevel);  // -0.5, -1.0, -1.5, -2.0 seconds
}  // namespace TalentBonus
