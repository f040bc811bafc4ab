// The frame-rate readout and the two self-closing panels, all on game time.
#include <gtest/gtest.h>

#include "frontend/fps3.h"
#include "frontend/script_to_close.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/scene_widgets.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Steps time by hand and checks when the frame-rate label changes and when panels switch
// themselves off. The tests change the time scale between steps, so a step of some seconds can be
// worth less game time, or none. Checks sit just before and just after a timer's end, which pins
// its length from both sides.
class SelfTimedTest : public RuntimeFixture {};

TEST_F(SelfTimedTest, ReadoutShowsTheRateAndPauseWhileFrozen) {
    fps3* readout = BuildFps3(SceneWidgets::AddCanvas("Canvas")->transform());
    StepSeconds(1.0);
    EXPECT_EQ(readout->label, "FPS :60");
    EXPECT_EQ(readout->text->text, "FPS :60");
    Time::setTimeScale(0.0f);
    StepSeconds(0.7);  // the current wait of 0.5 s is game time: it ends only after play resumes
    // At half speed 1.5 s are worth 0.75 s of game time, enough to end the 0.5 s wait. The readout
    // then shows "Pause", as the scale is not 1.
    Time::setTimeScale(0.5f);
    StepSeconds(1.5);
    EXPECT_EQ(readout->label, "Pause");
    Time::setTimeScale(0.0f);
    StepSeconds(5.0);
    EXPECT_EQ(readout->label, "Pause");
    Time::setTimeScale(1.0f);
    StepSeconds(1.5);
    EXPECT_EQ(readout->label, "FPS :60");
}

TEST_F(SelfTimedTest, ScriptToCloseHandsOverOrClosesItsPanel) {
    // Hand-over: the parent goes off, its second child on, itself off.
    GameObject* parent = GameObject::Create("Notices");
    GameObject* first = GameObject::Create("First", parent->transform());
    // Created after First, which makes it the parent's second child, the one that gets switched
    // on.
    GameObject* second = GameObject::Create("Second", parent->transform());
    second->SetActive(false);
    auto* handOver = first->AddComponent<ScriptToClose>();
    handOver->time = 1.0f;
    // Closing another panel.
    GameObject* panel = GameObject::Create("Panel");
    auto* closer = TestRun::Spawn<ScriptToClose>("Closer");
    closer->panel = panel;
    closer->offpanel = true;  // after the default 3 s
    StepSeconds(0.9);
    EXPECT_TRUE(parent->activeSelf());
    // Brings the total to 1.1 s, past the hand-over's 1 s but well short of the other closer's 3
    // s.
    StepSeconds(0.2);
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    StepSeconds(2.0);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SelfTimedTest, LittleScriptToCloseUnfreezesAndClosesItselfEachTimeItShows) {
    auto* closer = TestRun::Spawn<scriptToClose>("Banner");
    GameObject* banner = closer->gameObject();
    for (bool keepOwn : {false, true}) {
        // Switched off first, so that switching it on below counts as a new opening in both
        // rounds.
        banner->SetActive(false);
        closer->timeMax = 1.0f;
        closer->USeEnable = keepOwn;
        Time::setTimeScale(0.0f);
        banner->SetActive(true);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // Without USeEnable the opening replaces the 1 s set above with 2.49 s; with it the set
        // value stays. The steps below stop just short of that time, then pass it: 2.4 and 2.6, or
        // 0.9 and 1.1.
        EXPECT_FLOAT_EQ(closer->timeMax, keepOwn ? 1.0f : 2.49f);
        StepSeconds(keepOwn ? 0.9 : 2.4);
        EXPECT_TRUE(banner->activeSelf()) << keepOwn;
        StepSeconds(0.2);
        EXPECT_FALSE(banner->activeSelf()) << keepOwn;
    }
}

}  // namespace
