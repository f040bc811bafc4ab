// The in-mission weapon panel: one button per weapon (index = weapon number - 1). Each time
// it shows, the buttons of weapons owned outright (stored 1) lose their lock and become
// pressable; a press switches the player to that weapon (wired by the scene).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class GamePlayWeaponSelection : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Button>> weaponsBtns;

    static inline engine::ClassState<engine::Ref<GamePlayWeaponSelection>> instance{};

    void Awake() override;
    void OnEnable() override;

    void CheckWeapons();
};
