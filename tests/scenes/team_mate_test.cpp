// The mission's team mate is the one equipped on the team screen, and fights with that entry's
// stats: the environment's figures scaled by health, damage, fire rate and accuracy.
#include <gtest/gtest.h>

#include "mission_scene_support.h"
#include "scenes/content/progression_content.h"
#include "scenes/gameplay/world.h"

namespace {

using namespace mission_test;
using engine::fps::CharacterDamage;
using engine::fps::NPCCharacter;

NPCCharacter* TeamMate() {
    for (auto* npc : engine::FindObjectsOfType<NPCCharacter>())
        if (npc->factionNum == NPCCharacter::kPlayerFaction) return npc;
    return nullptr;
}

TEST(MissionTeamMate, FightsWithTheEquippedEntrysStats) {
    TestRun run{BuildList()};
    // Enemies that hurt nobody, so the team mate keeps its full hit points.
    engine::Json doc = PackagedMissions();
    for (auto& env : doc["environments"])
        for (auto& e : env["enemies"]) e["damagePerAttack"] = 0;
    UseMissions(doc);
    const MissionsContent missions = LoadMissionsContent();
    const std::vector<TeamMemberContent> team = LoadTeamContent();
    for (int member : {0, 2}) {
        SCOPED_TRACE(member);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_TEAM_MEMBER, member);
        BootAndStart(run);
        NPCCharacter* mate = TeamMate();
        ASSERT_NE(mate, nullptr);
        const TeamMateContent& base = missions.environments[0].teamMates[static_cast<std::size_t>(member)];
        const TeamMemberContent& stats = team[static_cast<std::size_t>(member)];
        EXPECT_FLOAT_EQ(mate->GetComponent<CharacterDamage>()->hitPoints, base.hitPoints * (0.5f + stats.health));
        EXPECT_FLOAT_EQ(mate->damagePerAttack, base.damagePerAttack * (0.5f + stats.damage));
        EXPECT_FLOAT_EQ(mate->timeBetweenAttacks, base.timeBetweenAttacks / (0.5f + stats.fireRate));
        EXPECT_FLOAT_EQ(mate->attackRange, base.attackRange * (0.5f + stats.accuracy));
        EXPECT_EQ(mate->gameObject()->name(), base.name);
    }
}

}  // namespace
