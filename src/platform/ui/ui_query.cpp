// Widget lookups, screen places, the shared press and the tree description. See ui_query.h.
#include "platform/ui/ui_query.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/core/runtime.h"

namespace engine {
namespace ui {
namespace {

constexpr Vector2 kDefaultScreen{800, 480};

// A drawn object's place and the scale its UiRect values are multiplied by on the screen.
struct Frame {
    ScreenRect rect;
    float scaleX = 1, scaleY = 1;
};

Frame Place(const Frame& parent, const UiRect& r, Vector3 localScale) {
    const ScreenRect& p = parent.rect;
    const float ax0 = p.xMin + r.anchorMin.x * p.width(), ax1 = p.xMin + r.anchorMax.x * p.width();
    const float ay0 = p.yMin + r.anchorMin.y * p.height(), ay1 = p.yMin + r.anchorMax.y * p.height();
    Frame f;
    f.scaleX = parent.scaleX * localScale.x;
    f.scaleY = parent.scaleY * localScale.y;
    const float w = ((ax1 - ax0) / (parent.scaleX == 0 ? 1 : parent.scaleX) + r.sizeDelta.x) * f.scaleX;
    const float h = ((ay1 - ay0) / (parent.scaleY == 0 ? 1 : parent.scaleY) + r.sizeDelta.y) * f.scaleY;
    const float px = ax0 + (ax1 - ax0) * r.pivot.x + r.anchoredPosition.x * parent.scaleX;
    const float py = ay0 + (ay1 - ay0) * r.pivot.y + r.anchoredPosition.y * parent.scaleY;
    const float x0 = px - r.pivot.x * w, y0 = py - r.pivot.y * h;
    // A negative size or scale mirrors the rect; it still covers the same ground.
    f.rect = {std::min(x0, x0 + w), std::min(y0, y0 + h), std::max(x0, x0 + w), std::max(y0, y0 + h)};
    return f;
}

bool IsHitTarget(const GameObject& g, const ScreenRect& rect) {
    if (!(rect.width() > 0) || !(rect.height() > 0)) return false;
    for (const auto& c : g.components()) {
        if (auto* graphic = dynamic_cast<const Graphic*>(c.get());
            graphic && graphic->enabled() && graphic->raycastTarget)
            return true;
        if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->enabled()) return true;
    }
    return false;
}

void DrawTree(GameObject& g, const Frame& parent, std::vector<DrawnWidget>& out) {
    if (g.isDestroyed() || !g.activeInHierarchy()) return;
    const UiRect* r = g.GetComponent<UiRect>();
    Frame f = r ? Place(parent, *r, g.transform()->localScale()) : parent;
    out.push_back({&g, f.rect, r != nullptr && IsHitTarget(g, f.rect)});
    for (Transform* c : g.transform()->children()) DrawTree(*c->gameObject(), f, out);
}

// DrawTree's walk without the list: `last` ends on the last hit target drawn in the subtree
// that contains the point (or stays as it was).
void LastHitTargetAt(const GameObject& g, const Frame& parent, Vector2 point, const GameObject*& last) {
    if (g.isDestroyed() || !g.activeInHierarchy()) return;
    const UiRect* r = g.GetComponent<UiRect>();
    Frame f = r ? Place(parent, *r, g.transform()->localScale()) : parent;
    if (r && f.rect.Contains(point) && IsHitTarget(g, f.rect)) last = &g;
    for (Transform* c : g.transform()->children()) LastHitTargetAt(*c->gameObject(), f, point, last);
}

struct RootCanvas {
    GameObject* object;
    int sortingOrder;
};

void CollectCanvases(GameObject& g, std::vector<RootCanvas>& out) {
    if (g.isDestroyed() || !g.activeInHierarchy()) return;
    if (auto* canvas = g.GetComponent<Canvas>()) {
        // Canvases inside this one are drawn as part of its tree.
        if (canvas->enabled()) out.push_back({&g, canvas->sortingOrder});
        return;
    }
    for (Transform* c : g.transform()->children()) CollectCanvases(*c->gameObject(), out);
}

std::vector<RootCanvas> RootCanvases() {
    std::vector<RootCanvas> out;
    if (!Runtime::Exists()) return out;
    Runtime& rt = Runtime::Current();
    for (bool kept : {false, true})
        for (GameObject* root : rt.roots(kept)) CollectCanvases(*root, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const RootCanvas& a, const RootCanvas& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

Frame CanvasFrame(const GameObject& canvas) {
    const UiRect* r = canvas.GetComponent<UiRect>();
    Vector2 size = r ? r->sizeDelta : kDefaultScreen;
    return {{0, 0, size.x, size.y}, 1, 1};
}

PressResult Refused(Refusal why, std::string target) {
    PressResult r;
    r.refusal = why;
    r.target = std::move(target);
    return r;
}

// The gates of the widget itself, before any question of where it is.
PressResult CheckWidget(const Selectable& w) {
    const GameObject* g = w.gameObject();
    if (!g || g->isDestroyed()) return Refused(Refusal::Missing, g ? g->transform()->Path() : std::string());
    std::string path = g->transform()->Path();
    if (!g->activeInHierarchy()) return Refused(Refusal::Inactive, std::move(path));
    if (!w.enabled()) return Refused(Refusal::Disabled, std::move(path));
    if (!w.interactable()) return Refused(Refusal::NotInteractable, std::move(path));
    PressResult ok;
    ok.delivered = true;
    ok.target = std::move(path);
    return ok;
}

template <class Deliver>
PressResult PressWith(Selectable& w, Deliver deliver) {
    PressResult r = CheckPress(w);
    if (!r.delivered) return r;
    // The widget's own gate runs again inside; it agrees with CheckPress by construction.
    r.delivered = deliver();
    if (!r.delivered) r.refusal = Refusal::Inactive;
    return r;
}

}  // namespace

GameObject* Find(std::string_view nameOrPath, Scope scope) {
    return detail::FindLoaded(nameOrPath, scope == Scope::All);
}

std::vector<DrawnWidget> DrawOrder() {
    std::vector<DrawnWidget> out;
    for (const RootCanvas& c : RootCanvases()) DrawTree(*c.object, CanvasFrame(*c.object), out);
    return out;
}

std::optional<ScreenRect> RectOnScreen(const GameObject& object) {
    for (const DrawnWidget& w : DrawOrder())
        if (w.object == &object) return w.rect;
    return std::nullopt;
}

Vector2 ScreenSize() {
    auto canvases = RootCanvases();
    if (canvases.empty()) return kDefaultScreen;
    const ScreenRect r = CanvasFrame(*canvases.front().object).rect;
    return {r.xMax, r.yMax};
}

GameObject* HitTest(Vector2 point) {
    const Vector2 screen = ScreenSize();
    if (!ScreenRect{0, 0, screen.x, screen.y}.Contains(point)) return nullptr;
    auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (it->hitTarget && it->rect.Contains(point)) return it->object;
    return nullptr;
}

// The answer is the one of a walk down DrawOrder() (the widget's place in it, then the topmost
// hit target drawn after it at its centre, its own children left out), but only the widget's
// own branch and what is drawn after it are visited: a tap does not lay out every canvas.
PressResult CheckPress(const Selectable& widget) {
    PressResult r = CheckWidget(widget);
    if (!r.delivered) return r;
    const GameObject* self = widget.gameObject();
    std::vector<const GameObject*> path;  // from its scene root down to the widget
    for (const GameObject* g = self; g; g = g->parentObject()) path.push_back(g);
    std::reverse(path.begin(), path.end());
    // Its root canvas is the first object on the way down with a canvas; the canvas must be one
    // that is drawn, and nothing on the way may be going away.
    std::size_t top = 0;
    while (top < path.size() && !path[top]->GetComponent<Canvas>()) ++top;
    if (top == path.size()) return r;  // under no canvas: nothing can lie over it
    for (const GameObject* g : path)
        if (g->isDestroyed()) return r;
    const std::vector<RootCanvas> canvases = RootCanvases();
    auto canvas = std::find_if(canvases.begin(), canvases.end(),
                               [&](const RootCanvas& c) { return c.object == path[top]; });
    if (canvas == canvases.end()) return r;  // a switched-off canvas draws nothing
    std::vector<Frame> frames(path.size());
    Frame f = CanvasFrame(*path[top]);
    for (std::size_t i = top; i < path.size(); ++i) {
        const UiRect* rect = path[i]->GetComponent<UiRect>();
        if (rect) f = Place(f, *rect, path[i]->transform()->localScale());
        frames[i] = f;
    }
    const ScreenRect& place = frames.back().rect;
    if (place.width() == 0 || place.height() == 0) {  // scaled to nothing: no finger finds it
        r.delivered = false;
        r.refusal = Refusal::NothingThere;
        return r;
    }
    const Vector2 tap = place.Center();
    // In drawing order after the widget's own branch: the later siblings on the way back up,
    // then the canvases drawn after its canvas.
    const GameObject* cover = nullptr;
    for (std::size_t i = path.size() - 1; i > top; --i) {
        const auto& siblings = path[i - 1]->transform()->children();
        auto it = std::find(siblings.begin(), siblings.end(), path[i]->transform());
        for (++it; it < siblings.end(); ++it) LastHitTargetAt(*(*it)->gameObject(), frames[i - 1], tap, cover);
    }
    for (auto c = canvas + 1; c != canvases.end(); ++c) LastHitTargetAt(*c->object, CanvasFrame(*c->object), tap, cover);
    if (!cover) return r;
    r.delivered = false;
    r.refusal = Refusal::Covered;
    r.coveredBy = cover->transform()->Path();
    return r;
}

namespace {
std::function<void(const PressSeen&)>& Observer() {
    static std::function<void(const PressSeen&)> observer;
    return observer;
}

void Seen(PressSeen::Kind kind, const Selectable& widget, float value = 0) {
    if (!Observer() || !widget.gameObject()) return;
    Observer()({.kind = kind, .target = widget.gameObject()->transform()->Path(), .value = value});
}
}  // namespace

void SetPressObserver(std::function<void(const PressSeen&)> observer) { Observer() = std::move(observer); }

PressResult Press(Button& button) {
    Seen(PressSeen::Kind::Button, button);
    return PressWith(button, [&] { return button.Click(); });
}

PressResult Press(Toggle& toggle) {
    Seen(PressSeen::Kind::Toggle, toggle);
    return PressWith(toggle, [&] { return toggle.Click(); });
}

PressResult Drag(Slider& slider, float value) {
    // A value past every number lands where the slider puts it anyway: NaN at the minimum,
    // an infinity at an end. As a number, it can be written down and asked for again.
    if (std::isnan(value)) value = slider.minValue();
    value = std::clamp(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Seen(PressSeen::Kind::Slider, slider, value);
    return PressWith(slider, [&] { return slider.Drag(value); });
}

PressResult Press(std::string_view buttonNameOrPath) {
    Button* b = FindButton(buttonNameOrPath, Scope::All);
    if (!b) return Refused(Refusal::Missing, std::string(buttonNameOrPath));
    return Press(*b);
}

PressResult PressAt(Vector2 point) {
    if (Observer()) Observer()({.kind = PressSeen::Kind::Point, .point = point});
    GameObject* hit = HitTest(point);
    if (!hit) return Refused(Refusal::NothingThere, {});
    Selectable* widget = hit->GetComponentInParent<Selectable>();
    if (!widget) return Refused(Refusal::NothingThere, hit->transform()->Path());
    // The tap landed on this widget (or its caption), so nothing covers it: only its own gates.
    PressResult r = CheckWidget(*widget);
    if (!r.delivered) return r;
    if (auto* b = dynamic_cast<Button*>(widget))
        r.delivered = b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(widget))
        r.delivered = t->Click();
    else if (auto* s = dynamic_cast<Slider*>(widget)) {
        auto rect = RectOnScreen(*s->gameObject());
        float along = rect && rect->width() > 0 ? std::clamp((point.x - rect->xMin) / rect->width(), 0.0f, 1.0f) : 0.0f;
        r.delivered = s->Drag(s->minValue() + along * (s->maxValue() - s->minValue()));
    } else {
        r.delivered = false;
        r.refusal = Refusal::NothingThere;
    }
    return r;
}

std::string PressResult::reason() const {
    switch (refusal) {
        case Refusal::None: return delivered ? "delivered" : "refused";
        case Refusal::Missing: return "no such widget";
        case Refusal::Inactive: return "inactive in the hierarchy";
        case Refusal::Disabled: return "disabled";
        case Refusal::NotInteractable: return "not interactable";
        case Refusal::Covered: return "covered by " + coveredBy;
        case Refusal::NothingThere: return "no widget there";
    }
    return "refused";
}

Json ToJson(const PressResult& r) {
    Json j = Json::object();
    j["target"] = r.target;
    j["delivered"] = r.delivered;
    if (!r.delivered) j["reason"] = r.reason();
    if (r.refusal == Refusal::Covered) j["coveredBy"] = r.coveredBy;
    return j;
}

// ---- describing the tree -------------------------------------------------------------------

namespace {

// "engine::fps::FPSPlayer" reads "FPSPlayer": the namespaces say nothing to a tester.
std::string ComponentTypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (name.find('<') == std::string::npos)
        if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

const char* ImageTypeName(Image::Type t) {
    switch (t) {
        case Image::Type::Simple: return "Simple";
        case Image::Type::Sliced: return "Sliced";
        case Image::Type::Tiled: return "Tiled";
        case Image::Type::Filled: return "Filled";
    }
    return "Simple";
}

void Describe(const GameObject& g, int depth, bool includeInactive,
              const std::unordered_map<const GameObject*, ScreenRect>& drawn, std::vector<NodeInfo>& out) {
    if (g.isDestroyed()) return;
    if (!includeInactive && !g.activeInHierarchy()) return;
    NodeInfo n;
    n.name = g.name();
    n.path = g.transform()->Path();
    n.depth = depth;
    n.activeSelf = g.activeSelf();
    n.activeInHierarchy = g.activeInHierarchy();
    n.tag = g.tag();
    n.layer = g.layer();
    n.position = g.transform()->position();
    for (const auto& c : g.components()) {
        if (c.get() == g.transform()) continue;  // every object has one
        ComponentInfo info{ComponentTypeName(*c), std::nullopt};
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) info.enabled = b->enabled();
        n.components.push_back(std::move(info));
    }
    if (auto* t = g.GetComponent<Text>()) n.text = t->text;
    if (auto* b = g.GetComponent<Button>()) n.buttonInteractable = b->interactable();
    if (auto* s = g.GetComponent<Slider>()) n.sliderValue = s->value();
    if (auto* t = g.GetComponent<Toggle>()) n.toggleIsOn = t->isOn();
    if (auto* i = g.GetComponent<Image>())
        n.image = ImageInfo{i->sprite.name,
                            i->sprite.pixels ? i->sprite.pixels->width : 0,
                            i->sprite.pixels ? i->sprite.pixels->height : 0,
                            i->color,
                            i->fillAmount(),
                            i->type,
                            i->raycastTarget};
    if (auto it = drawn.find(&g); it != drawn.end() && g.GetComponent<UiRect>()) n.rect = it->second;
    out.push_back(std::move(n));
    for (Transform* child : g.transform()->children())
        Describe(*child->gameObject(), depth + 1, includeInactive, drawn, out);
}

}  // namespace

std::vector<NodeInfo> DescribeTree(bool includeInactive) {
    std::vector<NodeInfo> out;
    if (!Runtime::Exists()) return out;
    std::unordered_map<const GameObject*, ScreenRect> drawn;
    for (const DrawnWidget& d : DrawOrder()) drawn.emplace(d.object, d.rect);
    Runtime& rt = Runtime::Current();
    for (bool kept : {false, true})
        for (GameObject* root : rt.roots(kept)) Describe(*root, 0, includeInactive, drawn, out);
    return out;
}

Json ToJson(const NodeInfo& n) {
    auto numbers = [](std::initializer_list<float> v) {
        Json a = Json::array();
        for (float f : v) a.push_back(JsonFloat(f));
        return a;
    };
    Json j = Json::object();
    j["name"] = n.name;
    j["path"] = n.path;
    j["depth"] = n.depth;
    j["activeSelf"] = n.activeSelf;
    j["activeInHierarchy"] = n.activeInHierarchy;
    j["tag"] = n.tag;
    j["layer"] = n.layer;
    j["position"] = numbers({n.position.x, n.position.y, n.position.z});
    Json components = Json::array();
    for (const auto& c : n.components) {
        Json e = {{"type", c.type}};
        if (c.enabled) e["enabled"] = *c.enabled;
        components.push_back(std::move(e));
    }
    j["components"] = std::move(components);
    if (n.rect) j["rect"] = numbers({n.rect->xMin, n.rect->yMin, n.rect->xMax, n.rect->yMax});
    if (n.text) j["text"] = *n.text;
    if (n.buttonInteractable) j["interactable"] = *n.buttonInteractable;
    if (n.sliderValue) j["sliderValue"] = JsonFloat(*n.sliderValue);
    if (n.toggleIsOn) j["isOn"] = *n.toggleIsOn;
    if (n.image) {
        const Color& c = n.image->color;
        j["image"] = {{"sprite", n.image->sprite},
                      {"pixels", n.image->width ? Json::array({n.image->width, n.image->height}) : Json(nullptr)},
                      {"color", numbers({c.r, c.g, c.b, c.a})},
                      {"fillAmount", JsonFloat(n.image->fillAmount)},
                      {"type", ImageTypeName(n.image->type)},
                      {"raycastTarget", n.image->raycastTarget}};
    }
    return j;
}

Json ToJson(const std::vector<NodeInfo>& nodes) {
    Json a = Json::array();
    for (const auto& n : nodes) a.push_back(ToJson(n));
    return a;
}

}  // namespace ui
}  // namespace engine
