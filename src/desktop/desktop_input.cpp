/*
 * Turns SDL's keyboard and mouse events into the presses the game reads: its key codes, the touch
 * kit's buttons and axes, and clicks on UI widgets. Handle sorts events into Key, MouseButton and
 * MouseMotion, which the drive commands can also call directly. A key goes through KeyMap to an
 * Action and then to that action's fixed effect. What the mouse does depends on captured_: it
 * either steers and shoots or acts as a finger on the UI. Look movement adds up until BeforeFrame
 * hands it over with the movement axes, and key releases wait in a queue that AfterFrame empties,
 * so the two must bracket each game frame.
 */
#include "desktop/desktop_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/time.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/touch/touch_button.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/ui/ui_query.h"

namespace squad::desktop {

using engine::KeyCode;
using engine::touch::TouchInput;

namespace {

// The mission's heads-up display: its buttons stay on screen while playing, so a hit there
// is not a panel in the way of the view.
constexpr const char* kHudName = "GamePlayUI";
// The medikit is a plain UI button of the display, not a touch-kit button.
constexpr const char* kMedikitButton = "medicKitBtn";
// A mission reads no back key: there Escape is the display's pause button, and on the pause
// panel its resume button.
constexpr const char* kPauseButton = "PauseBtn";
constexpr const char* kResumeButton = "ResumeBtn";

// What an action presses inside the game, whatever physical key the player bound to it. With
// "Jump=Left Shift" the game still sees Space and the touch button "Jump".
struct ActionEffect {
    KeyCode key;
    const char* touchButton;  // null: none
};

// AfterFrame looks an action up by its key code from here, so two actions sharing a code would
// release each other's touch buttons. Movement has no touch button because BeforeFrame sends it as
// axes.
ActionEffect EffectOf(Action a) {
    switch (a) {
        case Action::Forward: return {KeyCode::W, nullptr};
        case Action::Back: return {KeyCode::S, nullptr};
        case Action::Left: return {KeyCode::A, nullptr};
        case Action::Right: return {KeyCode::D, nullptr};
        case Action::Jump: return {KeyCode::Space, "Jump"};
        case Action::Reload: return {KeyCode::R, "Reload"};
        case Action::Grenade: return {KeyCode::G, "Throw Grenade"};
        case Action::Medikit: return {KeyCode::H, nullptr};
        case Action::NextWeapon: return {KeyCode::Q, "Next Weapon"};
        case Action::Pause: return {KeyCode::Escape, nullptr};
        case Action::Count: break;
    }
    return {KeyCode::None, nullptr};
}

// Climbs from the hit object to the root, since a hit usually lands on a child deep inside the
// display. Null gives false, so a caller must tell "nothing hit" apart by itself.
bool UnderHud(const engine::GameObject* g) {
    for (const engine::Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->name() == kHudName) return true;
    return false;
}

// The hit may be a label or picture inside a button, so the nearest ancestor with a Selectable, or
// the object itself, counts as the widget. Null when there is none up to the root.
engine::GameObject* SelectableAt(engine::Vector2 point) {
    for (engine::GameObject* g = engine::ui::HitTest(point); g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (g->GetComponent<engine::Selectable>()) return g;
    return nullptr;
}

}  // namespace

// Every Action before Count needs a row: the KeyMap constructor binds only what is listed, and
// Parse accepts only these names, matched case for case.
const std::vector<ActionInfo>& Actions() {
    static const std::vector<ActionInfo> actions = {
        {Action::Forward, "Forward", "W"},        {Action::Back, "Back", "S"},
        {Action::Left, "Left", "A"},              {Action::Right, "Right", "D"},
        {Action::Jump, "Jump", "Space"},          {Action::Reload, "Reload", "R"},
        {Action::Grenade, "Grenade", "G"},        {Action::Medikit, "Medikit", "H"},
        {Action::NextWeapon, "NextWeapon", "Q"},  {Action::Pause, "Pause", "Escape"},
    };
    return actions;
}

// At 100 percent the result is 0.3 an axis unit per pixel, at 50 it is 0.15 and at 1000 it is 3.
// The error text is optional here.
std::optional<float> MouseLookPerPixel(int percent, std::string* error) {
    if (percent < kMinMouseLookPercent || percent > kMaxMouseLookPercent) {
        if (error)
            *error = std::to_string(percent) + " is outside " + std::to_string(kMinMouseLookPercent) + ".." +
                     std::to_string(kMaxMouseLookPercent) + " (percent; 100 is the default)";
        return std::nullopt;
    }
    return kMouseLookPerPixel * static_cast<float>(percent) / 100.0f;
}

KeyMap::KeyMap() {
    for (const ActionInfo& a : Actions()) keys_[static_cast<int>(a.action)] = SDL_GetKeyFromName(a.defaultKey);
}

bool KeyMap::Parse(const std::string& text, std::string* error) {
    // Edits go to a copy that replaces the map only once the whole text has parsed, so an error in
    // the last pair also discards the good ones before it. Actions not named keep their present
    // key.
    KeyMap next = *this;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(start, end - start);
        // In "Forward=Up,Jump=Left Shift" the first comma is at 10, so the next piece starts at
        // 11. After the last piece, end equals the text's size and the loop breaks.
        start = end + 1;
        // Blank pieces are skipped, so empty text or a trailing comma is accepted and changes
        // nothing.
        if (pair.find_first_not_of(' ') == std::string::npos) {
            if (end == text.size()) break;
            continue;
        }
        // Splits at the first equals sign, so "Jump==" binds the key named "=".
        std::size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            *error = "key map: expected Action=Key, found \"" + pair + "\"";
            return false;
        }
        auto trim = [](std::string t) {
            t.erase(0, t.find_first_not_of(' '));
            t.erase(t.find_last_not_of(' ') + 1);
            return t;
        };
        std::string action = trim(pair.substr(0, eq)), key = trim(pair.substr(eq + 1));
        const ActionInfo* info = nullptr;
        for (const ActionInfo& a : Actions())
            if (action == a.name) info = &a;
        if (!info) {
            std::string names;
            for (const ActionInfo& a : Actions()) names += (names.empty() ? "" : ", ") + std::string(a.name);
            *error = "key map: unknown action \"" + action + "\" (the actions: " + names + ")";
            return false;
        }
        SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
        if (code == SDLK_UNKNOWN) {
            *error = "key map: unknown key \"" + key + "\" for " + info->name;
            return false;
        }
        next.keys_[static_cast<int>(info->action)] = code;
        if (end == text.size()) break;
    }
    *this = next;
    return true;
}

// If two actions share a key, the one earlier in the enum wins: after "Jump=W" the W key still
// means Forward.
std::optional<Action> KeyMap::ActionOf(int sdlKey) const {
    for (int i = 0; i < static_cast<int>(Action::Count); ++i)
        if (keys_[i] == sdlKey) return static_cast<Action>(i);
    return std::nullopt;
}

void DesktopInput::Handle(const SDL_Event& e, const UiToWindow& map) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // After ReleaseAll a key may still be physically down while held_ says it is up;
            // without this test its auto-repeat would start the action again.
            if (!e.key.repeat) Key(e.key.keysym.sym, true);
            break;
        case SDL_KEYUP: Key(e.key.keysym.sym, false); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                        static_cast<float>(e.button.y), map);
            break;
        case SDL_MOUSEMOTION:
            MouseMotion(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                        static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel), map);
            break;
        default: break;
    }
}

void DesktopInput::Key(int sdlKey, bool down) {
    auto action = keys_.ActionOf(sdlKey);
    if (!action) return;
    bool& held = held_[static_cast<int>(*action)];
    // Only a change counts. The real key-up that arrives after ReleaseAll has already let the
    // action go is dropped here.
    if (held == down) return;
    held = down;
    ActionChanged(*action, down);
}

void DesktopInput::ActionChanged(Action a, bool down) {
    ActionEffect effect = EffectOf(a);
    if (down) {
        engine::Input::Press(effect.key);
        if (effect.touchButton) TouchInput::Press(effect.touchButton);
        // As a finger on the medikit would: only when it is on screen and free.
        if (a == Action::Medikit) engine::ui::Press(kMedikitButton);
        // The resume button is tried only when the pause button could not be pressed, so a single
        // Escape cannot pause and resume at once.
        if (a == Action::Pause && engine::FindObjectOfType<engine::fps::FPSPlayer>())
            if (!engine::ui::Press(kPauseButton)) engine::ui::Press(kResumeButton);
    } else {
        // Let go after the next frame, so a press and release between two frames still
        // reads as "down" in one of them.
        releaseAfterFrame_.push_back(effect.key);
    }
}

void DesktopInput::MouseButton(int button, bool down, float px, float py, const UiToWindow& map) {
    if (captured_) {
        // Comparing with fireHeld_ drops a repeated press or release. The touch button lets go at
        // once, while Mouse0 waits for AfterFrame so that a click shorter than a frame still reads
        // as down.
        if (button == SDL_BUTTON_LEFT && down != fireHeld_) {
            fireHeld_ = down;
            down ? TouchInput::Press("Fire") : TouchInput::Release("Fire");
            down ? engine::Input::Press(KeyCode::Mouse0) : releaseAfterFrame_.push_back(KeyCode::Mouse0);
        }
        if (button == SDL_BUTTON_RIGHT && down != zoomHeld_) {
            zoomHeld_ = down;
            down ? TouchInput::Press("Zoom") : TouchInput::Release("Zoom");
            down ? engine::Input::Press(KeyCode::Mouse1) : releaseAfterFrame_.push_back(KeyCode::Mouse1);
        }
        return;
    }
    if (button != SDL_BUTTON_LEFT) return;
    engine::Vector2 point = map.ToUi(px, py);
    if (down) {
        engine::GameObject* g = SelectableAt(point);
        pressed_ = g;
        pressedTouch_ = false;
        if (!g) return;
        // A touch button acts from the moment it goes down, and pressedTouch_ remembers whether it
        // took the press, so that only a press it accepted is followed by PointerUp. A slider
        // jumps to the pointer straight away; other widgets wait for the release.
        if (auto* touch = g->GetComponent<engine::touch::TouchButton>()) {
            pressedTouch_ = touch->PointerDown();
        } else if (g->GetComponent<engine::Slider>()) {
            engine::ui::PressAt(point);
        }
        return;
    }
    engine::GameObject* g = pressed_.get();
    // Cleared before the release is acted on, so every return below leaves no press pending.
    pressed_ = nullptr;
    if (!g) return;
    if (pressedTouch_) {
        if (auto* touch = g->GetComponent<engine::touch::TouchButton>()) touch->PointerUp();
        pressedTouch_ = false;
        return;
    }
    // A click lands where it is let go, on the widget it began on: sliding off cancels it.
    if (!g->GetComponent<engine::Slider>() && SelectableAt(point) == g) engine::ui::PressAt(point);
}

void DesktopInput::MouseMotion(float px, float py, float dx, float dy, const UiToWindow& map) {
    if (captured_) {
        // Several motion events can arrive between frames, so they add up. Window y grows
        // downwards and the look axis upwards, hence the minus: at 0.3, moving 10 pixels up (dy =
        // -10) adds 3.
        lookX_ += dx * lookSensitivity;
        lookY_ -= dy * lookSensitivity;
        return;
    }
    // A held slider follows the pointer wherever it goes, as far as its ends: the press lands
    // on the slider's own row, so a drag past its end neither stops short of the end nor
    // reaches whatever lies beyond.
    if (engine::GameObject* g = pressed_.get(); g && g->GetComponent<engine::Slider>()) {
        engine::Vector2 point = map.ToUi(px, py);
        // For a slider spanning x 100 to 300, a pointer at 350 presses at 300, at the height of
        // the slider's centre.
        if (auto rect = engine::ui::RectOnScreen(*g))
            point = {std::clamp(point.x, rect->xMin, rect->xMax), rect->Center().y};
        engine::ui::PressAt(point);
    }
}

void DesktopInput::BeforeFrame() {
    // Opposite keys cancel out: Forward and Back held together give 1 - 1 = 0. The axes are set on
    // every call, zeros included, so letting go brings them back to rest.
    auto axis = [&](Action plus, Action minus) {
        return (held_[static_cast<int>(plus)] ? 1.0f : 0.0f) - (held_[static_cast<int>(minus)] ? 1.0f : 0.0f);
    };
    TouchInput::SetAxis("Vertical", axis(Action::Forward, Action::Back));
    TouchInput::SetAxis("Horizontal", axis(Action::Right, Action::Left));
    TouchInput::SetAxis("Mouse X", lookX_);
    TouchInput::SetAxis("Mouse Y", lookY_);
}

void DesktopInput::AfterFrame() {
    lookX_ = lookY_ = 0;
    for (KeyCode k : releaseAfterFrame_) {
        engine::Input::Release(k);
        // The queue holds only key codes, so the touch button is found again through the action
        // with that code. Mouse0 and Mouse1 belong to no action and stop at the key release.
        for (const ActionInfo& a : Actions()) {
            ActionEffect effect = EffectOf(a.action);
            if (effect.key == k && effect.touchButton && !held_[static_cast<int>(a.action)])
                TouchInput::Release(effect.touchButton);
        }
    }
    releaseAfterFrame_.clear();
}

void DesktopInput::ReleaseAll() {
    for (int i = 0; i < static_cast<int>(Action::Count); ++i)
        if (held_[i]) {
            // Must be cleared before AfterFrame runs below, which leaves a touch button pressed
            // while its action still counts as held.
            held_[i] = false;
            ActionChanged(static_cast<Action>(i), false);
        }
    if (fireHeld_) TouchInput::Release("Fire");
    if (zoomHeld_) TouchInput::Release("Zoom");
    fireHeld_ = zoomHeld_ = false;
    // A touch button gets its PointerUp, but a press on a plain button is just forgotten, so
    // losing focus halfway through does not click it.
    if (engine::GameObject* g = pressed_.get(); g && pressedTouch_)
        if (auto* touch = g->GetComponent<engine::touch::TouchButton>()) touch->PointerUp();
    pressed_ = nullptr;
    pressedTouch_ = false;
    // Empties the release queue now rather than after another frame, which may not come, and drops
    // any look movement gathered so far.
    AfterFrame();
}

bool DesktopInput::PauseMission() {
    return engine::FindObjectOfType<engine::fps::FPSPlayer>() && engine::ui::Press(kPauseButton);
}

// Needs running time, an active player and a screen centre that is empty or covered only by the
// display. On a 1920 x 1080 UI the point tested is (960, 540), so a panel that leaves the centre
// free does not stop the capture.
bool DesktopInput::WantsCapture() const {
    if (engine::Time::timeScale() <= 0) return false;
    auto* player = engine::FindObjectOfType<engine::fps::FPSPlayer>();
    if (!player || !player->isActiveAndEnabled()) return false;
    engine::Vector2 size = engine::ui::ScreenSize();
    engine::GameObject* atCentre = engine::ui::HitTest({size.x / 2, size.y / 2});
    return !atCentre || UnderHud(atCentre);
}

}  // namespace squad::desktop
