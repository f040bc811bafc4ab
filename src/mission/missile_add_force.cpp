// Missile flight, impact and removal.
#include "mission/missile_add_force.h"

#include "platform/audio/audio.h"
#include "platform/kits/fps/explosives.h"
#include "platform/physics/physics.h"
#include "services/tark_sound_manager.h"

void MissileAddForce::Awake() {
    missileDestroySound = GetComponent<engine::AudioSource>();
    rb = GetComponent<engine::Rigidbody>();
    ExplosiveObjectComponent = GetComponent<engine::fps::ExplosiveObject>();
    if (auto* explosive = ExplosiveObjectComponent.get()) {
        explosive->blast.isMissile = true;
        // The missile's own timers remove it; the blast must not take it before its effect shows.
        explosive->removeOnExplode = false;
    }
}

void MissileAddForce::Start() {
    if (!isDisableMissile) StartCoroutine(DisableMissile(5.0f));
}

void MissileAddForce::FixedUpdate() {
    if (!isDisableMissile || !rb) return;
    rb->setVelocity(transform()->forward() * velocity * engine::Time::fixedDeltaTime());
}

void MissileAddForce::OnCollisionEnter(const engine::Collision&) {
    if (missileModel) missileModel->SetActive(false);
    // The switch is asked at the blast: it may have gone off (the pause panel) while the missile
    // flew, after the missile's own audio guard looked at it.
    if (missileDestroySound && TarkSoundManager::IsPresent() && TarkSoundManager::isSoundON())
        missileDestroySound->Play();
    if (auto* explosive = ExplosiveObjectComponent.get()) explosive->ApplyDamage(explosive->hitPoints + 1.0f);
    if (particleEffect) particleEffect->SetActive(true);
    StartCoroutine(DisableParticleEffect());
}

engine::Routine MissileAddForce::DisableParticleEffect() {
    co_await engine::WaitForSeconds(2.25);
    if (particleEffect) particleEffect->SetActive(false);
    StartCoroutine(DisableMissile(2.0f));
}

engine::Routine MissileAddForce::DisableMissile(float t) {
    co_await engine::WaitForSeconds(t);
    engine::Destroy(gameObject());
}
