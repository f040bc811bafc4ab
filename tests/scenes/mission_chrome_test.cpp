// What a mission keeps around its play: the look sensitivity of the settings from the first
// frame, the pickups' note that closes itself after each showing, and the fades over the
// screen that close themselves once play has begun.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "mission/game_controller.h"
#include "mission_scene_support.h"
#include "platform/kits/fps/fps.h"

namespace {

using namespace engine;
using namespace mission_test;

fps::LookController* Look() {
    GameObject* camera = Find("Main Camera");
    return camera ? camera->GetComponent<fps::LookController>() : nullptr;
}

// The stored touch-look smoothing (0 to 3) against the look component's sensitivity at the
// first frame of each kind of mission, and what is stored after.
TEST(MissionLook, StoredSmoothingIsTheSensitivityFromTheFirstFrame) {
    TestRun run{BuildList()};
    auto missions = PackagedMissions();
    MakeHarmless(missions);
    UseMissions(missions);
    struct Case {
        const char* name;
        const char* scene;
        const char* infinite;  // the stored mode
        std::optional<float> stored;
        float sensitivity, after;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {
             Case{"never stored", "GamePlay_1", "No", std::nullopt, 1.2f, 0.4f},
             Case{"slider at half", "GamePlay_1", "No", 1.5f, 4.5f, 1.5f},
             Case{"slider at the end", "GamePlay_1", "No", 3.0f, 9.0f, 3.0f},
             Case{"slider at the start", "GamePlay_1", "No", 0.0f, 0.0f, 0.0f},
             Case{"beyond the slider", "GamePlay_1", "No", 7.0f, 9.0f, 3.0f},
             Case{"below the slider", "GamePlay_1", "No", -1.0f, 0.0f, 0.0f},
             Case{"no number", "GamePlay_1", "No", nan, 1.2f, 0.4f},
             Case{"infinite mode", "GamePlay_1", "Yes", 2.0f, 6.0f, 2.0f},
             Case{"objective level", kObjectiveSceneName, "No", 0.5f, 1.5f, 0.5f},
         }) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteKey(PrefKey::TouchSmooths);
        if (c.stored) PlayerPrefs::SetFloat(PrefKey::TouchSmooths, *c.stored);
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, c.infinite);
        ASSERT_TRUE(run.runtime().BootScene(c.scene)) << run.runtime().fatalError();
        run.StepFrames(1);
        fps::LookController* look = Look();
        ASSERT_NE(look, nullptr);
        EXPECT_FLOAT_EQ(look->sensitivityX, c.sensitivity);
        EXPECT_FLOAT_EQ(look->sensitivityY, c.sensitivity);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKey::TouchSmooths, -1.0f), c.after);
    }
}

// A coin's note: up when the coin is taken, gone 2.49 s of play later, up again with the next
// coin for its own 2.49 s; it waits while the game is paused.
TEST(MissionNotes, TheCollectedNoteClosesItselfAfterEachShowing) {
    TestRun run{BuildList()};
    auto missions = PackagedMissions();
    MakeHarmless(missions);
    UseMissions(missions);
    BootStoryInPlay(run);
    GameObject* player = Find("Player");
    ASSERT_NE(player, nullptr);
    auto takeCoin = [&](const std::string& coin) {
        GameObject* c = Find(coin);
        ASSERT_NE(c, nullptr) << coin;
        player->transform()->setPosition(c->transform()->position());
        ASSERT_TRUE(StepUntil(
            run, [] { return Shown("CollectedText"); }, 0.5));
        EXPECT_EQ(TextOf("CollectedText"), "Coin Added+1");
    };
    takeCoin("Coins 0");
    run.StepSeconds(2.3);
    EXPECT_TRUE(Shown("CollectedText"));
    run.StepSeconds(0.3);
    EXPECT_FALSE(Shown("CollectedText"));

    takeCoin("Coins 1");
    ASSERT_TRUE(Tap("PauseBtn"));
    run.StepSeconds(5.0);
    EXPECT_TRUE(Shown("CollectedText")) << "no play time has passed";
    ASSERT_TRUE(Tap("ResumeBtn"));
    run.StepSeconds(2.6);
    EXPECT_FALSE(Shown("CollectedText"));
}

// The fade that comes up as play begins closes 3 s of game time later; the objectives' freeze
// holds it, so it goes 2.5 s after their OK (they came 0.5 s into the scene).
TEST(MissionNotes, TheFadeOverThePlayClosesItself) {
    TestRun run{BuildList()};
    auto missions = PackagedMissions();
    MakeHarmless(missions);
    UseMissions(missions);
    BootAndStart(run);
    run.StepFrames(1);
    EXPECT_TRUE(Shown("FadeImage2"));
    run.StepSeconds(2.4);
    EXPECT_TRUE(Shown("FadeImage2"));
    run.StepSeconds(0.2);
    EXPECT_FALSE(Shown("FadeImage2"));
    EXPECT_FALSE(Shown("FadeImage")) << "never shown in a scene without the bank cut scene";
}

}  // namespace
