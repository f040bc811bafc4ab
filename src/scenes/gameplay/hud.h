// The gameplay HUD "GamePlayUI" under the gameplay canvas: the clock, the remaining count,
// the companion's portrait and bar, the player's bar and number, the combat buttons (touch
// buttons for "Fire", "Reload", "Jump", "Zoom", "Next Weapon" and "Throw Grenade"), the
// medikit button, pause, auto-fire, the weapon panel button, the head-shot, scope, collected
// and capture-flag notes and the cross-hair. Hidden until play begins. The collected note
// closes itself after each showing (scriptToClose).
#pragma once

#include "platform/engine.h"
#include "platform/kits/fps/fps.h"

class CustomCharacterController;
class GameStat;

struct Hud {
    engine::Ref<engine::GameObject> ui, crosshair, fireBtn, fireBtnLeft, headShotImage, zoomImage, captureFlag;
    engine::Ref<engine::Text> clock, remaining, grenades, medicKits, collected, healthText;
    engine::Ref<engine::Image> companionImage, companionHealthBar, crossImage, healthBar, autoShoot;
    engine::Ref<engine::Button> pauseBtn, autoShootBtn, weaponBtn, medicKitBtn;
    engine::Ref<engine::Animator> medicKitAnimator;
};

Hud BuildHud(engine::Transform* canvas);

// The player's hold on the HUD (its bar, number, cross-hair, auto-fire picture) and the
// mission's player controller on the rig's root, with the medikit and flag-capture sound.
CustomCharacterController* BindPlayer(const engine::fps::PlayerRig& rig, const Hud& hud);

// The HUD's own buttons: pause, auto-fire and the weapon panel go to the outcome
// controller, the medikit to the player controller.
void WireHudButtons(const Hud& hud, GameStat* stat, CustomCharacterController* controller);
