// The autoplay bot's dealings with cross-promotion: it closes a promotion interstitial as a
// person would (the close button, or now and then the install button), and taps the
// promoted app's icon now and then when it can (each tap opens the store page, which a
// headless run only records).
#pragma once

namespace squad {

struct AutoplayCrossPromoFigures {
    int iconTaps = 0;             // store pages opened from the icon
    int interstitialsClosed = 0;  // promotion interstitials closed, by either button
    int installTaps = 0;          // of those, closed with the install button
};

class CrossPromoBot {
public:
    static constexpr double kIconTapEverySeconds = 240.0;  // of game time, at most
    static constexpr int kInstallEveryNth = 4;             // of the interstitials it sees

    // One look, before the frame at `now`; true when it acted (the rest of the bot waits).
    // `ready`: the bot's reaction time has passed since its last tap.
    bool Act(double now, bool ready);

    const AutoplayCrossPromoFigures& figures() const { return figures_; }

private:
    double nextIconTapAt_ = kIconTapEverySeconds / 4;
    int interstitialsSeen_ = 0;
    AutoplayCrossPromoFigures figures_;
};

}  // namespace squad
