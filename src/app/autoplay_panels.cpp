// See autoplay_panels.h.
#include "app/autoplay_panels.h"

#include <algorithm>

#include "platform/kits/touch/touch_input.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "state/game_configuration.h"

namespace squad {

namespace {

using engine::touch::TouchInput;

// Keeps grenades and medikits in stock from the menu, makes one visit to the settings and throws
// grenades in a mission. Watch compares the stored counts between frames, and the buying mark that
// Menu sets tells it whether a rise was bought or given. Menu serves the grenade screen first and
// falls through to Settings when that screen is not up. Fight holds the throw button down until
// its next call or ReleaseInput.
constexpr const char* kScreen = "Canvas/GernadeMedicPanel/";
constexpr const char* kBarFigure = "TopBarGameplay/_UIRoot/_TextCoinsTOtal";
constexpr const char* kSettings = "SettingsPanel/_UIRoot/";
constexpr int kStockWanted = 2;        // of each, before a mission
constexpr int kGroupSize = 3;          // enemies within kGroupRadius of the target
constexpr float kGroupRadius = 5.0f;   // metres
constexpr float kThrowNearest = 6.0f;  // no nearer: the blast would reach the bot
constexpr float kThrowFurthest = 28.0f;
constexpr double kThrowEverySeconds = 4.0;

engine::GameObject* Find(std::string_view path) { return engine::ui::Find(path, engine::ui::Scope::All); }
bool Shown(std::string_view path) {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
}
// Checks whether a press would be delivered without making it.
bool Tappable(std::string_view path) {
    auto* b = engine::ui::FindButton(path, engine::ui::Scope::All);
    return b && engine::ui::CheckPress(*b).delivered;
}
std::optional<int> Number(std::string_view path) {
    engine::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    if (!t || t->text.empty()) return std::nullopt;
    // std::stoi throws on text that does not start with a number and on values too large for int;
    // both count as no figure. Text after the digits is ignored, so "12 left" gives 12.
    try {
        return std::stoi(t->text);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

void PanelsBot::Watch(bool inMission) {
    const int g = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_GRENADE);
    const int m = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT);
    figures_.lowestGrenades = std::min(figures_.lowestGrenades, g);
    figures_.lowestMedikits = std::min(figures_.lowestMedikits, m);
    // Books the change since the last frame. The first call has nothing to compare with and just
    // stores the count. Going from 1 to 2 after a buy tap in the menu adds 1 to bought; the same
    // rise in a mission adds 1 to given; going from 2 to 0 adds 2 to used.
    auto count = [&](std::optional<int>& last, int now, int& bought, int& given, int& used) {
        if (last && now > *last) (buying_ && !inMission ? bought : given) += now - *last;
        if (last && now < *last) used += *last - now;
        last = now;
    };
    const bool wasBuying = buying_;
    count(grenades_, g, figures_.grenadesBought, figures_.grenadesGiven, figures_.grenadesUsed);
    count(medikits_, m, figures_.medikitsBought, figures_.medikitsGiven, figures_.medikitsUsed);
    // The mark lasts for one Watch and is cleared after both items are counted, so it covers
    // whichever of them rose.
    if (wasBuying) buying_ = false;
}

std::optional<std::string> PanelsBot::Menu(std::optional<int>& cash) {
    // A hidden or unreadable bar leaves the balance as the bot last knew it.
    if (Shown(kBarFigure))
        if (auto figure = Number(kBarFigure)) cash = *figure;
    if (Shown("Canvas/GernadeMedicPanel")) {
        const std::string screen = kScreen;
        // One screen serves both items, so the visible counter tells which stock the price and the
        // buy button belong to.
        const bool medikitOnShow = Shown(screen + "MedicKitCount");
        auto price = Number(screen + "itemPriceText");
        auto owned =
            Number(screen + (medikitOnShow ? "MedicKitCount/totalMedicKitsText" : "GernadeCount/totalGernadeText"));
        // With 1 in stock, a price of 200 and 250 in cash it buys; at 2 in stock it moves on. Any
        // figure that cannot be read rules the purchase out.
        if (price && owned && cash && *owned < kStockWanted && *price <= *cash && Tappable(screen + "GernadeBuyBtn")) {
            buying_ = true;
            return screen + "GernadeBuyBtn";
        }
        // Grenades are dealt with first, then the arrow leads to the medikits, and from there the
        // next button leaves the screen.
        if (!medikitOnShow && Tappable(screen + "rightArrow")) return screen + "rightArrow";
        return screen + "GernadeNextBtn";
    }
    return Settings();
}

std::optional<std::string> PanelsBot::Settings() {
    const std::string s = kSettings;
    if (settingsStep_ == 0) {
        // Once, from the main panel, when the bar offers the button.
        if (!Shown("Canvas/MainMenuPanel") || Shown("Canvas/LevelSelectionPanel")) return std::nullopt;
        if (!Tappable("TopBarGameplay/_UIRoot/_SettingBtn")) return std::nullopt;
        settingsStep_ = 1;
        figures_.settingsOpened = true;
        return "TopBarGameplay/_UIRoot/_SettingBtn";
    }
    // Until the close button shows, the panel is not ready and the step stays where it is. Past
    // step 4 the visit is over for the whole run.
    if (settingsStep_ > 4 || !Shown(s + "settingCloseBtn")) return std::nullopt;
    // Each answer moves one step on, so the visit goes Sound, Sound, Music, close, one button per
    // look.
    switch (settingsStep_++) {
        case 1:
        case 2: return s + "Sound";  // off, then on again
        case 3:
            // Dragging to the current value works the slider without changing the setting.
            if (auto* slider = engine::ui::FindSlider(s + "smoothMouse")) slider->Drag(slider->value());
            return s + "Music";  // off: the bot plays without music from here on
        default: return s + "settingCloseBtn";
    }
}

void PanelsBot::Fight(const std::vector<engine::Vector3>& aims, engine::Vector3 eye, engine::Vector3 target,
                      bool onTarget, double now) {
    // Ends the press of the previous call first, so one throw is a press followed by a release
    // even when this call returns early.
    ReleaseInput();
    if (!onTarget || now < nextThrowAt_) return;
    const float distance = engine::Vector3::Distance(eye, target);
    if (distance < kThrowNearest || distance > kThrowFurthest) return;
    // The target counts too when it is among the aims, at distance 0, so two more enemies within
    // the radius make a group of three.
    const int group = static_cast<int>(std::count_if(aims.begin(), aims.end(), [&](const engine::Vector3& a) {
        return engine::Vector3::Distance(a, target) <= kGroupRadius;
    }));
    if (group < kGroupSize) return;
    // Without a readable, positive count on screen the bot does not throw, and the wait between
    // throws does not start.
    auto left = Number("GameplayCanvas/GamePlayUI/GrenadeBtn/gernadeLeftText");
    if (!left || *left <= 0) return;
    TouchInput::Press("Throw Grenade");
    throwHeld_ = true;
    nextThrowAt_ = now + kThrowEverySeconds;
}

void PanelsBot::ReleaseInput() {
    if (throwHeld_) TouchInput::Release("Throw Grenade");
    throwHeld_ = false;
}

}  // namespace squad
