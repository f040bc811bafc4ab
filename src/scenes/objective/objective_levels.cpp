// Building the objective levels. See objective_levels.h.
#include "scenes/objective/objective_levels.h"

#include "mission/level_controller.h"
#include "platform/kits/fps/fps.h"
#include "platform/physics/physics.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/gameplay/world.h"

using namespace engine;

namespace {

// Turns each level of the campaign into a switched-off object tree driven by its LevelController.
// BuildLevel looks up the level's environment, lays out floor and cover, places the start point
// and the listed enemies, and adds the destination, waves and cut scene only where the level has
// them. Enemies and waves of one level draw on the same vector of templates, which KindTemplate
// fills on demand. Kinds and spawn points named by the content are checked before they are used as
// indices, and an error names the entry that asked for them.
constexpr float kDestinationRadius = 2.5f;

// The environment's enemy kind `kind`, sent straight at the player.
const Template& KindTemplate(std::vector<Template>& kinds, const MissionEnvironmentContent& env, int kind,
                             const std::string& entry) {
    // BuildLevel sizes `kinds` to env.enemies, so this one check covers the index into both. With
    // 3 kinds, 0 to 2 pass and 3 fails.
    if (kind < 0 || kind >= static_cast<int>(env.enemies.size()))
        ContentReader(kObjectiveFile)
            .Fail(entry, "enemy kind " + std::to_string(kind) + " is not one of the " +
                             std::to_string(env.enemies.size()) + " kinds of environment " +
                             std::to_string(env.environment));
    Template& t = kinds[static_cast<std::size_t>(kind)];
    // The template is made the first time a kind is asked for and reused afterwards, so ten
    // enemies of one kind in a level share one template.
    if (!t) {
        fps::CharacterDef def = EnemyKind(env.enemies[static_cast<std::size_t>(kind)]);
        def.huntPlayer = true;
        def.walkOnPatrol = false;
        t = fps::MakeCharacterTemplate(def);
    }
    return t;
}

// Indices count from zero and are checked here because they come straight from the level's
// content. `entry` serves only the error message.
Vector3 SpawnPoint(const MissionEnvironmentContent& env, int index, const std::string& entry) {
    if (index < 0 || index >= static_cast<int>(env.spawnPoints.size()))
        ContentReader(kObjectiveFile)
            .Fail(entry, "spawn point " + std::to_string(index) + " is not one of the " +
                             std::to_string(env.spawnPoints.size()) + " of environment " +
                             std::to_string(env.environment));
    return env.spawnPoints[static_cast<std::size_t>(index)];
}

void BuildLayout(const MissionEnvironmentContent& env, Transform* level) {
    GameObject* layout = GameObject::Create("Layout", level);
    GameObject* floor = GameObject::Create("Floor", layout->transform());
    floor->transform()->setPosition({0, -1.5f, 0});
    // The box is 1 high around y = -1.5, so the floor's upper face is at y = -1.
    floor->AddComponent<BoxCollider>()->setSize({400, 1, 400});
    for (std::size_t i = 0; i < env.cover.size(); ++i) {
        const CoverContent& piece = env.cover[i];
        GameObject* box = GameObject::Create("Cover_" + std::to_string(i), layout->transform());
        // Lifts the box by half its height and lowers it by 1, so a piece with position y = 0
        // stands on the floor's upper face. A height of 3 gives a centre at 0.5 and a span from -1
        // to 2.
        box->transform()->setPosition(piece.position + Vector3{0, piece.size.y / 2 - 1.0f, 0});
        box->AddComponent<BoxCollider>()->setSize(piece.size);
    }
}

// Adds a wave sequencer under the level and hands it to the controller. The pauses between waves
// and between spawns are the campaign's, equal for every level, while the waves themselves are the
// level's lists of enemy kinds.
void BuildWaves(const ObjectiveContent& campaign, const ObjectiveLevelContent& l, const MissionEnvironmentContent& env,
                std::vector<Template>& kinds, const std::string& entry, LevelController& controller) {
    GameObject* holder = GameObject::Create("WaveManagerObj", controller.transform());
    GameObject* points = GameObject::Create("SpawnPoints", holder->transform());
    // The sequencer takes its spawn points as one parent object, so each position of the
    // environment becomes a child of `points`, in the environment's order.
    for (std::size_t i = 0; i < env.spawnPoints.size(); ++i)
        GameObject::Create("SP_" + std::to_string(i), points->transform())
            ->transform()
            ->setPosition(env.spawnPoints[i]);
    auto* sequencer = holder->AddComponent<fps::WaveSequencer>();
    sequencer->spawnPoints = points;
    sequencer->timeBetweenWaves = campaign.timeBetweenWaves;
    for (std::size_t w = 0; w < l.waves.size(); ++w) {
        fps::Wave wave;
        wave.timeBetweenSpawns = campaign.timeBetweenSpawns;
        // A wave holds templates, not live enemies, so nothing is instantiated here. The nested At
        // calls carry the wave and the place in it, so a wrong kind is reported exactly where it
        // is listed.
        for (std::size_t k = 0; k < l.waves[w].size(); ++k)
            wave.enemies.push_back(
                KindTemplate(kinds, env, l.waves[w][k], ContentReader::At(ContentReader::At(entry + ".waves", w), k)));
        sequencer->waves.push_back(std::move(wave));
    }
    holder->SetActive(false);
    controller.WaveManagerObj = holder;
}

GameObject* BuildLevel(const ObjectiveContent& campaign, std::size_t index, const MissionsContent& missions,
                       Transform* root) {
    const ObjectiveLevelContent& l = campaign.levels[index];
    const std::string entry = ContentReader::At("levels", index);
    const MissionEnvironmentContent& env = EnvironmentOf(missions, l.environment);
    // One empty slot per kind of this environment. The vector belongs to this call, so templates
    // are shared within a level but not between levels.
    std::vector<Template> kinds(env.enemies.size());

    GameObject* level = GameObject::Create("Level_" + std::to_string(index + 1), root);
    // Off until the game controller picks it: its controller wakes, and becomes the one in
    // play, only when it is switched on.
    level->SetActive(false);
    auto* controller = level->AddComponent<LevelController>();
    controller->levelType = l.type;
    controller->LevelObjectiveString = l.objective;
    controller->levelCompletionReward = l.reward;
    controller->timeForTHisLevel = l.time;
    controller->hasCutScene = l.cutScene;

    BuildLayout(env, level->transform());
    GameObject* start = GameObject::Create("InitialPlayerPos", level->transform());
    start->transform()->setPosition(l.start);
    start->transform()->setEulerAngles({0, l.startHeading, 0});
    controller->InitialPlayerPos = start->transform();

    GameObject* enemies = GameObject::Create("Enemies", level->transform());
    for (std::size_t e = 0; e < l.enemies.size(); ++e) {
        const std::string enemyEntry = ContentReader::At(entry + ".enemies", e);
        const Template& t = KindTemplate(kinds, env, l.enemies[e].kind, enemyEntry);
        // The enemy is created below the switched-off level, unturned, at the checked spawn point.
        GameObject* enemy = Instantiate(t, SpawnPoint(env, l.enemies[e].spawnPoint, enemyEntry), Quaternion::identity(),
                                        enemies->transform());
        enemy->setName("Enemy_" + std::to_string(e + 1));
        controller->enemies.emplace_back(enemy);
    }

    if (l.type == LevelType::DestinationMode) {
        GameObject* destination = GameObject::Create("DestinationPoint", level->transform());
        destination->transform()->setPosition(l.destination);
        destination->setTag("FinalDestination");
        auto* trigger = destination->AddComponent<SphereCollider>();
        trigger->setRadius(kDestinationRadius);
        // As a trigger the sphere reports the player's entry without blocking the way.
        trigger->setIsTrigger(true);
        destination->SetActive(false);
        controller->DestinationPoint = destination;
    }
    // Passes on the same `kinds`, so a kind already made for the listed enemies is not made again
    // for the waves.
    if (l.type == LevelType::WaveMode) BuildWaves(campaign, l, env, kinds, entry, *controller);
    if (l.cutScene) {
        GameObject* cut = GameObject::Create("CutScene", level->transform());
        GameObject* camera = GameObject::Create("CutSceneCamera", cut->transform());
        // The offset is along the world's axes and ignores startHeading: a start at (10, 0, 20)
        // puts the camera at (10, 6, 8).
        camera->transform()->setPosition(l.start + Vector3{0, 6, -12});
        cut->SetActive(false);
        controller->cutSceneObj = cut;
    }
    return level;
}

}  // namespace

// The result keeps the campaign's order, so element i is the object "Level_" i + 1.
std::vector<Ref<GameObject>> BuildObjectiveLevels(const ObjectiveContent& campaign, const MissionsContent& missions) {
    GameObject* root = GameObject::Create("Levels");
    std::vector<Ref<GameObject>> levels;
    for (std::size_t i = 0; i < campaign.levels.size(); ++i)
        levels.emplace_back(BuildLevel(campaign, i, missions, root->transform()));
    return levels;
}
