// The bot on the talents and team screens: it upgrades talents and buys and equips team mates
// by taps, and its report agrees with the store: every talent at the level its paid upgrades
// raised it to, the combat value their points, the team mate the last one it equipped.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>

#include "app/autoplay.h"
#include "scenes/content/progression_content.h"
#include "support/runtime_fixture.h"

namespace {

TEST(AutoplayTalents, UpgradesAndTeamMateAgreeWithTheStore) {
    squad::AutoplayOptions options;
    // Long enough for a visit whose second upgrade lands on a talent at its top (after the
    // 13th mission on this seed), where the result popup keeps the levels of the one before.
    options.missions = 14;
    options.settings.seed = 7;
    const squad::AutoplaySummary s = squad::RunAutoplay(options, nullptr);
    ASSERT_TRUE(s.ok()) << s.stopped << ": " << s.error;
    const squad::AutoplayProgression& p = s.progression;

    ASSERT_FALSE(p.upgrades.empty());
    ASSERT_EQ(p.talentNames.size(), 6u);
    TestRun content;  // the content is read on a run of its own
    const TalentsContent talents = LoadTalentsContent();
    std::map<std::string, int> raised;
    int combat = 0;
    for (const squad::AutoplayProgressionBuy& u : p.upgrades) {
        if (u.level == 0) continue;  // landed on a talent at its top
        ++raised[u.what];
        for (const TalentContent& t : talents.talents)
            if (t.name == u.what) combat += t.combatPoints[static_cast<std::size_t>(u.level - 1)];
    }
    for (std::size_t k = 0; k < p.talentLevels.size(); ++k) {
        EXPECT_EQ(p.talentLevels[k], raised[p.talentNames[k]]) << p.talentNames[k];
        EXPECT_LE(p.talentLevels[k], 4) << p.talentNames[k];
    }
    EXPECT_EQ(p.combatValue, combat);
    // The prices rise with each upgrade, in the order of the price list.
    for (std::size_t i = 0; i < p.upgrades.size(); ++i) EXPECT_EQ(p.upgrades[i].price, talents.prices[i]);

    ASSERT_FALSE(p.teamMates.empty());
    EXPECT_EQ(p.teamMateName, p.teamMates.back().what);
    EXPECT_GT(p.teamMember, 0);
    EXPECT_GE(p.equips, static_cast<int>(p.teamMates.size()));
    EXPECT_GE(s.cash, 0);

    const std::string text = squad::AutoplaySummaryText(s);
    EXPECT_NE(text.find("talents: HEALTH " + std::to_string(p.talentLevels[0])), std::string::npos) << text;
    EXPECT_NE(text.find("team mate: " + p.teamMateName + " (bought "), std::string::npos) << text;
    const engine::Json j = squad::AutoplaySummaryJson(s);
    EXPECT_EQ(j["progression"]["teamMate"]["name"], p.teamMateName);
    EXPECT_EQ(j["progression"]["talents"]["upgrades"].size(), p.upgrades.size());
}

}  // namespace
