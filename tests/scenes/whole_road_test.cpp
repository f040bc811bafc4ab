// A new player's whole road by taps and the touch controls, in one run from a fresh store:
// the free cash claimed, a talent upgraded, a team mate bought and equipped, a grenade bought,
// a story mission played with the grenade and a medikit and won, an objective level won, and
// back in the main menu the top bar shows the stored cash, which is what was earned less what
// was spent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/talents_manager.h"
#include "mission/game_controller.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/touch/touch_input.h"
#include "road_support.h"
#include "scenes/content/objective_content.h"
#include "scenes/content/panels_content.h"
#include "scenes/content/progression_content.h"

namespace {

using namespace engine;
using namespace mission_test;
using engine::touch::TouchInput;

constexpr int kSeededCash = 1500;
constexpr int kFreeClaim = 1000;
constexpr int kMissionReward = 100;
constexpr int kObjectiveReward = 120;

int Stored(const std::string& key) { return GameConfiguration::GetIntegerKeyValue(key); }
std::string BarCash() { return TextOf("TopBarGameplay/_UIRoot/_TextCoinsTOtal"); }

fps::NPCCharacter* TeamMate() {
    for (auto* npc : FindObjectsOfType<fps::NPCCharacter>())
        if (npc->factionNum == fps::NPCCharacter::kPlayerFaction) return npc;
    return nullptr;
}

class WholeRoad : public road_test::Road<> {
protected:
    // Small levels over enemies that stand still and hurt nobody, so the test does the fighting:
    // story levels of 2 at a time and 3 to kill, and one objective level of 2.
    static void SmallLevels() {
        auto missions = PackagedMissions();
        SetLevels(missions, 2, 3, kMissionReward);
        MakeHarmless(missions);
        UseMissions(missions);
        Json level = Json::object();
        level["type"] = "Simple";
        level["environment"] = 0;
        level["objective"] = "Eliminate 2 enemies.";
        level["reward"] = kObjectiveReward;
        level["time"] = 120;
        level["start"] = Json::array({0, 0, 0});
        level["enemies"] = Json::array({Json{{"kind", 0}, {"spawnPoint", 0}}, Json{{"kind", 0}, {"spawnPoint", 1}}});
        Json campaign = Json::object();
        campaign["timeBetweenWaves"] = 0.5;
        campaign["timeBetweenSpawns"] = 0.1;
        campaign["levels"] = Json::array({level});
        Resources::Register(kObjectiveFile, campaign.dump());
    }
    void ExpectBarShowsTheStore() {
        EXPECT_EQ(BarCash(), std::to_string(GameConfiguration::getTotalCash()));
    }
};

TEST_F(WholeRoad, FreshStoreThroughProgressionAStoryWinAndAnObjectiveWinBackToTheMenu) {
    SmallLevels();
    // The team mate costs 2000 and the free claim gives 1000; the cash screen's videos would
    // bring the rest at 1000 a video, but each runs 10 s of frames, so the store is seeded
    // with the difference instead (the only value put in by hand).
    GameConfiguration::setTotalCash(kSeededCash);
    const std::vector<TeamMemberContent> team = LoadTeamContent();
    const PanelsContent panels = LoadPanelsContent();
    const int talentPrice = LoadTalentsContent().prices.at(0);
    const int mateIndex = 1;
    const int matePrice = team.at(mateIndex).price;
    int earned = kSeededCash, spent = 0;

    ToMainMenu();
    ExpectBarShowsTheStore();
    TapOk("TopBarGameplay/_UIRoot/CashPlusBtn");
    TapOk("_ClaimFreeBtn");
    TapOk("CloseCashScreenBtn");
    earned += kFreeClaim;
    EXPECT_EQ(GameConfiguration::getTotalCash(), earned);
    ExpectBarShowsTheStore();

    // One talent upgrade: the roulette lands on a talent, which is stored at level 1.
    TapOk("talentBtn");
    TapOk("upgradeBtn");
    run.StepSeconds(2.5);
    ASSERT_TRUE(Shown("UnlockedPopup"));
    ASSERT_TRUE(ui::PressAt({400, 240}).delivered);
    run.StepFrames(1);
    spent += talentPrice;
    const int talent = TalentsManager::instance->get()->randomNumber;
    EXPECT_EQ(Stored(GameConfiguration::ItemLevelKey(talent)), 1);
    EXPECT_EQ(GameConfiguration::getTotalCash(), earned - spent);
    TapOk("TalentCloseBtn");

    // The second team mate bought and equipped.
    TapOk("TeamBtn");
    TapOk("TeamEntry_" + std::to_string(mateIndex + 1));
    TapOk("TeamPurchaseBtn");
    TapOk("TeamSelectBtn");
    spent += matePrice;
    EXPECT_EQ(Stored(team.at(mateIndex).name), 1);
    EXPECT_EQ(Stored(GameConfiguration::KEY_TEAM_MEMBER), mateIndex);
    EXPECT_EQ(GameConfiguration::getTotalCash(), earned - spent);
    TapOk("TeamBackBtn");

    // The grenade and medikit screen gives one of each on its first opening; one grenade more.
    TapOk("StartBtn");
    TapOk("StoryModeBtn");
    TapOk("Level_1");
    TapOk("selectBtn");
    ASSERT_TRUE(Shown("GernadeMedicPanel"));
    EXPECT_EQ(Stored(GameConfiguration::KEY_GRENADE), 1);
    EXPECT_EQ(Stored(GameConfiguration::KEY_MEDIKIT), 1);
    TapOk("GernadeBuyBtn");
    spent += panels.grenadePrice;
    EXPECT_EQ(Stored(GameConfiguration::KEY_GRENADE), 2);
    EXPECT_EQ(GameConfiguration::getTotalCash(), earned - spent);
    ExpectBarShowsTheStore();

    // The story mission, with the team mate of the team screen at its side.
    TapOk("GernadeNextBtn");
    run.StepSeconds(2.5);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "GamePlay_1");
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 30.0));
    const int cashAtStart = GameConfiguration::getTotalCash();
    TapOk("ObjectiveOkBtn");
    EXPECT_TRUE(Shown("talentsBar")) << "the raised talent is on the mission's strip";
    fps::NPCCharacter* mate = TeamMate();
    ASSERT_NE(mate, nullptr);
    const TeamMateContent mateFigures = LoadMissionsContent().environments.at(0).teamMates.at(mateIndex);
    EXPECT_EQ(mate->gameObject()->name(), mateFigures.name);
    EXPECT_EQ(Find("companionImage")->GetComponent<Image>()->sprite.name, mateFigures.portrait);
    ASSERT_TRUE(StepUntil(
        run, [] { return LiveEnemies().size() == 2; }, 5.0));
    EXPECT_EQ(TextOf("gernadeLeftText"), "2");

    // The grenade: thrown by its touch button, with the two enemies brought to where it falls.
    TouchInput::Press("Throw Grenade");
    run.StepFrames(2);
    TouchInput::Release("Throw Grenade");
    const auto grenades = FindObjectsOfType<fps::Grenade>();
    ASSERT_EQ(grenades.size(), 1u);
    Ref<fps::Grenade> grenade(grenades.front());
    EXPECT_EQ(TextOf("gernadeLeftText"), "1");
    EXPECT_EQ(Stored(GameConfiguration::KEY_GRENADE), 1);
    run.StepSeconds(grenade->fuseTime - 0.3);
    ASSERT_TRUE(grenade && !grenade->exploded);
    std::vector<Ref<fps::CharacterDamage>> targets;
    float before = 0;
    for (auto* e : LiveEnemies()) {
        e->transform()->setPosition(grenade->transform()->position() + Vector3{1.5f, 0, 0});
        before += e->hitPoints;
        targets.emplace_back(e);
    }
    run.StepSeconds(0.5);
    float after = 0;
    for (const auto& e : targets) after += e ? std::max(e->hitPoints, 0.0f) : 0.0f;
    EXPECT_LT(after, before) << "the blast hurt the enemies";

    // The medikit, after a hit: health goes up, the stock down.
    fps::FPSPlayer* player = fps::FPSPlayer::Current();
    ASSERT_NE(player, nullptr);
    player->ApplyDamage(60.0f);
    const float hurt = player->hitPoints;
    TapOk("medicKitBtn");
    EXPECT_GT(player->hitPoints, hurt);
    EXPECT_EQ(TextOf("medicKitText"), "0");
    EXPECT_EQ(Stored(GameConfiguration::KEY_MEDIKIT), 0);

    // The win: the kill and time cash when the last enemy falls, the level's reward with the
    // result, and the 50s of any head shot or coin on the way.
    KillWholeLevel(run);
    MyNPCWaveManager* waves = MyNPCWaveManager::instance->get();
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(TextOf("totalEnemykilled"), "3");
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("giftPanel") || Shown("CompletePanel"); }, 15.0));
    const int onTheWay = 50 * (waves->CoinsCollected + EnemyCounter::instance->get()->HeadSHotCOunter);
    const int missionPay = GameConfiguration::getTotalCash() - cashAtStart;
    EXPECT_EQ(missionPay, 3 * 200 + std::stoi(TextOf("Cointime")) + kMissionReward + onTheWay);
    EXPECT_EQ(waves->totalcash, 3 * 200 + std::stoi(TextOf("Cointime")));
    EXPECT_EQ(Stored(GameConfiguration::CompleteLevelKey(0)), 2) << "the next level is open";
    earned += missionPay;
    ASSERT_NO_FATAL_FAILURE(HomeFromTheWin());
    ExpectBarShowsTheStore();

    // The objective level, through its list and the shop.
    TapOk("StartBtn");
    TapOk("ObjectiveModeBtn");
    TapOk("ObjectiveSelectBtn");
    TapOk("selectBtn");
    TapOk("GernadeNextBtn");
    run.StepSeconds(2.5);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 5.0));
    const int cashBeforeObjective = GameConfiguration::getTotalCash();
    TapOk("OkBtn");
    ASSERT_EQ(LiveEnemies().size(), 2u);
    for (auto* e : LiveEnemies()) Kill(e);
    run.StepSeconds(3.5);
    ASSERT_TRUE(Shown("LevelCompletePanel"));
    const int objectivePay = GameConfiguration::getTotalCash() - cashBeforeObjective;
    EXPECT_EQ(objectivePay, 2 * 10 + 50 + kObjectiveReward + GameController::instance->get()->headshotCount);
    EXPECT_EQ(TextOf("GameplayCanvas/LevelCompletePanel/RewardsTxt"), std::to_string(objectivePay));
    EXPECT_EQ(Stored(GameConfiguration::CompletedLevelsKey), 1);
    earned += objectivePay;

    TapOk("GameplayCanvas/LevelCompletePanel/HomeBtn");
    run.StepSeconds(1.0);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    run.StepFrames(2);
    EXPECT_TRUE(Shown("TopBarGameplay/_UIRoot"));
    EXPECT_EQ(GameConfiguration::getTotalCash(), earned - spent);
    EXPECT_EQ(BarCash(), std::to_string(earned - spent));
}

}  // namespace
