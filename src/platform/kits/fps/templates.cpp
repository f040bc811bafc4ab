// Building the kit's rigs. Everything is created inside a wake scope, so the components see
// each other wired when they first wake.
#include "platform/kits/fps/templates.h"

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/runtime.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/pickups.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/weapons.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace engine::fps {
namespace {

// `root` and everything below it on `layer`.
void PutOnLayer(GameObject* root, int layer) {
    root->setLayer(layer);
    Transform* t = root->transform();
    // The recursion covers only children that exist now, so the builders call this last, once the
    // whole rig is in place.
    for (int i = 0; i < t->childCount(); ++i) PutOnLayer(t->GetChild(i)->gameObject(), layer);
}

// An empty name means no sound and gives a null clip, so whoever plays the clip has to test it
// first.
Clip ClipNamed(const std::string& name) { return name.empty() ? nullptr : AudioClips::Get(name); }

void ApplyWeaponDef(WeaponBehavior& w, const WeaponDef& d) {
    w.weaponNumber = d.weaponNumber;
    w.damage = d.damage;
    w.range = d.range;
    w.ammo = d.ammo;
    w.maxAmmo = d.maxAmmo;
    w.bulletsPerClip = d.bulletsPerClip;
    // The magazine starts full and the spare rounds come on top of it: the default definition
    // gives 30 loaded and 90 spare, 120 in all. Out-of-range values are copied as they are and
    // limited later by WeaponBehavior::Start.
    w.bulletsLeft = d.bulletsPerClip;
    w.reloadTime = d.reloadTime;
    w.fireRate = d.fireRate;
    w.haveWeapon = d.haveWeapon;
    w.cycleSelect = d.cycleSelect;
    w.isGrenade = d.isGrenade;
    w.withoutReload = d.withoutReload;
    w.projectile = d.projectile;
    w.fireSound = ClipNamed(d.fireSound);
    w.reloadSound = ClipNamed(d.reloadSound);
    w.switchSound = ClipNamed(d.switchSound);
    w.aimSound = ClipNamed(d.aimSound);
    w.blastSound = ClipNamed(d.blastSound);
}

}  // namespace

PlayerRig BuildPlayerRig(const PlayerRigDef& def) {
    // Must stay alive through the whole function. PlayerWeapons::Awake gathers the weapons below
    // it and falls back to its own transform for aiming, so waking it as soon as it was added
    // would find no weapons and the wrong origin.
    WakeScope wiring;
    PlayerRig rig;
    GameObject* root = GameObject::Create(def.name);
    root->setTag("Player");
    root->transform()->setPosition(def.position);
    auto* body = root->AddComponent<Rigidbody>();
    // GroundWalker applies its own gravity through the velocity it sets, so the body's gravity
    // would be added on top.
    body->setUseGravity(false);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.4f);
    capsule->setHeight(1.8f);
    root->AddComponent<GroundWalker>()->body = body;
    auto* steps = root->AddComponent<Footsteps>();
    // Names that give no clip are dropped, so Footsteps takes turns among real clips only.
    for (const std::string& s : def.stepSounds)
        if (Clip c = ClipNamed(s)) steps->stepSounds.push_back(std::move(c));
    steps->landSound = ClipNamed(def.landSound);
    auto* player = root->AddComponent<FPSPlayer>();
    player->hitPoints = def.hitPoints;
    player->maximumHitPoints = def.maximumHitPoints;
    player->painSound = ClipNamed(def.painSound);
    player->deathSound = ClipNamed(def.deathSound);

    GameObject* camera = GameObject::Create("Main Camera", root->transform());
    camera->setTag("MainCamera");
    camera->transform()->setLocalPosition({0, def.eyeHeight, 0});
    // Yaw goes to the root and pitch stays on the camera. GroundWalker sits on the root and reads
    // its yaw, so walking follows the view without tilting the capsule.
    camera->AddComponent<LookController>()->body = root->transform();

    GameObject* weaponsObj = GameObject::Create("Weapons", camera->transform());
    auto* weapons = weaponsObj->AddComponent<PlayerWeapons>();
    // Shots and thrown grenades start from the camera, so they go where the cross-hair points and
    // not where the weapon model sits.
    weapons->aimOrigin = camera->transform();
    weapons->firstWeapon = def.firstWeapon;
    for (const WeaponDef& d : def.weapons) {
        GameObject* w = GameObject::Create(d.name, weaponsObj->transform());
        ApplyWeaponDef(*w->AddComponent<WeaponBehavior>(), d);
        // Only the first weapon starts switched on. The others are still found, because the
        // holder's search includes inactive objects. If no definition has this number, all of them
        // start off and PlayerWeapons::Start picks a substitute.
        w->SetActive(d.weaponNumber == def.firstWeapon);
    }

    player->weapons = weapons;
    player->aimOrigin = camera->transform();
    if (def.withCrosshairCanvas) {
        // The canvas has no parent, so it is not part of the player's tree: the layer call below
        // does not reach it, and switching off the root does not hide it.
        GameObject* canvas = GameObject::Create("Crosshair Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* cross = GameObject::Create("Crosshair", canvas->transform());
        // This child order is the order in which FPSPlayer::CrosshairImages returns the images.
        for (const char* n : {"Top", "Bottom", "Left", "Right"}) {
            GameObject* part = GameObject::Create(n, cross->transform());
            part->AddComponent<Image>(Sprite{"crosshair"})->color = Color::green();
        }
        player->crosshair = cross;
        rig.crosshair = cross;
    }
    rig.root = root;
    rig.camera = camera;
    rig.player = player;
    rig.weapons = weapons;
    // Comes after the camera and weapons have been attached, so the whole tree gets the layer.
    PutOnLayer(root, kCharacterLayer);
    return rig;
}

// An enemy hunts the player and does not patrol. It keeps the default gun, so its character is
// built with a weapon pickup for number 9.
CharacterDef EnemyDef(std::string name) {
    CharacterDef d;
    d.name = std::move(name);
    d.faction = 2;
    d.huntPlayer = true;
    d.walkOnPatrol = false;
    return d;
}

// A team mate shares the player's faction, patrols and has 200 hit points, twice the default.
// Without a gun it gets neither a gun object nor a pickup template.
CharacterDef TeamMateDef(std::string name) {
    CharacterDef d;
    d.name = std::move(name);
    d.faction = NPCCharacter::kPlayerFaction;
    d.hitPoints = 200.0f;
    d.huntPlayer = false;
    d.walkOnPatrol = true;
    d.carriesGun = false;
    return d;
}

namespace {

GameObject* BuildCharacter(const CharacterDef& def) {
    GameObject* root = GameObject::Create(def.name);
    auto* npc = root->AddComponent<NPCCharacter>();
    npc->factionNum = def.faction;
    npc->huntPlayer = def.huntPlayer;
    npc->standWatch = def.standWatch;
    npc->walkOnPatrol = def.walkOnPatrol;
    npc->sightRange = def.sightRange;
    npc->attackRange = def.attackRange;
    npc->damagePerAttack = def.damagePerAttack;
    npc->timeBetweenAttacks = def.timeBetweenAttacks;
    npc->walkSpeed = def.walkSpeed;
    npc->runSpeed = def.runSpeed;
    npc->attackSound = ClipNamed(def.attackSound);

    auto* damage = root->AddComponent<CharacterDamage>();
    damage->hitPoints = def.hitPoints;
    damage->isHelicopter = def.isHelicopter;
    damage->removeBodyDelay = def.removeBodyDelay;
    damage->rewardItems = def.rewardItems;
    damage->deathSound = ClipNamed(def.deathSound);
    damage->painSound = ClipNamed(def.painSound);
    damage->animator = root->AddComponent<Animator>();

    // A copy, because the default parts may be added to it while the definition is reused for each
    // character the template builds.
    std::vector<BodyPartDef> parts = def.bodyParts;
    if (parts.empty()) {
        // The default torso spans heights -0.45 to 0.45 and the head 0.5 to 1.0. They do not
        // overlap, so a level shot meets one or the other.
        parts.push_back({"Body", {0, 0, 0}, 0.45f, 1.0f, ""});
        parts.push_back({"Head", {0, 0.75f, 0}, 0.25f, 2.0f, "headshot"});
    }
    for (const BodyPartDef& p : parts) {
        GameObject* g = GameObject::Create(p.name, root->transform());
        // FPSPlayer::AimRay looks for this tag to turn the cross-hair red and to auto-fire, so a
        // part without it would not be recognised as a target.
        g->setTag("Flesh");
        g->transform()->setLocalPosition(p.center);
        g->AddComponent<SphereCollider>()->setRadius(p.radius);
        auto* part = g->AddComponent<BodyPart>();
        part->damageMultiplier = p.damageMultiplier;
        // All parts point to the same CharacterDamage, so the character has one pool of hit points
        // wherever it is hit.
        part->receiver = damage;
        // Follows the name and not the loaded clip, so it is true even when the name yields no
        // clip.
        part->headShotClipSet = !p.headShotClip.empty();
        part->headShotClip = ClipNamed(p.headShotClip);
    }

    GameObject* text = GameObject::Create("DamageText", root->transform());
    text->transform()->setLocalPosition({0, 1.4f, 0});
    text->AddComponent<Text>();
    // Starts hidden; damageText keeps the reference so the text can still be reached while it is
    // off.
    text->SetActive(false);
    damage->damageText = text;

    if (def.carriesGun) {
        GameObject* gun = GameObject::Create("Gun", root->transform());
        gun->transform()->setLocalPosition({0.3f, 0.2f, 0.4f});
        damage->gun = gun;
        // Number and sound are copied into locals so the lambda can hold them by value. The pickup
        // may be built long after this function has returned.
        int number = def.gunWeaponNumber;
        damage->gunWeaponNumber = number;
        Clip sound = ClipNamed(def.gunPickupSound);
        damage->gunPickup = Template{def.name + " Gun Pickup", [number, sound] {
                                         GameObject* g = GameObject::Create("Weapon Pickup");
                                         auto* c = g->AddComponent<SphereCollider>();
                                         // A trigger does not block movement, so the player can
                                         // walk into the pickup and set off
                                         // WeaponPickup::OnTriggerEnter.
                                         c->setIsTrigger(true);
                                         c->setRadius(0.5f);
                                         auto* pickup = g->AddComponent<WeaponPickup>();
                                         pickup->weaponNumber = number;
                                         pickup->pickupSound = sound;
                                         return g;
                                     }};
    }
    PutOnLayer(root, kCharacterLayer);
    return root;
}

}  // namespace

Template MakeCharacterTemplate(CharacterDef def) {
    // Copied first because the capture on the next line moves the definition away. The template
    // then owns the definition, and the caller's may go.
    std::string name = def.name;
    return Template{name, [def = std::move(def)] { return BuildCharacter(def); }};
}

GameObject* BuildNPCManager() {
    GameObject* g = GameObject::Create("NPC Manager");
    g->AddComponent<NPCRegistry>();
    return g;
}

GameObject* BuildWaypointGroup(const std::string& name, const std::vector<Vector3>& points) {
    GameObject* group = GameObject::Create(name);
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* wp = GameObject::Create("Waypoint " + std::to_string(i), group->transform());
        // Sets world positions, so the points need no adjusting for the group's place. Children
        // keep the order of the list, and an empty list gives a group without children.
        wp->transform()->setPosition(points[i]);
    }
    return group;
}

}  // namespace engine::fps
