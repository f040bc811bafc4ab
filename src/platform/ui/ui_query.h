// Finding widgets and pressing them, for every front end (`drive`, `autoplay`, the window)
// and the tests: one lookup, one press, one hit test.
//
// Finding. A name is the first match in scene order (the active scene's roots, then the kept
// ones); a text with '/' is a path ("Canvas/Panel/StartBtn", or "/Canvas/..." to start at a
// root). Scope::Active sees what GameObject::Find sees; Scope::All also finds hidden objects,
// an active match still winning, so a front end can answer "inactive" rather than "no such
// object".
//
// Where things are. Every root canvas covers the screen: its rect is (0,0) at the bottom left
// to its sizeDelta (800 x 480 in the game's scenes) at the top right, y up, in UI units. A
// child's rect follows from its parent's and its UiRect: the anchors pick a box in the parent
// (anchorMin..anchorMax as fractions), sizeDelta is added to that box's size, the pivot
// (fractions of the child's own size) sits at the box's pivot point plus anchoredPosition,
// and the transform's local scale scales the child and everything under it about the pivot.
// An object without a UiRect has no rect of its own: it passes its parent's on to its children.
//
// What is on top. Root canvases are drawn by sortingOrder (equal orders in scene order), each
// canvas's tree in pre-order: a parent before its children, children in sibling order. So a
// later sibling, anything under it, and anything on a later canvas lies over an earlier one.
// Only active objects are drawn. A hit target is a drawn object with a rect that has an
// enabled Graphic with raycastTarget (an Image by default, not a Text) or an enabled
// Selectable; the topmost hit target containing a point catches a tap there, and the tap goes
// to the nearest Selectable at or above it.
//
// Pressing. Press taps the centre of the widget's rect: it is delivered when the widget is
// active in the hierarchy, enabled, interactable and no hit target drawn after it (other than
// its own children, such as its caption) covers that point, exactly the tap a person makes. A
// widget not under any canvas (a test's bare button) has no screen place to be covered on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/json/json.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace ui {

enum class Scope { Active, All };

GameObject* Find(std::string_view nameOrPath, Scope scope = Scope::Active);
// The component of the object found; null when the object has none.
template <class T>
T* FindWidget(std::string_view nameOrPath, Scope scope = Scope::Active) {
    GameObject* g = Find(nameOrPath, scope);
    return g ? g->GetComponent<T>() : nullptr;
}
inline Button* FindButton(std::string_view p, Scope s = Scope::Active) { return FindWidget<Button>(p, s); }
inline Slider* FindSlider(std::string_view p, Scope s = Scope::Active) { return FindWidget<Slider>(p, s); }
inline Toggle* FindToggle(std::string_view p, Scope s = Scope::Active) { return FindWidget<Toggle>(p, s); }
inline Text* FindText(std::string_view p, Scope s = Scope::Active) { return FindWidget<Text>(p, s); }
inline Image* FindImage(std::string_view p, Scope s = Scope::Active) { return FindWidget<Image>(p, s); }

// ---- screen places -----------------------------------------------------------------------

struct ScreenRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    Vector2 Center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
};

struct DrawnWidget {
    GameObject* object = nullptr;
    ScreenRect rect;
    bool hitTarget = false;
};

// Every drawn object that has a rect of its own, bottom first (what a renderer paints in order).
std::vector<DrawnWidget> DrawOrder();
// Where the object is on the screen; nothing for an object outside every canvas or without a rect.
std::optional<ScreenRect> RectOnScreen(const GameObject& object);
// The size of the first drawn root canvas (the screen, in UI units); 800 x 480 without one.
Vector2 ScreenSize();
// The topmost hit target at a point (inside the screen), or null.
GameObject* HitTest(Vector2 point);

// ---- pressing ---------------------------------------------------------------------------

enum class Refusal { None, Missing, Inactive, Disabled, NotInteractable, Covered, NothingThere };

struct PressResult {
    bool delivered = false;
    Refusal refusal = Refusal::None;
    std::string target;     // path of the widget pressed (or the name asked for, when missing)
    std::string coveredBy;  // path of the object lying over it, for Covered
    explicit operator bool() const { return delivered; }
    // "delivered", or why not: "inactive in the hierarchy", "disabled", "not interactable",
    // "covered by Canvas/ExitPanel", "no such widget", "no widget there".
    std::string reason() const;
};

// Whether a press would be delivered now, without pressing.
PressResult CheckPress(const Selectable& widget);
PressResult Press(Button& button);
PressResult Press(Toggle& toggle);  // flips it
PressResult Drag(Slider& slider, float value);
// Finds (Scope::All) and presses the button named; Missing when there is none.
PressResult Press(std::string_view buttonNameOrPath);
// A tap at a screen point, as a mouse click: a button or toggle under it is pressed, a slider
// under it moves to the point's place along it (left is its minimum).
PressResult PressAt(Vector2 point);

// A front end that records a session (a replay) hears every press that reaches a widget from
// outside the game, once, before it is delivered: the point of a tap (PressAt), the button or
// toggle pressed, or the slider dragged with the value asked for. Process-wide; an empty
// observer stops it.
struct PressSeen {
    enum class Kind { Point, Button, Toggle, Slider };
    Kind kind = Kind::Button;
    Vector2 point{};     // Point: where the tap landed
    std::string target;  // the widget's path otherwise
    float value = 0;     // Slider: the value asked for (always finite)
};
void SetPressObserver(std::function<void(const PressSeen&)> observer);

Json ToJson(const PressResult& result);  // {"target","delivered"[,"reason","coveredBy"]}

// ---- describing the tree -------------------------------------------------------------------

struct ComponentInfo {
    std::string type;             // the class name without namespaces ("Button", "FPSPlayer")
    std::optional<bool> enabled;  // for behaviours; other components cannot be switched off
};

struct ImageInfo {
    std::string sprite;  // the picture's name
    int width = 0, height = 0;  // its decoded pixels (a downloaded picture); 0 for a named one
    Color color;
    float fillAmount = 1.0f;
    Image::Type type = Image::Type::Simple;
    bool raycastTarget = true;  // whether it catches taps (and so hides what lies under it)
};

struct NodeInfo {
    std::string name;
    std::string path;  // from the root, '/'-joined: what Find takes
    int depth = 0;
    bool activeSelf = false;
    bool activeInHierarchy = false;
    std::string tag;
    int layer = 0;
    Vector3 position;                       // in the world
    std::vector<ComponentInfo> components;  // in the order they were added, the transform left out
    std::optional<ScreenRect> rect;         // where a drawn widget is on the screen
    std::optional<std::string> text;
    std::optional<bool> buttonInteractable;
    std::optional<float> sliderValue;
    std::optional<bool> toggleIsOn;
    std::optional<ImageInfo> image;
};

// Pre-order over the loaded scenes (the active scene's roots, then the kept ones). With
// includeInactive false an inactive object and everything under it is left out.
std::vector<NodeInfo> DescribeTree(bool includeInactive = false);
Json ToJson(const NodeInfo& node);
Json ToJson(const std::vector<NodeInfo>& nodes);

}  // namespace ui
}  // namespace engine
