// The shop model turner.
#include "frontend/item_rotation_script.h"

using namespace engine;

void ItemRotationScript::FixedUpdate() {
    // A physics step lasts fixedDeltaTime of game time, which is fixedDeltaTime / timeScale
    // of real time; fixed steps do not run at all at time scale 0.
    float scale = Time::timeScale();
    if (scale <= 0.0f) return;
    float unscaledStep = Time::fixedDeltaTime() / scale;
    transform()->Rotate(Vector3{0.0f, static_cast<float>(speed) * unscaledStep, 0.0f}, true);
}
