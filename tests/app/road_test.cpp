// The road of one story mission through the real binary: splash, privacy notice, main menu,
// story mode, level 1-1, the weapon shop's play button, the mission won, the stored result,
// and Next into level 1-2. Only taps, time and the mission commands a tester has. The same
// road home again leaves its analytics events in the data folder, read with `squad events`.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "run_squad.h"

namespace {

using nlohmann::json;

// A script whose answers can be looked up by the label given to a line.
class Script {
public:
    void Add(const json& command, const std::string& label = {}) {
        if (!label.empty()) labels_[label] = lines_.size();
        lines_.push_back(command.dump());
    }
    void Tap(const std::string& target, const std::string& label = {}) {
        Add({{"cmd", "tap"}, {"target", target}}, label);
        // A person looks at the screen before the next tap.
        Advance(0.5);
    }
    void Advance(double seconds, const std::string& label = {}) {
        Add({{"cmd", "advance"}, {"seconds", seconds}}, label);
    }
    std::string Text() const {
        std::string s;
        for (const auto& l : lines_) s += l + "\n";
        return s;
    }
    const json& At(const std::vector<json>& answers, const std::string& label) const {
        static const json missing = "no answer";
        std::size_t i = labels_.at(label);
        return i < answers.size() ? answers[i] : missing;
    }

private:
    std::vector<std::string> lines_;
    std::map<std::string, std::size_t> labels_;
};

TEST(Road, SplashToLevelOneWonThenNextPlaysLevelTwo) {
    Script s;
    s.Add({{"cmd", "boot"}, {"scene", 0}, {"seed", 11}});
    // The splash takes 7 seconds, then the main menu loads.
    s.Advance(8);
    s.Add({{"cmd", "scene"}}, "menu");
    s.Add({{"cmd", "text"}, {"target", "Canvas/PrivacyNotice/PrivacyNoticeText"}}, "notice");
    s.Tap("Canvas/PrivacyNotice/PrivacyNoticeOkBtn", "noticeOk");
    s.Tap("Canvas/MainMenuPanel/StartBtn", "start");
    s.Tap("Canvas/LevelSelectionPanel/ModePanel/StoryModeBtn", "story");
    // A fresh store opens level 1-1 only.
    s.Add({{"cmd", "text"}, {"target", "Canvas/LevelSelectionPanel/Levels/Level_1"}}, "label");
    s.Tap("Canvas/LevelSelectionPanel/Levels/Level_2", "lockedLevel");
    s.Tap("Canvas/LevelSelectionPanel/Levels/Level_1", "level");
    // Leaving the level list puts an interstitial over the shop; it can be closed after 3 s.
    s.Advance(3.1);
    s.Tap("AdOverlay/AdPanel/AdCloseBtn", "adClose1");
    s.Add({{"cmd", "pref"}, {"key", "0Level_Num"}}, "chosenLevel");
    s.Tap("Canvas/ItemSelectionPanel/selectBtn", "play");
    s.Add({{"cmd", "pref"}, {"key", "Selected_Gun"}}, "gun");
    // The grenade and medikit screen comes next, under the shop's interstitial.
    s.Advance(3.1);
    s.Tap("AdOverlay/AdPanel/AdCloseBtn", "adCloseShop");
    s.Tap("Canvas/GernadeMedicPanel/GernadeNextBtn", "grenadeNext");
    // The loading screen holds 2 seconds; the bank cut scene of environment 1 then runs.
    s.Advance(3);
    s.Add({{"cmd", "scene"}}, "gameplay");
    s.Advance(7);
    s.Add({{"cmd", "mission"}}, "objectives");
    s.Add({{"cmd", "tap"}, {"target", "GameplayCanvas/ObjectivePanel/ObjectiveOkBtn"}}, "ok");
    // Level 1-1 wants 5 kills of two enemy kinds. A body lies 8 seconds, so waiting 8.5
    // between rounds leaves the name free for the next live one.
    for (int round = 0; round < 4; ++round) {
        for (const char* kind : {"Insurgent", "Insurgent Gunner"})
            s.Add({{"cmd", "damage"}, {"target", kind}, {"amount", 1000}});
        std::string r = std::to_string(round);
        s.Add({{"cmd", "pref"}, {"key", "Cash"}, {"type", "int"}}, "cash" + r);
        s.Add({{"cmd", "clock"}}, "clock" + r);
        s.Add({{"cmd", "mission"}}, "state" + r);
        s.Advance(8.5);
    }
    s.Add({{"cmd", "mission"}}, "won");
    s.Add({{"cmd", "pref"}, {"key", "Cash"}}, "cash");
    s.Add({{"cmd", "pref"}, {"key", "0Complete_Level"}}, "completed");
    s.Add({{"cmd", "pref"}, {"key", "0Level_Num"}}, "next");
    // The first completion of a run shows the gift panel first; the complete panel follows.
    s.Tap("GameplayCanvas/giftPanel/GiftCloseBtn", "giftClose");
    // The complete panel opens 2 seconds on, under the level-complete interstitial.
    s.Advance(4.6);
    s.Tap("AdOverlay/AdPanel/AdCloseBtn", "adClose2");
    s.Add({{"cmd", "mission"}}, "complete");
    s.Tap("GameplayCanvas/CompletePanel/NextBtn", "nextBtn");
    s.Advance(2);
    s.Add({{"cmd", "scene"}}, "reloaded");
    s.Add({{"cmd", "mission"}}, "level2");
    s.Add({{"cmd", "text"}, {"target", "GameplayCanvas/ObjectivePanel/ObjectiveText"}}, "objective2");
    s.Add({{"cmd", "quit"}});

    auto run = squadtest::Drive(s.Text());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();

    EXPECT_EQ(s.At(a, "menu")["scene"], "MainMenu") << run.out;
    EXPECT_EQ(s.At(a, "notice")["active"], true);
    for (const char* tap :
         {"noticeOk", "start", "story", "level", "adClose1", "play", "adCloseShop", "grenadeNext", "ok", "adClose2"})
        EXPECT_EQ(s.At(a, tap)["delivered"], true) << tap << "\n" << run.out;
    EXPECT_EQ(s.At(a, "label")["text"], "1-1");
    EXPECT_EQ(s.At(a, "lockedLevel")["delivered"], false);
    EXPECT_EQ(s.At(a, "chosenLevel")["value"], 0);
    EXPECT_EQ(s.At(a, "gun")["value"], 1);
    EXPECT_EQ(s.At(a, "gameplay")["scene"], "GamePlay_1");
    EXPECT_EQ(s.At(a, "objectives")["panels"], json::array({"ObjectivePanel"}));
    EXPECT_EQ(s.At(a, "objectives")["killTarget"], 5);

    // The last kill credits kills x 200 plus the seconds left on the mission clock, at once.
    int levelCash = -1;
    double secondsLeft = -1;
    for (int round = 0; round < 4 && levelCash < 0; ++round) {
        std::string r = std::to_string(round);
        const json& state = s.At(a, "state" + r);
        if (state.value("totalEnemies_To_Be_Killed", -1) != 0) continue;
        levelCash = s.At(a, "cash" + r)["value"].get<int>();
        const json& clock = s.At(a, "clock" + r)["missionClock"];
        secondsLeft = clock["min"].get<double>() * 60 + clock["sec"].get<double>();
    }
    ASSERT_GE(levelCash, 0) << "the five enemies were not all killed\n" << run.out;
    EXPECT_EQ(levelCash, 5 * 200 + static_cast<int>(std::floor(secondsLeft))) << run.out;

    // 7 seconds later the mission is won: the level's reward (500), the next level unlocked
    // and chosen for Next.
    EXPECT_EQ(s.At(a, "won")["levelCompleteCounter"], 1) << run.out;
    EXPECT_EQ(s.At(a, "won")["panels"], json::array({"giftPanel"}));
    EXPECT_EQ(s.At(a, "cash")["value"], levelCash + 500);
    EXPECT_EQ(s.At(a, "completed")["value"], 2);
    EXPECT_EQ(s.At(a, "next")["value"], 1);

    EXPECT_EQ(s.At(a, "giftClose")["delivered"], true);
    const json& complete = s.At(a, "complete")["panels"];
    EXPECT_NE(std::find(complete.begin(), complete.end(), "CompletePanel"), complete.end()) << complete;
    EXPECT_EQ(s.At(a, "nextBtn")["delivered"], true);

    // Next reloads the same scene at level 1-2, which wants 6 kills.
    EXPECT_EQ(s.At(a, "reloaded")["scene"], "GamePlay_1");
    EXPECT_EQ(s.At(a, "level2")["level"], 1);
    EXPECT_EQ(s.At(a, "level2")["killTarget"], 6);
    EXPECT_EQ(s.At(a, "level2")["panels"], json::array({"ObjectivePanel"}));
    EXPECT_NE(s.At(a, "objective2")["text"].get<std::string>().find("6 enemies"), std::string::npos);
}

TEST(Road, WonMissionAndHomeLeaveTheirAnalyticsEventsInOrder) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("squad-road-events-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Script s;
    s.Add({{"cmd", "boot"}, {"scene", 0}, {"seed", 11}, {"store", "disk"}});
    s.Advance(8);
    s.Tap("Canvas/PrivacyNotice/PrivacyNoticeOkBtn");
    s.Tap("Canvas/MainMenuPanel/StartBtn", "start");
    s.Tap("Canvas/LevelSelectionPanel/ModePanel/StoryModeBtn");
    s.Tap("Canvas/LevelSelectionPanel/Levels/Level_1");
    s.Advance(3.1);
    s.Tap("AdOverlay/AdPanel/AdCloseBtn");
    s.Tap("Canvas/ItemSelectionPanel/selectBtn", "play");
    s.Advance(3.1);
    s.Tap("AdOverlay/AdPanel/AdCloseBtn");
    s.Tap("Canvas/GernadeMedicPanel/GernadeNextBtn", "grenadeNext");
    s.Advance(10);
    s.Add({{"cmd", "tap"}, {"target", "GameplayCanvas/ObjectivePanel/ObjectiveOkBtn"}});
    for (int round = 0; round < 4; ++round) {
        for (const char* kind : {"Insurgent", "Insurgent Gunner"})
            s.Add({{"cmd", "damage"}, {"target", kind}, {"amount", 1000}});
        s.Advance(8.5);
    }
    s.Tap("GameplayCanvas/giftPanel/GiftCloseBtn");
    s.Advance(4.6);
    s.Tap("AdOverlay/AdPanel/AdCloseBtn");
    s.Tap("GameplayCanvas/CompletePanel/CompleteHomeBtn", "home");
    s.Advance(3);
    s.Add({{"cmd", "scene"}}, "back");
    s.Add({{"cmd", "quit"}});

    auto run = squadtest::RunSquad({"--data-dir", data.string(), "--quiet", "drive"}, s.Text());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto a = run.Answers();
    for (const char* tap : {"start", "play", "grenadeNext", "home"})
        EXPECT_EQ(s.At(a, tap)["delivered"], true) << tap << run.out;
    EXPECT_EQ(s.At(a, "back")["scene"], "MainMenu") << run.out;

    auto events = squadtest::RunSquad({"--data-dir", data.string(), "events", "--json"});
    ASSERT_EQ(events.exitCode, 0) << events.err;
    std::vector<std::string> names;
    for (const auto& e : events.Answers()) names.push_back(e.value("event", e.dump()));
    ASSERT_GE(names.size(), 2u) << events.out;
    EXPECT_EQ(names[0].rfind("GameLaunch-", 0), 0u) << names[0];
    EXPECT_EQ(names[1].rfind("VersionNo-", 0), 0u) << names[1];
    // In this order, with whatever else the road logged (adverts shown) between them. The
    // level's tap opens the shop by itself, which is not the menu's weapon-select event.
    const std::vector<std::string> road = {"play-btn-click", "Episode-1-level-1-play", "Episode-1-level-1-complete",
                                           "OnApplicationQuit"};
    auto at = names.begin() + 2;
    for (const auto& want : road) {
        at = std::find(at, names.end(), want);
        ASSERT_NE(at, names.end()) << want << " missing or out of order in\n" << events.out;
    }
    fs::remove_all(data);
}

}  // namespace
