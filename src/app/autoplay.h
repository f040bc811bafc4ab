// `squad autoplay`: a bot that plays the game as a person would, on the simulated clock.
//
// It boots the splash scene and from then on only looks at the scene (which panels show,
// what the labels read, where the enemies stand) and acts through the two paths a person
// has: taps on buttons that are active and interactable (engine Button::Click) and the
// touch-input kit (look pad, movement stick, "Fire"). It passes the splash and the privacy
// notice, takes story mode, the newest open level of the furthest open environment it has not
// played to its end, the best weapon it owns or can buy, plays the mission and goes on with
// Next, Restart or Home. After a win that brings the balance (the menu's cash label as last
// read, plus the earnings the result panels showed since) to the price of a better weapon, it
// goes Home, buys that weapon in the shop and plays on from the level selection.
//
// A run is deterministic: the same seed and options give the same summary, wall-clock
// figures aside (they sit apart, under "wall" in the JSON form).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/autoplay_analytics.h"
#include "app/autoplay_crosspromo.h"
#include "app/autoplay_objective.h"
#include "app/autoplay_panels.h"
#include "app/autoplay_talents.h"
#include "platform/core/scene.h"
#include "platform/json/json.h"
#include "platform/settings/settings.h"

namespace squad {

struct AutoplayOptions {
    int missions = 0;        // stop after this many mission results (0: no count limit)
    double minutes = 0;      // stop after this much simulated time (0: no time limit)
    bool diskStore = false;  // the preference store in the settings' data folder
    engine::Settings settings;
    std::vector<engine::SceneEntry> buildList;  // empty: the game's build list
    // With no result for this long (simulated), the bot gives up and says where it stood.
    double stuckMinutes = 20;
};

struct AutoplayMission {
    int environment = 0;          // 0-based, as stored
    int level = 0;                // 0-based, as stored
    std::string environmentName;  // from the environments' content
    std::string weapon;           // code of the weapon it was played with ("MINIGUN")
    bool won = false;
    std::string reason;  // for a loss: "time" or "health"
    double seconds = 0;  // simulated seconds from the objectives' OK to the result panel
};

// A weapon the bot bought in the shop, at the price its tag read.
struct AutoplayPurchase {
    std::string weapon;  // code, as the shop names it
    int price = 0;
    int afterMission = 0;  // how many mission results came before it
};

struct AutoplaySummary {
    std::int64_t seed = 0;
    std::vector<AutoplayMission> missions;
    std::vector<AutoplayPurchase> purchases;
    AutoplayProgression progression;  // talents and team mate
    int won = 0, lost = 0;
    int cash = 0;
    std::array<int, 6> levelsUnlocked{};        // stored eComplete_Level per environment
    std::vector<std::string> environmentNames;  // in the same order
    int weapon = 0;                             // stored "Selected_Gun" at the end
    std::string weaponName;                     // its code; empty for a number outside the catalogue
    std::int64_t frames = 0;
    double simulatedSeconds = 0;
    // Adverts: rewarded videos watched to the end and skipped, interstitials closed, and what
    // the videos paid (the ads manager's count of paid callbacks and the cash they added).
    int videosWatched = 0, videosSkipped = 0, interstitialsClosed = 0;
    int videosPaid = 0;
    std::int64_t cashFromVideos = 0;
    AutoplayEvents events;  // the analytics events the run recorded, the ten most frequent
    // Every video watched to the end paid once, and only those.
    bool videoPayoutsMatch() const { return videosPaid == videosWatched; }
    AutoplayObjectiveFigures objective;    // objective levels played, won and lost, levels open
    AutoplayPanelsFigures panels;          // grenades and medikits bought and used, the settings visit
    AutoplayCrossPromoFigures crossPromo;  // promoted apps' icon taps and interstitials closed
    std::string stopped;                   // "missions", "minutes", "stuck" or "error"
    std::string error;                     // what went wrong when stopped is "stuck" or "error"
    // With the disk store: empty when every change reached the disk, otherwise the store's
    // status ("read-only because ...", "N values not yet saved ..."); the run then fails.
    std::string notSaved;
    bool diskStore = false;
    // Wall-clock figures: the only ones that differ between two runs of the same seed.
    double wallSeconds = 0;
    double microsecondsPerFrame = 0;
    double speed = 0;  // simulated seconds per wall second

    bool ok() const { return (stopped == "missions" || stopped == "minutes") && notSaved.empty(); }
};

// Plays until a limit is reached. `progress` (may be null) gets one line per mission and
// one per purchase.
AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream* progress);

std::string AutoplaySummaryText(const AutoplaySummary& summary);
engine::Json AutoplaySummaryJson(const AutoplaySummary& summary);

}  // namespace squad
