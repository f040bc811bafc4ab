// An infinite run played by the kit's own characters in the gameplay scene "GamePlay_1" with
// the infinite mode chosen, over the packaged content and the player's full hit points: the
// player walks once to the middle flag, then turns towards the nearest enemy while the kit's
// auto-fire shoots what its aim ray finds, and the enemies hunt it until it dies. Then the
// fail panel's figures and the stored bests, and a second run after the panel's Restart that
// shows the first run's bests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mission/custom_character_controller.h"
#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission_scene_support.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/touch/touch_input.h"
#include "scenes/build_list.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

// A failed check inside a helper that returns a value.
#define ASSERT_TRUE_OR_EMPTY(cond)  \
    do {                            \
        if (!(cond)) {              \
            ADD_FAILURE() << #cond; \
            return {};              \
        }                           \
    } while (0)

namespace {

using namespace engine;

constexpr const char* kScene = "GamePlay_1";

class InfiniteRunTest : public ::testing::Test, public TestRun {
protected:
    InfiniteRunTest() : TestRun(BuildList()) {}

    static Text* TextNamed(const char* name) {
        GameObject* g = GameObject::Find(name);
        return g ? g->GetComponent<Text>() : nullptr;
    }
    static std::vector<std::string> PanelTexts() {
        std::vector<std::string> out;
        for (const char* n : {"previousEnemyKillsText", "currentEnemyKillsText", "previousFlagsCapturedText",
                              "currentFlagsCapturedText"}) {
            Text* t = TextNamed(n);
            out.push_back(t ? t->text : "<missing>");
        }
        return out;
    }

    // Yaw input, at most 6 degrees a frame, towards the nearest live enemy.
    static void TurnTowardsNearestEnemy() {
        fps::FPSPlayer* player = fps::FPSPlayer::Current();
        if (!player || player->dead) return;
        Transform* body = player->transform();
        const Vector3 me = body->position();
        const fps::CharacterDamage* nearest = nullptr;
        float best = 1e9f;
        for (auto* d : FindObjectsOfType<fps::CharacterDamage>()) {
            if (d->dead || d->Faction() == fps::NPCCharacter::kPlayerFaction) continue;
            const Vector3 to = d->transform()->position() - me;
            const float distance = to.x * to.x + to.z * to.z;
            if (distance < best) best = distance, nearest = d;
        }
        float input = 0.0f;
        if (nearest) {
            const Vector3 to = nearest->transform()->position() - me;
            const float wanted = std::atan2(to.x, to.z) * 57.29578f;
            const float delta = Mathf::DeltaAngle(body->eulerAngles().y, wanted);
            auto* look = player->aimOrigin->GetComponent<fps::LookController>();
            input = std::clamp(delta / look->sensitivityX, -2.0f, 2.0f);
        }
        touch::TouchInput::SetAxis("Mouse X", input);
    }

    // One run from the scene's start to the shown fail panel; returns {kills, flags}.
    std::pair<int, int> PlayUntilTheFailPanel() {
        ASSERT_TRUE_OR_EMPTY(mission_test::StepUntil(
            *this, [] { return mission_test::Shown("ObjectivePanel"); }, 8.0));
        ASSERT_TRUE_OR_EMPTY(mission_test::Tap("ObjectiveOkBtn"));
        ASSERT_TRUE_OR_EMPTY(mission_test::StepUntil(
            *this, [] { return mission_test::Shown("AutoShootBtn"); }, 30.0));
        // The objectives' OK has flipped auto-fire on; a player who sees it off presses the button.
        fps::FPSPlayer* player = fps::FPSPlayer::Current();
        ASSERT_TRUE_OR_EMPTY(player != nullptr);
        if (!player->autoFire) {
            EXPECT_TRUE(mission_test::Tap("AutoShootBtn"));
        }
        EXPECT_TRUE(player->autoFire);

        // Every start point faces the middle flag: walk forward until it is taken.
        touch::TouchInput::SetAxis("Vertical", 1.0f);
        for (int i = 0; i < 60 * 15 && CustomCharacterController::instance->get()->flagCapturedNumbers == 0; ++i)
            StepFrames(1);
        touch::TouchInput::SetAxis("Vertical", 0.0f);
        EXPECT_EQ(CustomCharacterController::instance->get()->flagCapturedNumbers, 1);

        GameObject* panel = GameObject::Find("FailPanelInifiniteMode");
        // Then hold the ground, turning towards the nearest enemy as a person would; the kit's
        // auto-fire shoots whatever the aim ray finds.
        for (int f = 0; f < 60 * 900 && !(panel && panel->activeInHierarchy()); ++f) {
            TurnTowardsNearestEnemy();
            StepFrames(1);
            if (f % 30 == 0) panel = GameObject::Find("FailPanelInifiniteMode");
        }
        touch::TouchInput::SetAxis("Mouse X", 0.0f);
        EXPECT_TRUE(panel && panel->activeInHierarchy()) << "the player never died";
        StepFrames(2);
        EXPECT_EQ(GameStat::instance->get()->FailDueTo, "health");
        return {EnemyCounter::instance->get()->RemainingEnemies,
                CustomCharacterController::instance->get()->flagCapturedNumbers};
    }
};

TEST_F(InfiniteRunTest, PlayedUntilThePlayerDiesThenAgainAfterRestart) {
    GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "Yes");
    GameConfiguration::SetIntegerKeyValue(PrefKey::SelectedGun, 1);
    GameConfiguration::SetIntegerKeyValue(std::string(GameConfiguration::WeaponCode(1)), 1);
    ASSERT_TRUE(runtime().BootScene(kScene)) << runtime().fatalError();

    auto [kills, flags] = PlayUntilTheFailPanel();
    EXPECT_GT(kills, 0) << "the auto-firing player killed nobody";
    RecordProperty("firstRunKills", kills);
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"0", std::to_string(kills), "0", "1"}));
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousEnemyKills), kills);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousFlagCaptured), 1);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::Once), 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    GameObject* restart = GameObject::Find("InfiniteRestartBtn");
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(restart->GetComponent<Button>()->Click());
    StepFrames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(EnemyCounter::instance->get()->RemainingEnemies, 0);

    auto [kills2, flags2] = PlayUntilTheFailPanel();
    EXPECT_EQ(flags2, 1);
    RecordProperty("secondRunKills", kills2);
    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{std::to_string(kills), std::to_string(kills2), "1", "1"}));
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousEnemyKills), std::max(kills, kills2));
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousFlagCaptured), 1);
}

}  // namespace
