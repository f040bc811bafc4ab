// The gameplay scene's additions: the infinite mode, flags, doors and the infinite-mode
// fail panel's figures.
#include "scenes/gameplay_additions.h"

#include "mission/automate_level_manager.h"
#include "mission/custom_character_controller.h"
#include "mission/decrease_enemy_counter.h"
#include "mission/enemy_counter.h"
#include "mission/fail_panel_infinit_mode.h"
#include "mission/game_stat.h"
#include "platform/anim/anim.h"
#include "platform/json/json.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/physics/physics.h"
#include "platform/resources/resources.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {

// --- content ---

[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& problem) {
    // Builds messages such as "content/infinite.json: levels[2]: enemies must be 1.000000 to
    // 1000.000000". Because this does not return, callers can use a value right after checking it.
    throw ContentError{file + ": " + entry + ": " + problem};
}

double Number(const Json& obj, const char* key, const std::string& file, const std::string& entry, double lo,
              double hi) {
    std::string error;
    auto v = JsonGetNumber(obj, key, &error);
    if (!v) Fail(file, entry, error);
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // rejected too. Both ends of the range are allowed.
    if (!(*v >= lo && *v <= hi))
        Fail(file, entry, std::string(key) + " must be " + std::to_string(lo) + " to " + std::to_string(hi));
    return *v;
}

// An optional number: absent keeps `fallback`, present must be in range.
float OptionalNumber(const Json& obj, const char* key, const std::string& file, const std::string& entry,
                     double lo, double hi, float fallback) {
    return obj.contains(key) ? static_cast<float>(Number(obj, key, file, entry, lo, hi)) : fallback;
}

// Requires the key and exactly three numbers, each checked as a double before it is narrowed to
// float. An optional vector therefore needs its own presence check in the caller, as the start
// points' rotation has.
Vector3 Vec3(const Json& obj, const char* key, const std::string& file, const std::string& entry) {
    if (!obj.contains(key)) Fail(file, entry, std::string(key) + " is missing");
    const Json& v = obj[key];
    if (!v.is_array() || v.size() != 3) Fail(file, entry, std::string(key) + " must be an array of 3 numbers");
    float out[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) Fail(file, entry, std::string(key) + " must be an array of 3 numbers");
        const double d = v[i].get<double>();
        if (!(d >= -100000.0 && d <= 100000.0)) Fail(file, entry, std::string(key) + " is out of range");
        out[i] = static_cast<float>(d);
    }
    return {out[0], out[1], out[2]};
}

// Returns a reference into `doc`, not a copy, so the parsed document must outlive its use. The key
// itself stands in as the entry name in errors, as no element has been reached yet.
const Json& List(const Json& doc, const char* key, const std::string& file, bool mayBeEmpty) {
    if (!doc.contains(key) || !doc[key].is_array()) Fail(file, key, "expected an array");
    if (!mayBeEmpty && doc[key].empty()) Fail(file, key, "must not be empty");
    return doc[key];
}

const Json& Entry(const Json& list, std::size_t i, const char* key, const std::string& file, std::string& entry) {
    // The label is written to the caller's string before the check, so this error and the later
    // ones for the element's fields name it, for example "flags[1]".
    entry = std::string(key) + "[" + std::to_string(i) + "]";
    if (!list[i].is_object()) Fail(file, entry, "expected an object");
    return list[i];
}

// --- widgets ---

GameObject* Widget(const std::string& name, Transform* parent, Vector2 position, Vector2 size = {160, 40}) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<UiRect>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

Text* AddText(const std::string& name, Transform* parent, Vector2 position, std::string text = {}) {
    return Widget(name, parent, position)->AddComponent<Text>(std::move(text));
}

Button* AddButton(const std::string& name, Transform* parent, Vector2 position, const std::string& sprite) {
    // Buttons are 120 by 120 instead of the widget's default 160 by 40. The component is returned,
    // not its object, so callers can add a click listener directly.
    GameObject* g = Widget(name, parent, position, {120, 120});
    g->AddComponent<Image>(Sprite(sprite));
    return g->AddComponent<Button>();
}

// Without a HUD this gives null, and a panel made under it has no parent.
Transform* HudParent(const GameplayParts& parts) { return parts.hud ? parts.hud->transform() : nullptr; }

}  // namespace

InfiniteContent ParseInfiniteContent(std::string_view text, const std::string& file) {
    // `parsed` owns the document that the references below point into, so it has to stay alive
    // until the function returns. The first problem throws, so a caller never receives partly
    // filled content.
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.ok()) Fail(file, "document", parsed.error);
    const Json& doc = *parsed.value;
    if (!doc.is_object()) Fail(file, "document", "expected an object");

    InfiniteContent out;
    std::string entry;
    const Json& starts = List(doc, "playerSpawnPoints", file, false);
    // A start point needs a position, but its rotation may be left out and is then zero on each
    // axis.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const Json& p = Entry(starts, i, "playerSpawnPoints", file, entry);
        out.playerSpawnPoints.push_back({Vec3(p, "position", file, entry),
                                         p.contains("rotation") ? Vec3(p, "rotation", file, entry) : Vector3{}});
    }
    const Json& spawns = List(doc, "enemySpawnPoints", file, false);
    // Entry's result and the `entry` label are arguments of the same call. Vec3 takes the label by
    // reference, so it sees the updated text whichever argument is evaluated first.
    for (std::size_t i = 0; i < spawns.size(); ++i)
        out.enemySpawnPoints.push_back(Vec3(Entry(spawns, i, "enemySpawnPoints", file, entry), "position", file, entry));

    const Json& kinds = List(doc, "enemyKinds", file, false);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const Json& k = Entry(kinds, i, "enemyKinds", file, entry);
        std::string error;
        auto name = JsonGetString(k, "name", &error);
        // `error` is only meaningful when no name was read; a name that is present but empty needs
        // its own message.
        if (!name || name->empty()) Fail(file, entry, name ? "name must not be empty" : error);
        // The kit's definition is made first because the optional figures below fall back on its
        // values. Only the name and the hit points are required of an enemy kind.
        fps::CharacterDef def = fps::EnemyDef(*name);
        def.hitPoints = static_cast<float>(Number(k, "hitPoints", file, entry, 1, 100000));
        def.attackRange = OptionalNumber(k, "attackRange", file, entry, 0, 1000, def.attackRange);
        def.sightRange = OptionalNumber(k, "sightRange", file, entry, 0, 10000, def.sightRange);
        // The lower limit of 0.05 rules out a zero or negative pause between attacks.
        def.timeBetweenAttacks = OptionalNumber(k, "timeBetweenAttacks", file, entry, 0.05, 60, def.timeBetweenAttacks);
        def.walkSpeed = OptionalNumber(k, "walkSpeed", file, entry, 0, 100, def.walkSpeed);
        def.runSpeed = OptionalNumber(k, "runSpeed", file, entry, 0, 100, def.runSpeed);
        // The spawner sets the hunt flag and the damage of each attack.
        def.huntPlayer = false;
        out.enemyKinds.push_back(std::move(def));
    }

    const Json& levels = List(doc, "levels", file, false);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Json& l = Entry(levels, i, "levels", file, entry);
        // The cast drops any fraction, so 12.7 enemies become 12. The range is checked before the
        // cast, so the count cannot fall below 1.
        out.levels.push_back({static_cast<int>(Number(l, "enemies", file, entry, 1, 1000)),
                              static_cast<float>(Number(l, "damageToPlayer", file, entry, 0, 1000))});
    }
    out.timeBeforeStartSpawning = OptionalNumber(doc, "timeBeforeStartSpawning", file, "document", 0, 600, 5.0f);
    out.timeBetweenSpawns = OptionalNumber(doc, "timeBetweenSpawns", file, "document", 0, 600, 3.0f);

    // Flags are the one list that may be missing or empty; both leave `out.flags` empty, and
    // AddFlags then creates nothing.
    if (doc.contains("flags")) {
        const Json& flags = List(doc, "flags", file, true);
        for (std::size_t i = 0; i < flags.size(); ++i) {
            const Json& f = Entry(flags, i, "flags", file, entry);
            out.flags.push_back({Vec3(f, "position", file, entry), OptionalNumber(f, "radius", file, entry, 0.1, 100, 2.0f)});
        }
    }
    return out;
}

InfiniteContent LoadInfiniteContent() {
    // This name is used in error messages only; the resource itself is looked up without the
    // ".json" ending.
    const std::string file = std::string(kInfiniteContentName) + ".json";
    auto text = Resources::LoadText(kInfiniteContentName);
    if (!text) Fail(file, "document", "not found among the packaged resources");
    return ParseInfiniteContent(*text, file);
}

Template CountedEnemyTemplate(fps::CharacterDef def) {
    Template base = fps::MakeCharacterTemplate(std::move(def));
    // The lambda holds its own copy of `base`, so the template remains usable after this function
    // returns. The component is added after the base build, once for each enemy built, and the
    // template keeps the base's name.
    return Template{base.name, [base] {
                        GameObject* g = base.build();
                        g->AddComponent<DecreaseEnemyCounter>();
                        return g;
                    }};
}

AutomateLevelManager* AddInfiniteMode(const GameplayParts& parts, const InfiniteContent& content) {
    WakeScope wiring;
    // An existing manager is reused, so a scene that already has one does not get a second.
    if (!GameObject::Find("NPC Manager")) fps::BuildNPCManager();
    GameObject* root = GameObject::Create("InfiniteMode");

    GameObject* starts = GameObject::Create("PlayerSpawnPoints", root->transform());
    std::vector<Ref<GameObject>> startPoints;
    for (std::size_t i = 0; i < content.playerSpawnPoints.size(); ++i) {
        GameObject* p = GameObject::Create("PlayerSpawnPoint " + std::to_string(i), starts->transform());
        // Positions are set locally, but neither "PlayerSpawnPoints" nor "InfiniteMode" is moved
        // here, so the content's figures also serve as world positions. Moving either parent would
        // shift the points with it.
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
    spawner->player_Spawn_Points = std::move(startPoints);
    spawner->npc_Spawn_Points = std::move(spawnPoints);
    // Each kind is wrapped so that the enemies built from it carry DecreaseEnemyCounter; a plain
    // character template would lack it.
    for (const auto& kind : content.enemyKinds) spawner->types_OF_NPC.push_back(CountedEnemyTemplate(kind));
    // The two lists are parallel: index i holds the enemy count and the damage of level i, so they
    // must grow together.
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
        // These two are copied as the counter holds them now, so the counter has to be connected
        // to the weapons and HUD before this call. Connecting it later would not update the
        // spawner.
        spawner->gernadeWeaaponBehaviour = counter->gernadeWeaaponBehaviour;
        spawner->gernadeLeftText = counter->gernadeLeftText;
    }
    // The flags and the fail panel are added even without a counter; AddFlags then only skips the
    // listing in levelFlags.
    AddFlags(parts, content.flags);
    AddInfiniteFailPanel(parts);
    return spawner;
}

std::vector<GameObject*> AddFlags(const GameplayParts& parts, const std::vector<FlagDef>& flags) {
    WakeScope wiring;
    std::vector<GameObject*> out;
    // Returning before the parent is made means that no empty "Flags" object is left in the scene.
    if (flags.empty()) return out;
    GameObject* parent = GameObject::Create("Flags");
    for (std::size_t i = 0; i < flags.size(); ++i) {
        GameObject* flag = GameObject::Create("Flag " + std::to_string(i), parent->transform());
        flag->setTag("Flag");
        flag->transform()->setPosition(flags[i].position);
        auto* trigger = flag->AddComponent<SphereCollider>();
        // As a trigger, the sphere reports contact without blocking movement.
        trigger->setIsTrigger(true);
        trigger->setRadius(flags[i].radius);
        auto* item = flag->AddComponent<minimap::MinimapItem>();
        // Both children are created bare, with no image or other component; here they only give
        // the minimap item its two objects.
        item->icon = GameObject::Create("MinimapIcon", flag->transform());
        item->circleArea = GameObject::Create("MinimapCircleArea", flag->transform());
        // Flags are appended to the counter's list, so flags already there stay and a second call
        // adds to them.
        if (parts.counter) parts.counter->levelFlags.emplace_back(flag);
        out.push_back(flag);
    }
    return out;
}

std::vector<GameObject*> AddDoors(const std::vector<DoorDef>& doors) {
    WakeScope wiring;
    std::vector<GameObject*> out;
    if (doors.empty()) return out;
    GameObject* parent = GameObject::Create("Doors");
    for (std::size_t i = 0; i < doors.size(); ++i) {
        GameObject* door = GameObject::Create("Door " + std::to_string(i), parent->transform());
        door->setTag("Door");
        door->transform()->setPosition(doors[i].position);
        // The collider is not made a trigger, so the door blocks the way. The box is centred on
        // the position: at the default height of 3, a door placed at y = 0 reaches from -1.5 to
        // 1.5.
        door->AddComponent<BoxCollider>()->setSize(doors[i].size);
        // The opening animation waits, switched off, until the player touches the door.
        door->AddComponent<Animator>()->setEnabled(false);
        out.push_back(door);
    }
    return out;
}

GameObject* AddInfiniteFailPanel(const GameplayParts& parts) {
    WakeScope wiring;
    // An outcome controller that already has this panel keeps it, buttons included, and only the
    // figures are added below. Otherwise a panel is made under the HUD.
    GameObject* panel = parts.outcome ? parts.outcome->FailPanelInifiniteMode.get() : nullptr;
    const bool made = panel == nullptr;
    if (made) {
        panel = Widget("FailPanelInifiniteMode", HudParent(parts), {0, 0}, {800, 480});
        panel->AddComponent<Image>(Sprite("fail_panel"));
        auto* restart = AddButton("InfiniteRestartBtn", panel->transform(), {80, -180}, "btn_restart");
        // The handlers look up the outcome controller at the moment of the click and capture
        // nothing. If there is none by then, the click does nothing.
        restart->onClick.AddListener([] {
            if (auto* outcome = GameStat::instance->get()) outcome->Restart();
        });
        auto* home = AddButton("InfiniteHomeBtn", panel->transform(), {-80, -180}, "btn_home");
        home->onClick.AddListener([] {
            if (auto* outcome = GameStat::instance->get()) outcome->Home();
        });
        // Only a panel made here is hidden; one that already existed keeps its current state.
        panel->SetActive(false);
        // Storing the panel lets a later call find it instead of making another. Without an
        // outcome controller there is nowhere to store it, so each call makes a new one.
        if (parts.outcome) parts.outcome->FailPanelInifiniteMode = panel;
    }
    // The component marks a panel that already has its figures, so a repeated call returns here
    // without adding the labels and texts twice.
    if (panel->GetComponent<FailPanelInfinitMode>()) return panel;
    auto* figures = panel->AddComponent<FailPanelInfinitMode>();
    Transform* t = panel->transform();
    AddText("InfiniteFailText", t, {0, 200}, "MISSION FAILED");
    AddText("EnemyKillsLabel", t, {-200, 60}, "Enemies Killed");
    AddText("FlagsCapturedLabel", t, {-200, -20}, "Flags Captured");
    AddText("PreviousLabel", t, {50, 120}, "Best");
    AddText("CurrentLabel", t, {200, 120}, "This Run");
    // The texts start empty and form a grid with the labels: x = 50 is the best result and x = 200
    // this run, y = 60 the kills and y = -20 the flags. Moving a label means moving its figures
    // too.
    figures->previousEnemyKillsText = AddText("previousEnemyKillsText", t, {50, 60});
    figures->currentEnemyKillsText = AddText("currentEnemyKillsText", t, {200, 60});
    figures->previousFlagsCapturedText = AddText("previousFlagsCapturedText", t, {50, -20});
    figures->currentFlagsCapturedText = AddText("currentFlagsCapturedText", t, {200, -20});
    return panel;
}
