// The objectives panel: it freezes the game half a second after the scene starts and, on
// OK, starts the mission (clock, talent strip, auto-fire, the radio calls).
#pragma once

#include "platform/engine.h"
#include "platform/kits/fps/player.h"

class OnObjectives : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ObjectivePanel;
    engine::Ref<engine::fps::Footsteps> footsteps;  // found when the object first runs

    void Start() override;

    void MyFun();
    void OkButtonWork();
    engine::Routine PlayStartSFX();
};
