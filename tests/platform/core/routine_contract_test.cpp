// Timed routines: eager start, each kind of wait, nesting, and routines that stop or
// destroy their own owner.
#include <gtest/gtest.h>

#include <stdexcept>

#include "contract_probe.h"

using namespace engine;
using contract::Journal;
using RoutineRun = contract::RunTest;

namespace {

// Starts routines on host behaviours, steps the runtime frame by frame, and checks in which frame
// the parts of a body run. Journal entries carry the frame number, so eager code shows the frame
// that was current at the start, and resumed code shows the frame it resumed in, after that
// frame's Update. A host can hold a callback that changes state from within Update, just ahead of
// the routines. Tests that work with counters silence the journal, and a routine count of zero
// shows that nothing is left behind.
struct Host : Behaviour {
    Journal* journal = nullptr;
    std::function<void()> onUpdate;
    void Update() override {
        if (journal) journal->push_back("Update " + std::to_string(Time::frameCount()));
        if (onUpdate) onUpdate();
    }
    // Needs a journal, unlike Update, which accepts null, so a host silenced with null must not
    // run bodies that call this.
    void note(const std::string& s) { journal->push_back(s + " " + std::to_string(Time::frameCount())); }
};

Host* MakeHost(Journal* j, const std::string& name = "Host") {
    auto* h = GameObject::Create(name)->AddComponent<Host>();
    h->journal = j;
    return h;
}

Routine Steps(Host* h, int frames) {
    h->note("begin");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        h->note("step");
    }
}

// Started between frames 1 and 2, the body notes its beginning at once, resumes in frames 2 and 3,
// and ends with the second step instead of waiting again, so frame 4 holds just the Update.
TEST_F(RoutineRun, EagerStartRunsToTheFirstWaitAndResumesAfterUpdate) {
    Host* h = MakeHost(&journal);
    rt.Step();  // frame 1
    journal.clear();
    RoutineHandle r = h->StartCoroutine(Steps(h, 2));
    EXPECT_EQ(journal, (Journal{"begin 1"}));
    EXPECT_TRUE(r.running());
    rt.StepFrames(3);
    EXPECT_EQ(journal, (Journal{"begin 1", "Update 2", "step 2", "Update 3", "step 3", "Update 4"}));
    EXPECT_FALSE(r.running());
    EXPECT_EQ(rt.routineCount(), 0u);
}

// The resume phase comes after Update, yet a routine begun in frame 1's Update waits for frame 2,
// because NextFrame counts from the frame in which the wait began.
TEST_F(RoutineRun, ARoutineStartedInUpdateDoesNotResumeInTheSameFrame) {
    Host* h = MakeHost(&journal);
    h->onUpdate = [h] {
        h->onUpdate = nullptr;
        h->StartCoroutine(Steps(h, 1));
    };
    rt.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"Update 1", "begin 1", "Update 2", "step 2"}));
}

TEST_F(RoutineRun, ABodyWithoutWaitsFinishesInsideStartCoroutine) {
    Host* h = MakeHost(&journal);
    auto body = [](Host* host) -> Routine {
        host->note("whole");
        co_return;
    };
    RoutineHandle r = h->StartCoroutine(body(h));
    EXPECT_EQ(journal, (Journal{"whole 0"}));
    EXPECT_FALSE(r.running());
    EXPECT_EQ(rt.routineCount(), 0u);
    EXPECT_FALSE(h->StartCoroutine(Routine{})) << "an empty routine starts nothing";
}

// Conditions are checked after Update, so the flag set in frame 4's Update releases the routine in
// frame 4, and the flag cleared in frame 5 releases it in frame 5.
TEST_F(RoutineRun, WaitUntilResumesInTheFrameTheConditionTurnsTrue) {
    Host* h = MakeHost(&journal);
    bool open = false;
    auto body = [](Host* host, bool* flag) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
        host->note("open");
        co_await WaitUntil([] { return true; });  // already true: no frame passes
        host->note("again");
        co_await WaitWhile([flag] { return *flag; });
        host->note("closed");
    };
    h->StartCoroutine(body(h, &open));
    rt.StepFrames(3);
    h->onUpdate = [&] { open = true; };  // set in frame 4's Update
    rt.Step();
    h->onUpdate = [&] { open = false; };
    rt.Step();
    EXPECT_EQ(journal,
              (Journal{"Update 1", "Update 2", "Update 3", "Update 4", "open 4", "again 4", "Update 5", "closed 5"}));
}

Routine Inner(Host* h) {
    h->note("inner begin");
    co_await NextFrame();
    co_await NextFrame();
    h->note("inner end");
}
Routine Outer(Host* h) {
    h->note("outer begin");
    // The inner routine runs to its first wait before the outer one suspends, so both begin in
    // frame 2; two waits then take the inner one to frame 4.
    co_await h->StartCoroutine(Inner(h));
    h->note("outer after");
}

// Keeps Update entries out of the journal, so that it holds routine entries alone.
struct Silent : Host {
    void Update() override {}
};

TEST_F(RoutineRun, AwaitingANestedRoutineResumesOnceItHasFinished) {
    auto* s = GameObject::Create("Silent")->AddComponent<Silent>();
    s->journal = &journal;
    rt.StepFrames(2);
    s->StartCoroutine(Outer(s));
    rt.StepFrames(4);
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0], "outer begin 2");
    EXPECT_EQ(journal[1], "inner begin 2");
    EXPECT_EQ(journal[2], "inner end 4");
    EXPECT_EQ(journal[3], "outer after 4") << "the awaiting routine resumes in the frame the inner one ends";
}

// Stopping counts as finishing for whoever waits. The stop falls between frames 3 and 4, so the
// first waiter resumes in frame 4; the second starts after that frame and runs through at once,
// still stamped 4.
TEST_F(RoutineRun, AwaitingAStoppedOrFinishedRoutine) {
    auto* s = GameObject::Create("Silent")->AddComponent<Silent>();
    s->journal = &journal;
    auto forever = []() -> Routine {
        for (;;) co_await NextFrame();
    };
    auto waiter = [](Host* h, RoutineHandle awaited) -> Routine {
        co_await awaited;
        h->note("released");
    };
    RoutineHandle f = s->StartCoroutine(forever());
    s->StartCoroutine(waiter(s, f));
    rt.StepFrames(3);
    EXPECT_TRUE(journal.empty());
    s->StopCoroutine(f);
    rt.Step();
    EXPECT_EQ(journal, (Journal{"released 4"}));
    // A finished handle does not suspend at all.
    journal.clear();
    s->StartCoroutine(waiter(s, f));
    EXPECT_EQ(journal, (Journal{"released 4"}));
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(RoutineRun, StopCoroutineFromInsideTheRoutineItself) {
    Host* h = MakeHost(&journal);
    h->journal = nullptr;
    RoutineHandle self;
    int after = 0, steps = 0;
    // The body takes a pointer to the handle because self is assigned only when StartCoroutine
    // returns; a copy taken at the call would still be empty. By the first read, in the second
    // frame, it is set.
    auto body = [](RoutineHandle* me, Host* host, int* count, int* tail) -> Routine {
        for (;;) {
            co_await NextFrame();
            if (++*count == 2) {
                host->StopCoroutine(*me);
                ++*tail;  // the body runs on to its next wait, then never again
                co_await NextFrame();
                ++*tail;
            }
        }
    };
    self = h->StartCoroutine(body(&self, h, &steps, &after));
    rt.StepFrames(6);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self.running());
    EXPECT_EQ(rt.routineCount(), 0u);
}

// Routines resume in the order they were started. Frame 1 takes a and b to 1; in frame 2 a reaches
// 2, then the stopper runs and b is not resumed again.
TEST_F(RoutineRun, StopAllCoroutinesFromInsideStopsItsSiblingsToo) {
    Host* h = MakeHost(&journal);
    h->journal = nullptr;
    int a = 0, b = 0;
    auto counter = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*n;
        }
    };
    auto stopper = [](Host* host) -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        host->StopAllCoroutines();
        co_await NextFrame();
    };
    h->StartCoroutine(counter(&a));
    h->StartCoroutine(stopper(h));
    h->StartCoroutine(counter(&b));
    rt.StepFrames(5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1) << "b comes after the stopper in the frame it stopped";
    EXPECT_EQ(rt.routineCount(), 0u);
}

// The raw host pointer stays usable after Destroy because the object is swept at the end of the
// frame. The second wait never completes, since the routine goes with its owner.
TEST_F(RoutineRun, ARoutineThatDestroysItsOwnObject) {
    Host* h = MakeHost(&journal);
    h->journal = nullptr;
    Ref<GameObject> obj = h->gameObject();
    int before = 0, afterDestroy = 0, never = 0;
    auto body = [](Host* host, int* b, int* a, int* n) -> Routine {
        co_await NextFrame();
        ++*b;
        Destroy(host->gameObject());
        ++*a;  // the object lives until the end of the frame
        co_await NextFrame();
        ++*n;
    };
    h->StartCoroutine(body(h, &before, &afterDestroy, &never));
    rt.StepFrames(3);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(afterDestroy, 1);
    EXPECT_EQ(never, 0);
    EXPECT_FALSE(obj);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(RoutineRun, StartingManyRoutinesWhileResumingIsSafe) {
    Host* h = MakeHost(&journal);
    h->journal = nullptr;
    int finished = 0;
    auto leaf = [](int* n) -> Routine {
        co_await NextFrame();
        ++*n;
    };
    // leaf is a capture and is read from this lambda object after the first wait, so the object
    // must outlive the routines; as a local of the test it does.
    auto spawner = [leaf](Host* host, int* n) -> Routine {
        co_await NextFrame();
        for (int i = 0; i < 200; ++i) host->StartCoroutine(leaf(n));  // grows the table mid-walk
    };
    // Frame 1 starts 3 times 200 leaves and frame 2 finishes all 600; the third frame is spare.
    for (int i = 0; i < 3; ++i) h->StartCoroutine(spawner(h, &finished));
    rt.StepFrames(3);
    EXPECT_EQ(finished, 600);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(RoutineRun, AThrowingRoutineIsStoppedAndLoggedAndTheFrameGoesOn) {
    Host* h = MakeHost(&journal);
    h->journal = nullptr;
    int ticks = 0;
    auto bad = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    auto good = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*n;
        }
    };
    // Started before the good routine, so it throws first in frame 1, and the good one's tick in
    // that frame shows that the walk went on.
    RoutineHandle b = h->StartCoroutine(bad());
    h->StartCoroutine(good(&ticks));
    rt.StepFrames(3);
    EXPECT_FALSE(b.running());
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(Log::Contains("A timed routine ended with an exception; it was stopped."));
}

}  // namespace

namespace {

Routine Counting(int* n) {
    for (;;) {
        co_await NextFrame();
        ++*n;
    }
}

// Deactivating one tree must not take the routines of an object that is only marked for
// destruction: those run to the end of the frame like the rest of the object.
TEST_F(RoutineRun, AMarkedObjectKeepsItsRoutinesUntilTheSweepEvenWhenAnotherTreeStops) {
    auto* marked = GameObject::Create("Marked")->AddComponent<Silent>();
    auto* other = GameObject::Create("Other")->AddComponent<Silent>();
    auto* driver = GameObject::Create("Driver")->AddComponent<Host>();
    int markedTicks = 0, otherTicks = 0;
    marked->StartCoroutine(Counting(&markedTicks));
    other->StartCoroutine(Counting(&otherTicks));
    // Two routines share this counter, so the first frame leaves it at 2. They are stopped in the
    // second frame's Update, before routines resume, so it stays there.
    other->StartCoroutine(Counting(&otherTicks));
    rt.Step();
    ASSERT_EQ(markedTicks, 1);
    driver->onUpdate = [&] {
        Destroy(marked->gameObject());
        other->gameObject()->SetActive(false);
        driver->onUpdate = nullptr;
    };
    rt.Step();
    EXPECT_EQ(markedTicks, 2) << "resumed after Update in the frame it was marked";
    EXPECT_EQ(otherTicks, 2);
    rt.StepFrames(2);
    EXPECT_EQ(markedTicks, 2);
    EXPECT_EQ(otherTicks, 2);
    EXPECT_EQ(rt.routineCount(), 0u);
    // A fresh routine on the reactivated object counts from zero and stops with it again.
    other->gameObject()->SetActive(true);
    other->StartCoroutine(Counting(&otherTicks));
    rt.Step();
    EXPECT_EQ(otherTicks, 3);
    Destroy(other);
    rt.StepFrames(3);
    EXPECT_EQ(otherTicks, 4) << "one more resumption in the frame before the sweep";
    EXPECT_EQ(rt.routineCount(), 0u);
}

}  // namespace
