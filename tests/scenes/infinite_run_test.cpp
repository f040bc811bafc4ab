// An infinite run played by the kit's own characters: the packaged infinite content, the
// player auto-firing at what its aim ray finds and walking once to the nearest flag, the
// enemies hunting it until it dies; then the fail panel's figures and the stored bests, and a
// second run after the panel's Restart that shows the first run's bests.
#include <gtest/gtest.h>

#include "mission/custom_character_controller.h"
#include "mission/enemy_counter.h"
#include "mission/fail_panel_infinit_mode.h"
#include "mission/game_stat.h"
#include "mission/kit_hooks.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/physics/physics.h"
#include "scenes/gameplay_additions.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

namespace {

using namespace engine;

constexpr const char* kScene = "GamePlay_1";

// The pieces of the gameplay scene the infinite run needs, with the additions on top.
void BuildInfiniteGameplay() {
    InstallMissionKitHooks();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setPosition({0, -1.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({400, 1, 400});

    fps::PlayerRigDef def;
    def.weapons.push_back(fps::WeaponDef{});
    GameplayParts parts;
    parts.rig = fps::BuildPlayerRig(def);
    auto* controller = parts.rig.root->AddComponent<CustomCharacterController>();
    controller->fpSPlayer = parts.rig.player;
    controller->playerWeapons = parts.rig.weapons;
    parts.controller = controller;

    GameObject* hud = GameObject::Create("Canvas");
    hud->AddComponent<Canvas>();
    parts.hud = hud;
    GameObject* stat = GameObject::Create("GameStat");
    parts.outcome = stat->AddComponent<GameStat>();
    parts.outcome->fPSPlayer = parts.rig.player;
    parts.counter = stat->AddComponent<EnemyCounter>();
    parts.counter->RemainingText = GameObject::Create("RemainingText", hud->transform())->AddComponent<Text>();

    AddPlayerButtons(parts);
    AddInfiniteMode(parts, LoadInfiniteContent());
}

class InfiniteRunTest : public ::testing::Test, public TestRun {
protected:
    InfiniteRunTest() : TestRun({{kScene, BuildInfiniteGameplay}}) {}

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

    // One run from the scene's start to the shown fail panel; returns {kills, flags}.
    std::pair<int, int> PlayUntilTheFailPanel() {
        StepFrames(1);
        GameObject* autoFire = GameObject::Find("AutoFireBtn");
        EXPECT_NE(autoFire, nullptr);
        if (!autoFire) return {};
        EXPECT_TRUE(autoFire->GetComponent<Button>()->Click());
        fps::FPSPlayer* player = fps::FPSPlayer::Current();
        EXPECT_TRUE(player && player->autoFire);

        // Every start point faces the middle flag: walk forward until it is taken.
        touch::TouchInput::SetAxis("Vertical", 1.0f);
        for (int i = 0; i < 60 * 15 && CustomCharacterController::instance->get()->flagCapturedNumbers == 0; ++i)
            StepFrames(1);
        touch::TouchInput::SetAxis("Vertical", 0.0f);
        EXPECT_EQ(CustomCharacterController::instance->get()->flagCapturedNumbers, 1);

        GameObject* panel = GameObject::Find("FailPanelInifiniteMode");
        for (int s = 0; s < 900 && !(panel && panel->activeInHierarchy()); ++s) {
            StepSeconds(1.0);
            panel = GameObject::Find("FailPanelInifiniteMode");
        }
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
    ASSERT_TRUE(SceneManager::LoadScene(kScene));
    StepFrames(1);

    auto [kills, flags] = PlayUntilTheFailPanel();
    EXPECT_GT(kills, 0) << "the auto-firing player killed nobody";
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"0", std::to_string(kills), "0", "1"}));
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousEnemyKills), kills);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousFlagCaptured), 1);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::Once), 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    GameObject* restart = GameObject::Find("RestartBtn");
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(restart->GetComponent<Button>()->Click());
    StepFrames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(EnemyCounter::instance->get()->RemainingEnemies, 0);

    auto [kills2, flags2] = PlayUntilTheFailPanel();
    EXPECT_EQ(flags2, 1);
    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{std::to_string(kills), std::to_string(kills2), "1", "1"}));
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousEnemyKills), std::max(kills, kills2));
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::PreviousFlagCaptured), 1);
}

}  // namespace
