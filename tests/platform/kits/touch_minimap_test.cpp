// The touch-input kit's frame contract and the minimap item.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/touch/touch_input.h"

using namespace engine;
using engine::touch::TouchInput;

namespace {
struct Probe : Behaviour {
    std::vector<std::string> seen;
    void Update() override {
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
