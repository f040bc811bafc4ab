/*
 * Lets a script act on the game's window and read back its state through drive commands. Handlers
 * that take arguments check them before they act, so a bad request changes nothing. Input takes
 * one of two paths: clicks, keys and looks go straight to the window's input object during the
 * call, while window events are put on SDL's queue and read by a later frame. The handlers are
 * plain functions that share one window control, which registration binds to them by reference, so
 * it must outlive the registry.
 */
#include "desktop/desktop_commands.h"

#include <SDL.h>

#include "desktop/desktop_input.h"
#include "desktop/dev_overlay.h"
#include "desktop/world_renderer.h"
#include "platform/ui/ui_query.h"

namespace squad::desktop {

using engine::Json;

namespace {

// The largest mouse movement on one axis, in either direction, that a look or a mouse_move event
// accepts.
constexpr double kMaxLook = 10000;

Json Floats(engine::Vector2 v) { return Json::array({DriveFloat(v.x), DriveFloat(v.y)}); }

// Reads the optional button, left when absent. Success is told through `ok`, because the 0
// returned on failure is no SDL button; the caller then answers with args.Fail().
int MouseButtonOf(DriveArgs& args, bool* ok) {
    *ok = true;
    if (!args.Has("button")) return SDL_BUTTON_LEFT;
    auto b = args.String("button");
    if (b && (*b == "left" || *b == "right")) return *b == "left" ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    if (b) args.Problem("key \"button\": " + Quoted(*b) + " is not left or right");
    *ok = false;
    return 0;
}

// Presses and releases a button at one point, given in window pixels or as the centre of a
// target's rectangle. Giving both forms is refused, so it is never unclear which one counts.
DriveAnswer Click(DriveSession& s, DriveArgs& args, WindowControl& w) {
    const UiToWindow map = w.uiMap();
    float px = 0, py = 0;
    if (args.Has("target")) {
        if (args.Has("x") || args.Has("y")) return DriveAnswer::Fail("give a target or x and y, not both");
        engine::GameObject* g = FindDriveTarget(s, args);
        if (!g) return args.Fail();
        auto rect = engine::ui::RectOnScreen(*g);
        if (!rect) return DriveAnswer::Fail(Quoted(g->transform()->Path()) + " has no place on the screen");
        engine::Vector2 c = rect->Center();
        // The rectangle is in UI units, and the input object is given window pixels together with
        // the map.
        px = map.X(c.x), py = map.Y(c.y);
    } else {
        // Pixels count from 0, so a window 1280 wide accepts 0 to 1279.
        auto x = args.Number("x", 0, w.windowSize().x - 1);
        auto y = args.Number("y", 0, w.windowSize().y - 1);
        if (!x || !y) return args.Fail();
        px = static_cast<float>(*x), py = static_cast<float>(*y);
    }
    bool buttonOk = false;
    int button = MouseButtonOf(args, &buttonOk);
    if (!buttonOk) return args.Fail();
    // The object under the point is looked up, and its path copied into the answer, before the
    // press, because the click may move or remove it.
    engine::GameObject* under = engine::ui::HitTest(map.ToUi(px, py));
    Json fields = {{"at", Json::array({DriveFloat(px), DriveFloat(py)})},
                   {"under", under ? Json(under->transform()->Path()) : Json(nullptr)}};
    w.input().MouseButton(button, true, px, py, map);
    w.input().MouseButton(button, false, px, py, map);
    return SettleDriveAnswer(s, std::move(fields));
}

DriveAnswer KeyCmd(DriveSession& s, DriveArgs& args, WindowControl& w) {
    auto name = args.String("name");
    if (!name) return args.Fail();
    SDL_Keycode key = SDL_GetKeyFromName(name->c_str());
    if (key == SDLK_UNKNOWN) return DriveAnswer::Fail("unknown key " + Quoted(*name));
    // Without `down` the key is pressed and released at once. With it only that half is sent, so a
    // script can hold a key over several commands and must release it itself.
    if (args.Has("down")) {
        auto down = args.Bool("down");
        if (!down) return args.Fail();
        w.input().Key(key, *down);
    } else {
        w.input().Key(key, true);
        w.input().Key(key, false);
    }
    // The name is SDL's own for the key, so a request for \"w\" is answered with \"W\".
    return SettleDriveAnswer(s, {{"key", SDL_GetKeyName(key)}});
}

DriveAnswer Look(DriveSession& s, DriveArgs& args, WindowControl& w) {
    auto dx = args.Number("dx", -kMaxLook, kMaxLook);
    auto dy = args.Number("dy", -kMaxLook, kMaxLook);
    if (!dx || !dy) return args.Fail();
    // Looking around works on relative movement of a captured mouse, so without capture the
    // command fails and says so.
    if (!w.mouseCaptured()) return DriveAnswer::Fail("the mouse is not captured (nothing to look around in)");
    w.input().MouseMotion(0, 0, static_cast<float>(*dx), static_cast<float>(*dy), w.uiMap());
    return DriveAnswer::Ok();
}

// Builds an SDL event of the named type and queues it, so it reaches the game through the window's
// event handling and not by a direct call as in Click or KeyCmd.
DriveAnswer EventCmd(DriveSession&, DriveArgs& args, WindowControl& w) {
    auto type = args.String("type");
    if (!type) return args.Fail();
    // Zeroed first, so fields that a branch does not set hold 0.
    SDL_Event e{};
    const std::uint32_t id = w.windowId();
    // Fills in a point within the window. y is read only once x is good, and the outputs are
    // written only when both are.
    auto point = [&](std::int32_t* x, std::int32_t* y) {
        auto px = args.Number("x", 0, w.windowSize().x - 1);
        auto py = px ? args.Number("y", 0, w.windowSize().y - 1) : std::nullopt;
        if (!py) return false;
        *x = static_cast<std::int32_t>(*px), *y = static_cast<std::int32_t>(*py);
        return true;
    };
    if (*type == "focus_lost" || *type == "focus_gained") {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = *type == "focus_lost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
    } else if (*type == "close") {
        e.type = SDL_QUIT;
    } else if (*type == "key_down" || *type == "key_up") {
        auto name = args.String("name");
        if (!name) return args.Fail();
        SDL_Keycode key = SDL_GetKeyFromName(name->c_str());
        if (key == SDLK_UNKNOWN) return DriveAnswer::Fail("unknown key " + Quoted(*name));
        e.type = *type == "key_down" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = *type == "key_down" ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        // Real key events carry both codes, so the scancode is derived from the key for a reader
        // that looks at either one.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    } else if (*type == "mouse_down" || *type == "mouse_up") {
        bool ok = false;
        int button = MouseButtonOf(args, &ok);
        if (!ok || !point(&e.button.x, &e.button.y)) return args.Fail();
        e.type = *type == "mouse_down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = static_cast<Uint8>(button);
        e.button.state = *type == "mouse_down" ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    } else if (*type == "mouse_move") {
        if (!point(&e.motion.x, &e.motion.y)) return args.Fail();
        // Both start at 0, so a movement left out counts as none; an empty value can then only
        // mean a bad number. A bad dx also skips dy.
        std::optional<double> dx = 0, dy = 0;
        if (args.Has("dx")) dx = args.Number("dx", -kMaxLook, kMaxLook);
        if (dx && args.Has("dy")) dy = args.Number("dy", -kMaxLook, kMaxLook);
        if (!dx || !dy) return args.Fail();
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        // The fraction is cut off, as SDL counts movement in whole units: 2.7 becomes 2 and -2.7
        // becomes -2.
        e.motion.xrel = static_cast<std::int32_t>(*dx);
        e.motion.yrel = static_cast<std::int32_t>(*dy);
    } else {
        return DriveAnswer::Fail("key \"type\": " + Quoted(*type) +
                                 " is none of focus_lost, focus_gained, close, key_down, key_up, mouse_down, "
                                 "mouse_up, mouse_move");
    }
    if (SDL_PushEvent(&e) < 0) return DriveAnswer::Fail(std::string("the event queue refused it: ") + SDL_GetError());
    // Read by the next frame's events, not this answer's: the answer carries no frame.
    return DriveAnswer::Ok({{"queued", *type}});
}

DriveAnswer OverlayCmd(DriveSession&, DriveArgs& args, WindowControl& w) {
    if (args.Has("select")) {
        auto path = args.String("select");
        if (!path) return args.Fail();
        // The selection is optional and made first; the figures, tree and log are reported either
        // way.
        w.overlay().Select(*path);
    }
    const OverlayModel& m = w.overlay().drawn();
    return DriveAnswer::Ok({{"shown", w.overlay().shown()},
                            {"figures", m.figures},
                            {"treeNodes", m.treeNodes},
                            {"treeRoots", m.treeRoots},
                            {"selected", m.selected},
                            {"details", m.details},
                            {"log", m.log}});
}

DriveAnswer ScreenshotCmd(DriveSession&, DriveArgs& args, WindowControl& w) {
    auto file = args.String("file");
    if (!file) return args.Fail();
    // An empty name is refused here, before the window is asked to write anything.
    if (file->empty()) return DriveAnswer::Fail("key \"file\": empty file name");
    std::string error;
    if (!w.Screenshot(*file, &error)) return DriveAnswer::Fail(error);
    return DriveAnswer::Ok({{"file", *file}});
}

Json Vector3Json(engine::Vector3 v) { return Json::array({DriveFloat(v.x), DriveFloat(v.y), DriveFloat(v.z)}); }

// Reports the window and, when the session is booted and has a main view, the camera as well.
// Otherwise the \"camera\" key is absent, so a script must check for it.
DriveAnswer WindowCmd(DriveSession& s, DriveArgs&, WindowControl& w) {
    Json fields = {{"size", Floats(w.windowSize())},
                   {"ui", Floats(w.uiMap().screen)},
                   {"focused", w.focused()},
                   {"captured", w.mouseCaptured()},
                   {"notices", w.notices()}};
    // The view the world is drawn from, so a script can tell where a thing shows on screen.
    if (s.booted())
        if (auto view = MainView()) {
            const engine::Transform& t = *view->transform;
            fields["camera"] = {{"position", Vector3Json(t.position())},
                                {"forward", Vector3Json(t.forward())},
                                {"up", Vector3Json(t.up())},
                                {"fieldOfView", DriveFloat(view->fieldOfView)}};
        }
    return DriveAnswer::Ok(std::move(fields));
}

}  // namespace

void AddWindowDriveCommands(DriveRegistry& r, WindowControl& w) {
    // Turns a three-argument handler into the two-argument form the registry takes. The function
    // pointer is copied into the result, but the window is held by reference.
    auto bind = [&w](DriveAnswer (*f)(DriveSession&, DriveArgs&, WindowControl&)) {
        return [f, &w](DriveSession& s, DriveArgs& a) { return f(s, a, w); };
    };
    r.Add({"click",
           {"target", "x", "y", "button"},
           true,
           "{\"cmd\":\"click\",\"target\":NAME|PATH} or {\"x\":PX,\"y\":PY}[,\"button\":\"left\"|\"right\"] clicks "
           "in the window",
           bind(Click)});
    r.Add({"key", {"name", "down"}, true, "{\"cmd\":\"key\",\"name\":\"W\"[,\"down\":BOOL]} a key of the keyboard",
           bind(KeyCmd)});
    r.Add({"look", {"dx", "dy"}, true, "{\"cmd\":\"look\",\"dx\":PX,\"dy\":PY} moves the captured mouse",
           bind(Look)});
    // The listed keys cover all event types together; EventCmd reads the ones its type needs.
    r.Add({"event",
           {"type", "name", "x", "y", "dx", "dy", "button"},
           false,
           "{\"cmd\":\"event\",\"type\":\"focus_lost\"|\"focus_gained\"|\"close\"|\"key_down\"|...} queues a window "
           "event for the next frame",
           bind(EventCmd)});
    r.Add({"overlay", {"select"}, false,
           "{\"cmd\":\"overlay\"[,\"select\":PATH]} what the developer overlay (F1) showed in the last frame",
           bind(OverlayCmd)});
    r.Add({"screenshot", {"file"}, false, "{\"cmd\":\"screenshot\",\"file\":PATH} writes the window as a PNG",
           bind(ScreenshotCmd)});
    r.Add({"window", {}, false,
           "{\"cmd\":\"window\"} the window's size, focus, whether the mouse is captured, the address notices",
           bind(WindowCmd)});
}

}  // namespace squad::desktop
