// Building a gameplay scene from its environment's content. See gameplay_scene.h.
#include "scenes/gameplay/gameplay_scene.h"

#include <algorithm>
#include <cmath>

#include "frontend/game_play_weapon_selection.h"
#include "frontend/rate_us_panel_new.h"
#include "mission/custom_character_controller.h"
#include "mission/cut_scene_script.h"
#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "mission/level_index.h"
#include "mission/my_npc_wave_manager.h"
#include "mission/on_objectives.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/runtime.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/touch/touch_button.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "scenes/content/infinite_content.h"
#include "scenes/content/level_objects_content.h"
#include "scenes/gameplay/additions.h"
#include "scenes/main_menu/menu_panels.h"
#include "scenes/scene_widgets.h"
#include "scenes/splash/splash_scene.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"
#include "wallet/coin_animate.h"
#include "wallet/gift_panel.h"

using namespace engine;

namespace {

// The HUD's buttons and panels show the picture named after them.
const SceneWidgets widgets{
    {.widget = {160, 40}, .text = {240, 40}, .image = {64, 64}, .labelInset = {10, 6}, .namedFaces = true}};

// The fighting figures enemy kinds and team mates both carry.
template <class Content>
fps::CharacterDef WithFigures(fps::CharacterDef d, const Content& c) {
    d.hitPoints = c.hitPoints;
    d.damagePerAttack = c.damagePerAttack;
    d.sightRange = c.sightRange;
    d.attackRange = c.attackRange;
    d.timeBetweenAttacks = c.timeBetweenAttacks;
    d.walkSpeed = c.walkSpeed;
    d.runSpeed = c.runSpeed;
    return d;
}

fps::CharacterDef EnemyKind(const EnemyKindContent& c) {
    fps::CharacterDef d = WithFigures(fps::EnemyDef(c.name), c);
    d.isHelicopter = c.isHelicopter;
    d.gunWeaponNumber = c.gunWeaponNumber;
    // One drop is drawn from the slots at each death; the empty slots make the chance.
    if (!c.drops.empty() && c.dropChance > 0) {
        for (const std::string& kind : c.drops) d.rewardItems.push_back(DropTemplate(kind));
        const auto slots = static_cast<std::size_t>(std::lround(static_cast<float>(c.drops.size()) / c.dropChance));
        d.rewardItems.resize(std::max(slots, c.drops.size()));
    }
    return d;
}

fps::CharacterDef TeamMate(const TeamMateContent& c) { return WithFigures(fps::TeamMateDef(c.name), c); }

// A scene booted on its own (tests, drive) has no first scene to bring the sound manager,
// so it gets its own here; in the full game the splash scene's one has survived the loads.
void EnsureSoundManager(const MissionsContent& content) {
    TarkSoundManager* sound = TarkSoundManager::Instance();
    if (!sound) sound = BuildSoundManager();
    for (const MissionClipContent& c : content.clips) {
        const bool known = std::any_of(sound->audioClips.begin(), sound->audioClips.end(),
                                       [&](const AudioClipPtr& clip) { return clip && clip->name == c.name; });
        if (!known) sound->audioClips.push_back(AudioClips::Register(c.name, c.length));
    }
}

struct World {
    Ref<GameObject> environment, spawnPoints, routes;
};

World BuildWorld(const MissionEnvironmentContent& env) {
    World w;
    GameObject* root = GameObject::Create("Environment");
    w.environment = root;
    GameObject* floor = GameObject::Create("Floor", root->transform());
    floor->transform()->setPosition({0, -1.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({400, 1, 400});
    GameObject* cover = GameObject::Create("Cover", root->transform());
    for (std::size_t i = 0; i < env.cover.size(); ++i) {
        const CoverContent& piece = env.cover[i];
        GameObject* box = GameObject::Create("Cover_" + std::to_string(i), cover->transform());
        // The floor's top is at -1: a piece at height 0 stands on it.
        box->transform()->setPosition(piece.position + Vector3{0, piece.size.y / 2 - 1.0f, 0});
        box->AddComponent<BoxCollider>()->setSize(piece.size);
    }
    GameObject* points = GameObject::Create("SpawnPoints", root->transform());
    for (std::size_t i = 0; i < env.spawnPoints.size(); ++i)
        GameObject::Create("SP_" + std::to_string(i), points->transform())->transform()->setPosition(env.spawnPoints[i]);
    w.spawnPoints = points;
    GameObject* routes = GameObject::Create("PatrolRoutes", root->transform());
    for (std::size_t i = 0; i < env.patrolRoutes.size(); ++i)
        fps::BuildWaypointGroup("Route_" + std::to_string(i), env.patrolRoutes[i])
            ->transform()
            ->SetParent(routes->transform());
    w.routes = routes;
    // Switched on by the wave manager when it sets the level up.
    root->SetActive(false);
    return w;
}

fps::WeaponDef Weapon(const MissionWeaponContent& c) {
    fps::WeaponDef d;
    d.weaponNumber = c.weaponNumber;
    d.name = c.name;
    d.damage = c.damage;
    d.range = c.range;
    d.ammo = c.ammo;
    d.maxAmmo = c.maxAmmo;
    d.bulletsPerClip = c.bulletsPerClip;
    d.reloadTime = c.reloadTime;
    d.fireRate = c.fireRate;
    d.isGrenade = c.isGrenade;
    d.projectile = c.projectile;
    d.haveWeapon = !c.pickUpOnly;
    d.cycleSelect = !c.isGrenade && !c.pickUpOnly;
    d.withoutReload = c.isGrenade;
    return d;
}

struct Hud {
    Ref<GameObject> ui, crosshair, fireBtn, fireBtnLeft, headShotImage, zoomImage, captureFlag;
    Ref<Text> clock, remaining, grenades, medicKits, collected, healthText;
    Ref<Image> companionImage, companionHealthBar, crossImage, healthBar, autoShoot;
    Ref<Button> pauseBtn, autoShootBtn, weaponBtn, medicKitBtn;
    Ref<Animator> medicKitAnimator;
};

Hud BuildHud(Transform* canvas) {
    Hud h;
    GameObject* ui = widgets.Widget("GamePlayUI", canvas, {0, 0}, {800, 480});
    Transform* t = ui->transform();
    h.ui = ui;
    h.clock = widgets.AddText("gameplayTimeText", t, {0, 220}, "08:40", {120, 30});
    h.remaining = widgets.AddText("RemainingText", t, {300, 220}, "", {120, 30});
    h.companionImage = widgets.AddImage("companionImage", t, {-340, 200}, "");
    h.companionHealthBar = widgets.AddImage("companionHealthBar", t, {-340, 160}, "bar_green", {100, 12});
    h.companionHealthBar->type = Image::Type::Filled;
    h.crossImage = widgets.AddImage("crossImage", t, {-340, 200}, "cross");
    h.crossImage->gameObject()->SetActive(false);
    h.healthBar = widgets.AddImage("playerHealthBar", t, {-250, 220}, "bar_red", {160, 14});
    h.healthBar->type = Image::Type::Filled;
    h.healthText = widgets.AddText("healthText", t, {-250, 200}, "100", {80, 24});
    // The combat buttons stand for the touch-input buttons the kit reads.
    auto touchButton = [](Button* button, const char* touchName) {
        button->gameObject()->AddComponent<touch::TouchButton>()->buttonName = touchName;
        return button;
    };
    h.fireBtn = touchButton(widgets.AddButton("FireBtn", t, {320, -150}, "Fire", {100, 100}), "Fire")->gameObject();
    h.fireBtnLeft = touchButton(widgets.AddButton("FireBtnLeft", t, {-320, -40}, "Fire", {80, 80}), "Fire")->gameObject();
    touchButton(widgets.AddButton("ReloadBtn", t, {320, -40}, "Reload", {80, 60}), "Reload");
    touchButton(widgets.AddButton("JumpBtn", t, {220, -200}, "Jump", {80, 60}), "Jump");
    touchButton(widgets.AddButton("ZoomBtn", t, {320, 140}, "Zoom", {80, 50}), "Zoom");
    touchButton(widgets.AddButton("NextWeaponBtn", t, {-250, 125}, "Next", {100, 40}), "Next Weapon");
    Button* grenade = touchButton(widgets.AddButton("GrenadeBtn", t, {220, -100}, "Grenade", {80, 60}), "Throw Grenade");
    h.grenades = widgets.AddText("gernadeLeftText", grenade->transform(), {30, 30}, "0", {40, 24});
    Button* medic = widgets.AddButton("medicKitBtn", t, {220, 0}, "Medikit", {80, 60});
    h.medicKitBtn = medic;
    h.medicKitAnimator = medic->gameObject()->AddComponent<Animator>();
    h.medicKitAnimator->setEnabled(false);
    h.medicKits = widgets.AddText("medicKitText", medic->transform(), {30, 30}, "0", {40, 24});
    h.pauseBtn = widgets.AddButton("PauseBtn", t, {370, 220}, "II", {50, 40});
    h.autoShootBtn = widgets.AddButton("AutoShootBtn", t, {320, 60}, "Auto", {80, 50});
    h.autoShoot = h.autoShootBtn->GetComponent<Image>();
    h.autoShoot->sprite = Sprite("autofire_off");
    h.weaponBtn = widgets.AddButton("WeaponBtn", t, {-250, 170}, "Weapons", {100, 40});
    h.headShotImage = widgets.AddImage("headShotImage", t, {0, 120}, "headshot", {200, 60})->gameObject();
    h.headShotImage->SetActive(false);
    h.zoomImage = widgets.AddImage("zoomImage", t, {0, 0}, "scope", {800, 480})->gameObject();
    h.zoomImage->SetActive(false);
    h.collected = widgets.AddText("CollectedText", t, {0, 80}, "", {240, 30});
    h.collected->gameObject()->SetActive(false);
    h.captureFlag = widgets.AddText("captureFlagInicator", t, {0, 160}, "Capture the flag!", {240, 30})->gameObject();
    h.captureFlag->SetActive(false);
    GameObject* cross = widgets.Widget("Crosshair", t, {0, 0}, {40, 40});
    for (const char* n : {"Top", "Bottom", "Left", "Right"})
        widgets.AddImage(n, cross->transform(), {0, 0}, "crosshair", {4, 12})->color = Color::green();
    h.crosshair = cross;
    // Switched on when play begins (at once, or after the bank cut scene).
    ui->SetActive(false);
    return h;
}

void BuildTalentEntries(GameStat* s, Transform* bar) {
    struct Entry {
        Ref<GameObject>* object;
        Ref<Text>* text;
        const char* name;
    };
    const Entry entries[] = {{&s->healthObject, &s->health, "health"},
                             {&s->moreCoinsObject, &s->moreCoins, "moreCoins"},
                             {&s->moreBulletsObject, &s->moreBullets, "moreBullets"},
                             {&s->rapidReloadObject, &s->rapidReload, "rapidReload"},
                             {&s->rapidFireObject, &s->rapidFire, "rapidFire"},
                             {&s->morePowerObject, &s->morePower, "morePower"}};
    float y = 90;
    for (const Entry& e : entries) {
        GameObject* entry = widgets.Widget(std::string(e.name) + "Object", bar, {0, y}, {200, 30});
        *e.text = widgets.AddText(e.name, entry->transform(), {40, 0}, "", {80, 26});
        entry->SetActive(false);
        y -= 36;
    }
}

}  // namespace

std::string GameplaySceneName(int environment) { return "GamePlay_" + std::to_string(environment + 1); }

void BuildGameplayScene(const MissionsContent& content, int environment) {
    const MissionEnvironmentContent* envPtr = nullptr;
    for (const auto& e : content.environments)
        if (e.environment == environment) envPtr = &e;
    if (!envPtr)
        throw ContentError{std::string(kMissionsFile) + ": environments: no entry for environment " +
                           std::to_string(environment)};
    const MissionEnvironmentContent& env = *envPtr;

    // The level in play picks the wave size; the tables themselves go to the game classes whole.
    const int level = LevelIndex::ClampToTable(LevelIndex::StoredFor(LevelIndex::StoredEnvironment()),
                                               env.levels.size(), "levels of " + env.scene);
    const LevelContent& played = env.levels[static_cast<std::size_t>(std::max(level, 0))];
    std::vector<int> killTargets, rewards;
    for (const LevelContent& l : env.levels) {
        killTargets.push_back(l.killTarget);
        rewards.push_back(l.reward);
    }

    WakeScope wiring;
    InstallMissionKitHooks();
    EnsureSoundManager(content);

    GameObject* npcManager = fps::BuildNPCManager();
    World world = BuildWorld(env);

    // ---- player ----
    fps::PlayerRigDef rigDef;
    rigDef.hitPoints = rigDef.maximumHitPoints = content.playerHitPoints;
    rigDef.withCrosshairCanvas = false;
    for (const MissionWeaponContent& w : content.weapons) rigDef.weapons.push_back(Weapon(w));
    fps::PlayerRig rig = fps::BuildPlayerRig(rigDef);
    rig.camera->AddComponent<Animator>();

    // ---- canvas and HUD ----
    GameObject* canvas = SceneWidgets::AddCanvas("GameplayCanvas");
    Transform* c = canvas->transform();
    Hud hud = BuildHud(c);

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
    controller->flagCapturedSound = rig.root->AddComponent<AudioSource>(AudioClips::Get("flag_captured"));
    controller->flagCapturedSound->playOnAwake = false;

    // ---- outcome controller and enemy counter ----
    GameObject* statObject = GameObject::Create("GameStat");
    auto* stat = statObject->AddComponent<GameStat>();
    auto* counter = statObject->AddComponent<EnemyCounter>();
    stat->headShotImage = hud.headShotImage;
    stat->zoomImage = hud.zoomImage;
    stat->playerCrossHairImage = hud.crosshair->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    stat->fireBtns = {hud.fireBtn, hud.fireBtnLeft};
    stat->crossImage = hud.crossImage;
    stat->fPSPlayer = rig.player;
    stat->CollectedText = hud.collected;
    stat->RewardOfLevels = rewards;

    GameObject* objectives = widgets.AddPanel("ObjectivePanel", c, false, {500, 300});
    const bool infinite = GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode) == "Yes";
    widgets.AddText("ObjectiveText", objectives->transform(), {0, 60},
            infinite ? std::string("Survive as long as you can: every kill and every captured flag counts.")
                     : "Eliminate " + std::to_string(played.killTarget) + " enemies before the clock runs out.",
            {460, 80});
    Button* ok = widgets.AddButton("ObjectiveOkBtn", objectives->transform(), {0, -100}, "OK");

    GameObject* talents = widgets.AddPanel("talentsBar", c, false, {220, 240});
    stat->talentsBar = talents;
    BuildTalentEntries(stat, talents->transform());

    GameObject* pause = widgets.AddPanel("PausePanel", c, false);
    stat->PausePanel = pause;
    Button* resume = widgets.AddButton("ResumeBtn", pause->transform(), {0, 60}, "Resume");
    Button* pauseRestart = widgets.AddButton("PauseRestartBtn", pause->transform(), {0, 0}, "Restart");
    Button* pauseHome = widgets.AddButton("PauseHomeBtn", pause->transform(), {0, -60}, "Home");
    stat->talentsBarForPause = widgets.AddPanel("talentsBarForPause", pause->transform(), false, {220, 240});

    GameObject* complete = widgets.AddPanel("CompletePanel", c, false);
    stat->CompletePanel = complete;
    Transform* ct = complete->transform();
    widgets.AddText("LevelCompleteText", ct, {0, 200}, "LEVEL COMPLETE");
    stat->RewardText = widgets.AddText("RewardText", ct, {0, 160});
    stat->KillReward = widgets.AddText("KillReward", ct, {0, 130});
    Button* next = widgets.AddButton("NextBtn", ct, {150, -180}, "Next");
    Button* completeRestart = widgets.AddButton("CompleteRestartBtn", ct, {0, -180}, "Restart");
    Button* completeHome = widgets.AddButton("CompleteHomeBtn", ct, {-150, -180}, "Home");
    Button* doubleReward = widgets.AddButton("doubleRewardedVideoBtn", ct, {0, -120}, "Double reward");
    stat->doubleRewardedVideoBtn = doubleReward;
    Button* tryWeapon = widgets.AddButton("tryWeaponBtn", ct, {250, -120}, "Try weapon", {120, 80});
    stat->tryWeaponBtn = tryWeapon->gameObject();
    stat->tryWeaponImage = widgets.AddImage("tryWeaponImage", tryWeapon->transform(), {0, 0}, "");
    stat->watchVideoImage = widgets.AddImage("watchVideoImage", tryWeapon->transform(), {0, 0}, "watch_video");
    stat->weaponSrpites = {Sprite("CQ16"), Sprite("M64C"), Sprite("PDR"), Sprite("AMRIFLE")};
    GameObject* moreCoins = widgets.AddPanel("moreCoinsBtn", ct, false, {100, 40});
    stat->moreCoinsBtn = moreCoins;
    stat->moreCoinsText = widgets.AddText("moreCoinsText", moreCoins->transform(), {0, 0}, "", {90, 30});

    GameObject* fail = widgets.AddPanel("FailPanel", c, false);
    stat->FailPanel = fail;
    widgets.AddText("FailText", fail->transform(), {0, 200}, "MISSION FAILED");
    Button* failRestart = widgets.AddButton("FailRestartBtn", fail->transform(), {80, -180}, "Restart");
    Button* failHome = widgets.AddButton("FailHomeBtn", fail->transform(), {-80, -180}, "Home");
    GameObject* failInfinite = widgets.AddPanel("FailPanelInifiniteMode", c, false);
    stat->FailPanelInifiniteMode = failInfinite;
    Button* infRestart = widgets.AddButton("InfiniteRestartBtn", failInfinite->transform(), {80, -180}, "Restart");
    Button* infHome = widgets.AddButton("InfiniteHomeBtn", failInfinite->transform(), {-80, -180}, "Home");

    // The result figures sit on their own panel, shown a second after the result panel.
    GameObject* stats = widgets.AddPanel("StatsPanel", c, false, {400, 320});
    stat->StatsPanel = stats;
    MyNPCWaveManager* waves = nullptr;  // created below; the texts are handed over then
    struct Figure {
        const char* name;
        Ref<Text> text;
    };
    std::vector<Figure> figures;
    float fy = 130;
    for (const char* name : {"TotalCash", "HeadShot", "Timeremain", "totalEnemykilled", "NoofCollectcoinpack",
                             "Coincollected", "Coinheadshot", "Cointime", "Coinenemykilled"}) {
        figures.push_back({name, widgets.AddText(name, stats->transform(), {60, fy}, "0", {160, 28})});
        fy -= 30;
    }
    // The cash figures count up each time the panel shows, the total last.
    auto* countUp = stats->AddComponent<CoinAnimate>();
    for (const char* name : {"Coinenemykilled", "Coincollected", "Coinheadshot", "Cointime", "TotalCash"})
        for (const Figure& f : figures)
            if (std::string_view(f.name) == name) countUp->texts.push_back(f.text);

    GamePlayWeaponSelection* weaponPanel = BuildWeaponSelectionPanel(c, [](int n) {
        if (auto* cc = CustomCharacterController::instance->get()) cc->SwitchUnlockedWeapons(n);
    });
    stat->weaponSelectionPanel = weaponPanel->gameObject();
    weaponPanel->gameObject()->SetActive(false);

    GameObject* giftObject = widgets.AddPanel("giftPanel", c, false, {420, 300});
    auto* gift = giftObject->AddComponent<GiftPanel>();
    gift->mediKitSprite = Sprite("medikit");
    gift->grenadeSprite = Sprite("grenade");
    gift->giftImage = widgets.AddImage("giftImage", giftObject->transform(), {0, 40}, "", {120, 120});
    Button* giftVideo = widgets.AddButton("GiftVideoBtn", giftObject->transform(), {-90, -100}, "Watch video");
    Button* giftClose = widgets.AddButton("GiftCloseBtn", giftObject->transform(), {90, -100}, "No thanks");
    stat->giftPanel = giftObject;

    GameObject* rateObject = widgets.AddPanel("RateUsPanel", c, false, {420, 300});
    auto* rate = rateObject->AddComponent<RateUsPanelNew>();
    for (int i = 0; i < 5; ++i) {
        Button* star = widgets.AddButton("Star_" + std::to_string(i + 1), rateObject->transform(), {-120.0f + 60.0f * i, 40},
                                 "*", {50, 50});
        GameObject* fill = widgets.Widget("fillStar", star->transform(), {0, 0}, {46, 46});
        fill->AddComponent<Image>(Sprite("star_filled"));
        rate->fillStars.push_back(fill);
        OnTap(star, rate, [i](RateUsPanelNew& r) { r.Check_Star_Count(i); });
    }
    // A rating hides its panel and shows these two: they wait on the complete panel, which
    // comes two seconds later, so they can still be reached.
    Button* yes = widgets.AddButton("yesBTN", ct, {-290, -120}, "Rate");
    Button* no = widgets.AddButton("noBTN", ct, {-290, -60}, "Feedback");
    yes->gameObject()->SetActive(false);
    no->gameObject()->SetActive(false);
    rate->yesBTN = yes->gameObject();
    rate->noBTN = no->gameObject();
    OnTap(yes, rate, [](RateUsPanelNew& r) { r.SendEmail_Or_Open_PlayStore(); });
    OnTap(no, rate, [](RateUsPanelNew& r) { r.SendEmail(); });
    Button* later = widgets.AddButton("RateLaterBtn", rateObject->transform(), {0, -140}, "Later");
    later->onClick.AddListener([panel = Ref<GameObject>(rateObject)] {
        if (panel) panel->SetActive(false);
    });
    stat->RateUsPanel = rateObject;

    GameObject* loading = widgets.AddPanel("LoadingPanel", c, false);
    widgets.AddText("LoadingText", loading->transform(), {0, 0}, "Loading...");
    stat->LoadingPanel = loading;
    GameObject* fade = widgets.AddPanel("FadeImage", c, false);
    GameObject* fade2 = widgets.AddPanel("FadeImage2", c, false);
    // The fades are a passing effect over the whole screen; a tap goes through them.
    for (GameObject* f : {fade, fade2}) f->GetComponent<Image>()->raycastTarget = false;

    counter->gernadeLeftText = hud.grenades;
    counter->RemainingText = hud.remaining;
    counter->LevelEnemies = killTargets;
    counter->captureFlagInicator = hud.captureFlag;
    counter->medicKitUIAnimator = hud.medicKitAnimator;
    counter->medicKitImage = hud.medicKitBtn->GetComponent<Image>();
    for (const auto& w : rig.weapons->GetComponentsInChildren<fps::WeaponBehavior>(true)) {
        if (w->isGrenade) counter->gernadeWeaaponBehaviour = w;
        if (w->weaponNumber == 9) counter->m64PickUp_Weapon = w;
        if (w->weaponNumber == 5) counter->scriflePickUp_Weapon = w;
    }

    // ---- wave manager ----
    GameObject* wavesObject = GameObject::Create("WaveManager");
    waves = wavesObject->AddComponent<MyNPCWaveManager>();
    if (!env.skybox.empty()) waves->EnvironmentSkybox = Material{env.skybox};
    waves->environments = {world.environment};
    waves->fps_Player = rig.root;
    waves->playerLook = rig.camera->GetComponent<fps::LookController>();
    waves->npcRegistry = npcManager->GetComponent<fps::NPCRegistry>();
    EnvironmentLogic logic;
    logic.level_Name = env.label;
    logic.total_Levels = static_cast<int>(env.levels.size());
    logic.enemies_PerLevel_AtStart = played.wave;
    logic.enemies_ToBe_Killed_PerLevel = killTargets;
    logic.spawnPoints_Parent = world.spawnPoints;
    logic.enemyPatrolPointsParent = world.routes;
    waves->env_Enem_Player_SP_Array = {logic};
    for (const EnemyKindContent& e : env.enemies) waves->typesOfNPC.push_back(fps::MakeCharacterTemplate(EnemyKind(e)));
    for (const TeamMateContent& m : env.teamMates) {
        waves->teamMembers.push_back(fps::MakeCharacterTemplate(TeamMate(m)));
        waves->teamMemberSprites.emplace_back(m.portrait);
    }
    waves->companionImage = hud.companionImage;
    waves->companionHealthBar = hud.companionHealthBar;
    waves->time_BTW_NPC_Spawn = env.timeBetweenSpawns;
    waves->gameplayTimeText = hud.clock;
    Ref<Text>* targets[] = {&waves->TotalCash,      &waves->HeadShot,      &waves->Timeremain,
                            &waves->totalEnemykilled, &waves->NoofCollectcoinpack, &waves->Coincollected,
                            &waves->Coinheadshot,   &waves->Cointime,      &waves->Coinenemykilled};
    for (std::size_t i = 0; i < figures.size(); ++i) *targets[i] = figures[i].text;

    // The infinite mode is played in this scene too: its spawner replaces the wave manager,
    // which stays off, so the environment that manager would switch on is switched on here.
    const GameplayParts parts{rig, canvas, stat, counter, controller};
    AddLevelObjects(parts, LoadLevelObjectsContent());
    if (GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode) == "Yes") {
        wavesObject->SetActive(false);
        world.environment->SetActive(true);
        AddInfiniteMode(parts, LoadInfiniteContent());
    }

    // ---- cut scene and objectives ----
    GameObject* cutObject = GameObject::Create("CutSceneScript");
    auto* cut = cutObject->AddComponent<CutSceneScript>();
    GameObject* cutSceneObject = GameObject::Create("CutSceneObject");
    GameObject* bank = GameObject::Create("BankCutscene");
    GameObject::Create("BankCamera", bank->transform())->transform()->setPosition({0, 3, -10});
    bank->SetActive(false);
    GameObject* assets = GameObject::Create("LevelAssetGroup");
    assets->SetActive(false);
    cut->CutSceneObject = cutSceneObject;
    cut->GamePlayUI = hud.ui;
    cut->FadeImage = fade;
    cut->FadeImage2 = fade2;
    cut->FireButton = hud.fireBtn;
    cut->LevelAssetGroup = assets;
    cut->OnCutscene = env.bankCutScene;
    cut->BankCutscene = bank;
    cut->CutTime = env.cutTime;

    // The objectives live among the level's play objects, which the cut scene switches on
    // when it ends: the briefing then follows the bank cut scene instead of freezing it.
    auto* onObjectives = GameObject::Create("OnObjectives", assets->transform())->AddComponent<OnObjectives>();
    onObjectives->ObjectivePanel = objectives;

    // ---- buttons ----
    OnTap(ok, onObjectives, [](OnObjectives& o) { o.OkButtonWork(); });
    OnTap(hud.pauseBtn.get(), stat, [](GameStat& s) { s.PauseFun(); });
    OnTap(hud.autoShootBtn.get(), stat, [](GameStat& s) { s.CheckAutoShoot(); });
    OnTap(hud.weaponBtn.get(), stat, [](GameStat& s) { s.WeaponSelectionPanel(); });
    OnTap(hud.medicKitBtn.get(), controller, [](CustomCharacterController& cc) { cc.RefillPlayerHealth(); });
    OnTap(resume, stat, [](GameStat& s) { s.ResumeFun(); });
    for (Button* b : {pauseRestart, completeRestart, failRestart, infRestart})
        OnTap(b, stat, [](GameStat& s) { s.Restart(); });
    for (Button* b : {pauseHome, completeHome, failHome, infHome}) OnTap(b, stat, [](GameStat& s) { s.Home(); });
    OnTap(next, stat, [](GameStat& s) { s.Next(); });
    OnTap(doubleReward, stat, [](GameStat& s) { s.WatchVideoForDoubleReward(); });
    OnTap(tryWeapon, stat, [](GameStat& s) { s.WatchVideoForTryWeapon(); });
    OnTap(giftVideo, gift, [](GiftPanel& g) { g.WatchVideoForGift(); });
    OnTap(giftClose, gift, [](GiftPanel& g) { g.CloseGiftPanel(); });
}

SceneEntry GameplaySceneEntry(int environment) {
    return {GameplaySceneName(environment), [environment] { BuildGameplayScene(LoadMissionsContent(), environment); }};
}
