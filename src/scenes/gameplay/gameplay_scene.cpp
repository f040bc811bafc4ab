// Building a gameplay scene from its environment's content. See gameplay_scene.h.
#include "scenes/gameplay/gameplay_scene.h"

#include <algorithm>

#include "mission/custom_character_controller.h"
#include "mission/cut_scene_script.h"
#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "mission/level_index.h"
#include "mission/my_npc_wave_manager.h"
#include "mission/on_objectives.h"
#include "platform/audio/audio.h"
#include "platform/core/runtime.h"
#include "scenes/content/infinite_content.h"
#include "scenes/content/level_objects_content.h"
#include "scenes/gameplay/additions.h"
#include "scenes/gameplay/hud.h"
#include "scenes/gameplay/kit_sounds.h"
#include "scenes/gameplay/outcome_panels.h"
#include "scenes/gameplay/waves.h"
#include "scenes/gameplay/world.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/scene_widgets.h"
#include "scenes/splash/splash_scene.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

std::string ObjectiveText(const LevelContent& played) {
    if (GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode) == "Yes")
        return "Survive as long as you can: every kill and every captured flag counts.";
    return "Eliminate " + std::to_string(played.killTarget) + " enemies before the clock runs out.";
}

// The bank cut scene and the objectives that follow it. The objectives live among the
// level's play objects, which the cut scene switches on when it ends: the briefing then
// follows the bank cut scene instead of freezing it.
void BuildCutScene(const MissionEnvironmentContent& env, const Hud& hud, const Overlays& overlays,
                   const OutcomePanels& outcome) {
    auto* cut = GameObject::Create("CutSceneScript")->AddComponent<CutSceneScript>();
    GameObject* cutSceneObject = GameObject::Create("CutSceneObject");
    GameObject* bank = GameObject::Create("BankCutscene");
    GameObject::Create("BankCamera", bank->transform())->transform()->setPosition({0, 3, -10});
    bank->SetActive(false);
    GameObject* assets = GameObject::Create("LevelAssetGroup");
    assets->SetActive(false);
    cut->CutSceneObject = cutSceneObject;
    cut->GamePlayUI = hud.ui;
    cut->FadeImage = overlays.fade;
    cut->FadeImage2 = overlays.fade2;
    cut->FireButton = hud.fireBtn;
    cut->LevelAssetGroup = assets;
    cut->OnCutscene = env.bankCutScene;
    cut->BankCutscene = bank;
    cut->CutTime = env.cutTime;

    auto* onObjectives = GameObject::Create("OnObjectives", assets->transform())->AddComponent<OnObjectives>();
    onObjectives->ObjectivePanel = outcome.objectives;
    OnTap(outcome.objectiveOk.get(), onObjectives, [](OnObjectives& o) { o.OkButtonWork(); });
}

}  // namespace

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
    InstallKitSounds();
}

const MissionEnvironmentContent& EnvironmentOf(const MissionsContent& content, int environment) {
    for (const auto& e : content.environments)
        if (e.environment == environment) return e;
    ContentReader(kMissionsFile).Fail("environments", "no entry for environment " + std::to_string(environment));
}

std::string GameplaySceneName(int environment) { return "GamePlay_" + std::to_string(environment + 1); }

void BuildGameplayScene(const MissionsContent& content, int environment) {
    const MissionEnvironmentContent& env = EnvironmentOf(content, environment);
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

    const World world = BuildWorld(env);
    const fps::PlayerRig rig = BuildPlayer(content);
    ApplyStoredTouchSmoothing(rig);
    GameObject* canvas = SceneWidgets::AddCanvas("GameplayCanvas");
    Transform* c = canvas->transform();
    const Hud hud = BuildHud(c);
    CustomCharacterController* controller = BindPlayer(rig, hud);

    const OutcomePanels outcome = BuildOutcomePanels(c, ObjectiveText(played));
    GameStat* stat = outcome.stat.get();
    stat->headShotImage = hud.headShotImage;
    stat->zoomImage = hud.zoomImage;
    stat->playerCrossHairImage = hud.crosshair->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    stat->fireBtns = {hud.fireBtn, hud.fireBtnLeft};
    stat->crossImage = hud.crossImage;
    stat->fPSPlayer = rig.player;
    stat->CollectedText = hud.collected;
    stat->RewardOfLevels = rewards;
    const StatsPanel stats = BuildStatsPanel(c, *stat);
    const Overlays overlays = BuildOverlays(c, *stat);
    BuildInMissionGernadePanel(c, *stat, LoadPanelsContent());
    BuildFps3(c);
    ConnectEnemyCounter(*outcome.counter, hud, rig, killTargets);

    MyNPCWaveManager* waves = BuildWaveManager(env, played, world, rig, hud, stats);

    // The infinite mode is played in this scene too: its spawner replaces the wave manager,
    // which stays off, so the environment that manager would switch on is switched on here.
    const GameplayParts parts{rig, canvas, stat, outcome.counter, controller};
    AddLevelObjects(parts, LoadLevelObjectsContent());
    if (GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode) == "Yes") {
        waves->gameObject()->SetActive(false);
        // The run has no mission clock, so the HUD shows none.
        hud.clock->gameObject()->SetActive(false);
        world.environment->SetActive(true);
        AddInfiniteMode(parts, LoadInfiniteContent());
    }

    BuildCutScene(env, hud, overlays, outcome);
    WireHudButtons(hud, stat, controller);
}

SceneEntry GameplaySceneEntry(int environment) {
    return {GameplaySceneName(environment), [environment] { BuildGameplayScene(LoadMissionsContent(), environment); }};
}
