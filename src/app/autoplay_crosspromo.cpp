// See autoplay_crosspromo.h.
#include "app/autoplay_crosspromo.h"

#include "crosspromo/cross_promo_client_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "platform/ui/ui_query.h"

namespace squad {
namespace {

// Decides, one look at a time, whether cross-promotion needs a tap. A showing interstitial comes
// first and holds the rest of the bot; the icon gets its turn when none shows. The figures rise
// only for taps that the UI reports as delivered.
constexpr const char* kClose = "CrossPromoInterstitialCanvas/_interstitialPanel/CloseBtn";
constexpr const char* kInstall = "CrossPromoInterstitialCanvas/_interstitialPanel/_installButton";
constexpr const char* kIcon = "CrossPromoCanvas/_CrossPromoPannel/_crossPromoBtn";

bool Tap(const char* path) { return engine::ui::Press(path).delivered; }

bool Tappable(const char* path) {
    auto* b = engine::ui::FindButton(path, engine::ui::Scope::All);
    return b && engine::ui::CheckPress(*b).delivered;
}

}  // namespace

bool CrossPromoBot::Act(double now, bool ready) {
    CrossPromoInterstitial* interstitial = CrossPromoInterstitial::Instance->get();
    if (interstitial && interstitial->showing()) {
        if (!ready) return true;
        // The count rises before the tap, so attempts 1 to 3 use the close button and attempt 4
        // the install button.
        const bool install = ++interstitialsSeen_ % kInstallEveryNth == 0;
        if (Tap(install ? kInstall : kClose)) {
            ++figures_.interstitialsClosed;
            if (install) ++figures_.installTaps;
        }
        return true;
    }
    CrossPromoClientController* icon = CrossPromoClientController::Instance->get();
    if (!ready || now < nextIconTapAt_ || !icon || !icon->visible() || !Tappable(kIcon)) return false;
    // Set before the tap, so one that is not delivered also waits the full interval.
    nextIconTapAt_ = now + kIconTapEverySeconds;
    if (Tap(kIcon)) ++figures_.iconTaps;
    return true;
}

}  // namespace squad
