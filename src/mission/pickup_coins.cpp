// Coin pickup.
#include "mission/pickup_coins.h"

#include "mission/game_stat.h"
#include "mission/my_npc_wave_manager.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/world_objects.h"
#include "platform/render/camera.h"
#include "state/game_configuration.h"

// Pays out a coin pickup once: PickUpItem raises its used flag, adds the cash, counts the coin
// with the wave manager and shows the note. The wave manager and the note are optional, and the
// cash is paid without them.
engine::fps::FPSPlayer* FindPlayerThroughMainCamera() {
    if (engine::GameObject* cam = engine::GameObject::FindWithTag(engine::Camera::kMainCameraTag))
        if (auto* player = cam->GetComponentInParent<engine::fps::FPSPlayer>()) return player;
    return engine::fps::FPSPlayer::Current();
}

void ShowCollectedNote(const std::string& text) {
    GameStat* outcome = GameStat::instance->get();
    if (!outcome || !outcome->CollectedText) return;
    outcome->CollectedText->text = text;
    outcome->CollectedText->gameObject()->SetActive(true);
}

void PickupCoins::Start() {
    myTransform = transform();
    FPSPlayerComponent = FindPlayerThroughMainCamera();
}

void PickupCoins::PickUpItem() {
    if (used_) return;
    used_ = true;
    GameConfiguration::AddCash(CoinstoAdd);
    if (MyNPCWaveManager* waves = MyNPCWaveManager::instance->get()) waves->CoinsCollected += 1;
    // The note counts coins, not cash: with the default CoinstoAdd of 50 the wallet grows by 50
    // while the text reads +1.
    ShowCollectedNote("Coin Added+" + std::to_string(1));
    // The position is taken before the removal is requested, so the sound can be placed where the
    // coin lay.
    engine::Vector3 at = transform()->position();
    engine::Destroy(gameObject());
    if (pickupSound) engine::fps::PlayClipAtPoint(pickupSound, at, 0.75f);
    if (removeOnUse) engine::fps::ReleaseStuckObjects(*gameObject());
}
