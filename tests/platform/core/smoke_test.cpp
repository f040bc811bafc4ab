/*
 * Checks the basic life of a behaviour by having a recorder append "tag:Callback" to a shared log
 * and comparing that log with the expected order. Each test owns a Runtime, creates objects in it
 * and moves time only by stepping, so results do not depend on the real clock. One test follows a
 * single object from Awake to OnDestroy with a coroutine on the way; the other reduces each
 * frame's log to a string of tags to follow the update order. The log must stay alive as long as a
 * recorder may still write to it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {
struct Recorder : Behaviour {
    Recorder(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
    std::vector<std::string>* out;
    std::string tag;
    void Awake() override { out->push_back(tag + ":Awake"); }
    void OnEnable() override { out->push_back(tag + ":OnEnable"); }
    void Start() override { out->push_back(tag + ":Start"); }
    void Update() override { out->push_back(tag + ":Update"); }
    void OnDisable() override { out->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { out->push_back(tag + ":OnDestroy"); }
};
// The two increments bracket the wait: one hit means started and suspended, two means resumed.
Routine Waiter(int* hits) {
    ++*hits;
    co_await WaitForSeconds(1);
    ++*hits;
}
}  // namespace

TEST(EngineSmoke, LifecycleAndRoutine) {
    Runtime rt;
    std::vector<std::string> log;
    auto* g = GameObject::Create("A");
    auto* r = g->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    rt.Step();
    EXPECT_EQ(log.back(), "a:Update");
    int hits = 0;
    r->StartCoroutine(Waiter(&hits));
    // StartCoroutine runs the body up to its first co_await at once, without waiting for a step.
    EXPECT_EQ(hits, 1);
    rt.StepSeconds(0.5);
    EXPECT_EQ(hits, 1);
    // 0.5 s and 0.6 s add up to 1.1 s, past the one-second wait.
    rt.StepSeconds(0.6);
    EXPECT_EQ(hits, 2);
    Ref<Recorder> ref = r;
    Destroy(g);
    // Destroy only marks the object; the reference stays good until the step that ends the frame.
    EXPECT_TRUE(ref);
    rt.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log[log.size() - 2], "a:OnDisable");
    EXPECT_EQ(log.back(), "a:OnDestroy");
}

// Behaviours update in the order they went live, through removals anywhere in the list (the
// first, the middle, the newest), a behaviour switched off and on again (it goes last) and
// newcomers.
TEST(EngineSmoke, UpdateOrderSurvivesRemovalsAnywhere) {
    std::vector<std::string> log;  // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    std::map<std::string, Recorder*> by;
    auto add = [&](const std::string& tag) { by[tag] = GameObject::Create(tag)->AddComponent<Recorder>(&log, tag); };
    for (const char* t : {"a", "b", "c", "d", "e", "f"}) add(t);
    // Runs one frame and keeps only the Update lines, cut at the colon: "a:Update" and "b:Update"
    // become "ab". Clearing first drops the Awake and OnEnable lines written since the last frame.
    auto frame = [&] {
        log.clear();
        rt.Step();
        std::string order;
        for (auto& line : log)
            if (line.ends_with(":Update")) order += line.substr(0, line.find(':'));
        return order;
    };
    EXPECT_EQ(frame(), "abcdef");
    Destroy(by["f"]->gameObject());
    Destroy(by["c"]->gameObject());
    EXPECT_EQ(frame(), "abcdef");  // destroyed at the end of the frame
    EXPECT_EQ(frame(), "abde");
    by["a"]->setEnabled(false);
    add("g");
    EXPECT_EQ(frame(), "bdeg");
    by["a"]->setEnabled(true);
    // At this point the order is b, d, e, g, a. Since g is destroyed only at the end of the frame,
    // it still updates once more, before a.
    Destroy(by["g"]->gameObject());
    EXPECT_EQ(frame(), "bdega");
    by["d"]->gameObject()->SetActive(false);
    // Both removals show here: g has now left the list, and d is skipped because its whole object
    // was switched off.
    EXPECT_EQ(frame(), "bea");
    add("h");
    EXPECT_EQ(frame(), "beah");
}
