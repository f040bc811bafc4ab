// The bot's objective levels: now and then, instead of a story mission, it takes the mode
// panel's third mode, keeps the newest open level that the list preselects, goes through the
// shop like for any mission, accepts the objective, walks onto the destination once a
// destination level's enemies are down, and goes home from the result.
//
// It only looks at the scene and answers with the button to press, so the main bot keeps its
// own pace between presses and does the aiming and firing; the walk to a destination goes
// through the touch kit like the main bot's own steps.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace squad {

struct AutoplayObjectiveFigures {
    int played = 0, won = 0, lost = 0;
    int levelsOpen = 0;  // stored "CompletedLevels" at the last result (at least 1)
};

class ObjectiveBot {
public:
    // The first objective level comes after this many mission results, then one every so many.
    static constexpr int kFirstAfter = 3;
    static constexpr int kEvery = 5;

    explicit ObjectiveBot(std::ostream* progress) : progress_(progress) {}

    // On the mode panel: whether this start takes the objective levels. `results` counts the
    // story missions played so far.
    bool TakeObjectiveMode(int results);
    // While the menu's objective list shows: Select, or Back when the bot is on its way to the
    // shop button instead. Nothing when the list is not on screen.
    std::optional<std::string> List(bool shopTrip) const;

    struct Step {
        std::optional<std::string> tap;  // a button to press when the bot is ready
        bool fight = false;              // playing: aim and fire (unless Walk moves it)
        bool result = false;             // a result panel was seen for the first time
    };
    // One look at the scene "GamePlay".
    Step Level(double now);
    // Once a destination level's point is on and no enemy is left: turns towards the point and
    // walks onto it. Whether it moved the bot.
    bool Walk(double frameSeconds);

    const AutoplayObjectiveFigures& figures() const { return figures_; }

private:
    void Record(bool won);

    std::ostream* progress_;
    AutoplayObjectiveFigures figures_;
    int nextAt_ = kFirstAfter;
    bool resultRecorded_ = false;
    double resultSeenAt_ = 0;
    int level_ = 0;  // the level in play, 1-based
};

}  // namespace squad
