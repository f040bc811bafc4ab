// The real binary meeting a data folder it may not use: held by another run, read-only, or
// on a disk that refuses writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/prefs/sqlite_prefs_store.h"
#include "run_squad.h"

namespace {

namespace fs = std::filesystem;

class StoreRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/squad-store-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        unsetenv("SQUAD_PREFS_FAULT");
        fs::remove_all(dir);
    }
    std::vector<std::string> Globals() const { return {"--data-dir", dir.string()}; }
    // A store with some progress in it, written through drive.
    void Seed(int cash) {
        auto run =
            squadtest::Drive(squadtest::Lines({R"({"cmd":"boot","scene":"TestScene","store":"disk","prefs":{"Cash":)" +
                                               std::to_string(cash) + "}}"}),
                             Globals());
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    }
    // The cash on disk, read through a fresh drive session.
    nlohmann::json StoredCash() const {
        auto run = squadtest::Drive(squadtest::Lines({R"({"cmd":"boot","scene":"TestScene","store":"disk"})",
                                                      R"({"cmd":"pref","key":"Cash"})"}),
                                    Globals());
        auto a = run.Answers();
        if (a.size() != 2u) return run.out + run.err;
        return a[1]["value"];
    }
    fs::path dir;
};

TEST_F(StoreRunTest, SecondRunOnTheSameFolderRefusesToStartAndNamesIt) {
    Seed(700);
    // Another run holds the folder, exactly as a running game does.
    const int fd = open((dir / engine::SqlitePrefsStore::LockFileName).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    auto second = squadtest::RunSquad({"--data-dir", dir.string(), "autoplay", "--missions", "1", "--store", "disk"});
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.out.find("stopped: error: another run is using the data folder \"" + dir.string() + "\""),
              std::string::npos)
        << second.out << second.err;
    EXPECT_NE(second.out.find("missions: 0"), std::string::npos) << second.out;

    auto drive =
        squadtest::Drive(squadtest::Lines({R"({"cmd":"boot","scene":"TestScene","store":"disk"})"}), Globals());
    auto a = drive.Answers();
    ASSERT_EQ(a.size(), 1u) << drive.out << drive.err;
    EXPECT_EQ(a[0]["ok"], false);
    EXPECT_NE(a[0]["error"].get<std::string>().find(dir.string()), std::string::npos) << a[0];
    close(fd);

    // Once the folder is free the next run starts, and its progress was never touched.
    EXPECT_EQ(StoredCash(), 700);
}

TEST_F(StoreRunTest, ReadOnlyStoreStartsFromItsValuesAndAutoplaySaysNothingWasSaved) {
    Seed(4100);
    setenv("SQUAD_PREFS_FAULT", "read-only", 1);
    auto run =
        squadtest::RunSquad({"--data-dir", dir.string(), "autoplay", "--missions", "1", "--store", "disk", "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    auto j = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << run.out;
    EXPECT_EQ(j["missions"], 1);
    EXPECT_EQ(j["saved"], false);
    EXPECT_EQ(j["notSaved"].get<std::string>().rfind("read-only because", 0), 0u) << j;
    unsetenv("SQUAD_PREFS_FAULT");
    EXPECT_FALSE(fs::exists(dir / (std::string(engine::SqlitePrefsStore::FileName) + ".bad-1")));
    // The file kept what it had: the run's earnings stayed in memory.
    EXPECT_EQ(StoredCash(), 4100);
}

TEST_F(StoreRunTest, SetprefOnAFullDiskAnswersNotOkWithTheReason) {
    setenv("SQUAD_PREFS_FAULT", "disk-full", 1);
    auto run = squadtest::Drive(
        squadtest::Lines({R"({"cmd":"boot","scene":"TestScene","store":"disk","prefs":{"Level":2}})",
                          R"({"cmd":"setpref","key":"Cash","value":12})", R"({"cmd":"pref","key":"Cash"})"}),
        Globals());
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 3u) << run.out << run.err;
    // A store that cannot even be created on the full disk runs read-only, and says why.
    EXPECT_NE(a[0]["storeStatus"].get<std::string>().find("full"), std::string::npos) << a[0];
    EXPECT_EQ(a[0]["persistent"], false);
    EXPECT_EQ(a[1]["ok"], false);
    const std::string error = a[1]["error"].get<std::string>();
    EXPECT_NE(error.find("not saved"), std::string::npos) << error;
    EXPECT_NE(error.find("full"), std::string::npos) << error;
    EXPECT_EQ(a[2]["value"], 12);  // kept for the run
}

}  // namespace
