// The gameplay scene's additions: the infinite mode, flags, doors and the infinite-mode
// fail panel's figures.
#include "scenes/gameplay/additions.h"

#include "mission/automate_level_manager.h"
#include "mission/bullets_all_pickup.h"
#include "mission/custom_character_controller.h"
#include "mission/decrease_enemy_counter.h"
#include "mission/enemy_counter.h"
#include "mission/fail_panel_infinit_mode.h"
#include "mission/game_stat.h"
#include "mission/missile_add_force.h"
#include "mission/pickup_coins.h"
#include "mission/rocket_launcher.h"
#include "mission/small_behaviours.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "scenes/gameplay/kit_sounds.h"
#include "scenes/scene_widgets.h"

using namespace engine;

namespace {

constexpr int kDroppedAmmo = 30;  // rounds in an ammunition pickup an enemy leaves

// --- widgets ---

const SceneWidgets widgets{{.widget = {160, 40}, .text = {160, 40}}};

// Gives null when there is no HUD; the fail panel is then created without a parent.
Transform* HudParent(const GameplayParts& parts) { return parts.hud ? parts.hud->transform() : nullptr; }

// The common base of flags and pickups: a tagged object with a trigger sphere, to which the caller
// adds the behaviour. A null tag leaves the object's tag as it is, as weapon pickups do.
GameObject* TriggerObject(const std::string& name, Transform* parent, Vector3 position, const char* tag, float radius) {
    GameObject* g = GameObject::Create(name, parent);
    if (tag) g->setTag(tag);
    g->transform()->setPosition(position);
    auto* c = g->AddComponent<SphereCollider>();
    c->setIsTrigger(true);
    c->setRadius(radius);
    return g;
}

fps::Clip ClipNamed(const std::string& name) { return AudioClips::Get(name); }

}  // namespace

// Wraps the kit's template instead of changing it: the new builder first runs the kit's own, then
// adds the counter component to the root it returns. `base` is captured by value because the
// builder runs after this function has returned.
Template CountedEnemyTemplate(fps::CharacterDef def) {
    Template base = fps::MakeCharacterTemplate(std::move(def));
    return Template{base.name, [base] {
                        GameObject* g = base.build();
                        g->AddComponent<DecreaseEnemyCounter>();
                        return g;
                    }};
}

// Builds the points first, then the spawner that refers to them, then adjusts the enemy counter,
// and adds the flags and the fail panel last. The player, camera and counter come from `parts`;
// the camera and the counter may be absent, and their wiring is then skipped.
AutomateLevelManager* AddInfiniteMode(const GameplayParts& parts, const InfiniteContent& content) {
    WakeScope wiring;
    // Looked up by name so that a scene which already has the manager does not get a second one.
    if (!GameObject::Find("NPC Manager")) fps::BuildNPCManager();
    GameObject* root = GameObject::Create("InfiniteMode");

    GameObject* starts = GameObject::Create("PlayerSpawnPoints", root->transform());
    std::vector<Ref<GameObject>> startPoints;
    for (std::size_t i = 0; i < content.playerSpawnPoints.size(); ++i) {
        GameObject* p = GameObject::Create("PlayerSpawnPoint " + std::to_string(i), starts->transform());
        // Position and rotation are local to the parent made above, which is itself a child of
        // "InfiniteMode". The lists keep the order of the content.
        p->transform()->setLocalPosition(content.playerSpawnPoints[i].position);
        p->transform()->setLocalRotation(Quaternion::Euler(content.playerSpawnPoints[i].euler));
        startPoints.emplace_back(p);
    }
    GameObject* spawns = GameObject::Create("NPCSpawnPoints", root->transform());
    std::vector<Ref<GameObject>> spawnPoints;
    for (std::size_t i = 0; i < content.enemySpawnPoints.size(); ++i) {
        GameObject* p = GameObject::Create("NPCSpawnPoint " + std::to_string(i), spawns->transform());
        p->transform()->setLocalPosition(content.enemySpawnPoints[i]);
        spawnPoints.emplace_back(p);
    }

    auto* spawner = GameObject::Create("AutomateLevelManager", root->transform())->AddComponent<AutomateLevelManager>();
    spawner->fps_Player = parts.rig.root;
    if (parts.rig.camera) spawner->playerLook = parts.rig.camera->GetComponent<fps::LookController>();
    // Both lists are handed over here and must not be used further down.
    spawner->player_Spawn_Points = std::move(startPoints);
    spawner->npc_Spawn_Points = std::move(spawnPoints);
    // The kind is taken by value: it is passed on to be given its sounds and then moved into the
    // template, while `content` is const and has to stay unchanged.
    for (fps::CharacterDef kind : content.enemyKinds) {
        GiveCharacterSounds(kind, KitSounds().enemy, KitSounds());
        spawner->types_OF_NPC.push_back(CountedEnemyTemplate(std::move(kind)));
    }
    // These two lists run in parallel, one entry per level. Levels with 5 and 8 enemies and damage
    // 2 and 3 give 5, 8 in one list and 2, 3 in the other, so both must be extended together.
    for (const auto& level : content.levels) {
        spawner->total_Enemies_Per_Level.push_back(level.enemies);
        spawner->damageToPlayer.push_back(level.damageToPlayer);
    }
    spawner->time_Before_Start_Spawning = content.timeBeforeStartSpawning;
    spawner->time_BTW_NPC_Spawns = content.timeBetweenSpawns;

    if (EnemyCounter* counter = parts.counter.get()) {
        // The kill count starts at 0 at every level index, and no kill count ever means the
        // story's "all dead": the flag timer is not started from the count.
        counter->LevelEnemies.assign(content.levels.size(), 0);
        counter->isDisableFlagIndicator = false;
        // The spawner gets the same grenade weapon and label that the counter already holds.
        // Without a counter these two fields keep their defaults.
        spawner->gernadeWeaaponBehaviour = counter->gernadeWeaaponBehaviour;
        spawner->gernadeLeftText = counter->gernadeLeftText;
    }
    AddFlags(parts, content.flags);
    AddInfiniteFailPanel(parts);
    return spawner;
}

std::vector<GameObject*> AddFlags(const GameplayParts& parts, const std::vector<FlagDef>& flags) {
    WakeScope wiring;
    std::vector<GameObject*> out;
    // Returning before the parent is made keeps an empty "Flags" object out of scenes that have no
    // flags.
    if (flags.empty()) return out;
    GameObject* parent = GameObject::Create("Flags");
    for (std::size_t i = 0; i < flags.size(); ++i) {
        GameObject* flag =
            TriggerObject("Flag " + std::to_string(i), parent->transform(), flags[i].position, "Flag", flags[i].radius);
        auto* item = flag->AddComponent<minimap::MinimapItem>();
        // The icon and the circle are children of the flag, so they move with it and go when it is
        // destroyed.
        item->icon = GameObject::Create("MinimapIcon", flag->transform());
        item->circleArea = GameObject::Create("MinimapCircleArea", flag->transform());
        // Flags are appended, not assigned. A flag's index here equals its index in levelFlags
        // just when that list was empty before the call.
        if (parts.counter) parts.counter->levelFlags.emplace_back(flag);
        out.push_back(flag);
    }
    return out;
}

// The name must match exactly; "Coins" would give the empty template. The builders capture nothing
// and look up their clip each time an object is built.
Template DropTemplate(const std::string& kind) {
    if (kind == "coins")
        return Template{"Dropped Coins", [] {
                            // Made at the origin without a parent, since the place of a drop is
                            // not known here. The coin amount is not set either, so the default of
                            // PickupCoins applies, unlike for the coins AddLevelObjects places.
                            GameObject* g = TriggerObject("Dropped Coins", nullptr, {}, "pickupcoins", 0.8f);
                            g->AddComponent<PickupCoins>()->pickupSound = ClipNamed(KitSounds().coinsPickup);
                            return g;
                        }};
    if (kind == "ammo")
        return Template{"Dropped Ammo", [] {
                            GameObject* g = TriggerObject("Dropped Ammo", nullptr, {}, "pickupbullets", 0.8f);
                            auto* bullets = g->AddComponent<BulletsAllpickup>();
                            bullets->ammoToAdd = kDroppedAmmo;
                            bullets->pickupSound = ClipNamed(KitSounds().ammoPickup);
                            return g;
                        }};
    return {};
}

// `def` is copied into the builder, because missiles are built long after the level content it
// came from may be gone.
Template MissileTemplate(const RocketLauncherDef& def) {
    return Template{"Missile", [def] {
                        GameObject* m = GameObject::Create("Missile");
                        auto* body = m->AddComponent<Rigidbody>();
                        // Without gravity the missile keeps a straight line instead of dropping on
                        // its way.
                        body->setUseGravity(false);
                        m->AddComponent<SphereCollider>()->setRadius(0.2f);
                        auto* sound = m->AddComponent<AudioSource>(ClipNamed(KitSounds().missileBlast));
                        // The clip is the blast, so playing it on awake would sound the explosion
                        // at launch.
                        sound->playOnAwake = false;
                        m->AddComponent<EnableDisableAudio>();  // the sound switch covers the blast
                        auto* explosive = m->AddComponent<fps::ExplosiveObject>();
                        explosive->blast.radius = def.blastRadius;
                        explosive->blast.damage = def.blastDamage;
                        explosive->blast.fromPlayer = true;
                        GameObject* model = GameObject::Create("MissileModel", m->transform());
                        GameObject* effect = GameObject::Create("ImpactEffect", m->transform());
                        effect->AddComponent<ParticleSystem>();
                        // Starts inactive so that the impact particles do not show in flight.
                        // MissileAddForce receives both this object and the model below.
                        effect->SetActive(false);
                        auto* force = m->AddComponent<MissileAddForce>();
                        force->velocity = def.missileVelocity;
                        force->isDisableMissile = true;
                        force->missileModel = model;
                        force->particleEffect = effect;
                        return m;
                    }};
}

// Pickups go under "LevelObjects", while doors and flags get parents of their own from AddDoors
// and AddFlags. The rocket launcher comes last because its part can return early, and all other
// objects are in place by then.
void AddLevelObjects(const GameplayParts& parts, const LevelObjectsContent& content) {
    WakeScope wiring;
    GameObject* root = GameObject::Create("LevelObjects");
    Transform* r = root->transform();
    for (std::size_t i = 0; i < content.healthKits.size(); ++i) {
        GameObject* g =
            TriggerObject("HealthKit " + std::to_string(i), r, content.healthKits[i].position, "pickuphealthkit", 0.8f);
        auto* kit = g->AddComponent<fps::HealthPickup>();
        kit->healthToAdd = static_cast<float>(content.healthKits[i].amount);
        kit->pickupSound = ClipNamed(KitSounds().healthPickup);
    }
    for (std::size_t i = 0; i < content.coins.size(); ++i) {
        GameObject* g = TriggerObject("Coins " + std::to_string(i), r, content.coins[i].position, "pickupcoins", 0.8f);
        auto* coins = g->AddComponent<PickupCoins>();
        coins->CoinstoAdd = content.coins[i].amount;
        coins->pickupSound = ClipNamed(KitSounds().coinsPickup);
    }
    for (std::size_t i = 0; i < content.bullets.size(); ++i) {
        GameObject* g =
            TriggerObject("Bullets " + std::to_string(i), r, content.bullets[i].position, "pickupbullets", 0.8f);
        auto* bullets = g->AddComponent<BulletsAllpickup>();
        bullets->ammoToAdd = content.bullets[i].amount;
        bullets->pickupSound = ClipNamed(KitSounds().ammoPickup);
    }
    for (std::size_t i = 0; i < content.weaponPickups.size(); ++i) {
        const WeaponPickupDef& w = content.weaponPickups[i];
        // The name holds the weapon number and then the index, so two pickups of one weapon stay
        // distinct: weapon 3 at index 1 becomes "WeaponPickup 3 1".
        GameObject* g = TriggerObject("WeaponPickup " + std::to_string(w.weaponNumber) + " " + std::to_string(i), r,
                                      w.position, nullptr, 0.8f);
        auto* pickup = g->AddComponent<fps::WeaponPickup>();
        pickup->weaponNumber = w.weaponNumber;
        pickup->pickupSound = ClipNamed(KitSounds().weaponPickup);
    }
    AddDoors(content.doors);
    AddFlags(parts, content.flags);

    // From here on everything belongs to the launcher. Objects that every level needs must be
    // added above this line, or levels without a launcher would lose them.
    if (!content.withRocketLauncher) return;
    // The search includes inactive children, as a carried weapon that is not in hand may be
    // switched off. The loop does not stop at a match, so if two weapons share the number the last
    // one is used.
    fps::WeaponBehavior* weapon = nullptr;
    if (parts.rig.weapons)
        for (auto* w : parts.rig.weapons->GetComponentsInChildren<fps::WeaponBehavior>(true))
            if (w->weaponNumber == content.rocketLauncher.weaponNumber) weapon = w;
    // A missing weapon is not fatal: the level goes on with its pickups, doors and flags, and a
    // warning is logged.
    if (!weapon) {
        Log::Warning("The player carries no weapon " + std::to_string(content.rocketLauncher.weaponNumber) +
                     "; the level has no rocket launcher");
        return;
    }
    GameObject* launcherObject = weapon->gameObject();
    auto* launcher = launcherObject->AddComponent<RocketLauncher>();
    launcher->rocketLauncherWeaponBehaviour = weapon;
    launcher->nextFireTime = content.rocketLauncher.nextFireTime;
    launcher->missile = MissileTemplate(content.rocketLauncher);
    GameObject* spawn = GameObject::Create("MissileSpawnPoint", launcherObject->transform());
    // A child of the launcher, 1.2 units ahead along its local z axis, so the point follows the
    // weapon as the player turns.
    spawn->transform()->setLocalPosition({0, 0, 1.2f});
    // The launcher turns each missile 90 degrees about x under this point; the point is
    // turned back so the missile flies along the barrel, not into the ground at the feet.
    spawn->transform()->setLocalRotation(Quaternion::Euler({-90.0f, 0, 0}));
    launcher->spawnPoint = spawn->transform();
    GameObject* dust = GameObject::Create("LauncherDust", launcherObject->transform());
    auto* particles = dust->AddComponent<ParticleSystem>();
    // Keeps the dust from puffing as soon as the object wakes; the launcher holds the system and
    // can play it.
    particles->playOnAwake = false;
    launcher->dustParticleSystem = particles;
    // An animator already on the weapon is reused, and one is added when there is none, so the
    // field is set in both cases.
    launcher->rocketLauncherAnim = launcherObject->GetComponent<Animator>() ? launcherObject->GetComponent<Animator>()
                                                                            : launcherObject->AddComponent<Animator>();
    // The HUD's buttons, shown or not yet.
    auto hudButton = [&](const char* name) { return parts.hud ? ui::Find(name, ui::Scope::All) : nullptr; };
    // Without a HUD the lookup gives null, so both button blocks are skipped and the launcher
    // keeps its other wiring.
    if (GameObject* fire = hudButton("FireBtn")) {
        launcher->fireButton = fire->GetComponent<Button>();
        // Shown in the fire button's place while the launcher cannot fire.
        GameObject* dummy = widgets.Widget("DummyFireBtn", fire->transform()->parent(), {0, 0}, {120, 120});
        // The dummy shares the fire button's parent, so copying position and size lays it over the
        // button. If the button has no UiRect, the dummy stays at 0, 0 with a size of 120 by 120.
        if (auto* rect = fire->GetComponent<UiRect>()) {
            dummy->GetComponent<UiRect>()->anchoredPosition = rect->anchoredPosition;
            dummy->GetComponent<UiRect>()->sizeDelta = rect->sizeDelta;
        }
        dummy->AddComponent<Image>(Sprite("fire_disabled"));
        dummy->SetActive(false);
        launcher->dummyFireButton = dummy;
    }
    if (GameObject* autoFire = hudButton("AutoShootBtn")) launcher->AutoFireBtn = autoFire;
}

// Builds the doors in list order and returns them in that order. Their box is not made a trigger,
// unlike the spheres of flags and pickups, so a closed door blocks the way.
std::vector<GameObject*> AddDoors(const std::vector<DoorDef>& doors) {
    WakeScope wiring;
    std::vector<GameObject*> out;
    if (doors.empty()) return out;
    GameObject* parent = GameObject::Create("Doors");
    for (std::size_t i = 0; i < doors.size(); ++i) {
        GameObject* door = GameObject::Create("Door " + std::to_string(i), parent->transform());
        door->setTag("Door");
        door->transform()->setPosition(doors[i].position);
        door->AddComponent<BoxCollider>()->setSize(doors[i].size);
        // The opening animation waits, switched off, until the player touches the door.
        door->AddComponent<Animator>()->setEnabled(false);
        out.push_back(door);
    }
    return out;
}

// Works in two steps: find or make the panel, then add the figures if they are missing. A panel
// made here is stored in the outcome controller, so a later call finds it; with no outcome
// controller there is nowhere to store it and each call makes another.
GameObject* AddInfiniteFailPanel(const GameplayParts& parts) {
    WakeScope wiring;
    GameObject* panel = parts.outcome ? parts.outcome->FailPanelInifiniteMode.get() : nullptr;
    const bool made = panel == nullptr;
    if (made) {
        panel = widgets.Widget("FailPanelInifiniteMode", HudParent(parts), {0, 0}, {800, 480});
        panel->AddComponent<Image>(Sprite("fail_panel"));
        auto* restart =
            widgets.AddIconButton("InfiniteRestartBtn", panel->transform(), {80, -180}, "btn_restart", {120, 120});
        // The outcome controller is looked up at the tap instead of being captured, so the
        // listener does not hold a pointer to an object that may have been destroyed. When none is
        // set the tap does nothing.
        restart->onClick.AddListener([] {
            if (auto* outcome = GameStat::instance->get()) outcome->Restart();
        });
        auto* home = widgets.AddIconButton("InfiniteHomeBtn", panel->transform(), {-80, -180}, "btn_home", {120, 120});
        home->onClick.AddListener([] {
            if (auto* outcome = GameStat::instance->get()) outcome->Home();
        });
        // Just a panel made here is hidden; one that already existed keeps its state.
        panel->SetActive(false);
        if (parts.outcome) parts.outcome->FailPanelInifiniteMode = panel;
    }
    // Guards against a repeated call, which would otherwise lay a second set of labels and figures
    // over the first.
    if (panel->GetComponent<FailPanelInfinitMode>()) return panel;
    auto* figures = panel->AddComponent<FailPanelInfinitMode>();
    Transform* t = panel->transform();
    widgets.AddText("InfiniteFailText", t, {0, 200}, "MISSION FAILED");
    widgets.AddText("EnemyKillsLabel", t, {-200, 60}, "Enemies Killed");
    widgets.AddText("FlagsCapturedLabel", t, {-200, -20}, "Flags Captured");
    widgets.AddText("PreviousLabel", t, {50, 120}, "Best");
    widgets.AddText("CurrentLabel", t, {200, 120}, "This Run");
    // The figures form a grid: x 50 is the best result and x 200 this run, y 60 is kills and y -20
    // flags. The text at 200, -20 is therefore the flags captured in this run. Moving a column or
    // row means moving its label above as well.
    figures->previousEnemyKillsText = widgets.AddText("previousEnemyKillsText", t, {50, 60});
    figures->currentEnemyKillsText = widgets.AddText("currentEnemyKillsText", t, {200, 60});
    figures->previousFlagsCapturedText = widgets.AddText("previousFlagsCapturedText", t, {50, -20});
    figures->currentFlagsCapturedText = widgets.AddText("currentFlagsCapturedText", t, {200, -20});
    return panel;
}
