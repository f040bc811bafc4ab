// The autoplay bot's visits to the talents and team screens, by taps like the rest of it.
//
// Weapons come first: the bot spends here only after its first mission result and only what a
// weapon can spare, a talent upgrade when its price is at most a third of the balance it
// knows, a team mate when its price is at most half. Every few missions, when something here
// is affordable (or it has not looked yet), a won mission takes it Home instead of Next; in the
// main menu it opens the team screen (equips the best team mate it owns, buying the best it
// can pay for first) and the talents screen (a few upgrades, each result closed by a tap),
// then plays on. Its report reads the store: talent levels and the team mate equipped.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace squad {

// A talent upgrade or a team mate the bot paid for.
struct AutoplayProgressionBuy {
    std::string what;  // the talent's name as the popup titled it, or the team mate's name
    int level = 0;     // the talent's level after it (0: the pick was at the top already); 0 for team mates
    int price = 0;
    int afterMission = 0;
};

struct AutoplayProgression {
    std::array<int, 6> talentLevels{};  // stored, slot order
    std::vector<std::string> talentNames;
    int combatValue = 0;
    std::vector<AutoplayProgressionBuy> upgrades;
    std::vector<AutoplayProgressionBuy> teamMates;
    int teamMember = 0;  // stored "TeamMember"
    std::string teamMateName;
    int equips = 0;  // taps that equipped a team mate
};

class ProgressionBot {
public:
    explicit ProgressionBot(std::ostream* progress) : progress_(progress) {}

    enum class Step { Pass, Wait, Tap };
    struct Action {
        Step step = Step::Pass;
        std::string path;
    };

    // In the main menu, one look. `mayOpen`: the bot may open a screen from the main panel
    // now (it is not on its way to the weapon shop).
    Action Menu(double now, std::optional<int> cash, int missions, bool mayOpen);
    // After a win: whether to go Home for these screens rather than play Next.
    bool WantsHome(std::optional<int> cash, int missions) const;

    const std::vector<AutoplayProgressionBuy>& upgrades() const { return upgrades_; }
    const std::vector<AutoplayProgressionBuy>& teamMates() const { return teamMates_; }
    int equips() const { return equips_; }

private:
    Action Talents(double now, std::optional<int> cash, int missions);
    Action Team(std::optional<int> cash, int missions);
    bool TalentDue(std::optional<int> cash) const;
    bool TeamDue(std::optional<int> cash) const;
    void Line(const std::string& text) const;

    std::ostream* progress_;
    int lastVisit_ = -1000;                        // missions played when it last opened a screen
    bool talentsDone_ = false, teamDone_ = false;  // this menu visit
    // Talents.
    std::optional<int> talentPrice_;  // as the price label read; empty once "Full"
    bool talentsFull_ = false;
    int upgradesThisVisit_ = 0;
    double rouletteTappedAt_ = -1;
    int paying_ = 0;
    // The cards' level labels when the upgrade was tapped: the popup's level line is left as
    // it was when the pick is a talent at its top, so the raise is read off the cards.
    std::vector<std::string> cardLevels_;
    // Team.
    bool teamVisit_ = false, inspect_ = false;
    int entry_ = 0;
    std::optional<int> cheapestUnowned_;  // the lowest price of a team mate not owned, as seen
    bool teamSeen_ = false;
    std::optional<std::string> buying_;  // tapped Buy on it; bought once its Equip shows
    int buyingPrice_ = 0;
    std::vector<AutoplayProgressionBuy> upgrades_;
    std::vector<AutoplayProgressionBuy> teamMates_;
    int equips_ = 0;
};

// The store's view at the end of a run, with what the bot paid.
AutoplayProgression ReadProgression(const ProgressionBot& bot);
// "talents: HEALTH 2, ... (combat 340; 5 upgrades for 1500)\nteam mate: Viper (bought Viper for 2000)\n"
std::string ProgressionText(const AutoplayProgression& p);
engine::Json ProgressionJson(const AutoplayProgression& p);

}  // namespace squad
