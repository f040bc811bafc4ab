// The daily-rewards calendar, its bookkeeping and the claim dialog.
#include "platform/kits/dailyrewards/daily_rewards.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs_store.h"

namespace engine::dailyrewards {

namespace {

double WallClockNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The stored claim time is our own text, but the store is outside input all the same: a
// value that is not a finite number counts as no claim.
std::optional<double> StoredLastClaim() {
    if (!PlayerPrefs::HasKey(DailyRewards::kLastClaimKey)) return std::nullopt;
    std::string text = PlayerPrefs::GetString(DailyRewards::kLastClaimKey, "");
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) {
        Log::Warning(std::string("DailyRewards: stored claim time \"") + text +
                     "\" is not a number; taken as no claim");
        return std::nullopt;
    }
    return v;
}

std::string SecondsText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string Countdown(double seconds) {
    long s = seconds > 0 ? static_cast<long>(std::ceil(seconds)) : 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

}  // namespace

double RewardClock::Now() {
    if (fixed_.get()) return fixedNow_.get();
    if (source_.get()) return source_.get()();
    return WallClockNow();
}

void RewardClock::SetSource(std::function<double()> source) {
    fixed_ = false;
    source_ = std::move(source);
}

void RewardClock::SetFixed(double epochSeconds) {
    fixed_ = true;
    fixedNow_ = epochSeconds;
}

void RewardClock::Advance(double seconds) {
    if (!fixed_.get()) {
        Log::Warning("DailyRewards: the reward clock is not fixed; Advance ignored");
        return;
    }
    fixedNow_ = fixedNow_.get() + seconds;
}

bool RewardClock::fixed() { return fixed_.get(); }

int DailyRewards::WholeDays(double elapsedSeconds) {
    double hours = std::fabs(elapsedSeconds) / kSecondsPerHour;
    double days = std::floor(hours / 24.0);
    return days > 1e9 ? 1000000000 : static_cast<int>(days);
}

void DailyRewards::Awake() {
    if (claimButton) claimButton->onClick.AddListener([this] { Claim(); });
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void DailyRewards::OnEnable() {
    Evaluate();
    RefreshDialog();
}

void DailyRewards::Update() {
    // The countdown moves by the second; evaluating more often only re-reads the store.
    if (lastRefresh_ >= 0 && Time::unscaledTime() - lastRefresh_ < 1.0) return;
    Evaluate();
    RefreshDialog();
}

void DailyRewards::Evaluate() {
    const double now = RewardClock::Now();
    const int count = static_cast<int>(prizes.size());
    int next = PlayerPrefs::GetInt(kNextDayKey, 0);
    if (next < 0 || next >= count) next = 0;

    std::optional<double> last = StoredLastClaim();
    if (!last) {
        elapsedDays_ = -1;
        canClaim_ = count > 0;
        currentDay_ = 0;
        secondsToNext_ = 0;
    } else {
        elapsedDays_ = WholeDays(now - *last);
        canClaim_ = count > 0 && elapsedDays_ >= 1;
        currentDay_ = elapsedDays_ >= 2 ? 0 : next;
        secondsToNext_ = canClaim_ ? 0 : 24.0 * kSecondsPerHour - std::fabs(now - *last);
    }
    lastRefresh_ = Time::unscaledTime();
}

bool DailyRewards::Claim() {
    Evaluate();
    if (prizes.empty()) {
        Log::Warning("DailyRewards: no prizes in the calendar");
        return false;
    }
    if (!canClaim_) {
        Log::Info("DailyRewards: nothing to claim before the next day");
        RefreshDialog();
        return false;
    }
    const DailyPrize prize = prizes[static_cast<std::size_t>(currentDay_)];
    {
        // The claim and the prize the hook pays land together: neither a prize twice nor a
        // claim without its prize.
        PrefsBatch claim;
        PlayerPrefs::SetString(kLastClaimKey, SecondsText(RewardClock::Now()));
        PlayerPrefs::SetInt(kNextDayKey, (currentDay_ + 1) % static_cast<int>(prizes.size()));
        Log::Info("DailyRewards: claimed day " + std::to_string(currentDay_ + 1) + " (" + prize.label + ")");
        // The hook reads elapsedDays() as it stood for this claim, so the kit re-evaluates
        // only once the hook has run.
        if (onClaim) onClaim(*this, prize);
    }
    // The hook may have destroyed the dialog's object: only refresh a live dialog.
    if (!gameObject()->isDestroyed()) {
        Evaluate();
        RefreshDialog();
    }
    return true;
}

void DailyRewards::Close() {
    if (closeTarget)
        closeTarget->SetActive(false);
    else
        gameObject()->SetActive(false);
}

void DailyRewards::RefreshDialog() {
    const int count = static_cast<int>(prizes.size());
    // While a prize is due, the days before it are done; while waiting for tomorrow, the
    // stored next day says how far the streak has come (0 after the last day wrapped).
    int claimedUpTo = currentDay_;
    if (!canClaim_) {
        int next = PlayerPrefs::GetInt(kNextDayKey, 0);
        claimedUpTo = (next <= 0 || next >= count) ? count : next;
    }
    for (int i = 0; i < count; ++i) {
        if (i < static_cast<int>(dayTexts.size()) && dayTexts[i])
            dayTexts[i]->text = "Day " + std::to_string(i + 1) + "\n" + prizes[i].label;
        if (i < static_cast<int>(claimedMarks.size()) && claimedMarks[i]) claimedMarks[i]->SetActive(i < claimedUpTo);
    }
    if (claimButton) claimButton->setInteractable(canClaim_);
    if (statusText) {
        if (count == 0)
            statusText->text = "";
        else if (canClaim_)
            statusText->text = "Day " + std::to_string(currentDay_ + 1) + " reward is ready!";
        else
            statusText->text = "Next reward in " + Countdown(secondsToNext_);
    }
}

}  // namespace engine::dailyrewards
