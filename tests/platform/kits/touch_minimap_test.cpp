// The touch-input kit's frame contract and the minimap item.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/engine.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/touch/touch_button.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/ui/widgets.h"

using namespace engine;
using engine::touch::TouchInput;

namespace {
struct Probe : Behaviour {
    std::vector<std::string> seen;
    std::function<void()> duringUpdate;  // runs once, before the next reading
    void Update() override {
        if (duringUpdate) std::exchange(duringUpdate, nullptr)();
        seen.push_back(std::string(TouchInput::GetButtonDown("Fire") ? "D" : "") +
                       (TouchInput::GetButton("Fire") ? "H" : "") + (TouchInput::GetButtonUp("Fire") ? "U" : ""));
    }
};
}  // namespace

TEST(TouchInput, DownHeldUpAcrossFramesAndReset) {
    {
        Runtime rt;
        auto* p = GameObject::Create("Probe")->AddComponent<Probe>();
        TouchInput::Press("Fire");
        rt.Step();
        rt.Step();
        TouchInput::Press("Fire");  // a second press while held is not a new "down"
        rt.Step();
        TouchInput::Release("Fire");
        rt.Step();
        rt.Step();
        EXPECT_EQ(p->seen, (std::vector<std::string>{"DH", "H", "H", "U", ""}));
        TouchInput::SetAxis("Horizontal", 3.0f);
        TouchInput::SetAxis("Mouse X", 3.0f);
        EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 1.0f);
        EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse X"), 3.0f);
        TouchInput::Press("Jump");
        TouchInput::SetCursorLocked(true);
        EXPECT_TRUE(TouchInput::IsCursorLocked());
    }
    Runtime next;  // a new run starts at rest
    EXPECT_FALSE(TouchInput::GetButton("Jump"));
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(TouchInput::IsCursorLocked());
}

// A tap lets go by itself after one whole frame, wherever it comes from; an on-screen touch
// button turns its clicks into taps and its pointer into press and release, behind the gate
// of a click.
TEST(TouchInput, TapsAndOnScreenButtons) {
    Runtime rt;
    auto* p = GameObject::Create("Probe")->AddComponent<Probe>();
    TouchInput::Tap("Fire");  // between frames
    rt.StepFrames(3);
    EXPECT_EQ(p->seen, (std::vector<std::string>{"DH", "U", ""}));

    p->seen.clear();
    p->duringUpdate = [] { TouchInput::Tap("Fire"); };  // inside a frame, seen from there on
    rt.StepFrames(3);
    EXPECT_EQ(p->seen, (std::vector<std::string>{"DH", "H", "U"}));

    GameObject* go = GameObject::Create("FireBtn");
    auto* button = go->AddComponent<Button>();
    auto* touch = go->AddComponent<touch::TouchButton>();
    touch->buttonName = "Fire";
    p->seen.clear();
    ASSERT_TRUE(button->Click());
    rt.StepFrames(2);
    EXPECT_EQ(p->seen, (std::vector<std::string>{"DH", "U"}));

    p->seen.clear();
    ASSERT_TRUE(touch->PointerDown());
    rt.StepFrames(3);
    touch->PointerUp();
    rt.StepFrames(1);
    EXPECT_EQ(p->seen, (std::vector<std::string>{"DH", "H", "H", "U"}));

    // A finger on a button that goes away lets go; a button that is not interactable takes nothing.
    ASSERT_TRUE(touch->PointerDown());
    go->SetActive(false);
    EXPECT_FALSE(TouchInput::GetButton("Fire"));
    go->SetActive(true);
    button->setInteractable(false);
    EXPECT_FALSE(touch->PointerDown());
    EXPECT_FALSE(button->Click());
    EXPECT_FALSE(TouchInput::GetButton("Fire"));
}

TEST(MinimapItem, HidingSwitchesOffItsObjects) {
    Runtime rt;
    auto* item = GameObject::Create("Flag")->AddComponent<minimap::MinimapItem>();
    item->icon = GameObject::Create("Icon", item->transform());
    item->HideItem();
    item->HideCircleArea();  // no circle object: only the flag
    EXPECT_TRUE(item->itemHidden);
    EXPECT_TRUE(item->circleAreaHidden);
    EXPECT_FALSE(item->icon->activeSelf());
}
