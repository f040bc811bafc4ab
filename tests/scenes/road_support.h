// Shared by the road tests, which walk the built game by taps from the splash on: a run of the
// game's build list, the way to the main menu, and a tap as a person makes it (any advert over
// the screen closed first, the press refused when the button is hidden, locked or covered).
//
//   class MyRoads : public road_test::Road<> {};                 // or Road<TestWithParam<P>>
//   TEST_F(MyRoads, ...) { ToMainMenu(); TapOk("StartBtn"); ... }
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mission_scene_support.h"
#include "platform/ui/ui_query.h"
#include "support/advert.h"

namespace road_test {

// Closes any advert up, then presses `target`, which must take the press; half a second of
// frames follows, for the screen to answer.
inline void TapOk(TestRun& run, const std::string& target) {
    CloseAdvert(run);
    const engine::ui::PressResult r = engine::ui::Press(target);
    ASSERT_TRUE(r.delivered) << target << ": " << r.reason();
    run.StepSeconds(0.5);
}

// From the splash to the main menu (8 s of frames), the first-run privacy notice closed by its
// OK button unless `closeNotice` is false.
inline void ToMainMenu(TestRun& run, bool closeNotice = true) {
    ASSERT_TRUE(run.runtime().BootScene(0)) << run.runtime().fatalError();
    run.StepSeconds(8.0);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    if (closeNotice) TapOk(run, "PrivacyNoticeOkBtn");
}

// From a won mission back to the main menu by taps: the gift panel closed if it came, then the
// complete panel's Home once it shows, and the menu loaded.
inline void HomeFromTheWin(TestRun& run) {
    using mission_test::Shown;
    using mission_test::StepUntil;
    if (Shown("giftPanel")) TapOk(run, "GiftCloseBtn");
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("CompleteHomeBtn"); }, 10.0));
    TapOk(run, "CompleteHomeBtn");
    run.StepSeconds(3.0);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
}

template <class Base = ::testing::Test>
class Road : public Base {
protected:
    TestRun run{BuildList()};

    void ToMainMenu(bool closeNotice = true) { road_test::ToMainMenu(run, closeNotice); }
    void TapOk(const std::string& target) { road_test::TapOk(run, target); }
    void HomeFromTheWin() { road_test::HomeFromTheWin(run); }
};

}  // namespace road_test
