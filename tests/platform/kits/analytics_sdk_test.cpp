// The simulated analytics SDK: nothing before a start, the API key's form, the events file
// (one JSON line per event, session numbers that go on across runs, a torn last line, the
// rotation at its size limit) and the names it refuses or mends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kits/analyticssdk/analytics_sdk.h"
#include "support/runtime_fixture.h"

using namespace engine;
using namespace engine::analyticssdk;

namespace {

namespace fs = std::filesystem;

const char* kKey = "ABCDEFGHIJ0123456789";

struct EventsFolder {
    EventsFolder() : path(fs::temp_directory_path() / ("squad-events-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~EventsFolder() { fs::remove_all(path); }
    std::vector<std::string> Lines(const char* file = Analytics::kEventsFile) const {
        std::ifstream in(path / file);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    fs::path path;
};

// One run of the application that starts the SDK with its events in `folder`.
void StartIn(const fs::path& folder) {
    Analytics::SetEventsFolder(folder);
    ASSERT_TRUE(Analytics::Builder().withCrashReporting(true).build(kKey));
}

TEST(AnalyticsSdk, NothingIsRecordedBeforeAStartAndOnlyAWellFormedKeyStarts) {
    TestRun run;
    EXPECT_EQ(Analytics::logEvent("early"), EventResult::NotStarted);
    for (const char* key : {"", "abcdefghij0123456789", "ABCDEFGHIJ012345678", "ABCDEFGHIJ0123456789X"})
        EXPECT_FALSE(Analytics::Builder().build(key)) << key;
    EXPECT_FALSE(Analytics::isStarted());
    ASSERT_TRUE(Analytics::Builder().withLogEnabled(true).withLogLevel(SdkLogLevel::Verbose).build(kKey));
    EXPECT_FALSE(Analytics::Builder().build(kKey));  // one session per run
    EXPECT_EQ(Analytics::logEvent("late"), EventResult::Recorded);
    ASSERT_EQ(Analytics::Recent().size(), 1u);
    EXPECT_EQ(Analytics::Recent()[0].name, "late");
    EXPECT_EQ(Analytics::Recent()[0].session, 1u);  // in memory: no file, no earlier sessions
    EXPECT_FALSE(Analytics::EventsFile());
    EXPECT_TRUE(TestRun::LogContains("Analytics SDK: event \"late\""));
}

TEST(AnalyticsSdk, TheFileKeepsOneLinePerEventAndSessionsGoOnAcrossRuns) {
    EventsFolder folder;
    {
        TestRun run;
        StartIn(folder.path);
        Analytics::logEvent("play-btn-click");
        run.StepSeconds(2.0);
        Analytics::logEvent("weapon-3-purchased");
    }
    auto lines = folder.Lines();
    ASSERT_EQ(lines.size(), 2u);
    auto first = Analytics::ParseLine(lines[0]);
    auto second = Analytics::ParseLine(lines[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "play-btn-click");
    EXPECT_EQ(first->session, 1u);
    EXPECT_NEAR(second->time - first->time, 2.0, 0.02);
    EXPECT_EQ(second->utc.size(), 20u);  // 2026-12-25T04:00:00Z

    // A run killed while writing leaves a torn line; the next run closes it and counts on.
    std::ofstream(folder.path / Analytics::kEventsFile, std::ios::app) << R"({"session":1,"time":3,"ev)";
    {
        TestRun run;
        StartIn(folder.path);
        EXPECT_EQ(Analytics::session(), 2u);
        Analytics::logEvent("level-1-play");
    }
    std::size_t skipped = 0;
    auto records = Analytics::ReadFolder(folder.path, &skipped);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(skipped, 1u);
    EXPECT_EQ(records[2].name, "level-1-play");
    EXPECT_EQ(records[2].session, 2u);
}

TEST(AnalyticsSdk, NamesPastTheLimitAreRefusedAndBytesThatAreNotUtf8AreReplaced) {
    EventsFolder folder;
    TestRun run;
    StartIn(folder.path);
    EXPECT_EQ(Analytics::logEvent(""), EventResult::Refused);
    EXPECT_EQ(Analytics::logEvent(std::string(Analytics::kMaxNameBytes + 1, 'x')), EventResult::Refused);
    EXPECT_EQ(Analytics::logEvent(std::string(Analytics::kMaxNameBytes, 'x')), EventResult::Recorded);
    EXPECT_EQ(Analytics::logEvent("cp_icon_clk_com.\xff\xfe.app"), EventResult::Recorded);
    auto records = Analytics::ReadFolder(folder.path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name, "cp_icon_clk_com.\xEF\xBF\xBD\xEF\xBF\xBD.app");
}

TEST(AnalyticsSdk, TheFileRotatesAtItsLimitAndNothingIsLost) {
    EventsFolder folder;
    TestRun run;
    StartIn(folder.path);
    const std::string name(200, 'e');
    int logged = 0;
    while (!fs::exists(folder.path / Analytics::kRotatedFile) && logged < 20000) {
        Analytics::logEvent(name + std::to_string(logged));
        ++logged;
    }
    ASSERT_TRUE(fs::exists(folder.path / Analytics::kRotatedFile));
    EXPECT_LE(fs::file_size(folder.path / Analytics::kRotatedFile), Analytics::kRotateBytes);
    Analytics::logEvent("after");
    auto records = Analytics::ReadFolder(folder.path);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(logged) + 1);
    EXPECT_EQ(records.front().name, name + "0");
    EXPECT_EQ(records.back().name, "after");
    EXPECT_EQ(folder.Lines().size(), 2u);  // the last of the loop and "after" began the new file
}

}  // namespace
