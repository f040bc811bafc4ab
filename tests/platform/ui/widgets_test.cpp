/*
 * Drives the widgets directly and then through the ui queries that find, describe and press them.
 * Tests that need objects construct a Runtime first, build a small object tree under it, and
 * attach listeners that count or record what they hear. Results are checked from two sides: what
 * the call returns and what the listeners received. The press tests share a scene with an 800 by
 * 480 canvas whose button is centred at (400, 240), and the coordinates used there follow from
 * that. Destroyed objects remain until the runtime steps, which several checks rely on.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {

// One row of the click table: five conditions on the button and its parents, and whether the click
// should get through.
struct ClickCase {
    const char* what;
    bool parentActive;
    bool selfActive;
    bool enabled;
    bool interactable;
    bool destroyed;
    bool delivered;
};

}  // namespace

TEST(Button, ClickReachesListenersOnlyWhenPressable) {
    // After the first row each one changes a single condition, so a failure points at the gate
    // responsible.
    const ClickCase cases[] = {
        {"all on", true, true, true, true, false, true},
        {"inactive parent", false, true, true, true, false, false},
        {"inactive self", true, false, true, true, false, false},
        {"component disabled", true, true, false, true, false, false},
        {"not interactable", true, true, true, false, false, false},
        {"being destroyed", true, true, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh runtime per row keeps an inactive or destroyed object from one row out of the
        // next.
        Runtime rt;
        auto* panel = GameObject::Create("Panel");
        auto* go = GameObject::Create("StartBtn", panel->transform());
        auto* b = go->AddComponent<Button>();
        int hits = 0;
        b->onClick.AddListener([&] { ++hits; });
        panel->SetActive(c.parentActive);
        go->SetActive(c.selfActive);
        b->setEnabled(c.enabled);
        b->setInteractable(c.interactable);
        // Destroy only marks the object here. No step follows, so b can still be called and must
        // refuse by itself.
        if (c.destroyed) Destroy(go);
        EXPECT_EQ(b->Click(), c.delivered);
        // A refused click must leave the listener untouched, as well as return false.
        EXPECT_EQ(hits, c.delivered ? 1 : 0);
    }
}

TEST(Button, ListenerThatDestroysItsButtonOrEditsTheList) {
    Runtime rt;
    auto* go = GameObject::Create("Btn");
    // A Ref turns false once its object is gone, which the last check needs. A raw pointer
    // couldn't tell.
    Ref<Button> b = go->AddComponent<Button>();
    std::vector<std::string> heard;
    // The first listener captures this by reference, and the real id is stored only when the third
    // listener is added below. By the time of the click it names that listener.
    Event<>::ListenerId third = 0;
    b->onClick.AddListener([&] {
        heard.push_back("first");
        // Added during a call: heard from the next click on.
        b->onClick.AddListener([&] { heard.push_back("late"); });
        // Removal takes effect within the running call, so "third" is not heard although it was on
        // the list when the click began. Destroying the button does not cut the call short:
        // "second" still runs.
        b->onClick.RemoveListener(third);
        Destroy(b->gameObject());
    });
    b->onClick.AddListener([&] { heard.push_back("second"); });
    third = b->onClick.AddListener([&] { heard.push_back("third"); });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    // Destruction is pending: the button no longer takes presses.
    EXPECT_FALSE(b->Click());
    // The step carries out the pending destruction, and only then does the Ref read as empty.
    rt.Step();
    EXPECT_FALSE(b);
}

TEST(Event, ListenerThatClearsTheListAndOwnerGoneMidCall) {
    // The event is held by pointer so that a listener can delete it during its own call.
    auto ev = std::make_unique<Event<int>>();
    std::vector<int> seen;
    ev->AddListener([&](int v) {
        seen.push_back(v);
        ev->RemoveAllListeners();
        ev.reset();  // the owner is gone while its list is being walked
    });
    ev->AddListener([&](int v) { seen.push_back(v * 10); });
    // Invoke has to finish without touching the deleted event or the cleared list. Had the second
    // listener still run, seen would also hold 70.
    ev->Invoke(7);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_FALSE(ev);

    Event<> plain;
    // A null function is not added, and the returned id is 0.
    EXPECT_EQ(plain.AddListener(nullptr), 0u);
    EXPECT_EQ(plain.listenerCount(), 0u);
}

TEST(Slider, ClampsAndNotifiesOnlyOnChange) {
    Runtime rt;
    // The slider is used with its default bounds, which the steps below show to be 0 and 1.
    auto* s = GameObject::Create("smoothMouse")->AddComponent<Slider>();
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    struct Step {
        float set;
        bool notify;
        float value;
    };
    const Step steps[] = {
        {0.5f, true, 0.5f},   {0.5f, true, 0.5f},  // no change: silent
        {3.0f, true, 1.0f},                        // clamped to max
        {7.0f, true, 1.0f},                        // clamps to the same value: silent
        {-1.0f, false, 0.0f},                      // without notify
        {NAN, true, 0.0f},                         // NaN is the minimum, and here no change
        {0.25f, true, 0.25f},
    };
    for (const auto& st : steps) {
        if (st.notify)
            s->setValue(st.set);
        else
            s->SetValueWithoutNotify(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.value);
    }
    // Three of the seven steps are heard. The repeat of 0.5 and the 7.0 that clamps to 1 change
    // nothing, -1 is set without notifying, and NaN becomes 0, where the value already is.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.25f}));

    // Narrowing the bounds moves the value and says so; whole numbers round.
    heard.clear();
    // The value was 0.25, so the new maximum pulls it down to 0.1 and that is reported.
    s->setMaxValue(0.1f);
    EXPECT_FLOAT_EQ(s->value(), 0.1f);
    s->setMinValue(0.0f);
    s->setMaxValue(10.0f);
    // Switching to whole numbers rounds the current 0.1 to 0 at once, which is the second entry
    // heard. Raising the maximum to 10 just before left the value alone and was silent.
    s->setWholeNumbers(true);
    s->setValue(2.6f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.1f, 0.0f, 3.0f}));

    // A person's drag is gated like a click; a script's set is not.
    s->setInteractable(false);
    // The refused drag leaves the value at 3 instead of moving it to 5.
    EXPECT_FALSE(s->Drag(5.0f));
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    s->setValue(4.0f);
    EXPECT_FLOAT_EQ(s->value(), 4.0f);
}

TEST(Toggle, ClickFlipsAndNotifiesOnce) {
    Runtime rt;
    auto* t = GameObject::Create("AutoShoot")->AddComponent<Toggle>();
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    // A new toggle starts out on, so this sets what is already there.
    t->setIsOn(true);  // already on: silent
    EXPECT_TRUE(t->Click());
    // This puts the toggle back on silently, so the refused click below can be told from one that
    // flipped it.
    t->SetIsOnWithoutNotify(true);
    t->gameObject()->SetActive(false);
    EXPECT_FALSE(t->Click());
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST(Image, FillAmountIsClamped) {
    Runtime rt;
    auto* img = GameObject::Create("companionHealthBar")->AddComponent<Image>(Sprite("bar"));
    // The first pair is spelled out so that the list's element type can be deduced, and the bare
    // braces then convert to it. NaN ends up as 0, the same as a negative amount.
    for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-2.0f, 0.0f}, {1.5f, 1.0f}, {NAN, 0.0f}}) {
        img->setFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out);
    }
    EXPECT_EQ(img->sprite, Sprite("bar"));
    // A sprite with the same name but its own pixel buffer is not equal, so equality looks at more
    // than the name.
    EXPECT_FALSE(img->sprite == Sprite("bar", std::make_shared<SpritePixels>()));
}

TEST(UiQuery, FindsActiveWidgetsAndDescribesTheTree) {
    Runtime rt;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* menu = GameObject::Create("Menu", canvas->transform());
    auto* start = GameObject::Create("StartBtn", menu->transform());
    // The button stays active though it can't be pressed, and the lookups below must still find
    // it: they filter on active state, not on whether a press would work.
    start->AddComponent<Button>()->setInteractable(false);
    GameObject::Create("Label", start->transform())->AddComponent<Text>("PLAY");
    auto* hidden = GameObject::Create("Hidden", canvas->transform());
    hidden->AddComponent<Button>();
    GameObject::Create("Inner", hidden->transform());
    // Only Hidden's own flag is cleared. Inner keeps its flag and becomes inactive through its
    // parent.
    hidden->SetActive(false);

    EXPECT_NE(ui::FindButton("StartBtn"), nullptr);
    EXPECT_NE(ui::FindButton("Canvas/Menu/StartBtn"), nullptr);
    EXPECT_EQ(ui::FindButton("Hidden"), nullptr);
    EXPECT_EQ(ui::FindButton("Hidden", ui::Scope::All), hidden->GetComponent<Button>());
    EXPECT_EQ(ui::Find("/Canvas/Hidden/Inner", ui::Scope::All)->name(), "Inner");
    EXPECT_EQ(ui::Find("/Menu/StartBtn"), nullptr);  // a leading '/' starts at a root
    // Without the leading slash a path may begin at any depth, here one level below the canvas.
    EXPECT_EQ(ui::Find("Menu/StartBtn"), start);
    EXPECT_EQ(ui::FindButton("Label"), nullptr);  // an object without a button
    EXPECT_EQ(ui::FindButton(""), nullptr);
    EXPECT_EQ(ui::FindText("Label")->text, "PLAY");

    auto active = ui::DescribeTree();
    std::vector<std::string> paths;
    for (auto& n : active) paths.push_back(n.path);
    // The order is depth first with each parent before its children, and the index checks below
    // depend on it.
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas", "Canvas/Menu", "Canvas/Menu/StartBtn",
                                               "Canvas/Menu/StartBtn/Label"}));
    EXPECT_EQ(active[2].buttonInteractable, false);
    EXPECT_EQ(active[3].text, "PLAY");
    EXPECT_EQ(active[3].depth, 3);

    auto all = ui::DescribeTree(true);
    // The four active objects plus Hidden and Inner, which follow Menu's branch because Hidden was
    // created after it.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[4].path, "Canvas/Hidden");
    EXPECT_FALSE(all[4].activeSelf);
    EXPECT_TRUE(all[5].activeSelf);
    EXPECT_FALSE(all[5].activeInHierarchy);

    Json j = ui::ToJson(active);
    EXPECT_EQ(j[3]["text"], "PLAY");
    EXPECT_EQ(j[2]["interactable"], false);
    // The canvas has no text, so its key is left out rather than written as empty or null.
    EXPECT_FALSE(j[0].contains("text"));
}

namespace {

// A screen-sized canvas holding a menu with a button at its centre, the way the scene
// builders lay panels out.
struct PressScene {
    Runtime rt;
    GameObject* canvas = nullptr;
    GameObject* menu = nullptr;
    Button* start = nullptr;
    int presses = 0;

    PressScene() {
        canvas = AddRect("Canvas", nullptr, {0, 0}, {800, 480});
        canvas->AddComponent<Canvas>();
        menu = AddRect("Menu", canvas->transform(), {0, 0}, {800, 480});
        // The picture makes the menu something a tap can land on, although it is no widget that
        // would respond.
        menu->AddComponent<Image>();
        // Centred in the menu, the button spans 320 to 480 across and 220 to 260 up.
        auto* btn = AddRect("StartBtn", menu->transform(), {0, 0}, {160, 40});
        btn->AddComponent<Image>();
        start = btn->AddComponent<Button>();
        AddRect("Label", btn->transform(), {0, 0}, {160, 40})->AddComponent<Text>("PLAY");
        // The listener keeps a pointer to this scene, so a scene must stay where it was
        // constructed.
        start->onClick.AddListener([this] { ++presses; });
    }
    // Anchors and pivot keep their defaults, which centre things: the position is the offset of
    // the new rect's centre from the parent's centre. A null parent makes a root object.
    static GameObject* AddRect(const char* name, Transform* parent, Vector2 at, Vector2 size) {
        auto* g = GameObject::Create(name, parent);
        auto* r = g->AddComponent<UiRect>();
        r->anchoredPosition = at;
        r->sizeDelta = size;
        return g;
    }
};

}  // namespace

TEST(Press, DeliveredUnlessAGateIsShutOrSomethingDrawnLaterCoversTheButton) {
    struct Case {
        const char* what;
        std::function<void(PressScene&)> arrange;
        // When set, it must equal the reported reason exactly, including the full path of the
        // object that covers the button.
        const char* reason;  // nullptr: delivered
    };
    // Adds a picture as the parent's last child, so it is drawn after the siblings already there.
    // The returned image lets a row go on to hide it, switch it off or move it.
    auto overlay = [](Transform* parent, Vector2 at, Vector2 size) {
        auto* g = PressScene::AddRect("ExitPanel", parent, at, size);
        return g->AddComponent<Image>();
    };
    const Case cases[] = {
        {"nothing over it", [](PressScene&) {}, nullptr},
        {"inactive", [](PressScene& s) { s.menu->SetActive(false); }, "inactive in the hierarchy"},
        {"disabled", [](PressScene& s) { s.start->setEnabled(false); }, "disabled"},
        {"not interactable", [](PressScene& s) { s.start->setInteractable(false); }, "not interactable"},
        {"later full-screen panel",
         [&](PressScene& s) {
             overlay(s.canvas->transform(), {0, 0}, {800, 480});
         },
         "covered by Canvas/ExitPanel"},
        {"later panel hidden",
         [&](PressScene& s) {
             overlay(s.canvas->transform(), {0, 0}, {800, 480})->gameObject()->SetActive(false);
         },
         nullptr},
        {"later panel's picture switched off",
         [&](PressScene& s) {
             // Here the object stays active and only its image component is disabled, which is
             // enough to let the press through.
             overlay(s.canvas->transform(), {0, 0}, {800, 480})->setEnabled(false);
         },
         nullptr},
        {"later panel lets taps through",
         [&](PressScene& s) {
             overlay(s.canvas->transform(), {0, 0}, {800, 480})->raycastTarget = false;
         },
         nullptr},
        {"later text over it",
         [](PressScene& s) {
             // Text does not block presses, even when its rect fills the screen.
             PressScene::AddRect("Tip", s.canvas->transform(), {0, 0}, {800, 480})->AddComponent<Text>("tip");
         },
         nullptr},
        {"later picture beside it",
         [&](PressScene& s) {
             // This spans 550 to 650 across, well clear of the button's right edge at 480.
             overlay(s.canvas->transform(), {200, 0}, {100, 100});
         },
         nullptr},
        {"later picture over its centre only",
         [&](PressScene& s) {
             // Coverage is judged at the button's centre. A patch from 395 to 405 across blocks
             // the press although most of the button is visible.
             overlay(s.canvas->transform(), {0, 0}, {10, 10});
         },
         "covered by Canvas/ExitPanel"},
        {"earlier sibling under it",
         [&](PressScene& s) {
             // As first sibling it is drawn before the menu and so lies underneath the button.
             overlay(s.canvas->transform(), {0, 0}, {800, 480})->transform()->SetAsFirstSibling();
         },
         nullptr},
        {"its own child picture",
         [&](PressScene& s) {
             // Pictures inside the button count as part of it, so this one doesn't block although
             // it is drawn on top.
             overlay(s.start->transform(), {0, 0}, {160, 40});
         },
         nullptr},
        {"a stretched panel (anchors 0..1, no size of its own)",
         [&](PressScene& s) {
             // The size is added to the span between the anchors, so a size of zero with anchors
             // from 0 to 1 still fills the 800 by 480 canvas.
             auto* r = overlay(s.canvas->transform(), {0, 0}, {0, 0})->GetComponent<UiRect>();
             r->anchorMin = {0, 0};
             r->anchorMax = {1, 1};
         },
         "covered by Canvas/ExitPanel"},
        {"a panel scaled to nothing",
         [&](PressScene& s) {
             // A zero scale shrinks the rect to no area, so there is nothing to hit.
             overlay(s.canvas->transform(), {0, 0}, {800, 480})->transform()->setLocalScale({0, 0, 1});
         },
         nullptr},
        {"a later canvas over it",
         [&](PressScene& s) {
             auto* top = PressScene::AddRect("Popup", nullptr, {0, 0}, {800, 480});
             top->AddComponent<Canvas>()->sortingOrder = 100;
             overlay(top->transform(), {0, 0}, {800, 480});
             top->transform()->SetAsFirstSibling();  // sorting order, not scene order, decides
         },
         "covered by Popup/ExitPanel"},
        {"two later panels over it: the topmost is named",
         [&](PressScene& s) {
             overlay(s.canvas->transform(), {0, 0}, {800, 480});
             // Both panels cover the centre. Shade was added last and is on top, so its path is
             // the one given.
             PressScene::AddRect("Shade", s.canvas->transform(), {0, 0}, {800, 480})->AddComponent<Image>();
         },
         "covered by Canvas/Shade"},
        {"a later branch of an ancestor, deep down",
         [&](PressScene& s) {
             auto* side = PressScene::AddRect("Side", s.canvas->transform(), {300, 0}, {100, 100});
             // Side is centred at 700 across, and the offset of -300 brings the panel back to 400,
             // over the button. The panel lies outside Side's own rect and still covers, so
             // parents do not clip their children.
             overlay(side->transform(), {-300, 0}, {50, 50});
         },
         "covered by Canvas/Side/ExitPanel"},
        {"a later canvas of the same order",
         [&](PressScene& s) {
             auto* top = PressScene::AddRect("Popup", nullptr, {0, 0}, {800, 480});
             // With equal sorting orders the root that comes later in the scene is drawn on top.
             top->AddComponent<Canvas>();
             overlay(top->transform(), {0, 0}, {800, 480});
         },
         "covered by Popup/ExitPanel"},
        {"a canvas drawn below it",
         [&](PressScene& s) {
             auto* low = PressScene::AddRect("Backdrop", nullptr, {0, 0}, {800, 480});
             // An order of -1 puts this canvas below the button's, although it was created later.
             low->AddComponent<Canvas>()->sortingOrder = -1;
             overlay(low->transform(), {0, 0}, {800, 480});
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PressScene s;
        c.arrange(s);
        // The check runs before the real press and must agree with it without pressing anything.
        // If it did reach the listener, the count below would be 2 on the delivered rows.
        ui::PressResult checked = ui::CheckPress(*s.start);
        ui::PressResult r = ui::Press(*s.start);
        EXPECT_EQ(checked.delivered, r.delivered);
        EXPECT_EQ(r.target, "Canvas/Menu/StartBtn");
        EXPECT_EQ(r.delivered, c.reason == nullptr);
        EXPECT_EQ(s.presses, c.reason == nullptr ? 1 : 0);
        if (c.reason) {
            EXPECT_EQ(r.reason(), c.reason);
        }
        // A click at the same place reaches the button exactly when Press does.
        s.presses = 0;
        // Rows where the button itself is inactive, disabled or not interactable are skipped,
        // which leaves the delivered and the covered ones to compare by point.
        if (s.menu->activeInHierarchy() && s.start->enabled() && s.start->interactable()) {
            ui::PressResult at = ui::PressAt({400, 240});
            // The target is compared as well, since a delivery to some other widget would not
            // count as reaching the button.
            EXPECT_EQ(at.delivered && at.target == "Canvas/Menu/StartBtn", c.reason == nullptr) << at.reason();
        }
    }
}

TEST(Press, RectsFollowAnchorsPivotSizeAndScale) {
    PressScene s;
    // Menu fills the screen from (0, 0) to (800, 480), so anchors can be read as fractions of
    // those sizes. Y grows upward from the bottom.
    auto* g = PressScene::AddRect("Box", s.menu->transform(), {100, 50}, {200, 100});
    auto* r = g->GetComponent<UiRect>();
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot;
        Vector3 scale;
        ui::ScreenRect expected;
    };
    // In the centred row the anchor point (400, 240) plus the offset (100, 50) puts the pivot at
    // (500, 290), and half of 200 by 100 on each side gives 400 to 600 and 240 to 340. In the
    // stretched row the width is the 800 anchor span plus 200, so it runs from 100 to 1100. In the
    // scaled row the size becomes 400 by 50 around the same pivot at (500, 290).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1, 1}, {400, 240, 600, 340}},
        {"bottom-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {1, 1, 1}, {100, 50, 300, 150}},
        {"stretched across, size added", {0, 0}, {1, 0}, {0, 0}, {1, 1, 1}, {100, 50, 1100, 150}},
        {"scaled about its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {2, 0.5f, 1}, {300, 265, 700, 315}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        g->transform()->setLocalScale(c.scale);
        auto rect = ui::RectOnScreen(*g);
        // The result is optional, so the test must stop here if it is empty, before it is read.
        ASSERT_TRUE(rect);
        EXPECT_FLOAT_EQ(rect->xMin, c.expected.xMin);
        EXPECT_FLOAT_EQ(rect->yMin, c.expected.yMin);
        EXPECT_FLOAT_EQ(rect->xMax, c.expected.xMax);
        EXPECT_FLOAT_EQ(rect->yMax, c.expected.yMax);
    }
    // A child of a scaled parent is scaled with it.
    g->transform()->setLocalScale({2, 2, 1});
    // The loop left its last row's values behind, so the box is set to centred again, with its
    // centre at 500 across.
    r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
    auto* child = PressScene::AddRect("Inner", g->transform(), {10, 0}, {20, 20});
    auto inner = ui::RectOnScreen(*child);
    ASSERT_TRUE(inner);
    // The parent's scale of 2 applies to the child's offset and size alike: 10 becomes 20, and the
    // half width of 10 becomes 20.
    EXPECT_FLOAT_EQ(inner->xMin, 500 + 20 - 20);
    EXPECT_FLOAT_EQ(inner->xMax, 500 + 20 + 20);
    // An object without a UiRect has no place on the screen and yields an empty result.
    EXPECT_FALSE(ui::RectOnScreen(*GameObject::Create("World")));
}

TEST(Press, PressAtFindsWhatIsUnderThePoint) {
    PressScene s;
    // Centred at (400, 140), the slider spans 300 to 500 across.
    auto* sliderObj = PressScene::AddRect("Volume", s.menu->transform(), {0, -100}, {200, 20});
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->setMaxValue(10);
    auto* toggle = PressScene::AddRect("Music", s.menu->transform(), {0, 100}, {40, 40})->AddComponent<Toggle>();

    // The point is 10 inside the button's left edge. The label covers it too, but the button gets
    // the press.
    ui::PressResult caption = ui::PressAt({330, 240});  // on the label, inside the button
    EXPECT_TRUE(caption.delivered);
    EXPECT_EQ(caption.target, "Canvas/Menu/StartBtn");
    EXPECT_EQ(s.presses, 1);

    EXPECT_TRUE(ui::PressAt({350, 140}).delivered);  // a quarter along the slider
    // Pressing a slider sets its value from the position: (350 - 300) / 200 is 0.25, and a quarter
    // of the 0 to 10 range is 2.5.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_TRUE(ui::PressAt({400, 340}).delivered);
    // The toggle starts on, so one delivered press turns it off.
    EXPECT_FALSE(toggle->isOn());

    ui::PressResult backdrop = ui::PressAt({20, 20});
    EXPECT_FALSE(backdrop.delivered);
    EXPECT_EQ(backdrop.reason(), "no widget there");
    // The press isn't delivered, yet the target still names the picture that the point landed on.
    EXPECT_EQ(backdrop.target, "Canvas/Menu");
    EXPECT_EQ(ui::PressAt({-5, 20}).reason(), "no widget there");  // off the screen
    // The label lies over the same point, but the button is returned because text does not catch
    // taps.
    EXPECT_EQ(ui::HitTest({400, 240})->name(), "StartBtn");

    s.start->setInteractable(false);
    // A button that can't be pressed still takes the hit and gives its own reason. The press does
    // not fall through to the menu behind it.
    EXPECT_EQ(ui::PressAt({400, 240}).reason(), "not interactable");
    EXPECT_EQ(s.presses, 1);
    // An unknown name gives an undelivered result with a reason, so callers can treat it like any
    // other refusal.
    EXPECT_EQ(ui::Press("NoSuchBtn").reason(), "no such widget");
}
