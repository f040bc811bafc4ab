// Shared by the gameplay-scene tests: the game's build list on a test run, the packaged
// mission content as a JSON value to bend into small test levels (registered in place of
// the packaged file for the run), and a few lookups and steps on the built scene.
#pragma once

#include "platform/ui/ui_query.h"

#include <functional>
#include <string>

#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission/my_npc_wave_manager.h"
#include "platform/json/json.h"
#include "platform/kits/fps/fps.h"
#include "platform/resources/resources.h"
#include "scenes/build_list.h"
#include "scenes/content/missions_content.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

namespace mission_test {

inline engine::Json PackagedMissions() {
    auto text = engine::Resources::LoadText(kMissionsFile);
    EXPECT_TRUE(text.has_value());
    return *engine::ParseJson(*text).value;
}

// Every level of every environment: `wave` enemies at start, `kills` to kill, `reward` paid.
inline void SetLevels(engine::Json& doc, int wave, int kills, int reward = 300) {
    for (auto& env : doc["environments"])
        for (auto& level : env["levels"]) {
            level["wave"] = wave;
            level["killTarget"] = kills;
            level["reward"] = reward;
        }
}

// Enemies and team mates that neither see nor hurt anyone and stand still: only the test kills.
inline void MakeHarmless(engine::Json& doc) {
    for (auto& env : doc["environments"]) {
        for (auto* list : {&env["enemies"], &env["teamMates"]})
            for (auto& c : *list) {
                c["sightRange"] = 0;
                c["damagePerAttack"] = 0;
                c["walkSpeed"] = 0;
                c["runSpeed"] = 0;
            }
        env["timeBetweenSpawns"] = 0.5;
        env["bankCutScene"] = false;
    }
}

inline void UseMissions(const engine::Json& doc) { engine::Resources::Register(kMissionsFile, doc.dump()); }

inline engine::GameObject* Find(const std::string& name) { return engine::ui::Find(name, engine::ui::Scope::All); }

inline bool Shown(const std::string& name) {
    engine::GameObject* g = Find(name);
    return g && g->activeInHierarchy();
}

// A person's tap: refused when the button is hidden, locked or under another panel.
inline bool Tap(const std::string& name) { return engine::ui::Press(name).delivered; }

inline std::string TextOf(const std::string& name) {
    engine::GameObject* g = Find(name);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
}

inline std::vector<engine::fps::CharacterDamage*> LiveEnemies() {
    std::vector<engine::fps::CharacterDamage*> out;
    for (auto* d : engine::FindObjectsOfType<engine::fps::CharacterDamage>())
        if (!d->dead && d->Faction() != engine::fps::NPCCharacter::kPlayerFaction) out.push_back(d);
    return out;
}

inline void Kill(engine::fps::CharacterDamage* d) {
    d->ApplyDamage(10000.0f, d->transform()->position() + engine::Vector3{0, 0, 30});
}

// Steps until `done` holds or `seconds` of simulated frames have passed; whether it held.
inline bool StepUntil(TestRun& run, const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        run.StepFrames(1);
    }
    return done();
}

// Boots `scene` with the story mode chosen, and presses OK on the objectives panel once it shows.
inline void BootAndStart(TestRun& run, const std::string& scene = "GamePlay_1") {
    GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "No");
    ASSERT_TRUE(run.runtime().BootScene(scene)) << run.runtime().fatalError();
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 8.0));
    ASSERT_TRUE(Tap("ObjectiveOkBtn"));
}

// BootAndStart with the first weapon in hand, once the HUD is up.
inline void BootStoryInPlay(TestRun& run) {
    GameConfiguration::SetIntegerKeyValue(PrefKey::SelectedGun, 1);
    BootAndStart(run);
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("AutoShootBtn"); }, 30.0));
}

// Kills every enemy as it comes until the registry stays empty and the kill target is spawned.
inline void KillWholeLevel(TestRun& run) {
    auto* waves = MyNPCWaveManager::instance->get();
    ASSERT_NE(waves, nullptr);
    const int target = waves->KillTargetOfCurrentLevel();
    for (int guard = 0; guard < 20 * 60 * 10; ++guard) {
        for (auto* e : LiveEnemies()) Kill(e);
        run.StepFrames(1);
        if (waves->totalEnemies_Spawned >= target && LiveEnemies().empty()) return;
    }
    FAIL() << "the level did not run down";
}

}  // namespace mission_test
