// Building the gameplay HUD. See hud.h.
#include "scenes/gameplay/hud.h"

#include "frontend/script_to_close.h"
#include "mission/custom_character_controller.h"
#include "mission/game_stat.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/kits/touch/touch_button.h"
#include "scenes/gameplay/gameplay_widgets.h"

using namespace engine;

// Lays out the gameplay HUD and connects it to the player and the mission. BuildHud creates the
// widgets under one root and returns references to them in a Hud, which the other builders read
// instead of searching by name. BindPlayer then passes the health, cross-hair, auto-fire and
// medikit pieces to the player and creates the mission controller. WireHudButtons comes last,
// because its taps go to that controller and to the GameStat. The root is left switched off, so
// nothing here shows until other code switches it on.
Hud BuildHud(Transform* canvas) {
    const SceneWidgets& widgets = kGameplayWidgets;
    Hud h;
    GameObject* ui = widgets.Widget("GamePlayUI", canvas, {0, 0}, {800, 480});
    Transform* t = ui->transform();
    h.ui = ui;
    h.clock = widgets.AddText("gameplayTimeText", t, {0, 220}, "08:40", {120, 30});
    h.remaining = widgets.AddText("RemainingText", t, {260, 220}, "", {120, 30});  // left of the pause button
    // Under the frame-rate readout (top left), above the left fire button.
    h.companionImage = widgets.AddImage("companionImage", t, {-340, 112}, "");
    h.companionHealthBar = widgets.AddImage("companionHealthBar", t, {-340, 72}, "bar_green", {100, 12});
    // Filled draws only a share of the picture, so the bar can shorten without its widget being
    // resized.
    h.companionHealthBar->type = Image::Type::Filled;
    h.crossImage = widgets.AddImage("crossImage", t, {-340, 112}, "cross");  // over the companion
    // The cross sits exactly on companionImage, so it starts off or it would cover the portrait
    // from the beginning.
    h.crossImage->gameObject()->SetActive(false);
    h.healthBar = widgets.AddImage("playerHealthBar", t, {-250, 220}, "bar_red", {160, 14});
    h.healthBar->type = Image::Type::Filled;
    h.healthText = widgets.AddText("healthText", t, {-250, 202}, "100", {80, 20});  // between the bar and Weapons
    // The combat buttons stand for the touch-input buttons the kit reads.
    auto touchButton = [](Button* button, const char* touchName) {
        // The touch button goes on the same object as the Button. The Button is handed back so
        // that the call can wrap AddButton and the result can still be used.
        button->gameObject()->AddComponent<touch::TouchButton>()->buttonName = touchName;
        return button;
    };
    // Both fire buttons carry the touch name "Fire", so either one fires. They are kept as objects
    // because GameStat takes the pair as fireBtns.
    h.fireBtn = touchButton(widgets.AddButton("FireBtn", t, {320, -150}, "Fire", {100, 100}), "Fire")->gameObject();
    h.fireBtnLeft =
        touchButton(widgets.AddButton("FireBtnLeft", t, {-320, -40}, "Fire", {80, 80}), "Fire")->gameObject();
    touchButton(widgets.AddButton("ReloadBtn", t, {320, -40}, "Reload", {80, 60}), "Reload");
    touchButton(widgets.AddButton("JumpBtn", t, {220, -200}, "Jump", {80, 60}), "Jump");
    touchButton(widgets.AddButton("ZoomBtn", t, {320, 140}, "Zoom", {80, 50}), "Zoom");
    touchButton(widgets.AddButton("NextWeaponBtn", t, {-240, 125}, "Next", {100, 40}), "Next Weapon");
    Button* grenade =
        touchButton(widgets.AddButton("GrenadeBtn", t, {220, -100}, "Grenade", {80, 60}), "Throw Grenade");
    // The count is a child of the button, so {30, 30} is measured from the button, and the count
    // moves and hides with it.
    h.grenades = widgets.AddText("gernadeLeftText", grenade->transform(), {30, 30}, "0", {40, 24});
    // This button has no touch name: its tap reaches the player controller through WireHudButtons.
    Button* medic = widgets.AddButton("medicKitBtn", t, {220, 0}, "Medikit", {80, 60});
    h.medicKitBtn = medic;
    h.medicKitAnimator = medic->gameObject()->AddComponent<Animator>();
    // The animator stays off until other code enables it; BindPlayer hands it to the controller
    // for that.
    h.medicKitAnimator->setEnabled(false);
    h.medicKits = widgets.AddText("medicKitText", medic->transform(), {30, 30}, "0", {40, 24});
    h.pauseBtn = widgets.AddButton("PauseBtn", t, {370, 220}, "II", {50, 40});
    h.autoShootBtn = widgets.AddButton("AutoShootBtn", t, {320, 60}, "Auto", {80, 50});
    // This is the button's own face, not a separate picture, so whoever changes its sprite changes
    // how the button looks. BindPlayer gives the same Image to the player.
    h.autoShoot = h.autoShootBtn->GetComponent<Image>();
    h.autoShoot->sprite = Sprite("autofire_off");
    h.weaponBtn = widgets.AddButton("WeaponBtn", t, {-240, 170}, "Weapons", {100, 40});  // clear of the readout
    h.headShotImage = widgets.AddImage("headShotImage", t, {0, 120}, "headshot", {200, 60})->gameObject();
    h.headShotImage->SetActive(false);
    h.zoomImage = widgets.AddImage("zoomImage", t, {0, 0}, "scope", {800, 480})->gameObject();
    h.zoomImage->SetActive(false);
    h.collected = widgets.AddText("CollectedText", t, {0, 80}, "", {240, 30});
    // The pickups only switch their note on ("Coin Added+1", "Health +108"...): it goes by
    // itself 2.49 seconds of play after each showing.
    h.collected->gameObject()->AddComponent<scriptToClose>();
    h.collected->gameObject()->SetActive(false);
    h.captureFlag = widgets.AddText("captureFlagInicator", t, {0, 160}, "Capture the flag!", {240, 30})->gameObject();
    h.captureFlag->SetActive(false);
    // Keep "Top" first: BuildGameplayScene takes child 0 of this widget as the cross-hair image
    // for GameStat. All four bars start at the centre and are not spread out here.
    GameObject* cross = widgets.Widget("Crosshair", t, {0, 0}, {40, 40});
    for (const char* n : {"Top", "Bottom", "Left", "Right"})
        widgets.AddImage(n, cross->transform(), {0, 0}, "crosshair", {4, 12})->color = Color::green();
    h.crosshair = cross;
    // Switched on when play begins (at once, or after the bank cut scene).
    ui->SetActive(false);
    return h;
}

// Expects a rig with its player set and, for the camera animation, an Animator already on the
// camera. The returned controller belongs to the rig's root object, so the caller must not delete
// it.
CustomCharacterController* BindPlayer(const fps::PlayerRig& rig, const Hud& hud) {
    fps::FPSPlayer* player = rig.player.get();
    player->healthBar = hud.healthBar;
    player->healthText = hud.healthText;
    player->crosshair = hud.crosshair;
    player->cameraAnimator = rig.camera->GetComponent<Animator>();
    player->autoFireButtonImage = hud.autoShoot;

    auto* controller = rig.root->AddComponent<CustomCharacterController>();
    controller->fpSPlayer = rig.player;
    controller->playerWeapons = rig.weapons;
    controller->medicKitUIAnimator = hud.medicKitAnimator;
    controller->medicKitText = hud.medicKits;
    // The clip is looked up by name at this moment, so it has to be registered earlier;
    // BuildGameplayScene runs EnsureSoundManager before it calls this.
    controller->flagCapturedSound = rig.root->AddComponent<AudioSource>(AudioClips::Get("flag_captured"));
    // Without this the capture sound would play as soon as the scene starts.
    controller->flagCapturedSound->playOnAwake = false;
    return controller;
}

// The lambdas capture nothing and receive their target as an argument, so they hold no pointers of
// their own. The combat buttons are absent because the kit reads them by touch name.
void WireHudButtons(const Hud& hud, GameStat* stat, CustomCharacterController* controller) {
    OnTap(hud.pauseBtn.get(), stat, [](GameStat& s) { s.PauseFun(); });
    OnTap(hud.autoShootBtn.get(), stat, [](GameStat& s) { s.CheckAutoShoot(); });
    OnTap(hud.weaponBtn.get(), stat, [](GameStat& s) { s.WeaponSelectionPanel(); });
    OnTap(hud.medicKitBtn.get(), controller, [](CustomCharacterController& cc) { cc.RefillPlayerHealth(); });
}
