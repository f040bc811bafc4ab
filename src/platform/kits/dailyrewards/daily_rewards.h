// The daily-rewards kit: a calendar of prizes, one claim per day, and the claim dialog.
//
// Each prize carries a label for the dialog and two values the game gives meaning to: a
// preference key and an amount. The kit pays nothing itself; a claim hands the prize to the
// game's hook slot (`onClaim`), which decides what the key and amount mean.
//
// Timing: a prize can be claimed when there was no claim before, or when at least one whole
// day lies between the previous claim and now. Missing a day (two or more whole days) starts
// the calendar again from its first prize; after the last prize it wraps to the first.
// Whole days are the absolute number of elapsed hours / 24, truncated, so a clock set
// backwards counts as elapsed time rather than producing a negative day count.
//
// Time comes from RewardClock, a wall clock by default that tests and `drive` may replace
// (never the frame clock: a day of play must not be a day of simulated frames). The kit's
// own bookkeeping lives under the keys below, apart from the game's key catalogue.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/object.h"
#include "platform/ui/widgets.h"

namespace engine::dailyrewards {

// Seconds since the Unix epoch. Back to the wall clock at every new run.
class RewardClock {
public:
    static double Now();
    // An empty source returns to the wall clock.
    static void SetSource(std::function<double()> source);
    // A fixed time that moves only through Advance (tests, `drive`).
    static void SetFixed(double epochSeconds);
    static void Advance(double seconds);  // moves a fixed time on; on the wall clock it is refused (logged)
    static bool fixed();

private:
    static inline ClassState<std::function<double()>> source_{};
    static inline ClassState<bool> fixed_{false};
    static inline ClassState<double> fixedNow_{0.0};
};

struct DailyPrize {
    std::string label;    // shown in the calendar ("500 Cash")
    std::string prefKey;  // game value
    int amount = 0;       // game value
};

class DailyRewards final : public Behaviour {
public:
    static constexpr const char* kLastClaimKey = "DailyRewards.LastClaim";  // epoch seconds, as text
    static constexpr const char* kNextDayKey = "DailyRewards.NextDay";      // calendar index of the next prize
    static constexpr double kSecondsPerHour = 3600.0;

    // Scene data.
    std::vector<DailyPrize> prizes;
    std::vector<Ref<Text>> dayTexts;            // one per prize
    std::vector<Ref<GameObject>> claimedMarks;  // one per prize: shown for the days already claimed
    Ref<Text> statusText;
    Ref<Button> claimButton;
    Ref<Button> closeButton;
    Ref<GameObject> closeTarget;  // hidden by the close button; this dialog when unset

    // The game's hook, called once per successful claim, after the kit has recorded it.
    std::function<void(DailyRewards& kit, const DailyPrize& prize)> onClaim;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Reads the clock and the bookkeeping and works out what can be claimed now.
    void Evaluate();
    // Claims today's prize when one is due; false (logged) when not.
    bool Claim();
    void Close();

    // From the last evaluation: whole days between the previous claim and that moment, -1
    // before any previous claim.
    int elapsedDays() const { return elapsedDays_; }
    bool canClaim() const { return canClaim_; }
    int currentDay() const { return currentDay_; }  // calendar index that a claim would pay
    // Whole days for an elapsed time in seconds (either sign).
    static int WholeDays(double elapsedSeconds);

private:
    void RefreshDialog();
    int elapsedDays_ = -1;
    bool canClaim_ = false;
    int currentDay_ = 0;
    double secondsToNext_ = 0;
    double lastRefresh_ = -1;
};

}  // namespace engine::dailyrewards
