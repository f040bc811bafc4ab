// Sits on every enemy template: the enemy's death moves the enemy counter (down in story
// mode, up in the infinite mode, where the counter is the run's kill count).
#pragma once

#include "platform/engine.h"

class DecreaseEnemyCounter : public engine::Behaviour {
public:
    // Binds DecreaseCounter to the death of the character on this object.
    void Awake() override;

    void DecreaseCounter();

private:
    bool bound_ = false;
};
