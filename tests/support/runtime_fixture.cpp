// See runtime_fixture.h.
#include "support/runtime_fixture.h"

// Gives a test its own runtime, store and log capture, and searches that capture. The capture is
// cleared last, so lines logged while the runtime starts are not counted as the test's.
TestRun::TestRun(std::vector<engine::SceneEntry> buildList, std::uint64_t seed) {
    engine::RuntimeOptions options;
    options.seed = seed;
    options.buildList = std::move(buildList);
    runtime_ = std::make_unique<engine::Runtime>(std::move(options));
    // Set after the runtime exists: creating it resets the class-wide store choice.
    prefs_ = std::make_shared<engine::MemoryPrefsStore>();
    engine::PlayerPrefs::SetStore(prefs_);
    engine::Log::ClearCapture();
}

// Members are destroyed in reverse order, which would release prefs_ first; the explicit reset
// shuts the runtime down while this object still holds the store.
TestRun::~TestRun() { runtime_.reset(); }

// The level must match exactly: asking for warnings does not return errors.
std::vector<std::string> TestRun::LogLinesWith(std::string_view part, engine::LogLevel level) {
    std::vector<std::string> out;
    for (const auto& e : engine::Log::Captured())
        if (e.level == level && e.text.find(part) != std::string::npos) out.push_back(e.text);
    return out;
}
