// A turret-like look-at: the object turns towards `enemy` at `lookSpeed` degrees per second
// while the enemy is inside `maxAngle` of the looker's forward; past that it holds still.
// The player controller hands the closest enemy to every look-at it knows.
#pragma once

#include "platform/engine.h"

class LookAtEnemy : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> enemy;
    engine::Ref<engine::Transform> fovStartPoint;  // unset: this object is the looker
    float lookSpeed = 200.0f;
    float maxAngle = 45.0f;
    float maxAngleReset = 90.0f;
    engine::Quaternion lookAt, targetRotation;

    void Update() override;
    // The angle between the looker's forward and the direction to the enemy (degrees).
    float AngleToEnemy() const;
};
