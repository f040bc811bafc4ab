// Turns a shop model about the world's up axis at `speed` degrees per second of real time,
// whatever the time scale (it stands still only while the game is frozen, as physics does).
#pragma once

#include "platform/engine.h"

class ItemRotationScript : public engine::Behaviour {
public:
    int speed = 50;

    void FixedUpdate() override;
};
