// A small player-side scene for the player controller and its kit hooks: the outcome
// controller with the enemy counter beside it (scope overlay, collected note, weapon panel,
// fire buttons), a player rig holding weapons 1, 5, 6, 8 and 9, the controller on the rig's
// root with its medikit button and text, and a sound manager with the clips the controller
// asks for. Build() wakes it all and runs one frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mission/custom_character_controller.h"
#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/kits/fps/fps.h"
#include "platform/physics/physics.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

struct CharacterScene {
    engine::Ref<GameStat> outcome;
    engine::Ref<EnemyCounter> counter;
    engine::Ref<CustomCharacterController> controller;
    engine::Ref<TarkSoundManager> sound;
    engine::fps::PlayerRig rig;
    engine::Ref<engine::GameObject> zoomImage, weaponPanel, medicKitButton;
    engine::Ref<engine::Text> collectedText, medicKitText;
    std::vector<engine::Ref<engine::GameObject>> fireBtns;

    static engine::fps::WeaponDef Weapon(int number) {
        engine::fps::WeaponDef d;
        d.weaponNumber = number;
        d.name = "Weapon" + std::to_string(number);
        return d;
    }

    void Build(bool withSoundManager = true) {
        InstallMissionKitHooks();
        {
            engine::WakeScope scope;
            if (withSoundManager) {
                auto* g = engine::GameObject::Create("TarkSoundManager");
                for (int i = 0; i < 2; ++i) g->AddComponent<engine::AudioSource>()->playOnAwake = false;
                auto* m = g->AddComponent<TarkSoundManager>();
                for (const char* clip : {"pickup_health", "terminal_hacked"})
                    m->audioClips.push_back(std::make_shared<engine::AudioClip>(engine::AudioClip{clip, 1.0, {}}));
                m->_Clip_Btnclick = std::make_shared<engine::AudioClip>(engine::AudioClip{"btn_click", 0.2, {}});
                sound = m;
            }

            engine::fps::PlayerRigDef def;
            for (int n : {1, 5, 6, 8, 9}) def.weapons.push_back(Weapon(n));
            rig = engine::fps::BuildPlayerRig(def);
            rig.player->invulnerable = true;

            auto* canvas = engine::GameObject::Create("Canvas");
            auto panel = [&](const std::string& name, bool shown) {
                auto* g = engine::GameObject::Create(name, canvas->transform());
                g->SetActive(shown);
                return g;
            };
            rig.player->healthBar = panel("HealthBar", true)->AddComponent<engine::Image>();
            auto* statObject = engine::GameObject::Create("GameStat");
            auto* s = statObject->AddComponent<GameStat>();
            s->fPSPlayer = rig.player;
            zoomImage = s->zoomImage = panel("zoomImage", false);
            weaponPanel = s->weaponSelectionPanel = panel("weaponSelectionPanel", false);
            auto* collected = panel("CollectedText", false);
            collectedText = s->CollectedText = collected->AddComponent<engine::Text>();
            for (int i = 0; i < 2; ++i) s->fireBtns.push_back(panel("FireBtn" + std::to_string(i), true));
            fireBtns = s->fireBtns;
            outcome = s;
            counter = statObject->AddComponent<EnemyCounter>();

            auto* c = rig.root->AddComponent<CustomCharacterController>();
            c->fpSPlayer = rig.player;
            c->playerWeapons = rig.weapons;
            medicKitButton = panel("MedicKitBtn", true);
            medicKitButton->AddComponent<engine::Image>();
            c->medicKitUIAnimator = medicKitButton->AddComponent<engine::Animator>();
            medicKitText = c->medicKitText = panel("medicKitText", true)->AddComponent<engine::Text>();
            controller = c;
        }
        engine::Runtime::Current().StepFrames(1);
    }

    // The clip the sound manager's effects channel played last ("" when none).
    std::string LastSound() const {
        if (!sound || !sound->_audioSourceSFX || !sound->_audioSourceSFX->clip) return "";
        return sound->_audioSourceSFX->clip->name;
    }

    // An object tagged `tag` with a collider, parked far from the player so its behaviours
    // can first run; Arrive() then puts it on the player, and the next physics step reports
    // the contact to the player's collider.
    engine::GameObject* Touching(const std::string& name, const std::string& tag, bool trigger) {
        auto* g = engine::GameObject::Create(name);
        g->setTag(tag);
        g->transform()->setPosition(rig.root->transform()->position() + engine::Vector3{0, 500, 0});
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->setIsTrigger(trigger);
        return g;
    }
    void Arrive(engine::GameObject* g) const { g->transform()->setPosition(rig.root->transform()->position()); }
};
