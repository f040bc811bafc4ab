// The game's part of the player character: what touching pickups, the destination point,
// capture flags and doors does, the medikit button with its count, and the in-mission weapon
// switch over the weapon catalogue. One per gameplay scene, on the player rig's root (the
// object whose collider reports the contacts), reached through `instance`.
//
// Depends on the first-person kit's player and weapon components, the game-state facade
// (medikit stock, weapon ownership, the stock-changed flag), the outcome controller, the
// sound manager, the minimap kit and the look-at behaviours.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
namespace engine::fps {
class FPSPlayer;
class PlayerWeapons;
}  // namespace engine::fps
class LookAtEnemy;

class CustomCharacterController : public engine::Behaviour {
public:
    static engine::ClassState<engine::Ref<CustomCharacterController>> instance;

    // The heal a medikit gives (the kit caps it at the player's maximum).
    static constexpr float kMedicKitHeal = 200.0f;

    engine::Ref<engine::Animator> medicKitUIAnimator;
    engine::Ref<engine::Image> medicKitImage;
    engine::Ref<engine::AudioSource> flagCapturedSound;
    engine::Ref<engine::fps::FPSPlayer> fpSPlayer;
    engine::Ref<engine::fps::PlayerWeapons> playerWeapons;
    int totalMedicKitsAvailable = 0;
    engine::Ref<engine::Text> medicKitText;
    int flagCapturedNumbers = 0;
    std::vector<engine::Ref<LookAtEnemy>> lookAtEnemies;
    std::vector<engine::Ref<engine::GameObject>> enemiesList;
    engine::Ref<engine::GameObject> closestEnemy;
    float maxRange = 1000.0f;
    int CrntGun = 0;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    bool SingleTon();
    void RefillPlayerHealth();
    void SwitchUnlockedWeapons(int gunIndex);
    void ClosestEnemy();

private:
    engine::fps::FPSPlayer* Player() const;
    engine::fps::PlayerWeapons* Weapons() const;
    void ShowMedicKits();
    void CaptureFlag(engine::GameObject& flag);
};
