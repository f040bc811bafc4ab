// The bot's use of the side panels: it keeps a small stock of grenades and medikits (bought on
// the grenade and medikit screen before each mission while the top bar's figure covers the
// price), throws a grenade into a group of enemies under its cross-hair, opens the settings
// once from the top bar (sound off and on again, the sensitivity slider moved to where it
// stands), and counts what it bought and what the missions used.
//
// It only looks at the scene and answers with the button to press, so the main bot keeps its
// own pace between presses; the grenade throw goes through the touch kit like "Fire".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace squad {

struct AutoplayPanelsFigures {
    int grenadesBought = 0, medikitsBought = 0;
    int grenadesUsed = 0, medikitsUsed = 0;
    int grenadesGiven = 0, medikitsGiven = 0;    // the screen's one-time gift and other grants
    int lowestGrenades = 0, lowestMedikits = 0;  // the smallest stored counts seen
    bool settingsOpened = false;
    bool stockNeverNegative() const { return lowestGrenades >= 0 && lowestMedikits >= 0; }
};

class PanelsBot {
public:
    // Every frame, before the bot acts: watches the stored stock.
    void Watch(bool inMission);
    // In the menu: the button to press next for the grenade screen or the settings visit, or
    // nothing when neither needs the bot. `cash` is the balance the bot keeps in mind; it is
    // set from the top bar's figure whenever the bar is read.
    std::optional<std::string> Menu(std::optional<int>& cash);
    // In the mission, after aiming: `aims` are the live enemies' aim points, `target` the one
    // under the cross-hair (when `onTarget`).
    void Fight(const std::vector<engine::Vector3>& aims, engine::Vector3 eye, engine::Vector3 target, bool onTarget,
               double now);
    void ReleaseInput();

    const AutoplayPanelsFigures& figures() const { return figures_; }

private:
    std::optional<std::string> Settings();

    AutoplayPanelsFigures figures_;
    std::optional<int> grenades_, medikits_;
    bool buying_ = false;  // a purchase tapped: the next rise of the stock is bought
    int settingsStep_ = 0;
    bool throwHeld_ = false;
    double nextThrowAt_ = 0;
};

}  // namespace squad
