// An outcome scene for the mission outcome tests: the gameplay scene's own outcome panels,
// stats panel and overlays (gift, rating) under one canvas, stand-ins for the HUD pieces the
// outcome controller touches, and a player rig with one weapon. Build() wakes it all.
#pragma once

#include <string>

#include "frontend/rate_us_panel_new.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "platform/kits/fps/fps.h"
#include "scenes/gameplay/outcome_panels.h"
#include "scenes/scene_widgets.h"
#include "state/game_configuration.h"
#include "wallet/gift_panel.h"

struct GameStatScene {
    engine::Ref<GameStat> stat;
    engine::Ref<GiftPanel> gift;
    engine::Ref<RateUsPanelNew> rateUs;
    engine::Ref<engine::fps::FPSPlayer> player;
    engine::Ref<engine::GameObject> canvas;

    static engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, bool shown = false) {
        auto* g = engine::GameObject::Create(name, parent->transform());
        g->SetActive(shown);
        return g;
    }

    // Builds the scene in the scene being built (or the active one) and returns the controller.
    GameStat* Build(std::vector<int> rewards = {100, 200, 300, 400, 500, 600}) {
        InstallMissionKitHooks();  // as the gameplay scene's builder does first
        engine::WakeScope scope;
        engine::fps::PlayerRigDef rigDef;
        rigDef.weapons.push_back(engine::fps::WeaponDef{});
        auto rig = engine::fps::BuildPlayerRig(rigDef);
        rig.player->invulnerable = true;
        player = rig.player;

        canvas = SceneWidgets::AddCanvas("Canvas");
        engine::Transform* root = canvas->transform();
        // The gameplay scene's own panels, texts and buttons.
        auto* s = BuildOutcomePanels(root, "").stat.get();
        stat = s;
        s->fPSPlayer = rig.player;
        s->RewardOfLevels = std::move(rewards);
        // A mark the talent strip's figures replace, so a test sees which ones it wrote.
        for (auto* text : {&s->health, &s->moreCoins, &s->moreBullets, &s->rapidReload, &s->rapidFire, &s->morePower})
            (*text)->text = "-";
        BuildStatsPanel(root, *s);
        Overlays overlays = BuildOverlays(root, *s);
        gift = overlays.gift;
        rateUs = overlays.rateUs;
        s->headShotImage = Panel(canvas.get(), "headShotImage");
        for (int i = 0; i < 2; ++i) s->fireBtns.push_back(Panel(canvas.get(), "FireBtn" + std::to_string(i), true));
        return s;
    }

    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
};
