// The launcher's missile: the kit's explosive object flagged as a missile (the one hit that
// does full damage to a helicopter). It flies along its forward each physics step when
// `isDisableMissile` is set, explodes on its first contact, shows its impact effect and
// removes itself a little later; without the flag it stays put and goes after 5 seconds.
#pragma once

#include "platform/engine.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine
namespace engine::fps {
class ExplosiveObject;
}

class MissileAddForce : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> particleEffect;
    engine::Ref<engine::GameObject> missileModel;
    float velocity = 2000.0f;
    bool isDisableMissile = true;
    engine::Ref<engine::AudioSource> missileDestroySound;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::fps::ExplosiveObject> ExplosiveObjectComponent;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    engine::Routine DisableParticleEffect();
    engine::Routine DisableMissile(float t);
};
