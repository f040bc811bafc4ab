// The coin pickup: touching it pays its coins into the wallet at once and counts one coin
// for the result screen. The player controller calls PickUpItem from its trigger reaction.
//
// Depends on the game-state facade (cash), the wave manager (coin count), the outcome
// controller (the collected note) and the first-person kit (player, sounds, stuck objects).
#pragma once

#include "platform/engine.h"
#include "platform/kits/fps/kit_audio.h"
#include "platform/ui/widgets.h"

namespace engine::fps {
class FPSPlayer;
}

class PickupCoins : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::fps::FPSPlayer> FPSPlayerComponent;
    int CoinstoAdd = 50;
    bool removeOnUse = true;
    engine::fps::Clip pickupSound, fullSound;
    engine::Sprite CoinsPickupReticle;

    void Start() override;
    void PickUpItem();

private:
    bool used_ = false;  // destruction waits for the end of the frame; one touch pays once
};

// The player component as the pickups find it: through the main camera, else the live one.
engine::fps::FPSPlayer* FindPlayerThroughMainCamera();
// The outcome controller's collected note, when it exists: shows `text` and switches it on.
void ShowCollectedNote(const std::string& text);
