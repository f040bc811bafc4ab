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

// What a blast leaves to be seen: an object "Explosion" at its centre that lives `lifetime`
// seconds of game time and is then removed. It takes no part in play (no collider); the
// window draws it as a growing, fading ball.
class Explosion : public Behaviour {
public:
    static constexpr float kLifetime = 0.9f;
    float radius = 6.0f;
    float lifetime = kLifetime;
    float startTime = 0.0f;  // game time of the blast

    // 0 at the blast, 1 when it is removed.
    float Progress() const;
    // Made by grenades and explosive objects when they go off.
    static GameObject* Spawn(Vector3 center, float radius);
};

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
