// The mode panel of the main menu: story missions go on to the level selection, the
// infinite mode straight to the weapon shop. It works on the live menu's panels.
#pragma once

#include "platform/engine.h"

class ModeSelection : public engine::Behaviour {
public:
    void ShowLevelSelection();
    void ShowGunSelection();
    void GoToMenu();
};
