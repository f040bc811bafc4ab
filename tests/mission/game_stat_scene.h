// A hand-built outcome scene for the mission outcome tests: the outcome controller with its
// panels, texts and buttons as named objects (all panels hidden), the gift panel and the
// rating panel wired to it, and a player rig with one weapon. Build() wakes it all.
#pragma once

#include <string>

#include "frontend/rate_us_panel_new.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "platform/kits/fps/fps.h"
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
    static engine::Text* Label(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create(name, parent->transform())->AddComponent<engine::Text>();
    }

    // Builds the scene in the scene being built (or the active one) and returns the controller.
    GameStat* Build(std::vector<int> rewards = {100, 200, 300, 400, 500, 600}) {
        InstallMissionKitHooks();   // as the wave manager does first in a gameplay scene
        engine::WakeScope scope;
        engine::fps::PlayerRigDef rigDef;
        rigDef.weapons.push_back(engine::fps::WeaponDef{});
        auto rig = engine::fps::BuildPlayerRig(rigDef);
        rig.player->invulnerable = true;
        player = rig.player;

        canvas = engine::GameObject::Create("Canvas");
        auto* root = canvas.get();
        auto* s = engine::GameObject::Create("GameStat")->AddComponent<GameStat>();
        stat = s;
        s->fPSPlayer = rig.player;
        s->RewardOfLevels = std::move(rewards);
        s->RewardText = Label(root, "RewardText");
        s->CompletePanel = Panel(root, "CompletePanel");
        s->StatsPanel = Panel(root, "StatsPanel");
        s->FailPanel = Panel(root, "FailPanel");
        s->FailPanelInifiniteMode = Panel(root, "FailPanelInifiniteMode");
        s->PausePanel = Panel(root, "PausePanel");
        s->LoadingPanel = Panel(root, "LoadingPanel");
        s->weaponSelectionPanel = Panel(root, "weaponSelectionPanel");
        s->headShotImage = Panel(root, "headShotImage");
        s->moreCoinsBtn = Panel(root, "moreCoinsBtn");
        s->moreCoinsText = Label(s->moreCoinsBtn.get(), "moreCoinsText");
        for (int i = 0; i < 2; ++i) s->fireBtns.push_back(Panel(root, "FireBtn" + std::to_string(i), true));

        s->talentsBar = Panel(root, "talentsBar");
        s->talentsBarForPause = Panel(root, "talentsBarForPause");
        struct Entry { engine::Ref<engine::GameObject>* object; engine::Ref<engine::Text>* text; const char* name; };
        const Entry entries[] = {{&s->healthObject, &s->health, "health"},
                                 {&s->moreCoinsObject, &s->moreCoins, "moreCoins"},
                                 {&s->moreBulletsObject, &s->moreBullets, "moreBullets"},
                                 {&s->rapidReloadObject, &s->rapidReload, "rapidReload"},
                                 {&s->rapidFireObject, &s->rapidFire, "rapidFire"},
                                 {&s->morePowerObject, &s->morePower, "morePower"}};
        for (const auto& e : entries) {
            *e.object = Panel(s->talentsBar.get(), std::string(e.name) + "Object");
            *e.text = Label(e.object->get(), e.name);
            e.text->get()->text = "-";
        }

        auto* tryBtn = Panel(root, "tryWeaponBtn");
        tryBtn->AddComponent<engine::Button>();
        s->tryWeaponBtn = tryBtn;
        s->tryWeaponImage = engine::GameObject::Create("tryWeaponImage", tryBtn->transform())->AddComponent<engine::Image>();
        s->watchVideoImage = engine::GameObject::Create("watchVideoImage", tryBtn->transform())->AddComponent<engine::Image>();
        s->weaponSrpites = {engine::Sprite("CQ16"), engine::Sprite("M64C"), engine::Sprite("PDR"), engine::Sprite("AMRIFLE")};
        auto* doubleBtn = engine::GameObject::Create("doubleRewardedVideoBtn", root->transform())->AddComponent<engine::Button>();
        doubleBtn->setInteractable(false);
        s->doubleRewardedVideoBtn = doubleBtn;

        auto* giftObject = Panel(root, "giftPanel");
        auto* g = giftObject->AddComponent<GiftPanel>();
        g->mediKitSprite = engine::Sprite("medikit");
        g->grenadeSprite = engine::Sprite("grenade");
        g->giftImage = engine::GameObject::Create("giftImage", giftObject->transform())->AddComponent<engine::Image>();
        gift = g;
        s->giftPanel = giftObject;

        auto* rateObject = Panel(root, "RateUsPanel");
        auto* r = rateObject->AddComponent<RateUsPanelNew>();
        for (int i = 0; i < 5; ++i) r->fillStars.push_back(Panel(rateObject, "fillStar" + std::to_string(i), true));
        r->yesBTN = Panel(rateObject, "yesBTN");
        r->noBTN = Panel(rateObject, "noBTN");
        rateUs = r;
        s->RateUsPanel = rateObject;
        return s;
    }

    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
};
