// The objective levels in their scene "GamePlay", booted from small campaigns written for each
// case over harmless enemies: what wins each kind of level, what a won level pays and opens,
// which level a stored choice plays, what a clock that runs out does, and that the three kit
// hooks of this flow stay out of the story missions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mission/game_controller.h"
#include "mission/level_controller.h"
#include "mission/ui_controller.h"
#include "mission_scene_support.h"
#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "platform/physics/physics.h"
#include "road_support.h"
#include "scenes/content/objective_content.h"

namespace {

using namespace engine;
using namespace mission_test;

// Each test writes its campaign as JSON, with SimpleLevel as the usual starting point. UseCampaign
// registers it beside missions made harmless, and Play boots the scene and accepts the objective.
// KillOne, or a move of the player, then drives the level, and the checks read the HUD, the level
// controller and the stored values. The order matters: the campaign and the stored choice or cash
// must be in place before Play, since the boot works from them. Levels are counted from 1 in
// storage and from 0 in currentLevel. The last test skips the scene and feeds bad campaign text
// straight to the reader.
Json SimpleLevel(int enemies, int reward = 100, double time = 120) {
    Json level = Json::object();
    level["type"] = "Simple";
    level["environment"] = 0;
    level["objective"] = "Eliminate " + std::to_string(enemies) + " enemies.";
    level["reward"] = reward;
    level["time"] = time;
    level["start"] = Json::array({0, 0, 0});
    level["enemies"] = Json::array();
    for (int i = 0; i < enemies; ++i) level["enemies"].push_back(Json{{"kind", 0}, {"spawnPoint", i}});
    return level;
}

class ObjectiveLevelsTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each test gets its own run. Tests that
    // loop over cases boot the scene again and again inside this one run.
    TestRun run{BuildList()};

    // Puts both files in place for the next boot: the missions, whose enemies are made harmless so
    // that the player outlives a test, and the objective campaign. The pauses of 0.5 s between
    // waves and 0.1 s between spawns are short so that a wave level can be played out within a few
    // seconds of frames. Call it before Play.
    void UseCampaign(const Json& levels) {
        auto missions = PackagedMissions();
        MakeHarmless(missions);
        UseMissions(missions);
        Json doc = Json::object();
        doc["timeBetweenWaves"] = 0.5;
        doc["timeBetweenSpawns"] = 0.1;
        doc["levels"] = levels;
        Resources::Register(kObjectiveFile, doc.dump());
    }
    // Boots "GamePlay" and accepts the objective once it shows.
    void Play() {
        // A failed ASSERT in this helper leaves the helper alone, not the test that called it. The
        // same holds in KillOne, so later failures in a test may just follow from the first one.
        ASSERT_TRUE(run.runtime().BootScene("GamePlay")) << run.runtime().fatalError();
        ASSERT_TRUE(StepUntil(
            run, [] { return Shown("ObjectivePanel"); }, 2.0));
        ASSERT_TRUE(Tap("OkBtn"));
        // Gives the scene two frames to act on the tap before a test reads the HUD or the enemies.
        run.StepFrames(2);
    }
    // Asks for the controller anew on each call, because a new boot or a tap on the next button
    // replaces the level. It is null in a scene without an objective level, as the story mission
    // test checks.
    static LevelController* Level() { return LevelController::instance->get(); }
    // A key that was never written reads as 0, so an expected 0 means that nothing was stored or
    // that 0 was.
    static int Stored(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
    // Kills one live enemy and lets the kit report it.
    void KillOne() {
        auto live = LiveEnemies();
        // front() on an empty vector is undefined, so the helper must stop here when nobody is
        // alive.
        ASSERT_FALSE(live.empty());
        Kill(live.front());
        run.StepFrames(3);
    }
};

TEST_F(ObjectiveLevelsTest, SimpleLevelIsWonOnTheLastKillAndPaysKillsRewardBonusAndHeadShots) {
    UseCampaign(Json::array({SimpleLevel(3, 100)}));
    // The cash starts from zero so that the checks below can name exact sums.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 0);
    Play();
    EXPECT_EQ(TextOf("enemyCountTxt"), "3");
    EXPECT_TRUE(Shown("EnemyCountObj"));
    ASSERT_EQ(LiveEnemies().size(), 3u);

    // The first kill is a head shot from close by: the kit pays its 50 at once, and the HUD
    // counts it for the level's reward.
    auto* enemy = LiveEnemies().front();
    // Stays null if the enemy has no head part, which the ASSERT below catches before the pointer
    // is used. With several head parts the last one found would be taken.
    fps::BodyPart* head = nullptr;
    for (auto* part : enemy->GetComponentsInChildren<fps::BodyPart>())
        if (part->IsHead()) head = part;
    ASSERT_NE(head, nullptr);
    // The damage is far above what an enemy can take, so one hit kills. The hit counts as the
    // player's, and its origin lies 5 units from the head.
    head->ApplyDamage(10000.0f, head->transform()->position() + Vector3{0, 0, 5}, {.fromPlayer = true});
    run.StepFrames(3);
    EXPECT_TRUE(Shown("headshotTxt"));
    EXPECT_EQ(GameController::instance->get()->headshotCount, 1);
    // No level reward is in this sum yet: two enemies still live, and the 50 comes from the head
    // shot alone.
    EXPECT_EQ(GameConfiguration::getTotalCash(), 50);

    KillOne();
    // Three enemies less the head shot and this kill leaves 1, so a head shot must lower the count
    // like any other kill.
    EXPECT_EQ(TextOf("enemyCountTxt"), "1");
    EXPECT_FALSE(Level()->isLevelCompleted);
    KillOne();
    ASSERT_TRUE(Level()->isLevelCompleted);
    // 3 kills x 10 + 50 + the level's 100 + 1 head shot, on top of the head shot's own 50.
    EXPECT_EQ(GameConfiguration::getTotalCash(), 50 + 30 + 50 + 100 + 1);
    EXPECT_EQ(Stored(GameConfiguration::CompletedLevelsKey), 1) << "one level: the list opens no further";
    EXPECT_EQ(Stored(GameConfiguration::isPlayedFirstTimeKey), 1);

    // The win is recorded at once, but its panel comes later: still hidden here, and up after 3.1
    // s.
    EXPECT_FALSE(Shown("LevelCompletePanel"));
    run.StepSeconds(3.1);
    EXPECT_TRUE(Shown("LevelCompletePanel"));
    // The panel shows what the level paid, 30 + 50 + 100 + 1 = 181. The 50 paid at the moment of
    // the head shot is in the cash total of 231 but not here.
    EXPECT_EQ(TextOf("GameplayCanvas/LevelCompletePanel/RewardsTxt"), "181");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(run.LogContains("UICONTROLLER: LevelComplete"));
}

TEST_F(ObjectiveLevelsTest, DestinationLevelIsWonOnlyInTheTrigger) {
    Json level = SimpleLevel(2, 40);
    level["type"] = "Destination";
    level["destination"] = Json::array({0, 0, -20});
    // The second level is there to be opened: the win below stores 2, where a campaign of one
    // level would stay at 1.
    UseCampaign(Json::array({level, SimpleLevel(1)}));
    Play();
    auto* player = fps::FPSPlayer::Current();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(Shown("DestinationPoint"));
    // Walking onto the point before the enemies are down does nothing: it is not there yet.
    player->transform()->setPosition({0, 0, -20});
    run.StepFrames(5);
    EXPECT_FALSE(Level()->isLevelCompleted);
    // Takes the player off the spot again. Left standing there, he would be inside the trigger the
    // moment it appears, and the check that the kills alone do not win would fail.
    player->transform()->setPosition({0, 0, 0});
    run.StepFrames(5);

    KillOne();
    KillOne();
    EXPECT_TRUE(Shown("DestinationPoint"));
    run.StepSeconds(1.0);
    EXPECT_FALSE(Level()->isLevelCompleted) << "the last kill alone does not win it";

    player->transform()->setPosition({0, 0, -20});
    ASSERT_TRUE(StepUntil(
        run, [] { return Level()->isLevelCompleted; }, 1.0));
    EXPECT_EQ(Stored(GameConfiguration::CompletedLevelsKey), 2);
    run.StepSeconds(3.1);
    EXPECT_TRUE(Shown("LevelCompletePanel"));
}

TEST_F(ObjectiveLevelsTest, WaveLevelIsWonWhenTheSequencerRunsOutOfWaves) {
    Json wave = Json::object();
    wave["type"] = "Wave";
    wave["environment"] = 2;
    wave["objective"] = "Survive.";
    wave["reward"] = 70;
    wave["time"] = 120;
    wave["start"] = Json::array({0, 0, 0});
    // Two waves with one and two entries make three enemies, which is the kill count expected
    // below.
    wave["waves"] = Json::array({Json::array({0}), Json::array({1, 0})});
    UseCampaign(Json::array({wave}));
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 0);
    Play();
    EXPECT_FALSE(Shown("EnemyCountObj")) << "a wave level shows no count";
    ASSERT_TRUE(Shown("WaveManagerObj"));

    int kills = 0;
    // The condition does the playing: each time it is asked, it kills whoever has spawned, so the
    // sequencer can move on to its next wave. It ends with the win, or fails after 4 s.
    ASSERT_TRUE(StepUntil(
        run,
        [&] {
            for (auto* e : LiveEnemies()) {
                Kill(e);
                ++kills;
            }
            return Level()->isLevelCompleted;
        },
        4.0));
    EXPECT_EQ(kills, 3);
    EXPECT_TRUE(run.LogContains("All Waves COmpleted"));
    // 30 for the kills, 50 and the level's own 70 make 150. These kills add nothing for head
    // shots.
    EXPECT_EQ(GameConfiguration::getTotalCash(), 3 * 10 + 50 + 70);
}

TEST_F(ObjectiveLevelsTest, StoredChoicePicksTheLevelInPlay) {
    struct Case {
        int stored;
        int plays;   // 1-based
        int stores;  // "SelectedLevel" afterwards
    };
    // 0, 4 and -5 lie outside the three levels and fall back to level 1, which is also written
    // back to the store. 2 and 3 are valid and stay as they are.
    for (Case c : {Case{0, 1, 1}, Case{2, 2, 2}, Case{3, 3, 3}, Case{4, 1, 1}, Case{-5, 1, 1}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // Level n has n enemies, so the objective text and the number of live enemies both tell
        // which level was really built.
        UseCampaign(Json::array({SimpleLevel(1), SimpleLevel(2), SimpleLevel(3)}));
        PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, c.stored);
        Play();
        EXPECT_EQ(GameController::instance->get()->currentLevel, c.plays - 1);
        EXPECT_EQ(Stored(GameConfiguration::SelectedLevelKey), c.stores);
        EXPECT_EQ(TextOf("ObjectivesTxt"), "Eliminate " + std::to_string(c.plays) + " enemies.");
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(Shown("Level_" + std::to_string(i)), i == c.plays);
        EXPECT_EQ(LiveEnemies().size(), static_cast<std::size_t>(c.plays)) << "only the level in play has enemies";
    }
}

// The packaged campaign: every level builds over its environment and starts with its own
// objective and enemies (a wave level's come with its first wave).
TEST_F(ObjectiveLevelsTest, EveryPackagedLevelStarts) {
    const ObjectiveContent campaign = LoadObjectiveContent();
    for (std::size_t i = 0; i < campaign.levels.size(); ++i) {
        const ObjectiveLevelContent& level = campaign.levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // The stored choice counts from 1, so index 0 is stored as 1. A stored 0 would also play
        // level 1, and every later level would be off by one.
        PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, static_cast<int>(i + 1));
        Play();
        EXPECT_EQ(TextOf("ObjectivesTxt"), level.objective);
        EXPECT_EQ(Level()->levelType, level.type);
        // A cut scene keeps the controls hidden for about 7 s, so those levels need the longer
        // wait before the play UI can be checked.
        run.StepSeconds(level.cutScene ? 7.5 : 1.6);
        EXPECT_TRUE(Shown("GamePlayUI"));
        const std::size_t expected =
            level.type == LevelType::WaveMode ? level.waves.front().size() : level.enemies.size();
        EXPECT_EQ(LiveEnemies().size(), expected);
    }
}

// Winning a level opens the next one in the list; replaying an older one opens nothing new.
TEST_F(ObjectiveLevelsTest, WinOpensTheNextLevelOnce) {
    struct Case {
        int selected, completedBefore, completedAfter;
    };
    // The stored number is the highest open level, not a count of wins. Level 1 from 0 gives 2,
    // and level 2 from 2 gives 3. Replaying level 1 with 3 open keeps 3, and winning the last
    // level keeps 3 because there is no fourth.
    for (Case c : {Case{1, 0, 2}, Case{2, 2, 3}, Case{1, 3, 3}, Case{3, 3, 3}}) {
        SCOPED_TRACE("level " + std::to_string(c.selected) + " with " + std::to_string(c.completedBefore));
        UseCampaign(Json::array({SimpleLevel(1), SimpleLevel(1), SimpleLevel(1)}));
        PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, c.selected);
        PlayerPrefs::SetInt(GameConfiguration::CompletedLevelsKey, c.completedBefore);
        Play();
        KillOne();
        ASSERT_TRUE(Level()->isLevelCompleted);
        EXPECT_EQ(Stored(GameConfiguration::CompletedLevelsKey), c.completedAfter);
    }
}

TEST_F(ObjectiveLevelsTest, ClockRunningOutFailsAndAWonLevelStaysWon) {
    // Two enemies and a 2 s clock: Play kills nobody, so time runs out with the level still open.
    UseCampaign(Json::array({SimpleLevel(2, 100, 2.0)}));
    Play();
    // Some frames of the 2 s are already gone, so the text reads 1 whole second.
    EXPECT_EQ(TextOf("timeTxt"), "00:01");
    run.StepSeconds(2.0);
    EXPECT_TRUE(Shown("LevelFailedPanel"));
    EXPECT_TRUE(Level()->isLevelFailed);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Late kills cannot win a lost level.
    Time::setTimeScale(1.0f);
    // Both enemies die here, which would win the level if it had not already failed.
    KillOne();
    KillOne();
    EXPECT_FALSE(Level()->isLevelCompleted);
    EXPECT_EQ(Stored(GameConfiguration::CompletedLevelsKey), 0);

    UseCampaign(Json::array({SimpleLevel(1, 100, 3.0)}));
    Play();
    KillOne();
    ASSERT_TRUE(Level()->isLevelCompleted);
    // The 3.1 s pass the end of the 3 s clock as well as the wait for the panel, so a clock that
    // kept running after the win would bring up the failed panel.
    run.StepSeconds(3.1);
    EXPECT_TRUE(Shown("LevelCompletePanel"));
    EXPECT_FALSE(Shown("LevelFailedPanel"));
}

TEST_F(ObjectiveLevelsTest, CutSceneLevelHoldsTheControlsUntilTheFadeEnds) {
    Json level = SimpleLevel(1);
    level["cutScene"] = true;
    UseCampaign(Json::array({level}));
    Play();
    EXPECT_TRUE(Shown("CutScene"));
    EXPECT_FALSE(Shown("GamePlayUI"));
    // At 5.5 s the fade is under way, and 1.6 s later, about 7.1 s in, it has ended and the
    // controls are back.
    run.StepSeconds(5.5);
    EXPECT_TRUE(Shown("FaderImg"));
    run.StepSeconds(1.6);
    EXPECT_FALSE(Shown("CutScene"));
    EXPECT_TRUE(Shown("GamePlayUI"));
    EXPECT_TRUE(Shown("ObjectiveHUD"));
}

TEST_F(ObjectiveLevelsTest, PanelsPauseAndLeave) {
    UseCampaign(Json::array({SimpleLevel(1), SimpleLevel(1)}));
    PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, 1);
    Play();
    ASSERT_TRUE(Tap("PauseBtn"));
    run.StepFrames(1);
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Tap("GameplayCanvas/PausePanel/resumeBtn"));
    EXPECT_FALSE(Shown("PausePanel"));
    // No frame runs between the tap and this check, so the resume button itself must restore the
    // time scale.
    EXPECT_EQ(Time::timeScale(), 1.0f);

    KillOne();
    run.StepSeconds(3.1);
    ASSERT_TRUE(Tap("GameplayCanvas/LevelCompletePanel/nextBtn"));
    run.StepFrames(2);
    // The next button stores the choice, 2, and starts the level again by itself. Play is not
    // called, so the wait below is for the objective panel of the new level, whose index is 1.
    EXPECT_EQ(Stored(GameConfiguration::SelectedLevelKey), 2);
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 2.0));
    EXPECT_EQ(GameController::instance->get()->currentLevel, 1);
}

// The third mode by taps from the menu: its list opens and preselects the newest open level,
// Back returns to the menu, Select goes through the shop to "GamePlay", and a win there opens
// the next level of the list.
TEST_F(ObjectiveLevelsTest, MenuRoadToTheObjectiveLevelsAndBack) {
    UseCampaign(Json::array({SimpleLevel(1), SimpleLevel(2), SimpleLevel(1)}));
    road_test::ToMainMenu(run);
    auto tap = [&](const std::string& name) { road_test::TapOk(run, name); };
    tap("StartBtn");
    tap("ObjectiveModeBtn");
    ASSERT_TRUE(Shown("ObjectiveLevelsPanel"));
    EXPECT_FALSE(Shown("ModePanel"));
    EXPECT_TRUE(Shown("ObjectiveLevel_1/Marker"));
    EXPECT_EQ(Stored(GameConfiguration::SelectedLevelKey), 1);
    // TapOk insists that the press is delivered, so a locked entry must still take the click while
    // the choice and the marker stay where they were.
    tap("ObjectiveLevel_2");  // locked: only a click
    EXPECT_EQ(Stored(GameConfiguration::SelectedLevelKey), 1);
    EXPECT_TRUE(Shown("ObjectiveLevel_1/Marker"));

    tap("ObjectiveBackBtn");
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("ObjectiveLevelsPanel"));
    EXPECT_FALSE(Shown("LevelSelectionPanel"));

    tap("StartBtn");
    tap("ObjectiveModeBtn");
    tap("ObjectiveSelectBtn");
    ASSERT_TRUE(Shown("ItemSelectionPanel"));
    tap("selectBtn");
    tap("GernadeNextBtn");
    run.StepSeconds(2.5);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 2.0));
    tap("OkBtn");
    KillOne();
    run.StepSeconds(3.1);
    std::vector<std::string> events;
    for (const auto& e : analyticssdk::Analytics::Recent()) events.push_back(e.name);
    // Exactly one of each: an event sent again, by a second boot or a repeated win, would fail
    // here.
    EXPECT_EQ(std::count(events.begin(), events.end(), "level-1-play"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "level-1-complete"), 1);
    tap("GameplayCanvas/LevelCompletePanel/HomeBtn");
    run.StepSeconds(1.0);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    tap("StartBtn");
    tap("ObjectiveModeBtn");
    // The win opened level 2, so the list now preselects it and stores it as the choice.
    EXPECT_TRUE(Shown("ObjectiveLevel_2/Marker"));
    EXPECT_EQ(Stored(GameConfiguration::SelectedLevelKey), 2);
    EXPECT_EQ(TextOf("ObjectiveCashTxt"), std::to_string(GameConfiguration::getTotalCash()));

    // Story mode again: the menu loads the environment's scene, not this one.
    tap("ObjectiveBackBtn");
    tap("StartBtn");
    tap("StoryModeBtn");
    tap("Level_1");
    tap("selectBtn");
    tap("GernadeNextBtn");
    run.StepSeconds(2.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay_1");
}

// The three hooks of this flow (enemy count, head shot, destination) in a story mission: the
// mission runs as before and none of this flow's behaviours or lines appear.
TEST_F(ObjectiveLevelsTest, HooksStayInertInStoryMissions) {
    auto doc = PackagedMissions();
    SetLevels(doc, 2, 2, 300);
    MakeHarmless(doc);
    UseMissions(doc);
    BootStoryInPlay(run);
    ASSERT_TRUE(StepUntil(
        run, [] { return LiveEnemies().size() == 2; }, 3.0));
    auto* enemy = LiveEnemies().front();
    for (auto* part : enemy->GetComponentsInChildren<fps::BodyPart>())
        if (part->IsHead())
            part->ApplyDamage(10000.0f, part->transform()->position() + Vector3{0, 0, 5}, {.fromPlayer = true});
    run.StepFrames(3);
    auto* destination = GameObject::Create("Destination");
    destination->setTag("FinalDestination");
    auto* trigger = destination->AddComponent<SphereCollider>();
    trigger->setIsTrigger(true);
    // Puts the tagged trigger right on the player, so the contact surely happens and the
    // destination hook gets its chance to react.
    destination->transform()->setPosition(fps::FPSPlayer::Current()->transform()->position());
    run.StepFrames(3);

    EXPECT_EQ(GameController::instance->get(), nullptr);
    EXPECT_EQ(LevelController::instance->get(), nullptr);
    EXPECT_EQ(UIController::instance->get(), nullptr);
    EXPECT_FALSE(run.LogContains("Headshot kill"));
    EXPECT_TRUE(run.LogLinesWith("Total Enemies :  ", LogLevel::Info).empty());
    // Two enemies less the one killed: the mission's own count went on working. The kit's head
    // shot counter below moved as well, so the hit did register as a head shot.
    EXPECT_EQ(MyNPCWaveManager::instance->get()->totalEnemies_To_Be_Killed, 1);
    EXPECT_EQ(EnemyCounter::instance->get()->HeadSHotCOunter, 1);
}

TEST(ObjectiveContentTest, RefusesWhatNamesNoLevel) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The fields shared by the bad levels, valid in themselves and ending in a comma. Each case
    // adds its type and the part under test, then closes the level, the list and the document.
    const std::string head = R"({"levels":[{"environment":0,"objective":"x","reward":1,"time":10,"start":[0,0,0],)";
    for (const Case& c : {
             Case{"kind", head + R"("type":"Hunt","enemies":[]}]})", "levels[0]: type \"Hunt\" is none of"},
             Case{"no enemies", head + R"("type":"Simple","enemies":[]}]})", "levels[0].enemies"},
             Case{"no destination", head + R"("type":"Destination","enemies":[{"kind":0,"spawnPoint":0}]}]})",
                  "levels[0].destination"},
             Case{"wave of nothing", head + R"("type":"Wave","waves":[[]]}]})", "levels[0].waves[0]"},
             Case{"no levels", R"({"levels":[]})", "levels"},
         }) {
        SCOPED_TRACE(c.name);
        const auto result = ReadObjectiveContent("objective.json", c.text);
        ASSERT_FALSE(result.ok());
        // A part of the message is enough: the file name followed by the path of the field at
        // fault, such as levels[0].waves[0], while the rest of the wording may change.
        EXPECT_NE(result.error.find("objective.json: " + c.error), std::string::npos) << result.error;
    }
    const auto packaged = ReadObjectiveContent(kObjectiveFile, *Resources::LoadText(kObjectiveFile));
    // Must hold before records is read on the next line. That check is a lower bound, so the
    // campaign may grow beyond ten levels.
    ASSERT_TRUE(packaged.ok()) << packaged.error;
    EXPECT_GE(packaged.records->levels.size(), 10u);
}

}  // namespace
