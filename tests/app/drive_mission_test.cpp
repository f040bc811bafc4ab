// The mission drive commands (damage, move, hold, release, enemies, clock, mission) through
// the real `squad` binary, inside the first gameplay scene's first story level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_squad.h"

using nlohmann::json;
using squadtest::Drive;
using squadtest::Lines;

namespace {

// Story mode, first environment, second level (the first plays the bank cut scene before
// the briefing); the objectives panel opens after a moment and freezes the game until its
// OK is pressed.
const std::string kBoot =
    R"({"cmd":"boot","scene":"GamePlay_1","seed":3,"prefs":{"InfiniteMode":"No","SelectedEnvironment":0,"0Level_Num":1,"0Complete_Level":2}})";
// One second is 60 frames. With the two frames advanced after OK this gives the frame number 62
// that some answers below expect.
const std::string kOpenObjectives = R"({"cmd":"advance","seconds":1})";
const std::string kPressOk = R"({"cmd":"tap","target":"ObjectiveOkBtn"})";

// Compares whole panel names, so FailPanel does not match FailPanelInifiniteMode. The mission
// answer must have a panels key, since [] on a const json cannot add a missing one.
bool HasPanel(const json& mission, const std::string& panel) {
    for (const auto& p : mission["panels"])
        if (p == panel) return true;
    return false;
}

// Joins both parts of the clock into seconds, so 1 min and 30.5 sec give 90.5. The mission clock
// counts down, so a later reading is smaller.
double MissionSeconds(const json& clock) {
    return clock["missionClock"]["min"].get<double>() * 60 + clock["missionClock"]["sec"].get<double>();
}

// Expects instead of asserting, so one run shows each failed answer in full. It is of no use for
// scripts that contain commands meant to be refused.
void ExpectAllOk(const std::vector<json>& answers) {
    for (const auto& a : answers) EXPECT_EQ(a["ok"], true) << a.dump();
}

}  // namespace

// The objectives hold the game; after OK the clocks run, the registry lists the live enemy,
// hits by name and by body part take the multiplier and the head-shot rules into account
// (from the player, near enough), and a kill counts down the mission.
TEST(DriveMission, ObjectivesClockAndKillsByName) {
    // Each line yields one answer in order, and the numbers beside the lines are the indices used
    // below. Inserting a line means renumbering the checks after it.
    auto run = Drive(Lines({
        kBoot,
        kOpenObjectives,
        R"({"cmd":"mission"})",  // 2
        R"({"cmd":"clock"})",    // 3
        kPressOk,                // 4
        R"({"cmd":"advance","frames":2})",
        R"({"cmd":"clock"})",                      // 6
        R"({"cmd":"enemies"})",                    // 7
        R"({"cmd":"damage","id":1,"amount":50})",  // 8: the id from 7
        R"({"cmd":"damage","target":"Insurgent Gunner","amount":10,"part":"Head","from_player":false})",  // 9
        R"({"cmd":"damage","target":"Insurgent Gunner","amount":30,"part":"Head","distance":20})",        // 10
        R"({"cmd":"enemies"})",                                                                           // 11
        R"({"cmd":"advance","frames":2})",
        R"({"cmd":"mission"})",                                                             // 13
        R"({"cmd":"enemies"})",                                                             // 14
        R"({"cmd":"damage","target":"Insurgent/Head","amount":30})",                        // 15
        R"({"cmd":"damage","target":"Insurgent","amount":20,"part":"Head","distance":5})",  // 16
        R"({"cmd":"advance","frames":2})",
        R"({"cmd":"mission"})",  // 18
        R"({"cmd":"advance","seconds":2})",
        R"({"cmd":"clock"})",  // 20
    }));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    // Asserted before any indexing, since a missing answer would make the fixed positions below
    // read the wrong entry or run past the end.
    ASSERT_EQ(a.size(), 21u) << run.out;
    ExpectAllOk(a);

    EXPECT_TRUE(HasPanel(a[2], "ObjectivePanel")) << a[2].dump();
    EXPECT_EQ(a[2]["FailDueTo"], "");
    EXPECT_EQ(a[2]["isGameFailed"], false);
    EXPECT_EQ(a[2]["environment"], 0);
    EXPECT_EQ(a[2]["level"], 1);
    EXPECT_EQ(a[3]["timeScale"], 0.0) << "the objectives freeze the game";
    EXPECT_EQ(a[3]["missionClock"]["running"], false);
    // Scaled time stood still while the panel froze the game, but unscaled time went on, so it
    // must be ahead.
    EXPECT_GT(a[3]["unscaledTime"].get<double>(), a[3]["time"].get<double>());

    EXPECT_EQ(a[4]["delivered"], true) << a[4].dump();
    EXPECT_EQ(a[6]["timeScale"], 1.0);
    EXPECT_EQ(a[6]["missionClock"]["running"], true);
    EXPECT_GT(MissionSeconds(a[6]), 0.0);

    // The count covers live enemies only. The list beside it is longer, as it also holds the team
    // mate and, later, the fallen body.
    ASSERT_EQ(a[7]["count"], 1) << a[7].dump();
    // The registry's live enemy comes first; the team mate is listed too, on the player's side.
    ASSERT_GE(a[7]["enemies"].size(), 1u);
    const json& gunner = a[7]["enemies"][0];
    EXPECT_EQ(gunner["id"], 1);
    EXPECT_EQ(gunner["alive"], true);
    for (std::size_t k = 1; k < a[7]["enemies"].size(); ++k) EXPECT_EQ(a[7]["enemies"][k]["faction"], 1) << a[7].dump();
    EXPECT_EQ(gunner["name"], "Insurgent Gunner");
    EXPECT_EQ(gunner["path"], "Insurgent Gunner");
    EXPECT_EQ(gunner["hitPoints"], 120.0);
    EXPECT_EQ(gunner["position"].size(), 3u);
    EXPECT_NE(gunner["faction"], 1) << "the player's side is no enemy";

    // Compares the whole answer, so an extra or missing key fails as well. The hit takes 120 down
    // to 70, and frame 62 is the 60 of the first second plus the 2 after OK.
    EXPECT_EQ(a[8], (json{{"ok", true},
                          {"target", "Insurgent Gunner"},
                          {"id", 1},
                          {"hitPoints", 70.0},
                          {"dead", false},
                          {"frame", 62}}));
    // 70 less 10 is 60: the hit names the head, but from_player is false, so it is not doubled.
    EXPECT_EQ(a[9]["hitPoints"], 60.0) << "not from the player: no head multiplier";
    // 30 doubled is exactly the 60 that were left, so without the multiplier the gunner would
    // survive with 30.
    EXPECT_EQ(a[10]["hitPoints"], 0.0) << "from the player, the head takes double";
    EXPECT_EQ(a[10]["dead"], true);
    // No frame is advanced between the kill and this listing, so the registry must be updated by
    // the hit itself.
    EXPECT_EQ(a[11]["count"], 0) << "the dead leave the registry at once";
    // ... but the body stays listed, under the same id, until it is removed.
    bool fallen = false;
    // Searches by id, because the body's place in the list is not fixed.
    for (const auto& e : a[11]["enemies"]) fallen = fallen || (e["id"] == 1 && e["alive"] == false);
    EXPECT_TRUE(fallen) << a[11].dump();

    // The target is read from the first mission answer, taken before any kill, so the checks
    // follow the level's own number instead of a fixed one.
    const int killTarget = a[2]["killTarget"];
    EXPECT_EQ(a[13]["totalEnemies_To_Be_Killed"], killTarget - 1);
    EXPECT_EQ(a[13]["RemainingEnemies"], killTarget - 1);
    EXPECT_EQ(a[13]["HeadSHotCOunter"], 0) << "a kill from 20 away is no head shot";
    EXPECT_EQ(a[13]["cash"], 0);

    // The newcomer appeared within the two frames after the kill.
    ASSERT_EQ(a[14]["count"], 1) << a[14].dump();
    EXPECT_EQ(a[14]["enemies"][0]["name"], "Insurgent");
    EXPECT_GT(a[14]["enemies"][0]["id"], 1) << "a newcomer gets a new id";
    EXPECT_EQ(a[14]["enemies"][0]["hitPoints"], 100.0);
    // Naming the body part itself hits there, multiplier included.
    EXPECT_EQ(a[15]["target"], "Insurgent");
    // 100 less 30 doubled is 40. The command leaves out from_player, so a hit counts as the
    // player's by default.
    EXPECT_EQ(a[15]["hitPoints"], 40.0) << a[15].dump();
    // The second hit is 20 doubled, just the 40 that were left.
    EXPECT_EQ(a[16]["dead"], true);
    EXPECT_EQ(a[18]["totalEnemies_To_Be_Killed"], killTarget - 2);
    // This kill was from 5 away, and so counts as a head shot where the one from 20 did not.
    EXPECT_EQ(a[18]["HeadSHotCOunter"], 1);
    EXPECT_EQ(a[18]["cash"], 50) << "a head shot pays";

    // Between the two clock answers lie two advances of 2 frames and one of 2 seconds, hence 2 +
    // 4/60. The commands in between take no game time. The tolerance of 0.02 is little more than
    // one frame.
    EXPECT_NEAR(a[20]["time"].get<double>() - a[6]["time"].get<double>(), 2.0 + 4.0 / 60, 0.02);
    // The operands are swapped against the line above because this clock runs down.
    EXPECT_NEAR(MissionSeconds(a[6]) - MissionSeconds(a[20]), 2.0 + 4.0 / 60, 0.05);
    // The HUD text is written before the frame's tick, so it may lag the clock by a frame.
    const std::string text = a[20]["missionClock"]["text"];
    // The length and the colon are asserted first, so that the two substrings below are sure to be
    // the minutes and the seconds.
    ASSERT_EQ(text.size(), 5u) << text;
    ASSERT_EQ(text[2], ':') << text;
    // For example, 04:57 becomes 4 * 60 + 57 = 297. The text has whole seconds only, so the
    // comparison allows one second.
    const double shown = std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
    EXPECT_NEAR(shown, MissionSeconds(a[20]), 1.0) << text;
}

// The player is put where asked and falls to the floor; a held touch button stays held
// across frames and reaches the game (a held jump lifts the player) until it is released.
TEST(DriveMission, MovesThePlayerAndHoldsButtons) {
    // The numbers beside the lines are answer indices. The player starts 3 up and gets a second to
    // fall, so the later jump is measured from rest.
    auto run = Drive(Lines({
        kBoot,
        kOpenObjectives,
        kPressOk,
        R"({"cmd":"advance","seconds":0.5})",
        R"({"cmd":"move","x":1,"y":3,"z":-2})",  // 4
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"mission"})",               // 6
        R"({"cmd":"hold","button":"Jump"})",  // 7
        R"({"cmd":"advance","frames":10})",
        R"({"cmd":"mission"})",                  // 9
        R"({"cmd":"release","button":"Jump"})",  // 10
        R"({"cmd":"advance","seconds":2})",
        R"({"cmd":"mission"})",               // 12
        R"({"cmd":"hold","button":"Fire"})",  // 13
        R"({"cmd":"advance","frames":30})",
        R"({"cmd":"release","button":"Reload"})",     // 15: never held
        R"({"cmd":"release","button":"Fire"})",       // 16
        R"({"cmd":"release","button":"Fire"})",       // 17: released twice is no fault
        R"({"cmd":"move","x":-4.5,"y":0,"z":7.25})",  // 18
    }));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 19u) << run.out;
    ExpectAllOk(a);

    EXPECT_EQ(a[4]["target"], "Player");
    // Answered before any frame runs, so the height is still the one asked for.
    EXPECT_EQ(a[4]["position"], (json{1.0, 3.0, -2.0}));
    const json landed = a[6]["playerPosition"];
    // Exact equality on x and z: the fall must be straight down, with no drift.
    EXPECT_EQ(landed[0], 1.0);
    EXPECT_EQ(landed[2], -2.0);
    EXPECT_LT(landed[1].get<double>(), 1.0) << "the player fell to the floor: " << landed.dump();

    EXPECT_EQ(a[7]["held"], true);
    // Measured against the landing height found in this run, so the test needs no fixed floor
    // level. Ten held frames must lift the player by more than 0.2.
    EXPECT_GT(a[9]["playerPosition"][1].get<double>(), landed[1].get<double>() + 0.2) << a[9].dump();
    EXPECT_EQ(a[10]["held"], false);
    // Two seconds after the release the player must be back at the same height, which would fail
    // if the button were still held.
    EXPECT_NEAR(a[12]["playerPosition"][1].get<double>(), landed[1].get<double>(), 0.01);

    // The frame is taken from the answer itself, so only the other keys are pinned to values.
    EXPECT_EQ(a[13], (json{{"ok", true}, {"button", "Fire"}, {"held", true}, {"frame", a[13]["frame"]}}));
    // Releasing a button that was never held is accepted and simply reports it as not held.
    EXPECT_EQ(a[15]["held"], false);
    EXPECT_EQ(a[16]["held"], false);
    EXPECT_EQ(a[17]["held"], false);
    EXPECT_EQ(a[18]["position"], (json{-4.5, 0.0, 7.25}));
}

// Hit points run out: the mission fails for "health", and the fail panel with its stats
// comes up only after the death delays.
TEST(DriveMission, KillingThePlayerFailsTheMissionForHealth) {
    // Answer 5 is meant to be refused, so the answers are checked one by one here and not with
    // ExpectAllOk.
    auto run = Drive(Lines({
        kBoot, kOpenObjectives, kPressOk, R"({"cmd":"advance","frames":2})",
        R"({"cmd":"damage","target":"Player","amount":155})",              // 4
        R"({"cmd":"damage","target":"Player","amount":1,"part":"Head"})",  // 5: refused
        R"({"cmd":"mission"})",                                            // 6
        R"({"cmd":"damage","target":"Player","amount":80})",               // 7
        R"({"cmd":"mission"})",                                            // 8
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"mission"})",  // 10
        R"({"cmd":"advance","seconds":4})",
        R"({"cmd":"mission"})",                               // 12
        R"({"cmd":"damage","target":"Player","amount":10})",  // 13
    }));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 14u) << run.out;

    // The player starts with 215 hit points, and 215 less 155 leaves 60. Unlike an enemy's, the
    // player's answer has no id and no dead key.
    EXPECT_EQ(a[4], (json{{"ok", true}, {"target", "Player"}, {"hitPoints", 60.0}, {"frame", 62}}));
    EXPECT_EQ(a[5]["ok"], false);
    EXPECT_NE(a[5].value("error", "").find("no body parts"), std::string::npos) << a[5].dump();
    EXPECT_EQ(a[6]["playerHitPoints"], 60.0) << "the refused hit did nothing";
    // The hit of 80 is more than the 60 left, and the result stops at zero instead of going to
    // -20.
    EXPECT_EQ(a[7]["hitPoints"], 0.0);

    EXPECT_EQ(a[8]["ok"], true) << a[8].dump();
    // Looked at in three steps: right after the hit and one second later there is no panel, and
    // after four more seconds it is up. The reason and the failed flag are already set at the
    // middle step.
    EXPECT_FALSE(HasPanel(a[8], "FailPanel")) << a[8].dump();
    EXPECT_FALSE(HasPanel(a[10], "FailPanel")) << "the fail panel waits: " << a[10].dump();
    EXPECT_EQ(a[10]["FailDueTo"], "health");
    EXPECT_EQ(a[10]["isGameFailed"], true);

    EXPECT_TRUE(HasPanel(a[12], "FailPanel")) << a[12].dump();
    EXPECT_TRUE(HasPanel(a[12], "StatsPanel")) << a[12].dump();
    EXPECT_FALSE(HasPanel(a[12], "CompletePanel"));
    EXPECT_FALSE(HasPanel(a[12], "FailPanelInifiniteMode")) << "story mode has the story fail panel";
    EXPECT_EQ(a[12]["FailDueTo"], "health");
    EXPECT_EQ(a[12]["isGameComplete"], false);
    EXPECT_EQ(a[12]["playerHitPoints"], 0.0);

    // Hitting the dead player again neither crashes nor revives it.
    EXPECT_EQ(a[13]["ok"], true) << a[13].dump();
    EXPECT_EQ(a[13]["hitPoints"], 0.0);
}

// Every bad mission command is answered with an error naming the problem; the session goes
// on and none of the refused hits touched anyone.
TEST(DriveMission, BadCommandsAreAnsweredAndTheSessionGoesOn) {
    // One input line with the error it must cause. Only a part of the message is compared, so the
    // rest of the wording may change.
    struct Case {
        std::string line;
        std::string error;  // a part of the expected error
    };
    // These are otherwise well-formed commands, so the missing scene is the only thing to complain
    // about. The bare word mission shows that commands need not be JSON.
    const std::vector<Case> beforeBoot = {
        {R"({"cmd":"damage","target":"Player","amount":1})", "damage: no scene booted yet"},
        {R"({"cmd":"move","x":0,"y":0,"z":0})", "move: no scene booted yet"},
        {R"({"cmd":"hold","button":"Fire"})", "hold: no scene booted yet"},
        {R"({"cmd":"release","button":"Fire"})", "release: no scene booted yet"},
        {R"({"cmd":"enemies"})", "enemies: no scene booted yet"},
        {R"({"cmd":"clock"})", "clock: no scene booted yet"},
        {"mission", "mission: no scene booted yet"},
    };
    // Each line has one fault. The pairs near a limit differ on purpose: 1e8 parses but is out of
    // range, while 1e400 does not fit a double and fails as JSON. Button names are case-sensitive,
    // so fire is refused although Fire exists.
    const std::vector<Case> afterBoot = {
        {R"({"cmd":"damage","target":"Nobody","amount":5})", "no object \"Nobody\""},
        {R"({"cmd":"damage","target":"Floor","amount":5})", "\"Environment/Floor\" is no character"},
        {R"({"cmd":"damage","target":7,"amount":5})", "\"target\": expected a string"},
        {R"({"cmd":"damage","target":"Insurgent Gunner"})", "missing key \"amount\""},
        {R"({"cmd":"damage","id":99,"amount":5})", "no character with id 99"},
        {R"({"cmd":"damage","id":1,"target":"Insurgent Gunner","amount":5})", "exactly one of \"target\" or \"id\""},
        {R"({"cmd":"damage","amount":5})", "exactly one of"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":-5})", "\"amount\": -5"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":1e8})", "is outside"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":"lots"})", "expected a number"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":1e400})", "bad JSON"},
        {"damage target=Player amount=nan", "\"amount\": expected a number"},
        {"damage target=Player amount=-inf", "\"amount\": expected a number"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":5,"part":"Tail"})", "has no body part \"Tail\""},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":5,"part":3})", "\"part\": expected a string"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":5,"distance":-1})", "\"distance\": -1"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":5,"distance":"far"})",
         "\"distance\": expected a number"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":5,"explosion":"yes"})",
         "\"explosion\": expected a boolean"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":5,"from_player":1})",
         "\"from_player\": expected a boolean"},
        {R"({"cmd":"damage","target":"Insurgent Gunner","amount":5,"force":true})", "damage: unknown key \"force\""},
        {R"({"cmd":"move","x":0,"y":0})", "move: missing key \"z\""},
        {R"({"cmd":"move","x":"a","y":0,"z":0})", "\"x\": expected a number"},
        {R"({"cmd":"move","x":0,"y":1e6,"z":0})", "\"y\": 1000000"},
        {"move x=0 y=0 z=nan", "\"z\": expected a number"},
        {R"({"cmd":"hold"})", "hold: missing key \"button\""},
        {R"({"cmd":"hold","button":""})", "empty button name"},
        {R"({"cmd":"hold","button":7})", "\"button\": expected a string"},
        {R"({"cmd":"release","button":null})", "\"button\": expected a string"},
        {R"({"cmd":"hold","button":"Fier"})", "no touch button \"Fier\" in the loaded scenes (there are: "},
        {R"({"cmd":"release","button":"fire"})", "no touch button \"fire\""},
        {R"({"cmd":"enemies","all":true})", "enemies: unknown key \"all\""},
        {R"({"cmd":"clock","x":1})", "clock: unknown key \"x\""},
        {R"({"cmd":"mission","verbose":true})", "mission: unknown key \"verbose\""},
    };
    std::string script;
    for (const auto& c : beforeBoot) script += c.line + "\n";
    // Five good commands come between the two groups. The last of them, mission, records the state
    // that the refused commands must leave alone.
    script += kBoot + "\n" + kOpenObjectives + "\n" + kPressOk + "\n" + R"({"cmd":"advance","frames":2})" + "\n" +
              R"({"cmd":"mission"})" + "\n";
    // A clock query follows each bad command, so a session that breaks is pinned to the line that
    // broke it.
    for (const auto& c : afterBoot) script += c.line + "\n" + R"({"cmd":"clock"})" + "\n";
    script += R"({"cmd":"enemies"})"
              "\n"
              R"({"cmd":"mission"})"
              "\n";

    auto run = Drive(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    // One answer for each early case, five for the set-up, two for each later case and two for the
    // closing queries: 7 + 5 + 33 * 2 + 2 = 80.
    ASSERT_EQ(a.size(), beforeBoot.size() + 5 + afterBoot.size() * 2 + 2) << run.out;
    std::size_t i = 0;
    for (const auto& c : beforeBoot) {
        EXPECT_EQ(a[i]["ok"], false) << c.line;
        // value gives an empty text if the answer has no error key, so the check fails with a
        // message instead of throwing.
        EXPECT_NE(a[i].value("error", "").find(c.error), std::string::npos) << c.line << " -> " << a[i].dump();
        ++i;
    }
    // i now stands on the boot answer, so i + 4 is the mission answer kept as the state before.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(a[i + k]["ok"], true) << a[i + k].dump();
    const json before = a[i + 4];
    i += 5;
    for (const auto& c : afterBoot) {
        EXPECT_EQ(a[i]["ok"], false) << c.line;
        EXPECT_NE(a[i].value("error", "").find(c.error), std::string::npos) << c.line << " -> " << a[i].dump();
        EXPECT_EQ(a[i + 1]["ok"], true) << "after " << c.line << " -> " << a[i + 1].dump();
        // Steps over the bad command's answer and its clock answer together, as the script wrote
        // them in pairs.
        i += 2;
    }
    // i has passed the last pair and stands on the closing enemies answer; the mission answer
    // follows at i + 1.
    ASSERT_EQ(a[i]["count"], 1) << a[i].dump();
    // Still the full 120, so not one of the refused hits on the gunner took effect.
    EXPECT_EQ(a[i]["enemies"][0]["hitPoints"], 120.0);
    EXPECT_EQ(a[i + 1]["playerHitPoints"], 215.0);
    EXPECT_EQ(a[i + 1]["playerPosition"], before["playerPosition"]) << "no refused move moved the player";
    // Neither refused commands nor queries may advance the game, so the frame number is unchanged.
    EXPECT_EQ(a[i + 1]["frame"], before["frame"]);
}

// The weapons read-out shows what the talents did: the same weapon with the ammunition,
// fire-rate and reload talents owned carries more rounds, fires faster and reloads sooner,
// and names the levels applied.
TEST(DriveMission, WeaponsShowAmmunitionRatesAndTalentLevels) {
    // Boots a fresh game with extra stored values and returns its weapons answer.
    auto weaponsWith = [](const std::string& prefs) {
        std::string boot = kBoot;
        // Inserts the text in front of the first key of prefs without removing anything. The text
        // must therefore end with a comma, and an empty one leaves the boot line as it was.
        boot.replace(boot.find("\"InfiniteMode\""), 0, prefs);
        auto run = Drive(Lines({boot, kOpenObjectives, kPressOk, R"({"cmd":"weapons"})"}));
        auto a = run.Answers();
        // Expects rather than asserts, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(a.size(), 4u) << run.out << run.err;
        return a.size() == 4 ? a[3] : json();
    };
    const json plain = weaponsWith("");
    // Items 2, 3 and 4 get the levels 2, 3 and 1. As the levels all differ, a mix-up between the
    // talents would show in the check of the applied levels below.
    const json talented = weaponsWith(
        R"("ItemUnlocked_2":1,"ItemUnlocked_2_LvlNumber_":2,"ItemUnlocked_3":1,"ItemUnlocked_3_LvlNumber_":3,)"
        R"("ItemUnlocked_4":1,"ItemUnlocked_4_LvlNumber_":1,)");
    ASSERT_EQ(plain["ok"], true) << plain.dump();
    ASSERT_EQ(talented["ok"], true) << talented.dump();
    // The first entry is the weapon in hand in the plain run, and the same position is compared in
    // both runs.
    const json& before = plain["weapons"][0];
    const json& after = talented["weapons"][0];
    EXPECT_EQ(before["inHand"], true);
    EXPECT_EQ(before["weaponNumber"], plain["currentWeapon"]);
    EXPECT_EQ(before["magazine"], before["bulletsLeft"]) << "a full magazine to start";
    EXPECT_EQ(before["talents"], (json{{"ammo", 0}, {"fireRate", 0}, {"reload", 0}}));
    EXPECT_EQ(after["talents"], (json{{"ammo", 2}, {"fireRate", 3}, {"reload", 1}}));
    EXPECT_GT(after["ammo"].get<int>(), before["ammo"].get<int>());
    // A smaller value means faster fire, which is why the talent must lower it.
    EXPECT_LT(after["fireRate"].get<double>(), before["fireRate"].get<double>());
    EXPECT_LT(after["reloadTime"].get<double>(), before["reloadTime"].get<double>());
    // The ammunition talent adds to the rounds carried and leaves the size of the magazine alone.
    EXPECT_EQ(after["magazine"], before["magazine"]);
}

// What the player hears: the players with their clips, the listener, and the newest plays
// and stops with when and how loud; a failed mission silences the listener.
TEST(DriveMission, AudioListsPlayersListenerAndRecentPlays) {
    // The hit of 100000 is far above the player's hit points, so one command is enough to fail the
    // mission. The last command is meant to be refused, so there is no check that all answers are
    // ok.
    auto run = Drive(Lines({
        kBoot, kOpenObjectives, kPressOk, R"({"cmd":"advance","seconds":0.5})",
        R"({"cmd":"audio"})",             // 4
        R"({"cmd":"audio","recent":1})",  // 5
        R"({"cmd":"damage","target":"Player","amount":100000})",
        R"({"cmd":"advance","seconds":5})",  // the fail panel waits a moment
        R"({"cmd":"audio","recent":0})",     // 8
        R"({"cmd":"audio","recent":5000})",  // 9
    }));
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 10u) << run.out << run.err;
    json music;
    for (const auto& p : a[4]["players"])
        if (p["clip"] == "GamePlayBG") music = p;
    // music stays null if no player has the clip, and the assertion catches that before its fields
    // are read.
    ASSERT_TRUE(music.is_object()) << a[4].dump();
    EXPECT_EQ(music["playing"], true);
    EXPECT_EQ(music["loop"], true);
    EXPECT_EQ(a[4]["listener"],
              (json{{"volume", 1.0}, {"pause", false}, {"appliedVolume", 1.0}, {"appliedPause", false}}));

    const json& history = a[4]["history"];
    // The first entry is read by position below, so the list must not be empty. The oldest entry
    // comes first, with the music started in frame 1.
    ASSERT_GE(history.size(), 2u) << a[4].dump();
    EXPECT_EQ(history[0]["event"], "play");
    EXPECT_EQ(history[0]["clip"], "GamePlayBG");
    EXPECT_EQ(history[0]["object"], "TarkSoundManager");
    EXPECT_EQ(history[0]["frame"], 1);
    // The OK press clicked: its sound played, then stopped by itself, named by its play.
    json click, clickEnd;
    // Sorts the click's entries by event: a play goes to click, any other event to clickEnd. If
    // the sound played more than once, the last entry of each kind stays.
    for (const auto& e : history) {
        if (e["clip"] != "Button_Click") continue;
        (e["event"] == "play" ? click : clickEnd) = e;
    }
    ASSERT_TRUE(click.is_object() && clickEnd.is_object()) << a[4].dump();
    // The voice number ties a stop to the play it ends.
    EXPECT_EQ(clickEnd["voice"], click["voice"]);
    EXPECT_EQ(clickEnd["object"], "TarkSoundManager");
    EXPECT_GT(clickEnd["time"].get<double>(), click["time"].get<double>());
    // No time passes between the two audio commands, so the single entry asked for must equal the
    // last one of the longer list: recent counts from the newest.
    EXPECT_EQ(a[5]["history"], json::array({history[history.size() - 1]}));

    // Both the volume the game set and the one actually applied must be zero.
    EXPECT_EQ(a[8]["listener"]["volume"], 0.0) << "the fail panel silences the game";
    EXPECT_EQ(a[8]["listener"]["appliedVolume"], 0.0);
    // Asking for 0 recent entries is allowed and gives an empty history, while the 5000 of the
    // next command is over the limit of 4096 and is refused.
    EXPECT_TRUE(a[8]["history"].empty());
    EXPECT_EQ(a[9]["ok"], false);
    EXPECT_NE(a[9]["error"].get<std::string>().find("outside 0..4096"), std::string::npos) << a[9].dump();
}
