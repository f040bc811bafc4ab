// The clip list (resources/content/clips.json): the button click and every clip the sound
// manager plays by name, with their lengths; and under "kit" the clips the kit's own
// components play (weapons, footsteps, characters, blasts, pickups) with the table that
// gives each of them its clips: per weapon of the shop its fire, reload, switch and aim
// clips, the player's steps, landing, pain and death, the characters' attack, pain and death,
// the grenade and missile blasts and the pickups. Every name the table uses is a clip of the
// file, every weapon of the shop has its row, and a misspelt key is refused by name, so a
// silent weapon or a typo stops the build of the scene with the file, the entry and the problem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenes/content/content_reader.h"

struct ClipContent {
    std::string name;
    double length = 0;
};

struct WeaponSoundsContent {
    std::string weapon;  // the shop's code ("SMG3" ... "BAZOOKA")
    std::string fire, reload, switchTo, aim;
};

struct CharacterSoundsContent {
    std::string attack, pain, death;
};

struct KitSoundsContent {
    std::vector<ClipContent> clips;            // registered by the scenes whose kit plays them
    std::vector<WeaponSoundsContent> weapons;  // one row per weapon of the shop
    std::vector<std::string> footsteps;        // played in turn
    std::string land, playerPain, playerDeath;
    CharacterSoundsContent enemy, teamMate;
    std::string grenadeBlast, missileBlast;
    std::string healthPickup, coinsPickup, ammoPickup, weaponPickup;

    // The row of the weapon whose shop code is `code`; nullptr for a weapon outside the shop.
    const WeaponSoundsContent* ForWeapon(std::string_view code) const;
};

struct ClipsContent {
    ClipContent click;
    std::vector<ClipContent> clips;
    KitSoundsContent kit;
};

inline constexpr const char* kClipsFile = "content/clips.json";

ClipsContent LoadClipsContent();
ClipsContent ParseClipsContent(std::string_view text, const std::string& file);
ContentResult<ClipsContent> ReadClipsContent(const std::string& file, std::string_view text);
