// The in-mission weapon panel.
#include "frontend/game_play_weapon_selection.h"

#include <string>

#include "platform/prefs/prefs_store.h"
#include "state/game_configuration.h"

using namespace engine;

// Each time the panel is enabled, rereads the stored value of weapons 2 and up and unlocks the
// buttons of those holding 1, so a weapon gained since the last showing is picked up.
void GamePlayWeaponSelection::Awake() {
    ClaimSingleInstance(this, instance, KeepAcrossLoads::No);
}

void GamePlayWeaponSelection::OnEnable() { CheckWeapons(); }

void GamePlayWeaponSelection::CheckWeapons() {
    // Weapon 1 is always pressable; nothing here ever locks a button again.
    for (int number = 2; number <= GameConfiguration::WeaponCount; ++number) {
        std::string code(GameConfiguration::WeaponCode(number));
        if (PlayerPrefs::GetInt(code, 0) != 1) continue;
        // Weapon 2 sits at index 1; a short list or an empty slot is skipped.
        std::size_t index = static_cast<std::size_t>(number - 1);
        if (index >= weaponsBtns.size() || !weaponsBtns[index]) continue;
        Button* button = weaponsBtns[index].get();
        // GetChild(1) needs at least two children.
        if (button->transform()->childCount() > 1) button->transform()->GetChild(1)->gameObject()->SetActive(false);
        button->setInteractable(true);
    }
}
