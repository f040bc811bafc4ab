// Time scale against every clock-driven mechanism, and the cap on a long frame.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "contract_probe.h"

using namespace engine;
using contract::Journal;

namespace {

// The times start at -1, which no real frame delta can be, so a callback that never ran cannot
// pass for a delta of 0 in the paused case.
struct TimeProbe : Behaviour {
    int fixedSteps = 0;
    float lastDelta = -1;
    float lastUnscaled = -1;
    float fixedDeltaSeen = -1;
    void FixedUpdate() override {
        ++fixedSteps;
        // Reads deltaTime, not a separate fixed value: inside FixedUpdate it is expected to report
        // the fixed step, which the long-frame test checks.
        fixedDeltaSeen = Time::deltaTime();
    }
    void Update() override {
        lastDelta = Time::deltaTime();
        lastUnscaled = Time::unscaledDeltaTime();
    }
};

// Sets the flag only after the wait ends, so the flag tells whether scaled game time has reached
// the given seconds.
Routine GameWait(bool* done, double seconds) {
    co_await WaitForSeconds(seconds);
    *done = true;
}
// The same probe on real time, which goes on while the time scale is 0.
Routine RealWait(bool* done, double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    *done = true;
}

// One time scale with the outcome expected from each mechanism that waits half a second, after a
// full second of frames.
struct ScaleCase {
    const char* label;
    float scale;
    bool gameWaitOver;
    bool realWaitOver;
    bool invokeRan;
    bool delayedDestroyDone;
    int fixedStepsMin, fixedStepsMax;  // over one second of 1/60 s frames
    float delta;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.label; }

class TimeScaleContract : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaleContract, OneSecondOfFrames) {
    const ScaleCase& c = GetParam();
    Runtime rt;
    auto* g = GameObject::Create("Clocked");
    auto* p = g->AddComponent<TimeProbe>();
    auto* doomed = GameObject::Create("Doomed");
    Ref<GameObject> doomedRef = doomed;
    rt.Step();  // Start has run; the probe now gets FixedUpdate
    // Drops the fixed steps of the warm-up frame, so the count covers only the 60 frames under
    // test.
    p->fixedSteps = 0;

    // Set after the warm-up frame, so that frame counts at scale 1 and the later totals contain
    // 1/60 s of it.
    Time::setTimeScale(c.scale);
    bool gameDone = false, realDone = false, invoked = false;
    p->StartCoroutine(GameWait(&gameDone, 0.5));
    p->StartCoroutine(RealWait(&realDone, 0.5));
    p->Invoke(
        "Later", [&] { invoked = true; }, 0.5f);
    Destroy(doomed, 0.5f);
    rt.StepFrames(60);

    EXPECT_EQ(gameDone, c.gameWaitOver);
    EXPECT_EQ(realDone, c.realWaitOver);
    EXPECT_EQ(invoked, c.invokeRan);
    EXPECT_EQ(!doomedRef, c.delayedDestroyDone);
    // A range, not one number, because the remainder left in the fixed-step accumulator decides
    // whether the last step falls inside the second.
    EXPECT_GE(p->fixedSteps, c.fixedStepsMin);
    EXPECT_LE(p->fixedSteps, c.fixedStepsMax);
    EXPECT_FLOAT_EQ(p->lastDelta, c.delta);
    EXPECT_FLOAT_EQ(p->lastUnscaled, 1.0f / 60.0f);
    EXPECT_NEAR(Time::unscaledTime(), 61.0 / 60.0, 1e-4);
    // The warm-up frame plus one scaled second: 1/60 s when paused, 61/60 s at normal speed.
    // Unscaled time is 61/60 s in both cases.
    EXPECT_NEAR(Time::time(), 1.0 / 60.0 + c.scale * 1.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleContract,
                         ::testing::Values(
                             // scale 0: only real time moves
                             ScaleCase{"Paused", 0.0f, false, true, false, false, 0, 0, 0.0f},
                             ScaleCase{"Normal", 1.0f, true, true, true, true, 49, 50, 1.0f / 60.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TimeContract, ResumingTimeScaleLetsPausedWaitsFinishOnGameTime) {
    Runtime rt;
    auto* p = GameObject::Create("Clocked")->AddComponent<TimeProbe>();
    Time::setTimeScale(0);
    bool done = false, invoked = false;
    p->StartCoroutine(GameWait(&done, 0.25));
    p->Invoke(
        "Later", [&] { invoked = true; }, 0.25f);
    // Five real seconds at scale 0 are twenty times the wait, yet must count for nothing towards
    // it.
    rt.StepSeconds(5);
    EXPECT_FALSE(done);
    Time::setTimeScale(1);
    // 0.2 s is still short of 0.25 s. Had the paused seconds been counted, both would have
    // finished here; the next 0.1 s brings game time to about 0.3 s and completes them.
    rt.StepSeconds(0.2);
    EXPECT_FALSE(done);
    EXPECT_FALSE(invoked);
    rt.StepSeconds(0.1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(invoked);
}

TEST(TimeContract, LongFrameIsCappedForGameTimeButNotRealTime) {
    // The simulated clock moves a full second per frame, far above the cap on game time.
    Runtime rt(RuntimeOptions{.clock = std::make_unique<SimulatedClock>(1.0), .buildList = {}});
    auto* p = GameObject::Create("Clocked")->AddComponent<TimeProbe>();
    rt.Step();
    EXPECT_FLOAT_EQ(p->lastDelta, Time::kMaximumDeltaTime);
    EXPECT_FLOAT_EQ(p->lastUnscaled, 1.0f);

    p->fixedSteps = 0;
    bool gameDone = false, realDone = false;
    // Both waits ask for 0.9 s. One frame gives 1 s of real time but only 0.333 s of game time, so
    // the real wait ends first; the game wait needs three frames, 0.999 s.
    p->StartCoroutine(GameWait(&gameDone, 0.9));
    p->StartCoroutine(RealWait(&realDone, 0.9));
    rt.Step();
    // 0.333 s of game time is 16 or 17 whole fixed steps (the remainder carries over),
    // never more than the catch-up limit.
    EXPECT_GE(p->fixedSteps, 16);
    EXPECT_LE(p->fixedSteps, Time::kMaxFixedStepsPerFrame);
    EXPECT_FLOAT_EQ(p->fixedDeltaSeen, Time::kFixedDeltaTime);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    rt.StepFrames(2);
    EXPECT_TRUE(gameDone);
    // Four frames were stepped in this run: 1.332 s of game time against 4 s of real time.
    EXPECT_NEAR(Time::time(), 4 * 0.333, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 4.0, 1e-9);
}

TEST(TimeContract, NegativeOrNonFiniteScaleIsRefused) {
    Runtime rt;
    Log::ClearCapture();
    // Set after the capture is cleared, so the count of three below also shows that a valid scale
    // logs nothing and each refused one logs a single line.
    Time::setTimeScale(0.5f);
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Time::setTimeScale(bad);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    }
    EXPECT_EQ(Log::Captured().size(), 3u);
}

TEST(TimeContract, FrameCountAndFreshRunStartAtZero) {
    {
        // This run lives in its own block so that it has ended, with its scale and frame count
        // changed, before the next one starts.
        Runtime rt;
        Time::setTimeScale(0.25f);
        rt.StepFrames(10);
        EXPECT_EQ(Time::frameCount(), 10);
    }
    Runtime rt;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
}

}  // namespace
