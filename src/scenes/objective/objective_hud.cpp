// Building the objective levels' HUD. See objective_hud.h.
#include "scenes/objective/objective_hud.h"

#include "frontend/game_play_panel.h"
#include "mission/custom_character_controller.h"
#include "mission/game_controller.h"
#include "mission/ui_controller.h"
#include "platform/kits/fps/camera_view.h"
#include "scenes/gameplay/gameplay_widgets.h"
#include "scenes/gameplay/hud.h"
#include "scenes/panels/panels_builders.h"

using namespace engine;

namespace {

// Assembles the objective levels' interface on one canvas and hands its parts to a UIController,
// which is returned to the caller. The player's controls come from the shared gameplay HUD,
// trimmed and bound to the rig. The pause and result screens come from the shared in-game panel
// builder, and the rest is made here. Children are added in drawing order, from the HUD at the
// bottom to the fader on top.
const SceneWidgets& widgets = kGameplayWidgets;

// Makes a 420 by 300 panel whose title object is named after it, as in "ObjectivePanelTitle".
GameObject* Panel(const std::string& name, Transform* canvas, const std::string& title) {
    GameObject* panel = widgets.AddPanel(name, canvas, false, {420, 300});
    widgets.AddText(name + "Title", panel->transform(), {0, 110}, title);
    return panel;
}

// The player's own HUD, reduced to what this flow uses: no mission clock, kill count,
// companion or capture flag, and only the weapon in hand (no weapon panel or grenades).
void PlayerControls(const fps::PlayerRig& rig, const Hud& hud) {
    // These are switched off and not destroyed, so the references in hud still point to live
    // objects when BindPlayer receives it below.
    for (GameObject* unused : {hud.clock->gameObject(), hud.remaining->gameObject(), hud.companionImage->gameObject(),
                               hud.companionHealthBar->gameObject(), hud.weaponBtn->gameObject()})
        unused->SetActive(false);
    // Looked up by name under the HUD root, and skipped when there is no such child.
    if (Transform* grenade = hud.ui->transform()->Find("GrenadeBtn")) grenade->gameObject()->SetActive(false);
    // Binding comes before the taps because it yields the controller that the medic kit button
    // calls. Auto fire goes straight to the rig's player instead.
    CustomCharacterController* controller = BindPlayer(rig, hud);
    OnTap(hud.medicKitBtn.get(), controller, [](CustomCharacterController& cc) { cc.RefillPlayerHealth(); });
    OnTap(hud.autoShootBtn.get(), rig.player.get(), [](fps::FPSPlayer& p) { p.ToggleAutoFire(); });
}

}  // namespace

// The rig must already hold its player and camera, since both are used without a check. The
// controller sits on a root object of its own, outside the canvas.
UIController* BuildObjectiveHud(const fps::PlayerRig& rig) {
    GameObject* canvas = SceneWidgets::AddCanvas("GameplayCanvas");
    Transform* c = canvas->transform();
    auto* ui = GameObject::Create("UIController")->AddComponent<UIController>();

    const Hud hud = BuildHud(c);
    PlayerControls(rig, hud);
    ui->playerControlsObj = hud.ui;
    ui->pauseBtn = hud.pauseBtn;
    // This component goes onto the rig's own camera, so the call changes the rig as well as
    // building the canvas.
    ui->cameraControl = rig.camera->AddComponent<fps::CameraView>();

    // A container the size of the canvas for the clock, enemy count, headshot text and view
    // button, so that gamePlayUIObj can switch them together, apart from the player's controls.
    GameObject* objectiveHud = widgets.Widget("ObjectiveHUD", c, {0, 0}, {800, 480});
    Transform* oh = objectiveHud->transform();
    ui->gamePlayUIObj = objectiveHud;
    GameObject* timePanel = widgets.Widget("TimePanel", oh, {0, 215}, {140, 36});
    ui->TimePanel = timePanel;
    ui->timeTxt = widgets.AddText("timeTxt", timePanel->transform(), {0, 0}, "00:00", {120, 30});
    GameObject* countObj = widgets.Widget("EnemyCountObj", oh, {300, 215}, {140, 36});
    ui->EnemyCountObj = countObj;
    widgets.AddText("EnemyCountLabel", countObj->transform(), {-30, 0}, "Enemies", {80, 30});
    ui->enemyCountTxt = widgets.AddText("enemyCountTxt", countObj->transform(), {40, 0}, "0", {40, 30});
    ui->headshotTxt = widgets.AddText("headshotTxt", oh, {0, 120}, "Headshot!", {200, 40});
    ui->headshotTxt->gameObject()->SetActive(false);
    ui->changeViewBtn = widgets.AddButton("changeViewBtn", oh, {-330, 120}, "View", {80, 40});

    GameObject* objective = Panel("ObjectivePanel", c, "Objective");
    ui->ObjectivePanel = objective;
    ui->ObjectivesTxt = widgets.AddText("ObjectivesTxt", objective->transform(), {0, 20}, "", {380, 120});
    ui->OkBtn = widgets.AddButton("OkBtn", objective->transform(), {0, -110}, "OK");

    // Pause and the two results are the in-game panel (home, replay, resume or next, the
    // switches and the look slider), which also shows the top bar while it is up.
    auto* look = rig.camera->GetComponent<fps::LookController>();
    // The three panels differ only in name, title and options: pause offers resume, complete
    // offers next, and failed offers neither. All share the same look controller.
    ui->PausePanel = BuildGamePlayPanel(c, "PausePanel", "Paused", {.resume = true}, look)->gameObject();
    GamePlayPanel* complete = BuildGamePlayPanel(c, "LevelCompletePanel", "Level Complete", {.next = true}, look);
    ui->LevelCompletePanel = complete->gameObject();
    // The reward and kill texts are taken from the complete panel alone, so values written through
    // these fields do not reach the failed panel.
    ui->rewardTxt = complete->RewardsTxt;
    ui->enemyKillsTxt = complete->enemykillsTxt;
    ui->headshotCountTxt = complete->headshotCountTxt;
    ui->LevelFailedPanel = BuildGamePlayPanel(c, "LevelFailedPanel", "Level Failed", {}, look)->gameObject();

    GameObject* loading = widgets.AddPanel("LoadingPanel", c, true);
    widgets.AddText("LoadingText", loading->transform(), {0, 0}, "Loading...");
    ui->LoadingPanel = loading;

    // Added last so that it covers everything else on the canvas. It starts transparent and
    // switched off, and ignores raycasts so that taps pass through it during a fade.
    Image* fader = widgets.AddImage("FaderImg", c, {0, 0}, "", {800, 480});
    fader->color = Color{0, 0, 0, 0};
    fader->raycastTarget = false;
    fader->gameObject()->SetActive(false);
    ui->FaderImg = fader;
    return ui;
}
