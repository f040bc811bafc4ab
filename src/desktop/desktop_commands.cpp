#include "desktop/desktop_commands.h"

#include <SDL.h>

#include "desktop/desktop_input.h"
#include "desktop/world_renderer.h"
#include "platform/ui/ui_query.h"

namespace squad::desktop {

using engine::Json;

namespace {

constexpr double kMaxLook = 10000;

Json Floats(engine::Vector2 v) { return Json::array({DriveFloat(v.x), DriveFloat(v.y)}); }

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
        px = map.X(c.x), py = map.Y(c.y);
    } else {
        auto x = args.Number("x", 0, w.windowSize().x - 1);
        auto y = args.Number("y", 0, w.windowSize().y - 1);
        if (!x || !y) return args.Fail();
        px = static_cast<float>(*x), py = static_cast<float>(*y);
    }
    int button = SDL_BUTTON_LEFT;
    if (args.Has("button")) {
        auto b = args.String("button");
        if (!b) return args.Fail();
        if (*b != "left" && *b != "right") return DriveAnswer::Fail("key \"button\": " + Quoted(*b) + " is not left or right");
        button = *b == "left" ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    }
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
    if (args.Has("down")) {
        auto down = args.Bool("down");
        if (!down) return args.Fail();
        w.input().Key(key, *down);
    } else {
        w.input().Key(key, true);
        w.input().Key(key, false);
    }
    return SettleDriveAnswer(s, {{"key", SDL_GetKeyName(key)}});
}

DriveAnswer Look(DriveSession& s, DriveArgs& args, WindowControl& w) {
    auto dx = args.Number("dx", -kMaxLook, kMaxLook);
    auto dy = args.Number("dy", -kMaxLook, kMaxLook);
    if (!dx || !dy) return args.Fail();
    if (!w.mouseCaptured()) return DriveAnswer::Fail("the mouse is not captured (nothing to look around in)");
    w.input().MouseMotion(0, 0, static_cast<float>(*dx), static_cast<float>(*dy), w.uiMap());
    return DriveAnswer::Ok();
}

DriveAnswer ScreenshotCmd(DriveSession&, DriveArgs& args, WindowControl& w) {
    auto file = args.String("file");
    if (!file) return args.Fail();
    if (file->empty()) return DriveAnswer::Fail("key \"file\": empty file name");
    std::string error;
    if (!w.Screenshot(*file, &error)) return DriveAnswer::Fail(error);
    return DriveAnswer::Ok({{"file", *file}});
}

Json Vector3Json(engine::Vector3 v) { return Json::array({DriveFloat(v.x), DriveFloat(v.y), DriveFloat(v.z)}); }

DriveAnswer WindowCmd(DriveSession& s, DriveArgs&, WindowControl& w) {
    Json fields = {{"size", Floats(w.windowSize())}, {"ui", Floats(w.uiMap().screen)}, {"captured", w.mouseCaptured()}};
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
    r.Add({"screenshot", {"file"}, false, "{\"cmd\":\"screenshot\",\"file\":PATH} writes the window as a PNG",
           bind(ScreenshotCmd)});
    r.Add({"window", {}, false, "{\"cmd\":\"window\"} the window's size and whether the mouse is captured",
           bind(WindowCmd)});
}

}  // namespace squad::desktop
