#include <gtest/gtest.h>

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
    EXPECT_EQ(hits, 1);
    rt.StepSeconds(0.5);
    EXPECT_EQ(hits, 1);
    rt.StepSeconds(0.6);
    EXPECT_EQ(hits, 2);
    Ref<Recorder> ref = r;
    Destroy(g);
    EXPECT_TRUE(ref);
    rt.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log[log.size() - 2], "a:OnDisable");
    EXPECT_EQ(log.back(), "a:OnDestroy");
}
