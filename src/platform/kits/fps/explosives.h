// Explosive objects and the blast they make: grenades, barrels, the rocket launcher's
// missile. A blast hurts every damage receiver and the player inside its radius.
#pragma once

#include "platform/core/object.h"
#include "platform/kits/fps/kit_audio.h"

namespace engine::fps {

struct BlastDef {
    float radius = 6.0f;
    float damage = 200.0f;
    bool falloff = true;     // damage shrinks linearly to 0 at the edge
    bool isMissile = false;  // full damage even to helicopters
    bool fromPlayer = true;
};

// Applies a blast at a point; returns how many receivers (characters, the player, other
// explosives) it reached.
int ApplyBlast(Vector3 center, const BlastDef& blast, const GameObject* source = nullptr);

class ExplosiveObject : public Behaviour {
public:
    float hitPoints = 1.0f;
    BlastDef blast;
    bool removeOnExplode = false;  // the missile removes itself on its own timer
    Clip explosionSound;
    bool exploded = false;

    // Damage to the object itself: it explodes when its hit points reach 0 (once).
    void ApplyDamage(float damage);
    void Explode();
};

}  // namespace engine::fps
