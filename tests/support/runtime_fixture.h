// A test's run of the application: one Runtime on the simulated clock (1/60 s frames) with a
// fresh in-memory preference store and an empty log capture, plus the few helpers that most
// game tests need. `TestRun` is the plain object (a local or member: `TestRun run;`);
// `RuntimeFixture` is the same as a gtest fixture (`class MyTest : public RuntimeFixture {};`
// then `TEST_F(MyTest, ...)`, calling the helpers directly).
//
//   run.StepSeconds(3.0);             // simulated time, frame by frame
//   run.StepFrames(2);
//   run.StepUntil([&] { return request.isDone(); });  // work on other threads, bounded
//   run.prefs().HasKey("Cash");       // the store this run writes to
//   run.LogCount("Pop up Disable");   // captured engine log lines equal to a text
//
// A build list may be handed in for tests that load scenes; BootScene builds the first one.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"

class TestRun {
public:
    explicit TestRun(std::vector<engine::SceneEntry> buildList = {}, std::uint64_t seed = 12345);
    ~TestRun();
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::MemoryPrefsStore& prefs() { return *prefs_; }

    void StepFrames(int frames = 1) { runtime_->StepFrames(frames); }
    void StepSeconds(double seconds) { runtime_->StepSeconds(seconds); }
    // Steps frames until `done` holds or `limit` of real time has passed, napping between
    // frames so that work on other threads (a web request, a server) gets on; answers done().
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5),
                   std::chrono::milliseconds nap = std::chrono::milliseconds(2)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            StepFrames(1);
            if (nap.count() > 0) std::this_thread::sleep_for(nap);
        }
        return done();
    }

    // Captured log lines of this run.
    static bool LogContains(std::string_view text) { return engine::Log::Contains(text); }
    static std::size_t LogCount(std::string_view text) { return engine::Log::Count(text); }
    // Lines that contain `part` anywhere, at `level`.
    static std::vector<std::string> LogLinesWith(std::string_view part, engine::LogLevel level);

    // An active root object named `name` carrying a new behaviour T (woken before return).
    template <class T, class... Args>
    static T* Spawn(const std::string& name, Args&&... args) {
        auto* g = engine::GameObject::Create(name);
        return g->AddComponent<T>(std::forward<Args>(args)...);
    }

private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::shared_ptr<engine::MemoryPrefsStore> prefs_;
};

class RuntimeFixture : public ::testing::Test, public TestRun {};
