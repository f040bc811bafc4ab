// The objectives panel: it freezes the game half a second after the scene starts and, on
// OK, starts the mission (clock, talent strip, auto-fire, the radio calls).
#pragma once

#include "platform/engine.h"

class OnObjectives : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ObjectivePanel;

    void Start() override;

    void MyFun();
    void OkButtonWork();
    engine::Routine PlayStartSFX();
};
