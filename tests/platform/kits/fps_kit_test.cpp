// Scenario tests of the first-person kit on the simulated clock: healing, head shots, the
// helicopter rule, the registry and its hooks, weapons, AI, the player's death and blasts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

using namespace engine;
using namespace engine::fps;

namespace {

struct KitWorld {
    // Declared first, so the runtime exists before the constructor body creates objects in it, and
    // it is the last member to be destroyed.
    Runtime rt;
    GameObject* manager = nullptr;
    NPCRegistry* registry = nullptr;
    // Hooks append here in the order they run, as a kind, a colon and the object's name, so tests
    // can compare whole sequences such as removed before enemyDied.
    std::vector<std::string> events;

    KitWorld() {
        AudioClips::Register("headshot", 0.5);
        manager = BuildNPCManager();
        registry = manager->GetComponent<NPCRegistry>();
        // The hooks keep a pointer to this KitWorld, so it must stay where it was built and not be
        // copied or moved while the kit can still call them. A test may replace a hook, but must
        // then record the event itself.
        Hooks().characterRemoved = [this](NPCCharacter& n) { events.push_back("removed:" + n.gameObject()->name()); };
        Hooks().enemyDied = [this](CharacterDamage& d) { events.push_back("enemyDied:" + d.gameObject()->name()); };
        Hooks().teamMateDied = [this](CharacterDamage& d) { events.push_back("mateDied:" + d.gameObject()->name()); };
        Hooks().headShot = [this](BodyPart& p, CharacterDamage&) {
            events.push_back("headShot:" + p.gameObject()->name());
        };
    }

    // The character is made from a template, the same route wave spawning uses, and faces along +z
    // because of the identity rotation.
    GameObject* Spawn(CharacterDef def, Vector3 at) {
        return Instantiate(MakeCharacterTemplate(std::move(def)), at, Quaternion::identity());
    }
    // A still target: no AI movement or attacks, so only the test's hits change it.
    GameObject* Dummy(std::string name, Vector3 at, float hp = 100.0f, int faction = 2) {
        CharacterDef d = EnemyDef(std::move(name));
        d.hitPoints = hp;
        // The default of 2 is an enemy that the registry lists. A dummy given kPlayerFaction is a
        // team mate and stays out of the list.
        d.faction = faction;
        d.huntPlayer = false;
        d.walkOnPatrol = false;
        d.sightRange = 0.0f;
        return Spawn(d, at);
    }
};

// The child has to exist, since the result of Find is used without a check. The rigs in these
// tests have parts named "Head" and "Body".
BodyPart* Part(GameObject* character, const char* name) {
    return character->transform()->Find(name)->gameObject()->GetComponent<BodyPart>();
}

}  // namespace

TEST(FpsPlayer, HealRulesBarAndColours) {
    struct Case {
        float hp, max, amount, expectHp;
        Color colour;
        const char* line;
    };
    const Color normal{0.2f, 0.9f, 1.0f, 1.0f};
    // With a maximum of 100 the cases sit on both sides of each colour change: 25 is still red and
    // 26 yellow, 40 still yellow and 41 normal. The last case ends at 275, below its maximum of
    // 300, and so is not logged as full.
    const Case cases[] = {
        {0.5f, 100, 50, 0.5f, normal, nullptr},                   // below 1 hp: nothing at all
        {90, 100, 50, 100, normal, "Health FUll UI Update:100"},  // capped at the maximum
        {20, 100, 5, 25, Color::red(), "Health  UI Update:25"},
        {20, 100, 6, 26, Color::yellow(), "Health  UI Update:26"},
        {35, 100, 5, 40, Color::yellow(), "Health  UI Update:40"},
        {35, 100, 6, 41, normal, "Health  UI Update:41"},
        {100, 300, 175, 275, normal, "Health  UI Update:275"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectHp);
        Runtime rt;
        PlayerRig rig = BuildPlayerRig({});
        auto* bar = GameObject::Create("HealthBar")->AddComponent<Image>();
        auto* text = GameObject::Create("HealthText")->AddComponent<Text>();
        text->color = normal;
        // A value that none of the heals would produce, so that a bar left alone can be told from
        // one that was updated.
        bar->setFillAmount(0.123f);
        rig.player->healthBar = bar;
        rig.player->healthText = text;
        rig.player->healthTextNormalColor = normal;
        rig.player->maximumHitPoints = c.max;
        rig.player->hitPoints = c.hp;
        // Building the rig may log too; clearing here leaves only what HealPlayer writes.
        Log::ClearCapture();
        rig.player->HealPlayer(c.amount);
        EXPECT_FLOAT_EQ(rig.player->hitPoints, c.expectHp);
        if (!c.line) {
            EXPECT_FLOAT_EQ(bar->fillAmount(), 0.123f);
            EXPECT_TRUE(Log::Captured().empty());
            continue;
        }
        // The bar is measured against 275, not against the player's maximum: 100 hit points of 100
        // fill only about 0.36 of it, while 275 of 300 fill it completely.
        EXPECT_NEAR(bar->fillAmount(), std::min(1.0f, c.expectHp / 275.0f), 1e-6f);
        EXPECT_EQ(text->text, std::to_string(static_cast<int>(c.expectHp)));
        EXPECT_EQ(text->color, c.colour);
        EXPECT_TRUE(Log::Contains(c.line));
    }
}

TEST(FpsPlayer, StartHookRunsBeforeArmingAndDeathFiresOnce) {
    Runtime rt;
    PlayerRig rig = BuildPlayerRig({});
    auto* anim = rig.camera->AddComponent<Animator>();
    rig.player->cameraAnimator = anim;
    int starts = 0, deaths = 0;
    // The hook runs inside the first Step, before death handling is armed, so it can still change
    // the starting health. The default 100 becomes 145 here.
    Hooks().playerStart = [&](FPSPlayer& p) {
        EXPECT_FALSE(p.deathHandlingArmed);
        p.hitPoints += 45;
        p.maximumHitPoints += 45;
        ++starts;
    };
    Hooks().playerDied = [&](FPSPlayer& p) {
        EXPECT_TRUE(p.gameObject()->activeSelf());  // switched off only after the hook
        ++deaths;
    };
    rt.Step();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(rig.player->deathHandlingArmed);
    EXPECT_FLOAT_EQ(rig.player->maximumHitPoints, 145);

    // The damage is chosen around the threshold of 1: 145 - 143.5 leaves 1.5, and the next 0.5
    // leaves exactly 1, which already counts as dead.
    rig.player->ApplyDamage(143.5f);  // 1.5 left: still alive
    rt.Step();
    EXPECT_EQ(deaths, 0);
    rig.player->ApplyDamage(0.5f);  // exactly 1: the death handling fires
    rt.Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(rig.root->activeSelf());
    EXPECT_FALSE(rig.crosshair->activeSelf());
    EXPECT_TRUE(anim->GetTrigger("PlayerDeath"));
    // The root was switched off by the death, so it has to be active again for the player to be
    // updated at all. Only then do zero hit points over three frames test that the death is not
    // repeated.
    rig.root->SetActive(true);  // even brought back, it never fires twice
    rig.player->hitPoints = 0;
    rt.StepFrames(3);
    EXPECT_EQ(deaths, 1);
}

TEST(FpsPlayer, CrosshairFollowsTimeScaleAndAimRayColours) {
    KitWorld w;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->setPosition({0, -1.5f, 0});
    // The box is one unit high around y -1.5, so its top is at -1.
    floor->AddComponent<BoxCollider>()->setSize({100, 1, 100});
    PlayerRig rig = BuildPlayerRig({.weapons = {{.weaponNumber = 1, .fireRate = 0.05f}}});
    w.rt.Step();
    auto images = rig.player->CrosshairImages();
    for (auto& i : images) ASSERT_TRUE(i);
    // Any slowed time hides the images, not only a full pause; they come back on the first step at
    // normal speed.
    Time::setTimeScale(0.5f);
    w.rt.Step();
    for (auto& i : images) EXPECT_FALSE(i->enabled());
    Time::setTimeScale(1.0f);
    w.rt.Step();
    for (auto& i : images) EXPECT_TRUE(i->enabled());

    // Nothing ahead: colours stay as they were.
    for (auto& i : images) i->color = Color::blue();
    w.rt.Step();
    EXPECT_EQ(images[0]->color, Color::blue());

    // A wall ahead: green. An enemy's flesh ahead: red, and auto-fire shoots it.
    GameObject* wall = GameObject::Create("Wall");
    // The wall reaches from y -4.2 to 5.8, so the aim ray meets it at z 29.5. The enemy created
    // next stands at z 10, in front of the wall, and takes over the ray.
    wall->transform()->setPosition({0, 0.8f, 30});
    wall->AddComponent<BoxCollider>()->setSize({10, 10, 1});
    w.rt.Step();
    EXPECT_EQ(images[3]->color, Color::green());
    // The high hit points keep the enemy alive through the burst; a dead one would lose its
    // colliders and the cross-hair would turn green again.
    GameObject* enemy = w.Dummy("Enemy", {0, 0.8f, 10}, 1000);
    rig.player->SetAutoFire(true);
    w.rt.StepSeconds(0.5);
    EXPECT_EQ(images[0]->color, Color::red());
    // At 0.05 s a shot, half a second has room for about ten. Asking only for more than three
    // leaves slack for the frame in which the enemy is first aimed at.
    EXPECT_GT(rig.weapons->Weapon(1)->shotsFired, 3);
    EXPECT_LT(enemy->GetComponent<CharacterDamage>()->hitPoints, 1000);

    // A projectile weapon spends its rounds the same way but its shot is not a hit ray.
    rig.player->SetAutoFire(false);
    GameObject* other = w.Dummy("Other", {0, 0.8f, 12}, 1000);
    // This enemy stands in front of the new one on the same line. Switched off, it leaves the
    // second dummy open to a hit ray, so its unchanged health below means something.
    enemy->SetActive(false);
    PlayerRig launcher = BuildPlayerRig(
        {.name = "Launcher",
         .weapons = {{.weaponNumber = 17, .damage = 200, .bulletsPerClip = 1, .fireRate = 0.05f, .projectile = true}}});
    w.rt.Step();
    WeaponBehavior* tube = launcher.weapons->Weapon(17);
    ASSERT_NE(tube, nullptr);
    ASSERT_TRUE(launcher.weapons->FireCurrentWeapon());
    EXPECT_EQ(tube->shotsFired, 1);
    EXPECT_EQ(tube->bulletsLeft, 0);
    // No frame has passed since the shot, so this shows that firing did no damage by ray; the
    // round itself was still spent.
    EXPECT_FLOAT_EQ(other->GetComponent<CharacterDamage>()->hitPoints, 1000);
}

TEST(FpsPlayer, ZoomShowsScopeOnlyForScopeWeaponsAndMovingHidesIt) {
    Runtime rt;
    PlayerRig rig = BuildPlayerRig({.weapons = {{.weaponNumber = 1}, {.weaponNumber = 10}}, .firstWeapon = 1});
    std::vector<bool> overlay;
    Hooks().scopeOverlay = [&](bool shown) { overlay.push_back(shown); };
    rt.Step();
    rig.player->ZoomIn();
    EXPECT_FALSE(rig.crosshair->activeSelf());
    // Zooming in with weapon 1 does not call the overlay hook, but zooming out calls it with false
    // whatever the weapon, so a listener must accept a hide with no show before it.
    EXPECT_TRUE(overlay.empty());
    rig.player->ZoomOut();
    EXPECT_TRUE(rig.crosshair->activeSelf());
    EXPECT_EQ(overlay, (std::vector<bool>{false}));
    rig.weapons->SelectWeapon(10);
    // Gives the timed weapon switch time to finish, as the zoom goes by the current weapon. The
    // list is then cleared of anything the switch reported.
    rt.StepSeconds(1);
    overlay.clear();
    rig.player->ZoomIn();
    EXPECT_EQ(overlay, (std::vector<bool>{true}));
    EXPECT_TRUE(Log::Contains("zoomed pressed : 10"));
    touch::TouchInput::SetAxis("Vertical", 1);
    rt.Step();
    EXPECT_EQ(overlay.back(), false);
}

TEST(FpsCharacters, HeadShotRules) {
    struct Case {
        const char* name;
        float distance;
        bool explosion;
        bool fromPlayer;
        float hp;
        bool expect;
    };
    // Each case changes one condition of the first, which satisfies all of them: a killing hit, by
    // the player, not an explosion, from near enough. 10 units is near enough and 20 is not.
    const Case cases[] = {
        {"kill from 10", 10, false, true, 10, true},     {"kill from 20", 20, false, true, 10, false},
        {"explosion", 10, true, true, 10, false},        {"not the player", 10, false, false, 10, false},
        {"does not kill", 10, false, true, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitWorld w;
        GameObject* e = w.Dummy("Enemy", {0, 0, 0}, c.hp);
        w.rt.Step();
        BodyPart* head = Part(e, "Head");
        ASSERT_TRUE(head->IsHead());
        EXPECT_FALSE(Part(e, "Body")->IsHead());
        const Hit hit{.isExplosion = c.explosion, .fromPlayer = c.fromPlayer};
        head->ApplyDamage(50, head->transform()->position() + Vector3{c.distance, 0, 0}, hit);
        // The second hit lands on a head that has already reported, and must not report again. In
        // the last case two hits of 50, doubled for the head, take only 200 of 1000, so nothing is
        // reported at all.
        head->ApplyDamage(50, head->transform()->position() + Vector3{c.distance, 0, 0}, hit);
        EXPECT_EQ(std::count(w.events.begin(), w.events.end(), "headShot:Head"), c.expect ? 1 : 0);
        EXPECT_EQ(head->headShotReported, c.expect);
    }
}

TEST(FpsCharacters, MultiplierOnlyForPlayerHitsAndDamageText) {
    KitWorld w;
    GameObject* e = w.Dummy("Enemy", {0, 0, 0}, 100);
    w.rt.Step();
    auto* receiver = e->GetComponent<CharacterDamage>();
    BodyPart* head = Part(e, "Head");  // multiplier 2
    // The same 10 damage is taken plainly from others, 100 to 90, and doubled from the player, 90
    // to 70.
    head->ApplyDamage(10, {}, {.fromPlayer = false});
    EXPECT_FLOAT_EQ(receiver->hitPoints, 90);
    head->ApplyDamage(10, {}, {.fromPlayer = true});
    EXPECT_FLOAT_EQ(receiver->hitPoints, 70);
    EXPECT_TRUE(receiver->damageText->activeSelf());
    EXPECT_EQ(receiver->damageText->GetComponent<Text>()->text, "70");
}

TEST(FpsCharacters, HelicopterTakesSevenExceptFromMissiles) {
    KitWorld w;
    CharacterDef d = EnemyDef("Helicopter");
    d.isHelicopter = true;
    d.hitPoints = 100;
    d.huntPlayer = false;
    d.sightRange = 0;
    GameObject* heli = w.Spawn(d, {0, 0, 0});
    w.rt.Step();
    auto* r = heli->GetComponent<CharacterDamage>();
    // The 500 is replaced by 7, not reduced in proportion, and the player's multiplier adds
    // nothing. A blast that is not a missile gets the same 7, from 93 to 86; the missile's 50 goes
    // through whole, from 86 to 36.
    Part(heli, "Body")->ApplyDamage(500, {0, 0, 5}, {.fromPlayer = true});
    EXPECT_FLOAT_EQ(r->hitPoints, 93);
    // With falloff off, the distance to the blast cannot blur the expected numbers.
    ApplyBlast({0, 0, 1}, {.radius = 5, .damage = 500, .falloff = false, .isMissile = false});
    EXPECT_FLOAT_EQ(r->hitPoints, 86);
    ApplyBlast({0, 0, 1}, {.radius = 5, .damage = 50, .falloff = false, .isMissile = true});
    EXPECT_FLOAT_EQ(r->hitPoints, 36);
}

TEST(FpsCharacters, RegistryKeepsEnemiesOnlyAndHooksRunInOrder) {
    KitWorld w;
    GameObject* a = w.Dummy("EnemyA", {0, 0, 0});
    GameObject* b = w.Dummy("EnemyB", {5, 0, 0});
    GameObject* mate = w.Dummy("Mate", {-5, 0, 0}, 100, NPCCharacter::kPlayerFaction);
    w.rt.Step();
    EXPECT_EQ(w.registry->Npcs.size(), 2u);
    EXPECT_FALSE(mate->GetComponent<NPCCharacter>()->inRegistry);

    std::vector<float> mateHits;
    Hooks().teamMateDamaged = [&](CharacterDamage&, float before) { mateHits.push_back(before); };
    // This replaces the hook that KitWorld installed, so it has to write the event itself for the
    // order check below.
    Hooks().characterRemoved = [&](NPCCharacter& n) {
        EXPECT_EQ(w.registry->LiveCount(), 1);  // already gone from the list
        w.events.push_back("removed:" + n.gameObject()->name());
    };
    a->GetComponent<CharacterDamage>()->ApplyDamage(200, {});
    EXPECT_EQ(w.events, (std::vector<std::string>{"removed:EnemyA", "enemyDied:EnemyA"}));
    EXPECT_TRUE(a->GetComponent<CharacterDamage>()->ragdoll);
    // Inactive children are included, so a collider on a switched-off part cannot stay behind and
    // block shots.
    for (Collider* c : a->GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());

    w.events.clear();
    mate->GetComponent<CharacterDamage>()->ApplyDamage(40, {});
    mate->GetComponent<CharacterDamage>()->ApplyDamage(100, {});
    // The hook is given the health from before the hit: 100 for the first and 60 for the second.
    // The killing hit is reported here too, in addition to the death event.
    EXPECT_EQ(mateHits, (std::vector<float>{100, 60}));
    // There is no removed event for the mate, because it was never in the registry.
    EXPECT_EQ(w.events, (std::vector<std::string>{"mateDied:Mate"}));
    EXPECT_EQ(w.registry->LiveCount(), 1);

    // A dead body is removed some seconds later; a destroyed live enemy leaves the list quietly.
    Ref<GameObject> body = a;
    // The Ref turns false once its object is destroyed, so it can be asked after the wait; the raw
    // pointer must not be used any more by then.
    w.rt.StepSeconds(9);
    EXPECT_FALSE(body);
    w.events.clear();
    // Destroying a living enemy is not a kill: it leaves the list, but neither the removed hook
    // nor the death hook runs.
    Destroy(b);
    w.rt.Step();
    EXPECT_EQ(w.registry->LiveCount(), 0);
    EXPECT_TRUE(w.events.empty());
}

TEST(FpsCharacters, DeadEnemyDropsGunAndRewardInFront) {
    KitWorld w;
    // A template is a name and a function that builds a new object on each call. The collider is
    // needed for the collision check at the end.
    Template coin{"Coin", [] {
                      GameObject* g = GameObject::Create("Coin");
                      g->AddComponent<SphereCollider>()->setRadius(0.2f);
                      return g;
                  }};
    CharacterDef d = EnemyDef("Enemy");
    d.rewardItems = {coin};
    d.huntPlayer = false;
    d.sightRange = 0;
    GameObject* e = w.Spawn(d, {0, 0, 0});
    w.rt.Step();
    auto* r = e->GetComponent<CharacterDamage>();
    // The list holds one item, so index 0 is the only possible choice.
    EXPECT_EQ(r->pickedReward, 0);
    // Taken before the killing hit, because both drops are placed from where the gun was while it
    // was held. The offsets are along +z, the way an unrotated enemy faces.
    Vector3 gunAt = r->gun->transform()->position();
    r->ApplyDamage(1000, {});
    ASSERT_TRUE(r->droppedGun);
    ASSERT_TRUE(r->droppedReward);
    EXPECT_NEAR(Vector3::Distance(r->droppedGun->transform()->position(), gunAt + Vector3{0, 0, 0.45f}), 0, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(r->droppedReward->transform()->position(), gunAt + Vector3{0, 0, 1.8f}), 0, 1e-4f);
    // The drop appears close to the body, so the two are told to ignore each other; otherwise the
    // physics could push them apart.
    EXPECT_TRUE(Physics::GetIgnoreCollision(Part(e, "Body")->GetComponent<Collider>(),
                                            r->droppedReward->GetComponent<Collider>()));
}

TEST(FpsWeapons, FireRateAmmoAndAutomaticReload) {
    Runtime rt;
    // The magazine starts full with 3 and the 4 spare rounds come on top, so 7 shots are possible
    // in all: 3, then 3 from the first reload, then the last one.
    PlayerRig rig = BuildPlayerRig(
        {.weapons =
             {{.weaponNumber = 3, .ammo = 4, .maxAmmo = 10, .bulletsPerClip = 3, .reloadTime = 1.0f, .fireRate = 0.5f}},
         .firstWeapon = 3});
    rt.Step();
    WeaponBehavior* w = rig.weapons->CurrentWeapon();
    ASSERT_TRUE(w);
    // Holding the trigger for 0.9 s: shots at 0 and 0.5 only.
    touch::TouchInput::Press("Fire");
    rt.StepSeconds(0.9);
    EXPECT_EQ(w->shotsFired, 2);
    EXPECT_EQ(w->bulletsLeft, 1);
    // The third shot empties the magazine and starts the reload: no shots during it.
    rt.StepSeconds(0.3);
    // The clock is now at 1.2 s. The third shot came at about 1.0, and the reload it started lasts
    // until about 2.0.
    EXPECT_EQ(w->shotsFired, 3);
    EXPECT_TRUE(w->reloading);
    rt.StepSeconds(0.7);
    EXPECT_EQ(w->shotsFired, 3);
    // Let go at 1.9 s, just before the reload ends, so the full magazine can be counted before
    // another shot is fired.
    touch::TouchInput::Release("Fire");
    rt.StepSeconds(0.2);
    EXPECT_FALSE(w->reloading);
    EXPECT_EQ(w->bulletsLeft, 3);
    // The reload moved three rounds from the spare ammo into the magazine: 4 - 3 leaves 1.
    EXPECT_EQ(w->ammo, 1);
    // Three more shots, then the last spare round, then nothing at all.
    touch::TouchInput::Press("Fire");
    // Six seconds is far longer than the last four shots and their reload need, so the rest of the
    // time shows that an empty weapon neither fires nor keeps reloading.
    rt.StepSeconds(6);
    EXPECT_EQ(w->shotsFired, 7);
    EXPECT_EQ(w->bulletsLeft, 0);
    EXPECT_EQ(w->ammo, 0);
    EXPECT_FALSE(w->reloading);
}

TEST(FpsWeapons, TimedSelectionTalentsHookAndPickups) {
    Runtime rt;
    // Runs early enough to decide which weapon is raised first: the definition names none, and
    // weapon 2 is in hand after one step.
    Hooks().weaponsCreated = [](PlayerWeapons& pw) {
        pw.firstWeapon = 2;
        PlayerWeapons::rememberedWeaponNumber = 2;
    };
    // Runs for each weapon, not only the one in hand: weapon 2 ends with 150 rounds and weapon 9,
    // never raised so far, goes from 0 of 25 to 60 of 85.
    Hooks().weaponStart = [](WeaponBehavior& w) {
        w.ammo += 60;
        w.maxAmmo += 60;
        w.reloadTime -= 1.0f;
        w.ammoLevel = 4;
    };
    PlayerRig rig = BuildPlayerRig({.weapons = {{.weaponNumber = 1, .ammo = 10, .maxAmmo = 100, .bulletsPerClip = 30},
                                                {.weaponNumber = 2, .reloadTime = 1.5f},
                                                {.weaponNumber = 9, .ammo = 0, .maxAmmo = 25, .bulletsPerClip = 10}}});
    rt.Step();
    EXPECT_EQ(rig.weapons->currentWeapon, 2);
    EXPECT_EQ(PlayerWeapons::rememberedWeaponNumber.get(), 2);
    WeaponBehavior* two = rig.weapons->Weapon(2);
    EXPECT_EQ(two->ammo, 150);
    EXPECT_FLOAT_EQ(two->reloadTime, 0.5f);

    // Out of range: logged, nothing changes.
    EXPECT_FALSE(rig.weapons->SelectWeapon(42));
    rt.Step();
    EXPECT_EQ(rig.weapons->currentWeapon, 2);

    // The switch waits its delay with no weapon raised.
    rig.weapons->SelectWeapon(1);
    // The old weapon is lowered at once, but the new one is raised only after the delay. In
    // between there is nothing to fire, which is why the call at 0.2 s is refused.
    EXPECT_FALSE(two->gameObject()->activeSelf());
    rt.StepSeconds(0.2);
    EXPECT_FALSE(rig.weapons->FireCurrentWeapon());
    rt.StepSeconds(0.3);
    EXPECT_EQ(rig.weapons->currentWeapon, 1);
    EXPECT_TRUE(rig.weapons->Weapon(1)->gameObject()->activeSelf());

    // Weapon pickup: hook first, then selection and one magazine up to the maximum.
    int hooked = 0;
    Hooks().weaponPickedUp = [&](WeaponPickup& p) {
        ++hooked;
        EXPECT_EQ(p.weaponNumber, 9);
    };
    auto* pickup = GameObject::Create("Pickup")->AddComponent<WeaponPickup>();
    pickup->weaponNumber = 9;
    // Keeps the pickup in the world, so that the same one can be taken three times.
    pickup->removeOnUse = false;
    // Each pickup adds one magazine of 10 to the 60 rounds: 70, then 80, then 85 instead of 90.
    // The hook runs on every use, even when the ammunition is already near its maximum.
    pickup->PickUp(*rig.weapons);
    pickup->PickUp(*rig.weapons);
    pickup->PickUp(*rig.weapons);
    rt.StepSeconds(1);
    EXPECT_EQ(hooked, 3);
    EXPECT_EQ(rig.weapons->currentWeapon, 9);
    EXPECT_EQ(rig.weapons->Weapon(9)->ammo, 85);  // 60 from the talent hook, then capped at 85
}

TEST(FpsAI, TeamMateHuntsAndKillsEnemyByItself) {
    KitWorld w;
    CharacterDef mate = TeamMateDef("Mate");
    mate.attackRange = 5;
    // Four hits of 25 are exactly the enemy's 100 hit points, so the count of 4 below also shows
    // that no attack is wasted on the dead.
    mate.damagePerAttack = 25;
    mate.timeBetweenAttacks = 0.5f;
    mate.sightRange = 50;
    GameObject* m = w.Spawn(mate, {0, 0, 0});
    GameObject* e = w.Dummy("Enemy", {20, 0, 0}, 100);
    w.rt.StepSeconds(0.5);
    auto* ai = m->GetComponent<NPCCharacter>();
    EXPECT_EQ(ai->target.get(), e);
    // The body is removed some time after death, so by the end this may be an empty Ref or a dead
    // enemy; either one counts as killed.
    Ref<CharacterDamage> enemy = e->GetComponent<CharacterDamage>();
    w.rt.StepSeconds(10);
    EXPECT_TRUE(!enemy || enemy->dead);
    EXPECT_EQ(ai->attacksMade, 4);
    // The mate stops once it is in attack range rather than walking up to its target. The extra
    // 0.01 allows for rounding.
    EXPECT_LT(Vector3::Distance(m->transform()->position(), {20, 0, 0}), 5.01f);
    EXPECT_EQ(w.registry->LiveCount(), 0);
    EXPECT_EQ(w.events, (std::vector<std::string>{"removed:Enemy", "enemyDied:Enemy"}));
    EXPECT_FALSE(ai->target);
}

TEST(FpsAI, EnemyHuntsPlayerAndPatrolsRoute) {
    KitWorld w;
    PlayerRig rig = BuildPlayerRig({.position = {0, 0, 0}});
    CharacterDef hunter = EnemyDef("Hunter");
    hunter.sightRange = 5;  // the player is far beyond sight: hunting ignores it
    hunter.attackRange = 3;
    hunter.damagePerAttack = 10;
    w.Spawn(hunter, {0, 0, 60});
    CharacterDef walker = EnemyDef("Walker");
    walker.huntPlayer = false;
    walker.walkOnPatrol = true;
    walker.sightRange = 1;
    // The route lies 100 units from the player and from the hunter, so the walker meets nobody. It
    // runs along x 100, which is why any sideways drift can be measured at the end.
    GameObject* route = BuildWaypointGroup("Route", {{100, 0, 0}, {100, 0, 10}});
    GameObject* pw = w.Spawn(walker, {100, 0, -10});
    // Set on the spawned character before the first step, so its walk starts with the route in
    // place.
    pw->GetComponent<NPCCharacter>()->patrolRoute = route;
    w.rt.StepSeconds(30);
    EXPECT_LT(rig.player->hitPoints, 100);
    EXPECT_EQ(pw->GetComponent<NPCCharacter>()->target.get(), nullptr);
    EXPECT_LT(std::abs(pw->transform()->position().x - 100), 0.01f);
}

// The position is the centre and the size is the full extent on each axis: a box of height 1 at y
// -1.5 has its top at -1.
GameObject* Box(const char* name, Vector3 at, Vector3 size, bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->transform()->setPosition(at);
    auto* c = g->AddComponent<BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return g;
}

// An enemy on watch with the player well inside its attack range; between them a static wall,
// a trigger volume, another character or nothing. Only the wall hides the player.
TEST(FpsAI, OnlyStaticCollidersBlockSightAndAttacks) {
    // Character: one put together by hand (told by its components); KitCharacter: one of the
    // kit's rigs (left out by its layer).
    enum class Between { Nothing, Wall, Trigger, Character, KitCharacter };
    struct Case {
        Between between;
        bool attacks;
    };
    // The whole scene is built again for each case, so no health, target or kept sight result
    // carries over.
    for (Case c : {Case{Between::Nothing, true}, Case{Between::Wall, false}, Case{Between::Trigger, true},
                   Case{Between::Character, true}, Case{Between::KitCharacter, true}}) {
        SCOPED_TRACE(static_cast<int>(c.between));
        KitWorld w;
        Box("Floor", {0, -1.5f, 0}, {100, 1, 100});  // the player's walker falls without one
        PlayerRig rig = BuildPlayerRig({.position = {0, 0, 0}});
        // The wall spans y -1.5 to 2.5 and six units across, halfway between the player at z 0 and
        // the watcher at z 10, so it covers the line between them completely.
        if (c.between == Between::Wall) Box("Wall", {0, 0.5f, 5}, {6, 4, 1});
        if (c.between == Between::Trigger) Box("Zone", {0, 0.5f, 5}, {6, 4, 1}, true);
        if (c.between == Between::Character) w.Dummy("Bystander", {0, 0.4f, 5});
        if (c.between == Between::KitCharacter) {
            CharacterDef still = EnemyDef("Still");
            still.standWatch = true;
            // A harmless bystander: with real damage it could hurt the player itself, and the
            // health check below would no longer speak for the watcher.
            still.damagePerAttack = 0;
            GameObject* s = w.Spawn(still, {0, 0, 5});
            for (Collider* col : s->GetComponentsInChildren<Collider>(true))
                EXPECT_EQ(col->gameObject()->layer(), kCharacterLayer);
        }
        CharacterDef watcher = EnemyDef("Watcher");
        watcher.standWatch = true;
        // Twice the distance to the player, so range can never be the reason for a missing attack.
        watcher.attackRange = 20;
        watcher.damagePerAttack = 10;
        GameObject* e = w.Spawn(watcher, {0, 0, 10});
        auto* ai = e->GetComponent<NPCCharacter>();
        w.rt.StepSeconds(3);
        EXPECT_EQ(ai->target.get(), rig.root.get());  // a hunter keeps the player in mind
        // Having a target and seeing it are separate: behind the wall the target is kept, but no
        // attack is made.
        EXPECT_EQ(ai->targetVisible, c.attacks);
        EXPECT_EQ(ai->attacksMade > 0, c.attacks);
        EXPECT_EQ(rig.player->hitPoints < 100, c.attacks);
    }
}

// The player steps out of sight between two attacks: the next attack does not go off; when
// the wall goes, the attacks start again at the next target pick.
TEST(FpsAI, WallCutsAttacksOffAndItsRemovalLetsThemThrough) {
    KitWorld w;
    Box("Floor", {0, -1.5f, 0}, {100, 1, 100});
    PlayerRig rig = BuildPlayerRig({.position = {0, 0, 0}});
    CharacterDef watcher = EnemyDef("Watcher");
    watcher.standWatch = true;
    watcher.damagePerAttack = 10;
    watcher.timeBetweenAttacks = 1.0f;
    GameObject* e = w.Spawn(watcher, {0, 0, 10});
    auto* ai = e->GetComponent<NPCCharacter>();
    w.rt.StepSeconds(0.5);
    // The first attack comes within half a second, and the next is due a second after it, so
    // exactly one has been made when the wall goes up.
    ASSERT_EQ(ai->attacksMade, 1);
    GameObject* wall = Box("Wall", {0, 0.5f, 5}, {6, 4, 1});
    w.rt.StepSeconds(4);
    EXPECT_EQ(ai->attacksMade, 1);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 90);
    EXPECT_FALSE(ai->targetVisible);
    EXPECT_EQ(e->transform()->position(), (Vector3{0, 0, 10}));  // on watch: it stays put
    Destroy(wall);
    // Two seconds and a little are enough to notice the open line and attack at least twice more.
    // Three attacks of 10 leave at most 70 hit points, below the 80 checked here.
    w.rt.StepSeconds(2.1);
    EXPECT_GE(ai->attacksMade, 3);
    EXPECT_LT(rig.player->hitPoints, 80);
}

// What blocks sight is kept between frames; each change to the thing between a watcher and
// the player that makes it a blocker, or stops it being one, is seen at the next target pick.
TEST(FpsAI, SightFollowsChangesToWhatStandsBetween) {
    // Every case is run twice on one scene: the sight before the change follows from how the box
    // starts, and the sight after it is given by seenAfter. The change receives the box and the
    // world, as one of them needs another character.
    struct Case {
        const char* label;
        bool trigger;  // what stands between starts as a trigger volume
        std::function<void(GameObject& between, KitWorld& w)> change;
        bool seenAfter;
    };
    const Case cases[] = {
        {"a body added: moved by physics", false,
         [](GameObject& b, KitWorld&) { b.AddComponent<Rigidbody>()->setIsKinematic(true); }, true},
        {"made a body part", false, [](GameObject& b, KitWorld&) { b.AddComponent<BodyPart>(); }, true},
        {"put under a character", false,
         [](GameObject& b, KitWorld& w) {
             // The holder stands at (40, 0, 40), off the line of sight, so that it is the new
             // parent that makes the box count as part of a character.
             b.transform()->SetParent(w.Dummy("Holder", {40, 0, 40})->transform());
         },
         true},
        {"turned into a trigger", false,
         [](GameObject& b, KitWorld&) { b.GetComponent<Collider>()->setIsTrigger(true); }, true},
        {"a trigger turned solid", true,
         [](GameObject& b, KitWorld&) { b.GetComponent<Collider>()->setIsTrigger(false); }, false},
        {"its body part removed", false,
         [](GameObject& b, KitWorld&) {
             // Starts as a body part (seen through); losing the part makes it a wall.
             Destroy(b.GetComponent<BodyPart>());
         },
         false},
        {"moved aside", false,
         [](GameObject& b, KitWorld&) {
             // The box is six units wide, so at x 20 it covers 17 to 23 and the line at x 0 is
             // open.
             b.transform()->setPosition({20, 0.5f, 5});
         },
         true},
        {"moved in front", true,
         [](GameObject& b, KitWorld&) {
             b.GetComponent<Collider>()->setIsTrigger(false);
             b.transform()->setPosition({20, 0.5f, 5});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        KitWorld w;
        Box("Floor", {0, -1.5f, 0}, {100, 1, 100});
        BuildPlayerRig({.position = {0, 0, 0}});
        GameObject* between = Box("Between", {0, 0.5f, 5}, {6, 4, 1}, c.trigger);
        // The starting state is chosen by the label's text, so renaming that case in the table
        // means changing this comparison too.
        bool partAtFirst = std::string(c.label) == "its body part removed";
        if (partAtFirst) between->AddComponent<BodyPart>();
        CharacterDef watcher = EnemyDef("Watcher");
        watcher.standWatch = true;
        watcher.damagePerAttack = 0;
        GameObject* e = w.Spawn(watcher, {0, 0, 10});
        auto* ai = e->GetComponent<NPCCharacter>();
        w.rt.StepSeconds(1);
        // This check comes before the change and has to hold, or a sight result that never updates
        // could pass the cases where nothing is meant to differ.
        ASSERT_EQ(ai->targetVisible, c.trigger || partAtFirst);
        c.change(*between, w);
        // Long enough for the next target pick, which is when a change becomes visible to the
        // watcher; directly after the change the old result may still stand.
        w.rt.StepSeconds(1);
        EXPECT_EQ(ai->targetVisible, c.seenAfter);
    }
}

// The cross-hair's images are kept; a cross-hair rebuilt, reordered or swapped is found anew.
TEST(FpsPlayer, CrosshairImagesFollowTheCrosshair) {
    KitWorld w;
    PlayerRig rig = BuildPlayerRig({});
    w.rt.Step();
    // Asks for the images anew on each call, and writes a dash for an empty slot. There are four
    // slots, so the text shows both the order and the gaps.
    auto names = [&] {
        std::string out;
        for (auto& img : rig.player->CrosshairImages()) out += img ? img->gameObject()->name() + " " : "- ";
        return out;
    };
    EXPECT_EQ(names(), "Top Bottom Left Right ");
    Transform* cross = rig.crosshair->transform();
    cross->Find("Right")->SetAsFirstSibling();
    EXPECT_EQ(names(), "Right Top Bottom Left ");
    // Only the Image goes and its object stays. The images after it move up, so the gap appears in
    // the last slot and not where "Top" was, and this is seen without stepping a frame.
    Destroy(cross->Find("Top")->gameObject()->GetComponent<Image>());
    EXPECT_EQ(names(), "Right Bottom Left - ");
    GameObject* spare = GameObject::Create("Spare", cross);
    spare->AddComponent<Image>();
    EXPECT_EQ(names(), "Right Bottom Left Spare ");
    GameObject* other = GameObject::Create("Other Cross");
    GameObject::Create("Only", other->transform())->AddComponent<Image>();
    // Swapping the object must drop everything kept from the old cross-hair: one image is found
    // and the other three slots are empty.
    rig.player->crosshair = other;
    EXPECT_EQ(names(), "Only - - - ");
}

// A hunter with a wall between it and the player goes round the wall, never through it, stays
// on the floor, and reaches the player's side and attacks; the same run walks the same path.
TEST(FpsAI, HunterWalksRoundAWallToThePlayer) {
    // Builds a complete world for each call, so the second run starts from the same state as the
    // first and differs only if the walk itself does.
    auto run = [](std::vector<Vector3>* path) {
        KitWorld w;
        Box("Floor", {0, -1.5f, 0}, {100, 1, 100});
        // The half unit to the side makes the way round one end of the wall shorter than round the
        // other.
        PlayerRig rig = BuildPlayerRig({.position = {0.5f, 0.1f, 0}});
        Box("Wall", {0, 1, 6}, {8, 4, 1});
        CharacterDef hunter = EnemyDef("Hunter");
        hunter.attackRange = 3;
        hunter.damagePerAttack = 10;
        GameObject* e = w.Spawn(hunter, {0, 0, 12});
        // The same box as the wall above, written as corners: centre (0, 1, 6) and size (8, 4, 1)
        // give x -4 to 4, y -1 to 3 and z 5.5 to 6.5.
        Bounds wall = Bounds::FromMinMax({-4, -1, 5.5f}, {4, 3, 6.5f});
        bool through = false, offFloor = false;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            w.rt.Step();
            Vector3 p = e->transform()->position();
            // Collected over all frames, so one step inside the wall is enough to fail, even if
            // the hunter comes out again.
            through |= wall.Contains(p);
            offFloor |= std::abs(p.y) > 1e-3f;
            path->push_back(p);
        }
        Vector3 end = e->transform()->position();
        EXPECT_FALSE(through);
        EXPECT_FALSE(offFloor);
        // The wall's side towards the player is at z 5.5, so an end below 5 means that the hunter
        // has come all the way round.
        EXPECT_LT(end.z, 5.0f);
        EXPECT_LT(rig.player->hitPoints, 100);
        EXPECT_GT(e->GetComponent<NPCCharacter>()->attacksMade, 0);
    };
    std::vector<Vector3> first, second;
    run(&first);
    run(&second);
    // Compared frame by frame with no tolerance, so path finding must not depend on chance, on
    // memory addresses or on anything left from an earlier run.
    EXPECT_EQ(first, second);
}

// Walkers follow the floor up a step and down again, drop to it from where they were placed,
// and keep their height where there is no floor under them.
TEST(FpsAI, WalkersKeepToTheFloor) {
    KitWorld w;
    // The floor ends at x 20. The route's second point at x 60 lies well beyond it, so the walker
    // has to go on where nothing is below.
    Box("Floor", {0, -1.5f, 0}, {40, 1, 40});
    Box("Step", {0, -0.8f, 0}, {4, 0.4f, 40});  // top 0.4 above the floor
    CharacterDef walker = EnemyDef("Walker");
    walker.huntPlayer = false;
    walker.walkOnPatrol = true;
    walker.sightRange = 0;
    GameObject* route = BuildWaypointGroup("Route", {{8, 0, 0}, {60, 0, 0}});
    // Placed three units too high, to see it brought down to the floor.
    GameObject* e = w.Spawn(walker, {-8, 3, 0});
    e->GetComponent<NPCCharacter>()->patrolRoute = route;
    // Both start at values that fail the checks at the end, so a walker that never reaches the
    // step or the edge cannot pass.
    float onStep = -1, maxX = -100;
    for (int frame = 0; frame < 60 * 16; ++frame) {
        w.rt.Step();
        Vector3 p = e->transform()->position();
        // Frames count from 0, so the drop has to be complete after the second step. A y of 0 is
        // right for a floor with its top at -1: the position lies one unit above the feet.
        if (frame == 1) {
            EXPECT_FLOAT_EQ(p.y, 0.0f);
        }
        if (std::abs(p.x) < 1) onStep = p.y;
        // From past the step, whose edge is at x 2, to just short of the floor's edge at 20: here
        // the walker must be down again exactly.
        if (p.x > 8.5f && p.x < 19) {
            EXPECT_FLOAT_EQ(p.y, 0.0f);
        }
        maxX = std::max(maxX, p.x);
        if (p.x > 25) {
            EXPECT_FLOAT_EQ(p.y, 0.0f);
        }  // past the floor's edge: kept
    }
    EXPECT_NEAR(onStep, 0.4f, 1e-4f);
    EXPECT_GT(maxX, 25);
}

TEST(FpsBlast, GrenadeDamagesOnlyInsideRadius) {
    KitWorld w;
    PlayerRig rig =
        BuildPlayerRig({.position = {0, 0, -20},
                        .weapons = {{.weaponNumber = 1}, {.weaponNumber = 20, .ammo = 2, .isGrenade = true}}});
    w.rt.Step();
    WeaponBehavior* g = rig.weapons->GrenadeWeapon();
    ASSERT_TRUE(g);
    g->fuseTime = 1.0f;
    g->throwSpeed = 0;  // drops at the thrower's feet... well, in front of the eyes
    g->blastRadius = 6;
    g->blastDamage = 100;
    // The place where the grenade starts, a little in front of the eyes. The dummies are measured
    // from it: 2 units away is inside the radius of 6, and 10 is outside.
    Vector3 at = rig.camera->transform()->position() + Vector3{0, 0, 0.6f};
    GameObject* near = w.Dummy("Near", at + Vector3{2, 0, 0}, 1000);
    GameObject* far = w.Dummy("Far", at + Vector3{10, 0, 0}, 1000);
    // The thrower stands inside the blast too, and must survive it for the rest of the test.
    rig.player->invulnerable = true;
    w.rt.Step();
    touch::TouchInput::Press("Throw Grenade");
    w.rt.Step();
    EXPECT_EQ(g->ammo, 1);
    // Half of the one-second fuse: the throw has already cost a round, but nothing is hurt yet.
    // The next 0.6 s passes the end of the fuse.
    w.rt.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(near->GetComponent<CharacterDamage>()->hitPoints, 1000);
    w.rt.StepSeconds(0.6);
    float nearHp = near->GetComponent<CharacterDamage>()->hitPoints;
    EXPECT_LT(nearHp, 1000);
    EXPECT_GT(nearHp, 1000 - 100);  // falloff: not the full damage 2 units out
    EXPECT_FLOAT_EQ(far->GetComponent<CharacterDamage>()->hitPoints, 1000);

    // The blast leaves an explosion to be seen where it went off, as large, for its lifetime;
    // an explosive object's blast does the same.
    auto explosions = FindObjectsOfType<Explosion>();
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FLOAT_EQ(explosions[0]->radius, 6);
    Vector3 blastAt = explosions[0]->transform()->position();  // where it fell in its fuse
    // Height is left out, because with no throw speed the grenade still falls until its fuse ends.
    EXPECT_LT(std::fabs(blastAt.x - at.x) + std::fabs(blastAt.z - at.z), 0.1f);
    EXPECT_GT(explosions[0]->Progress(), 0.0f);
    EXPECT_LT(explosions[0]->Progress(), 1.0f);
    GameObject* barrel = GameObject::Create("Barrel");
    barrel->transform()->setPosition({30, 0, 0});
    barrel->AddComponent<ExplosiveObject>()->blast.radius = 3;
    // The explosion can be counted straight after the damage, with no frame in between. The barrel
    // stands at x 30, away from the dummies.
    barrel->GetComponent<ExplosiveObject>()->ApplyDamage(5);
    EXPECT_EQ(FindObjectsOfType<Explosion>().size(), 2u);
    w.rt.StepSeconds(Explosion::kLifetime + 0.1f);
    EXPECT_TRUE(FindObjectsOfType<Explosion>().empty());
}

TEST(FpsPickups, HealthPickupHealsNotesAndRemoves) {
    Runtime rt;
    PlayerRig rig = BuildPlayerRig({.hitPoints = 50});
    float noted = 0;
    Hooks().healthCollected = [&](HealthPickup&, float amount) { noted = amount; };
    auto* kit = GameObject::Create("Kit")->AddComponent<HealthPickup>();
    kit->healthToAdd = 30;
    // Asked after the step, when the pickup has been destroyed and a raw pointer could no longer
    // be used.
    Ref<GameObject> obj = kit->gameObject();
    kit->PickUpItem(*rig.player);
    rt.Step();
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 80);
    EXPECT_FLOAT_EQ(noted, 30);
    EXPECT_FALSE(obj);
}

TEST(FpsSound, SwitchGatesEveryKitSound) {
    Runtime rt;
    auto clip = AudioClips::Register("boom", 1.0);
    bool allowed = false;
    // The flag is captured by reference, so changing it below changes the next answer. The kit
    // must therefore ask on every sound and not keep the first reply.
    Hooks().soundAllowed = [&] { return allowed; };
    EXPECT_FALSE(PlayClipAtPoint(clip, {}, 0.75f));
    allowed = true;
    EXPECT_TRUE(PlayClipAtPoint(clip, {}, 0.75f));
    rt.Step();
    auto* backend = AudioSystem::Get().nullBackend();
    ASSERT_TRUE(backend);
    // Both calls used the same clip, so a count of one means that the refused sound never reached
    // the backend.
    EXPECT_EQ(backend->PlayCount("boom"), 1u);
}

TEST(FpsWaves, SequencerSendsWavesInTurnAndReportsTheEndOnce) {
    KitWorld w;
    CharacterDef d = EnemyDef("Wave Enemy");
    d.huntPlayer = false;
    d.sightRange = 0;
    Template t = MakeCharacterTemplate(d);
    int ends = 0;
    Hooks().allWavesCompleted = [&] { ++ends; };
    GameObject* obj = GameObject::Create("WaveManager");
    // Adding the component to an inactive object delays its start until the waves and the pause
    // are set; active from the beginning, it could start with an empty list.
    obj->SetActive(false);
    auto* seq = obj->AddComponent<WaveSequencer>();
    // Two enemies, then one. The same template is listed more than once, as each use builds a
    // character of its own.
    seq->waves = {{{t, t}, 0.1f}, {{t}, 0.1f}};
    seq->timeBetweenWaves = 1.0f;
    obj->SetActive(true);
    w.rt.StepSeconds(0.5);
    EXPECT_EQ(seq->currentWave, 0);
    ASSERT_EQ(seq->alive.size(), 2u);
    for (auto& e : seq->alive) e->GetComponent<CharacterDamage>()->ApplyDamage(1000, {});
    // Half of the one-second pause; the 0.7 s after it makes 1.2, enough for the next wave to
    // start and its enemy to appear.
    w.rt.StepSeconds(0.5);
    EXPECT_EQ(seq->currentWave, 0);  // the pause between waves
    w.rt.StepSeconds(0.7);
    EXPECT_EQ(seq->currentWave, 1);
    ASSERT_EQ(seq->alive.size(), 1u);
    EXPECT_EQ(ends, 0);
    seq->alive[0]->GetComponent<CharacterDamage>()->ApplyDamage(1000, {});
    // Longer than another pause would be, so a second report, or a wave past the last, would have
    // had time to happen.
    w.rt.StepSeconds(2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(seq->completed);
    EXPECT_EQ(Log::Count("All Waves COmpleted"), 1u);
}
