// Start positions: the story level's position, or a random one detached in infinite mode.
#include <gtest/gtest.h>

#include "mission/level_settings.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

namespace {

// The scene: a player and three start positions under one parent.
struct StartScene {
    engine::Ref<engine::GameObject> player, positions;
    // Fills every field before a frame has run, so the settings find their table and player when
    // they start. Call it after storing the keys the test depends on.
    LevelSettings* Build() {
        player = engine::GameObject::Create("Player");
        positions = engine::GameObject::Create("Positions");
        auto* settings = engine::GameObject::Create("LevelSettings")->AddComponent<LevelSettings>();
        for (int i = 0; i < 3; ++i) {
            auto* p = engine::GameObject::Create("Pos" + std::to_string(i), positions->transform());
            // The x coordinate equals the index, so the player's x tells which point was chosen.
            p->transform()->setLocalPosition({static_cast<float>(i), 0, 1});
            p->transform()->setLocalEulerAngles({0, 30.0f * i, 0});
            settings->LevelPositions.push_back(p->transform());
        }
        settings->MyPlayer = player;
        return settings;
    }
};

class LevelSettingsTest : public RuntimeFixture, public StartScene {};

// One fresh run per case.
TEST(LevelSettingsCases, StoryStartsAtTheLevelsPositionClampedToTheTable) {
    struct Case {
        int level;
        float x;
    };
    // The level is used as a zero-based index into three points. Level 1 gives x = 1, while level
    // 7 is past the end and falls back to the last index, 2.
    for (Case c : {Case{1, 1.0f}, Case{7, 2.0f}}) {
        SCOPED_TRACE(c.level);
        TestRun run;
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "No");
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedEnvironmentKey, 2);
        // The level key begins with the number of the selected environment, here 2, so the two
        // keys must agree.
        GameConfiguration::SetIntegerKeyValue("2Level_Num", c.level);
        StartScene probe;
        auto* settings = probe.Build();
        run.StepFrames(1);
        // The clamp applies to the lookup alone: SelectedLevel still reads 7 in the second case.
        EXPECT_EQ(settings->SelectedLevel, c.level);
        EXPECT_FLOAT_EQ(probe.player->transform()->localPosition().x, c.x);
        EXPECT_EQ(probe.positions->transform()->childCount(), 3);
    }
}

TEST_F(LevelSettingsTest, InfiniteModeTakesARandomPointAndDetachesIt) {
    GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "Yes");
    Build();
    StepFrames(1);
    // One of the three points has left the parent. In story mode the count stays at 3.
    EXPECT_EQ(positions->transform()->childCount(), 2);
    auto lines = LogLinesWith("Random: ", engine::LogLevel::Info);
    ASSERT_EQ(lines.size(), 1u);
    // "Random: " is eight characters long, so the number starts at offset 8. From "Random: 2" this
    // reads 2, and the player must then stand at x = 2.
    const int d = std::stoi(lines.front().substr(8));
    EXPECT_FLOAT_EQ(player->transform()->localPosition().x, static_cast<float>(d));
}

}  // namespace
