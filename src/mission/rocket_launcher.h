// The rocket launcher's own firing: a press of "Fire" launches one missile, then the
// launcher reloads for `nextFireTime` seconds of game time behind a dummy fire button.
// While the launcher is in hand the player's auto-fire is off and its button hidden.
//
// Depends on the touch-input kit ("Fire"), the first-person kit (launcher weapon, player's
// auto-fire), the animator and particle models and the UI model.
#pragma once

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine
namespace engine::fps {
class WeaponBehavior;
}

class RocketLauncher : public engine::Behaviour {
public:
    engine::Ref<engine::Button> fireButton;  // the on-screen "Fire" button
    engine::Ref<engine::GameObject> dummyFireButton;
    engine::Ref<engine::GameObject> AutoFireBtn;
    engine::Ref<engine::ParticleSystem> dustParticleSystem;
    engine::Template missile;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::fps::WeaponBehavior> rocketLauncherWeaponBehaviour;
    engine::Ref<engine::Animator> rocketLauncherAnim;
    float nextFireTime = 1.5f;
    bool isFire = false;
    double wfs = 0.0;  // the reload wait, made from nextFireTime when the launcher first runs

    int missilesLaunched = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    int Rounds() const;  // loaded and spare
    void SetReady(bool ready);
    void Launch();
    engine::Routine ReloadWait();
    int roundsAtFrameStart_ = 0;
};
