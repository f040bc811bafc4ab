// The mode panel of the main menu: story missions go on to the level selection, the
// infinite mode straight to the weapon shop, the objective levels to their own list. It works
// on the live menu's panels.
#pragma once

#include "platform/engine.h"

class ModeSelection : public engine::Behaviour {
public:
    // Whether the mode chosen last is the objective levels: the menu then loads their scene
    // "GamePlay" instead of an environment's. Kept for the run, like the menu's other choices.
    static inline engine::ClassState<bool> objectiveLevels{false};

    // The objective levels' list, shown by ShowObjectiveLevels.
    engine::Ref<engine::GameObject> objectiveLevelsPanel;

    void ShowLevelSelection();
    void ShowGunSelection();
    void ShowObjectiveLevels();
    void GoToMenu();
};
