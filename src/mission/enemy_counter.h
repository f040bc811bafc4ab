// The on-screen enemy count (a copy of the wave manager's count in story mode, the kill
// count in infinite mode), the head-shot counter, the flag timer that turns the death of
// the last enemy into a won mission, the grenade count kept in step with the grenade weapon
// and the store, and the fall-back when a picked-up weapon runs dry.
//
// Sits on the same scene object as the outcome controller (GameStat).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace engine {
class Animator;
}
namespace engine::fps {
class WeaponBehavior;
}

class EnemyCounter : public engine::Behaviour {
public:
    static engine::ClassState<engine::Ref<EnemyCounter>> instance;

    engine::Ref<engine::fps::WeaponBehavior> m64PickUp_Weapon;      // granted by pickups of weapon 9
    engine::Ref<engine::fps::WeaponBehavior> scriflePickUp_Weapon;  // granted by pickups of weapon 5
    engine::Ref<engine::fps::WeaponBehavior> gernadeWeaaponBehaviour;
    engine::Ref<engine::Text> gernadeLeftText;
    std::vector<int> LevelEnemies;
    engine::Ref<engine::GameObject> captureFlagInicator;
    bool isDisableFlagIndicator = false;
    float flagDisableTime = 7.0f;
    engine::Template flagTemplate;  // not read
    std::vector<engine::Ref<engine::GameObject>> levelFlags;
    int RemainingEnemies = 0;
    bool CompleteFlag = false;
    engine::Ref<engine::Text> RemainingText;
    int SelectedLevel = 0;
    int totalEnemies = 0;
    int totalGernade = 0;
    bool isMedicKit = false;
    bool isPickUpGun = false;
    int HeadSHotCOunter = 0;

    // The medikit button's animation and picture, warned by CheckPlayerHealth (the same
    // objects the player controller drives).
    engine::Ref<engine::Animator> medicKitUIAnimator;
    engine::Ref<engine::Image> medicKitImage;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool SingleTon();
    void IsInfiniteMode();
    void ShowGernadeMedicKitPanel();
    void CheckPickUpGunsDetails();
    engine::Routine DisbaleFlagIndicator();
    void FlagCaptured();
    void DisableAllFlags();
    void CheckPlayerHealth();

private:
    bool flagTimerStarted_ = false;
};
