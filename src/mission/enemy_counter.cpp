// The enemy counter: remaining-enemy display, grenade count, flag timer and the picked-up
// weapon fall-back.
#include "mission/enemy_counter.h"

#include <string>

#include "mission/custom_character_controller.h"
#include "mission/game_stat.h"
#include "mission/level_index.h"
#include "mission/my_npc_wave_manager.h"
#include "platform/anim/anim.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/touch/touch_input.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using engine::Log;

// Keeps the mission's enemy and grenade counts in step with their sources and shows them. Start
// loads both, then each Update of the registered counter takes in store changes, mirrors the
// grenade weapon, refreshes the enemy text and checks a picked-up gun. In infinite mode a count of
// zero starts a delayed routine that reports completion to the GameStat on the same object.
engine::ClassState<engine::Ref<EnemyCounter>> EnemyCounter::instance{};

void EnemyCounter::OnEnable() { GameConfiguration::RegisterStockDisplay(this); }

void EnemyCounter::OnDisable() { GameConfiguration::UnregisterStockDisplay(this); }

void EnemyCounter::OnDestroy() {
    // A duplicate being destroyed leaves the registered counter's handle alone.
    if (instance->get() == this) instance = engine::Ref<EnemyCounter>();
}

bool EnemyCounter::SingleTon() { return engine::ClaimSingleInstance(this, instance, engine::KeepAcrossLoads::No); }

void EnemyCounter::Start() {
    if (!SingleTon()) return;
    totalGernade = GameConfiguration::StockCount(GameConfiguration::KEY_GRENADE);
    // The stock is loaded into the weapon here because from the first Update on the weapon's ammo
    // is what gets written back to the store.
    if (gernadeWeaaponBehaviour) gernadeWeaaponBehaviour->ammo = totalGernade;
    CompleteFlag = true;
    SelectedLevel = LevelIndex::Stored();
    const int row = LevelIndex::ClampToTable(SelectedLevel, LevelEnemies.size(), "LevelEnemies");
    // A negative row means there is no table entry to use, and both counts start at 0.
    totalEnemies = RemainingEnemies = row < 0 ? 0 : LevelEnemies[row];
}

void EnemyCounter::Update() {
    if (instance->get() != this) return;  // a second counter, on its way out

    // This must run before ShowGernadeMedicKitPanel. If the store rises from 2 to 5, the 5 goes
    // into the weapon first; in the other order the weapon's old 2 would be written over it.
    if (GameConfiguration::StockChangedFor(this)) {
        totalGernade = GameConfiguration::StockCount(GameConfiguration::KEY_GRENADE);
        if (gernadeWeaaponBehaviour) gernadeWeaaponBehaviour->ammo = totalGernade;
        if (gernadeLeftText) gernadeLeftText->text = std::to_string(totalGernade);
    }
    ShowGernadeMedicKitPanel();
    IsInfiniteMode();
    if (isPickUpGun) CheckPickUpGunsDetails();
}

void EnemyCounter::ShowGernadeMedicKitPanel() {
    // Without the grenade weapon there is no count to mirror; writing one would wipe the stock.
    if (!gernadeWeaaponBehaviour) return;
    const int left = gernadeWeaaponBehaviour->ammo;
    if (gernadeLeftText) gernadeLeftText->text = std::to_string(left);
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_GRENADE, left);
    totalGernade = left;
    // The throw call is tested against the count just mirrored, so an empty stock plays no sound.
    if (engine::touch::TouchInput::GetButton("Throw Grenade") && totalGernade != 0) {
        if (auto* sound = TarkSoundManager::Instance()) sound->PlaySound("fire in the hole");
    }
}

void EnemyCounter::IsInfiniteMode() {
    const std::string mode = GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode);
    if (mode == "No") {
        if (auto* waves = MyNPCWaveManager::instance->get()) {
            // In this mode the wave manager owns the numbers, and this copy replaces whatever
            // DecreaseCounter changed since the last frame. Without a wave manager the counter's
            // own values are shown.
            RemainingEnemies = waves->totalEnemies_To_Be_Killed;
            totalEnemies = waves->KillTargetOfCurrentLevel();
        }
        if (RemainingText)
            RemainingText->text = std::to_string(RemainingEnemies) + " / " + std::to_string(totalEnemies);
    } else if (mode == "Yes") {
        if (RemainingEnemies == 0) {
            if (captureFlagInicator) captureFlagInicator->SetActive(true);
            // Update comes here on every frame while the count is 0; the flag keeps it from
            // starting a new timer each time.
            if (isDisableFlagIndicator && !flagTimerStarted_) {
                flagTimerStarted_ = true;
                StartCoroutine(DisbaleFlagIndicator());
            }
        }
        if (RemainingText) RemainingText->text = std::to_string(RemainingEnemies);
    }
}

// Runs while isPickUpGun is set. The first picked-up weapon found active is checked, and a dry one
// is taken away and replaced by the given number.
void EnemyCounter::CheckPickUpGunsDetails() {
    auto fallBack = [this](engine::fps::WeaponBehavior& weapon, int weaponNumber) {
        // Both the loaded rounds and the reserve must be gone: 0 loaded with 12 in reserve still
        // counts as usable.
        if (weapon.bulletsLeft != 0 || weapon.ammo != 0) return;
        weapon.haveWeapon = false;
        weapon.cycleSelect = false;
        // Without a player controller in the scene the holder still switches, so the empty
        // weapon is never left in hand.
        if (auto* controller = CustomCharacterController::instance->get())
            controller->SwitchUnlockedWeapons(weaponNumber);
        else if (auto* holder = weapon.GetComponentInParent<engine::fps::PlayerWeapons>())
            holder->SelectWeapon(weaponNumber);
        else
            Log::Warning("EnemyCounter: the picked-up weapon has no weapon holder to switch on");
        // Ends the per-frame check until another pickup sets the flag again.
        isPickUpGun = false;
    };
    if (m64PickUp_Weapon && m64PickUp_Weapon->gameObject()->activeInHierarchy()) {
        fallBack(*m64PickUp_Weapon, 8);
    } else if (scriflePickUp_Weapon && scriflePickUp_Weapon->gameObject()->activeInHierarchy()) {
        fallBack(*scriflePickUp_Weapon, 5);
    }
}

engine::Routine EnemyCounter::DisbaleFlagIndicator() {
    // The routine may run on another behaviour (the wave manager), so the counter is held by
    // a handle and looked at again after the wait.
    engine::Ref<EnemyCounter> self(this);
    // The delay is read once before the wait, so changing flagDisableTime later does not affect a
    // running timer.
    const double wait = flagDisableTime;
    co_await engine::WaitForSeconds(wait);
    if (self) self->FlagCaptured();
}

void EnemyCounter::FlagCaptured() {
    // The outcome controller is taken from this same object, so moving either component to another
    // object would break completion.
    if (auto* outcome = GetComponent<GameStat>())
        outcome->CompleteFun();
    else
        Log::Error("EnemyCounter: no outcome controller beside the counter; the mission cannot complete");
}

void EnemyCounter::DisableAllFlags() {
    for (auto& f : levelFlags)
        if (f) f->SetActive(false);
}

// Below 45 hit points the medikit button is animated and red, above 45 it is still and white. At
// exactly 45 neither branch runs and the last state holds.
void EnemyCounter::CheckPlayerHealth() {
    engine::fps::FPSPlayer* player = engine::fps::FPSPlayer::Current();
    if (!player) return;
    if (player->hitPoints < 45.0f) {
        if (medicKitUIAnimator && !medicKitUIAnimator->enabled()) medicKitUIAnimator->setEnabled(true);
        if (medicKitImage) medicKitImage->color = engine::Color::red();
    } else if (player->hitPoints > 45.0f) {
        if (medicKitUIAnimator && medicKitUIAnimator->enabled()) medicKitUIAnimator->setEnabled(false);
        if (medicKitImage) {
            medicKitImage->color = engine::Color::white();
            // Stopping the animator can leave the picture at a mid-animation size, so the scale is
            // put back to 1.
            medicKitImage->transform()->setLocalScale({1, 1, 1});
        }
    }
}
