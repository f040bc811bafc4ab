// Look-at behaviour.
#include "mission/look_at_enemy.h"

using engine::Log;
using engine::Quaternion;
using engine::Vector3;

// Turns the object towards its enemy at a limited speed while the enemy is inside the view angle.
// Update returns without an enemy before it calls AngleToEnemy, which needs one.
float LookAtEnemy::AngleToEnemy() const {
    const engine::Transform* looker = fovStartPoint ? fovStartPoint.get() : transform();
    Vector3 toEnemy = enemy->transform()->position() - looker->position();
    return Vector3::Angle(looker->forward(), toEnemy);
}

void LookAtEnemy::Update() {
    if (!enemy) return;
    const float angle = AngleToEnemy();
    if (angle < maxAngle) {
        // The angle is measured from the looker, but the turn is aimed from this object's own
        // position.
        Vector3 toEnemy = enemy->transform()->position() - transform()->position();
        if (toEnemy.sqrMagnitude() < 1e-10f) return;  // standing on the enemy: no direction
        targetRotation = Quaternion::LookRotation(toEnemy);
        lookAt = targetRotation;
        const Quaternion now = transform()->rotation();
        const float remaining = Quaternion::Angle(now, targetRotation);
        // Slerp takes a fraction, so degrees are divided by degrees: 40 remaining and a step of 4
        // gives 0.1.
        const float step = lookSpeed * engine::Time::deltaTime();
        if (remaining > 0.0f)
            transform()->setRotation(remaining <= step ? targetRotation
                                                       : Quaternion::Slerp(now, targetRotation, step / remaining));
        Log::Info("Rotate the current transform");
    } else if (angle < maxAngleReset) {
        Log::Info("Return........");
    }
}
