#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {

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
        if (c.destroyed) Destroy(go);
        EXPECT_EQ(b->Click(), c.delivered);
        EXPECT_EQ(hits, c.delivered ? 1 : 0);
    }
}

TEST(Button, ListenerThatDestroysItsButtonOrEditsTheList) {
    Runtime rt;
    auto* go = GameObject::Create("Btn");
    Ref<Button> b = go->AddComponent<Button>();
    std::vector<std::string> heard;
    Event<>::ListenerId third = 0;
    b->onClick.AddListener([&] {
        heard.push_back("first");
        // Added during a call: heard from the next click on.
        b->onClick.AddListener([&] { heard.push_back("late"); });
        b->onClick.RemoveListener(third);
        Destroy(b->gameObject());
    });
    b->onClick.AddListener([&] { heard.push_back("second"); });
    third = b->onClick.AddListener([&] { heard.push_back("third"); });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    // Destruction is pending: the button no longer takes presses.
    EXPECT_FALSE(b->Click());
    rt.Step();
    EXPECT_FALSE(b);
}

TEST(Event, ListenerThatClearsTheListAndOwnerGoneMidCall) {
    auto ev = std::make_unique<Event<int>>();
    std::vector<int> seen;
    ev->AddListener([&](int v) {
        seen.push_back(v);
        ev->RemoveAllListeners();
        ev.reset();  // the owner is gone while its list is being walked
    });
    ev->AddListener([&](int v) { seen.push_back(v * 10); });
    ev->Invoke(7);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_FALSE(ev);

    Event<> plain;
    EXPECT_EQ(plain.AddListener(nullptr), 0u);
    EXPECT_EQ(plain.listenerCount(), 0u);
}

TEST(Slider, ClampsAndNotifiesOnlyOnChange) {
    Runtime rt;
    auto* s = GameObject::Create("smoothMouse")->AddComponent<Slider>();
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    struct Step { float set; bool notify; float value; };
    const Step steps[] = {
        {0.5f, true, 0.5f},
        {0.5f, true, 0.5f},     // no change: silent
        {3.0f, true, 1.0f},     // clamped to max
        {7.0f, true, 1.0f},     // clamps to the same value: silent
        {-1.0f, false, 0.0f},   // without notify
        {NAN, true, 0.0f},      // NaN is the minimum, and here no change
        {0.25f, true, 0.25f},
    };
    for (const auto& st : steps) {
        if (st.notify) s->setValue(st.set); else s->SetValueWithoutNotify(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.value);
    }
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.25f}));

    // Narrowing the bounds moves the value and says so; whole numbers round.
    heard.clear();
    s->setMaxValue(0.1f);
    EXPECT_FLOAT_EQ(s->value(), 0.1f);
    s->setMinValue(0.0f);
    s->setMaxValue(10.0f);
    s->setWholeNumbers(true);
    s->setValue(2.6f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.1f, 0.0f, 3.0f}));

    // A person's drag is gated like a click; a script's set is not.
    s->setInteractable(false);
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
    t->setIsOn(true);  // already on: silent
    EXPECT_TRUE(t->Click());
    t->SetIsOnWithoutNotify(true);
    t->gameObject()->SetActive(false);
    EXPECT_FALSE(t->Click());
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST(Image, FillAmountIsClamped) {
    Runtime rt;
    auto* img = GameObject::Create("companionHealthBar")->AddComponent<Image>(Sprite("bar"));
    for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-2.0f, 0.0f}, {1.5f, 1.0f}, {NAN, 0.0f}}) {
        img->setFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out);
    }
    EXPECT_EQ(img->sprite, Sprite("bar"));
    EXPECT_FALSE(img->sprite == Sprite("bar", std::make_shared<SpritePixels>()));
}

TEST(UiQuery, FindsActiveWidgetsAndDescribesTheTree) {
    Runtime rt;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* menu = GameObject::Create("Menu", canvas->transform());
    auto* start = GameObject::Create("StartBtn", menu->transform());
    start->AddComponent<Button>()->setInteractable(false);
    GameObject::Create("Label", start->transform())->AddComponent<Text>("PLAY");
    auto* hidden = GameObject::Create("Hidden", canvas->transform());
    hidden->AddComponent<Button>();
    GameObject::Create("Inner", hidden->transform());
    hidden->SetActive(false);

    EXPECT_NE(ui::FindButton("StartBtn"), nullptr);
    EXPECT_NE(ui::FindButton("Canvas/Menu/StartBtn"), nullptr);
    EXPECT_EQ(ui::FindButton("Hidden"), nullptr);
    EXPECT_EQ(ui::FindButton("Label"), nullptr);  // an object without a button
    EXPECT_EQ(ui::FindButton(""), nullptr);
    EXPECT_EQ(ui::FindText("Label")->text, "PLAY");

    auto active = ui::DescribeTree();
    std::vector<std::string> paths;
    for (auto& n : active) paths.push_back(n.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas", "Canvas/Menu", "Canvas/Menu/StartBtn",
                                               "Canvas/Menu/StartBtn/Label"}));
    EXPECT_EQ(active[2].buttonInteractable, false);
    EXPECT_EQ(active[3].text, "PLAY");
    EXPECT_EQ(active[3].depth, 3);

    auto all = ui::DescribeTree(true);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[4].path, "Canvas/Hidden");
    EXPECT_FALSE(all[4].activeSelf);
    EXPECT_TRUE(all[5].activeSelf);
    EXPECT_FALSE(all[5].activeInHierarchy);

    Json j = ui::ToJson(active);
    EXPECT_EQ(j[3]["text"], "PLAY");
    EXPECT_EQ(j[2]["interactable"], false);
    EXPECT_FALSE(j[0].contains("text"));
}
