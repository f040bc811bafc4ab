// The player controller: contact reactions, the medikit button, the weapon switch and the
// closest-enemy pick for the look-at behaviours.
#include "mission/custom_character_controller.h"

#include <string>

#include "mission/bullets_all_pickup.h"
#include "mission/game_controller.h"
#include "mission/game_stat.h"
#include "mission/look_at_enemy.h"
#include "mission/pickup_coins.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/physics/physics.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using engine::Log;

// Handles contacts and button calls on the player rig, passing the results to the pickups, the
// stored medikit stock, the weapon holder and the mission's controllers. Start claims `instance`
// first, and a losing duplicate does no further setup; Update then reloads the medikit count
// whenever the store reports a change. Trigger and collision callbacks recognise what was touched
// by its tag. FPSPlayer and PlayerWeapons are looked up at the moment of use, so a reference left
// unset in the scene falls back to the current player.
engine::ClassState<engine::Ref<CustomCharacterController>> CustomCharacterController::instance{};

namespace {

// Without a sound manager in the scene the call does nothing, so callers need no check of their
// own.
void PlayManagedSound(const char* name) {
    if (auto* sound = TarkSoundManager::Instance()) sound->PlaySound(name);
}

// The pickup's component may sit on the tagged collider's object or on one above it.
template <class T>
T* PickupOn(engine::GameObject& tagged) {
    // Null when no such component is found; the trigger handler tests for it before picking up.
    return tagged.GetComponentInParent<T>();
}

}  // namespace

// Registration is what lets Update ask StockChangedFor(this); OnDisable takes it back, so the two
// must stay paired.
void CustomCharacterController::OnEnable() { GameConfiguration::RegisterStockDisplay(this); }

void CustomCharacterController::OnDisable() { GameConfiguration::UnregisterStockDisplay(this); }

void CustomCharacterController::OnDestroy() {
    // The comparison matters when a duplicate is destroyed: it must not clear the handle of the
    // controller that stays registered.
    if (instance->get() == this) instance = engine::Ref<CustomCharacterController>();
}

// Returns false when another live controller already holds `instance`, and true when the slot is
// free or already holds this one, so a repeated call is harmless.
bool CustomCharacterController::SingleTon() {
    CustomCharacterController* registered = instance->get();
    if (registered && registered != this) {
        // The object is a player character; only the extra controller goes, not the body.
        Log::Warning("CustomCharacterController: a second controller in the scene is removed");
        engine::Destroy(static_cast<engine::Component*>(this));
        return false;
    }
    instance = engine::Ref<CustomCharacterController>(this);
    return true;
}

// The reference set in the scene wins over the current player. The result can be null, and callers
// have to check it.
engine::fps::FPSPlayer* CustomCharacterController::Player() const {
    if (fpSPlayer) return fpSPlayer.get();
    return engine::fps::FPSPlayer::Current();
}

// Tries the wired holder, then the one on the player found by Player(); null when neither exists.
engine::fps::PlayerWeapons* CustomCharacterController::Weapons() const {
    if (playerWeapons) return playerWeapons.get();
    engine::fps::FPSPlayer* player = Player();
    return player ? player->weapons.get() : nullptr;
}

void CustomCharacterController::Start() {
    if (!SingleTon()) return;
    if (medicKitUIAnimator)
        if (auto* image = medicKitUIAnimator->GetComponent<engine::Image>()) medicKitImage = image;
    // The count is read from the store before the first display, so the text starts from the saved
    // stock and not from the field's default of 0.
    totalMedicKitsAvailable = GameConfiguration::StockCount(GameConfiguration::KEY_MEDIKIT);
    ShowMedicKits();
    CrntGun = GameConfiguration::GetIntegerKeyValue(PrefKey::SelectedGun);
}

void CustomCharacterController::Update() {
    // A duplicate may still get an update before its removal takes effect; it must not consume
    // stock changes or write the text.
    if (instance->get() != this) return;
    if (GameConfiguration::StockChangedFor(this)) {
        totalMedicKitsAvailable = GameConfiguration::StockCount(GameConfiguration::KEY_MEDIKIT);
        ShowMedicKits();
    }
}

void CustomCharacterController::ShowMedicKits() {
    if (medicKitText) medicKitText->text = std::to_string(totalMedicKitsAvailable);
}

void CustomCharacterController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = *other.gameObject();
    if (object.CompareTag("pickuphealthkit")) {
        auto* pickup = PickupOn<engine::fps::HealthPickup>(object);
        engine::fps::FPSPlayer* player = Player();
        // Both are needed because the pickup is applied to a specific player. If either is
        // missing, neither the pickup nor its sound runs.
        if (!pickup || !player) {
            Log::Warning("CustomCharacterController: a health kit without its pickup or without a player is ignored");
        } else {
            pickup->PickUpItem(*player);
            PlayManagedSound("pickup_health");
        }
    }
    if (object.CompareTag("pickupcoins")) {
        if (auto* coins = PickupOn<PickupCoins>(object)) {
            coins->PickUpItem();
            PlayManagedSound("terminal_hacked");
        } else {
            Log::Warning("CustomCharacterController: a coin pickup without its component is ignored");
        }
    }
    if (object.CompareTag("pickupbullets")) {
        if (auto* bullets = PickupOn<BulletsAllpickup>(object)) {
            bullets->PickUpItem();
            PlayManagedSound("terminal_hacked");
        } else {
            Log::Warning("CustomCharacterController: an ammunition pickup without its component is ignored");
        }
    }
    if (object.CompareTag("FinalDestination")) {
        // The tag is removed before the level is reported, so entering the same trigger again no
        // longer matches and does not report a second time.
        object.setTag("Untagged");
        if (auto* game = GameController::instance->get()) game->SetLevelComplete();
    }
}

void CustomCharacterController::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& object = *other.gameObject();
    // This callback repeats while the player stands in the trigger. CaptureFlag deactivates the
    // flag, which ends the repeats; without a GameStat the flag is left standing.
    if (object.CompareTag("Flag") && GameStat::instance->get()) CaptureFlag(object);
}

void CustomCharacterController::CaptureFlag(engine::GameObject& flag) {
    // Captures are counted in infinite mode alone; the fail panel reads this number as the run's
    // flag total.
    if (GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode) == "Yes") flagCapturedNumbers += 1;
    if (flagCapturedSound && TarkSoundManager::IsPresent() && TarkSoundManager::isSoundON()) flagCapturedSound->Play();
    // The map marker is looked for on the flag itself and then below it. It is hidden before the
    // flag object is switched off, and a flag without a marker is still captured.
    auto* item = flag.GetComponent<engine::minimap::MinimapItem>();
    if (!item) item = flag.GetComponentInChildren<engine::minimap::MinimapItem>(true);
    if (item) {
        item->HideItem();
        item->HideCircleArea();
    }
    flag.SetActive(false);
}

void CustomCharacterController::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* door = collision.gameObject;
    if (!door || !door->CompareTag("Door")) return;
    // The door's animator is enabled by the first touch. Dropping the tag afterwards makes later
    // collisions with the same door return early.
    if (auto* animator = door->GetComponent<engine::Animator>()) animator->setEnabled(true);
    door->setTag("Untagged");
}

void CustomCharacterController::RefillPlayerHealth() {
    Log::Info("Medic Button Clicked");
    // Both early returns come before anything is spent, so a press with no kits or no player
    // leaves the count and the store as they were.
    if (totalMedicKitsAvailable <= 0) return;
    engine::fps::FPSPlayer* player = Player();
    if (!player) {
        Log::Warning("CustomCharacterController: no player to heal; the medikit is kept");
        return;
    }
    player->HealPlayer(kMedicKitHeal);
    if (player->healthBar) player->healthBar->setFillAmount(1.0f);
    totalMedicKitsAvailable -= 1;
    // The new count is stored at once and then shown: with 3 kits, one press stores 2 and the text
    // reads 2.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT, totalMedicKitsAvailable);
    ShowMedicKits();
    if (totalMedicKitsAvailable <= 0) GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT, 0);
}

void CustomCharacterController::SwitchUnlockedWeapons(int gunIndex) {
    GameStat* outcome = GameStat::instance->get();
    // An open zoom overlay is closed before the switch, whether or not the requested weapon turns
    // out to be owned.
    if (outcome && outcome->zoomImage && outcome->zoomImage->activeSelf()) outcome->zoomImage->SetActive(false);

    const std::string_view code = GameConfiguration::WeaponCode(gunIndex);
    // CrntGun and the selection panel change only for a number that has a catalogue code and is
    // owned for this mission. For any other number CrntGun keeps its earlier value.
    if (!code.empty() && GameConfiguration::IsWeaponOwnedForMission(code)) {
        CrntGun = gunIndex;
        if (outcome) outcome->WeaponSelectionPanel();
    }

    // Even an unowned or unknown number goes to the holder, which refuses what it lacks.
    if (engine::fps::PlayerWeapons* weapons = Weapons())
        weapons->SelectWeapon(gunIndex);
    else
        Log::Warning("CustomCharacterController: no weapon holder to switch weapons");
    if (auto* sound = TarkSoundManager::Instance()) sound->PlayBtnClickSound();
    if (engine::fps::FPSPlayer* player = Player(); player && player->crosshair) player->crosshair->SetActive(true);
}

void CustomCharacterController::ClosestEnemy() {
    engine::fps::FPSPlayer* player = Player();
    // Distances are measured from the player, or from this object when there is no player.
    const engine::Vector3 from = player ? player->transform()->position() : transform()->position();
    engine::GameObject* best = nullptr;
    // Starting at maxRange makes the range exclusive: with 1000, an enemy at exactly 1000 is not
    // picked. For distances 30, 12 and 12 the second entry wins.
    float bestDistance = maxRange;
    for (const auto& candidate : enemiesList) {
        if (!candidate) continue;
        const float distance = engine::Vector3::Distance(from, candidate->transform()->position());
        // Strictly nearer, so a tie keeps the earlier candidate.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate.get();
        }
    }
    // With no candidate in range the previous closestEnemy and the lookers' targets stay
    // unchanged; they are not cleared.
    if (!best) return;
    closestEnemy = best;
    for (const auto& looker : lookAtEnemies)
        if (looker) looker->enemy = closestEnemy;
}
