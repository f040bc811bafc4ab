// The disk store: what reaches the file, what survives a killed process, and what happens
// to a file that is not a usable store.
#include "platform/prefs/sqlite_prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/prefs_faults.h"
#include "prefs_test_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A second connection to the store's file, standing in for another process.
class OtherConnection {
public:
    // The handle is a bare SQLite connection without the store's own rules, so tests can lock or
    // inspect the file behind the store's back.
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close_v2(db_); }
    // Returns SQLite's result code. Tests assert on it where a lock must really be held, since a
    // failed lock would make the rest meaningless.
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // Changes whenever another connection commits to the file.
    long long DataVersion() {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &stmt, nullptr);
        // -1 stands for a failed query.
        long long v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

std::size_t CountLogLines(LogLevel level) {
    std::size_t n = 0;
    for (const LogEntry& e : Log::Captured()) n += e.level == level;
    return n;
}

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrefsFault(PrefsFault::None);  // the fault layer under every store of the test
        Log::ClearCapture();
    }
    // Also runs after a failed ASSERT, so an injected fault does not leak into the next test.
    void TearDown() override { SetPrefsFault(PrefsFault::None); }
    fs::path File() const { return dir.path() / SqlitePrefsStore::FileName; }
    PrefsTestDir dir;
};

TEST_F(SqlitePrefsStoreTest, ReopenFindsEveryValueWithItsType) {
    {
        // The block closes this store before the file is opened again: a folder serves one store
        // at a time, and a second one would come up empty.
        auto store = SqlitePrefsStore::Open(dir.path());
        ASSERT_TRUE(store->Persistent());
        store->SetInt("Cash", 5400);
        store->SetInt("min", INT_MIN);
        store->SetFloat("touchsmooths", 0.4f);
        store->SetFloat("negzero", -0.0f);
        store->SetFloat("nan", NAN);
        store->SetString("InfiniteMode", "Yes");
        store->SetString("bytes", std::string("a\0b", 3));
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        store->SetInt("retyped", 3);
        // The type has to change on disk together with the value, or the reopened store would
        // still answer GetInt with 3.
        store->SetString("retyped", "3");
    }
    auto store = SqlitePrefsStore::Open(dir.path());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Cash", "InfiniteMode", "bytes", "min", "nan", "negzero",
                                                       "retyped", "touchsmooths"}));
    EXPECT_EQ(store->GetInt("Cash"), 5400);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetFloat("touchsmooths"), 0.4f);
    EXPECT_TRUE(std::signbit(store->GetFloat("negzero")));
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetString("InfiniteMode"), "Yes");
    EXPECT_EQ(store->GetString("bytes"), std::string("a\0b", 3));
    EXPECT_EQ(store->GetInt("retyped", -1), -1);
    EXPECT_EQ(store->GetString("retyped"), "3");
    // A clean reopen has nothing to report; a skipped or repaired entry would show up here.
    EXPECT_EQ(CountLogLines(LogLevel::Warning) + CountLogLines(LogLevel::Error), 0u);
}

TEST_F(SqlitePrefsStoreTest, ChangesAreWrittenAndNonChangesAreNot) {
    auto store = SqlitePrefsStore::Open(dir.path());
    store->SetInt("Cash", 100);
    store->SetFloat("touchsmooths", 0.4f);
    store->SetString("InfiniteMode", "No");
    store->SetFloat("nan", NAN);
    OtherConnection other(File());
    // Both baselines are taken after the first writes, so what follows measures only the repeated
    // sets.
    const long long version = other.DataVersion();
    const std::uint64_t writes = store->WriteCount();

    store->SetInt("Cash", 100);
    store->SetFloat("touchsmooths", 0.4f);
    store->SetString("InfiniteMode", "No");
    // NaN is unequal to itself, so a plain value comparison would take this for a change and write
    // each time.
    store->SetFloat("nan", NAN);
    store->DeleteKey("absent");
    // Two independent witnesses: the store's own counter, and SQLite's view from a second
    // connection that no commit took place.
    EXPECT_EQ(store->WriteCount(), writes);
    EXPECT_EQ(other.DataVersion(), version);

    store->SetInt("Cash", 101);
    store->SetFloat("touchsmooths", -0.4f);
    store->SetInt("InfiniteMode", 0);  // same key, new type
    EXPECT_EQ(store->WriteCount(), writes + 3);
    EXPECT_NE(other.DataVersion(), version);

    // Clearing an empty store (a development switch does it every frame) writes nothing.
    store->DeleteAll();
    const std::uint64_t afterClear = store->WriteCount();
    // Clearing counts as one write however many entries it removes: three changes before plus this
    // one make 4.
    EXPECT_EQ(afterClear, writes + 4);
    store->DeleteAll();
    EXPECT_EQ(store->WriteCount(), afterClear);
}

TEST_F(SqlitePrefsStoreTest, EverySetSurvivesTheProcessBeingKilledRightAfter) {
    // The writes happen in a child process, so it can be killed for real while the test itself
    // lives on to read the file.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(dir.path());
        for (int i = 0; i < 300; ++i) store->SetInt("k" + std::to_string(i), i);
        store->SetFloat("touchsmooths", 1.2f);
        store->DeleteKey("k7");
        store->SetString("InfiniteMode", "Yes");
        store->SetInt("Cash", 777);
        // SIGKILL cannot be caught, so no destructor, exit handler or Save gets a chance to flush
        // anything. What the parent finds was on file when each call returned.
        raise(SIGKILL);
        // A backstop: if the signal did not end the child, it must not return into the test runner
        // and go on with the parent's tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Rules out a child that crashed or exited early, which would make the checks below fail for
    // another reason.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = SqlitePrefsStore::Open(dir.path());
    for (int i = 0; i < 300; ++i) {
        if (i == 7) continue;
        ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i) << i;
    }
    EXPECT_FALSE(store->HasKey("k7"));
    EXPECT_EQ(store->GetFloat("touchsmooths"), 1.2f);
    EXPECT_EQ(store->GetString("InfiniteMode"), "Yes");
    EXPECT_EQ(store->GetInt("Cash"), 777);
}

TEST_F(SqlitePrefsStoreTest, MissingDataDirectoryIsCreated) {
    // Two missing levels, so creating just the last folder would not be enough.
    const fs::path nested = dir.path() / "a" / "b";
    {
        auto store = SqlitePrefsStore::Open(nested);
        EXPECT_TRUE(store->Persistent());
        store->SetInt("Cash", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested / SqlitePrefsStore::FileName));
    EXPECT_EQ(SqlitePrefsStore::Open(nested)->GetInt("Cash"), 1);
}

// Builds a database with plain SQLite so that its layout can differ from what the store would
// make. Results are not checked, so a mistake in the SQL shows only in the test that uses the
// file.
void MakeSqliteFile(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// The fixture already brings in ::testing::Test, so only the parameter interface is added.
class BadStoreFileTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadStoreFileTest, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
    GetParam().make(File());
    // Read before the store opens the path, as the bytes to compare the moved copy with.
    const std::string firstBytes = ReadFileBytes(File());
    const fs::path firstCopy = File().string() + ".bad-1";
    {
        auto store = SqlitePrefsStore::Open(dir.path());
        EXPECT_TRUE(store->Persistent());
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("Cash", 5);
    }
    // Exactly one line, which must name both the old path and the copy, so that a user can find
    // the data again.
    ASSERT_EQ(Log::Captured().size(), 1u);
    const LogEntry& line = Log::Captured().front();
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_NE(line.text.find(File().string()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(firstCopy.string()), std::string::npos) << line.text;
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(ReadFileBytes(firstCopy) == firstBytes);
    EXPECT_EQ(SqlitePrefsStore::Open(dir.path())->GetInt("Cash"), 5);  // the fresh file works

    // A second bad file goes beside the first copy, never over it.
    GetParam().make(File().string() + ".tmp");
    // The second bad file was built under another name because the working store still occupies
    // the path. It now takes that place, and the next copy must get the number 2.
    fs::remove(File());
    fs::rename(File().string() + ".tmp", File());
    const std::string secondBytes = ReadFileBytes(File());
    Log::ClearCapture();
    EXPECT_TRUE(SqlitePrefsStore::Open(dir.path())->Keys().empty());
    EXPECT_EQ(Log::Captured().size(), 1u);
    EXPECT_TRUE(ReadFileBytes(firstCopy) == firstBytes);
    EXPECT_TRUE(ReadFileBytes(File().string() + ".bad-2") == secondBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadStoreFileTest,
    ::testing::Values(
        BadFile{"GarbageBytes",
                [](const fs::path& f) {
                    // 15 characters of text and three control bytes make the 18; the padding takes
                    // the file past 4 KB, so it is not rejected merely for being short.
                    WriteFileBytes(f, std::string("not a database \x01\x02\x03", 18) + std::string(4096, '\x5a'));
                }},
        BadFile{"OtherTables",
                [](const fs::path& f) { MakeSqliteFile(f, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);"); }},
        BadFile{"WrongColumns", [](const fs::path& f) { MakeSqliteFile(f, "CREATE TABLE prefs(name TEXT, v);"); }},
        BadFile{"NoUniqueKey",
                [](const fs::path& f) { MakeSqliteFile(f, "CREATE TABLE prefs(key TEXT, type INTEGER, value);"); }},
        BadFile{"TruncatedDatabase",
                [](const fs::path& f) {
                    // The table has the right columns and 2000 rows, enough to spread over many
                    // pages, so the cut below removes real content and not just free space.
                    MakeSqliteFile(f,
                                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                   "value) WITHOUT ROWID; CREATE TABLE pad(x); "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                   "INSERT INTO prefs SELECT 'key' || i, 0, i FROM n;");
                    // Leaves 12388 bytes: the header and the first pages are intact, so the damage
                    // shows only when the store looks beyond them.
                    fs::resize_file(f, 4096 * 3 + 100);
                }},
        BadFile{"DirectoryInItsPlace", [](const fs::path& f) { fs::create_directory(f); }},
        BadFile{"PrefsIsAView",
                [](const fs::path& f) {
                    // A view answers the same SELECT as the table would, but cannot take inserts,
                    // so checking the column names alone would let it through.
                    MakeSqliteFile(f, "CREATE VIEW prefs AS SELECT 'Cash' AS key, 0 AS type, 1 AS value;");
                }},
        BadFile{"TriggerRewritesRows",
                [](const fs::path& f) {
                    // The table itself is correct. The trigger sets each inserted value to 0, so
                    // Cash saved as 5 would come back as 0 if this file were kept.
                    MakeSqliteFile(f,
                                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                   "value) WITHOUT ROWID; CREATE TRIGGER zero AFTER INSERT ON prefs "
                                   "BEGIN UPDATE prefs SET value = 0 WHERE key = new.key; END;");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, UnreadableEntriesAreSkippedAndTheRestKept) {
    // Two good rows and three bad ones: 9999999999 does not fit an int, 9 is not a known type, and
    // 'wrong' has type 2 but holds a number.
    MakeSqliteFile(File(),
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                   "INSERT INTO prefs VALUES('Cash', 0, 50), ('huge', 0, 9999999999), ('odd', 9, 1),"
                   "('wrong', 2, 5), ('f', 1, 2.5);");
    auto store = SqlitePrefsStore::Open(dir.path());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Cash", "f"}));
    EXPECT_EQ(store->GetFloat("f"), 2.5f);
    // One line covers the three skipped rows. The file as a whole is usable, so it stays where it
    // is.
    EXPECT_EQ(Log::Captured().size(), 1u);
    EXPECT_FALSE(fs::exists(File().string() + ".bad-1"));
}

TEST_F(SqlitePrefsStoreTest, FileLockedByAnotherProcessIsNotMovedAside) {
    { SqlitePrefsStore::Open(dir.path())->SetInt("Cash", 9); }
    // The temporary store above is closed at the end of its statement, so the lock taken here is
    // the one thing in the way of the next open.
    OtherConnection other(File());
    ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;"), SQLITE_OK);
    Log::ClearCapture();
    auto store = SqlitePrefsStore::Open(dir.path());
    // A busy file is not a damaged one: the store runs from memory, reports an error and leaves
    // the file alone, since its owner may still be writing.
    EXPECT_FALSE(store->Persistent());
    EXPECT_EQ(CountLogLines(LogLevel::Error), 1u);
    EXPECT_FALSE(fs::exists(File().string() + ".bad-1"));
    store->SetInt("Cash", 10);  // still usable for the run
    EXPECT_EQ(store->GetInt("Cash"), 10);
}

TEST_F(SqlitePrefsStoreTest, FailedWriteAnswersFalseStaysDirtyAndLandsWithTheNextWrite) {
    auto store = SqlitePrefsStore::Open(dir.path());
    store->SetInt("Cash", 1);
    {
        OtherConnection other(File());
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
        Log::ClearCapture();
        // False speaks of the disk only; the new value already answers reads for this run.
        EXPECT_FALSE(store->SetInt("Cash", 2));
        EXPECT_EQ(store->GetInt("Cash"), 2);
        EXPECT_FALSE(store->SetInt("Cash", 2));  // still not on disk, and not tried again per set
        // Still 1 after two refused sets: repeating an unchanged value does not start another
        // attempt, which would cost a wait on the lock each time.
        EXPECT_EQ(store->FailedWriteCount(), 1u);
        EXPECT_EQ(store->Status().unsaved, 1u);
        // rfind at position 0 checks the start of the text; the cause that follows is left open.
        EXPECT_EQ(store->Status().Text().rfind("1 value not yet saved", 0), 0u) << store->Status().Text();
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_EQ(Log::Captured().front().level, LogLevel::Error);
        other.Exec("ROLLBACK");
    }
    const std::uint64_t writes = store->WriteCount();
    EXPECT_TRUE(store->SetInt("Other", 7));  // the next write takes the waiting one along
    // Two writes for one call: the waiting Cash and the new Other.
    EXPECT_EQ(store->WriteCount(), writes + 2);
    EXPECT_EQ(store->Status().Text(), "writable");
    store->SetInt("Cash", 2);
    // Cash now matches the file, so setting 2 again is no longer a change.
    EXPECT_EQ(store->WriteCount(), writes + 2);
    // The folder must be given up before it can be opened again; reading through a new store
    // proves the values came from disk.
    store.reset();
    auto reopened = SqlitePrefsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetInt("Cash"), 2);
    EXPECT_EQ(reopened->GetInt("Other"), 7);
}

TEST_F(SqlitePrefsStoreTest, BatchCommitsOnceAndReadsItsOwnWrites) {
    auto store = SqlitePrefsStore::Open(dir.path());
    store->SetInt("Cash", 500);
    OtherConnection other(File());
    const long long before = other.DataVersion();
    const std::uint64_t writes = store->WriteCount();
    store->BeginBatch();
    store->SetInt("Cash", 100);
    store->BeginBatch();  // nested: only the outer end writes
    store->SetInt("SMG3", 1);
    // Delete and set again inside the batch: reads see the latest state, and the batch ends up
    // with just the final value of the key.
    store->DeleteKey("Cash");
    store->SetInt("Cash", 100);
    // The inner end reports success though nothing is stored yet; the outer end gives the real
    // answer.
    EXPECT_TRUE(store->EndBatch());
    EXPECT_EQ(store->GetInt("Cash"), 100);
    EXPECT_EQ(store->GetInt("SMG3"), 1);
    EXPECT_EQ(other.DataVersion(), before);  // nothing reached the file yet
    EXPECT_EQ(store->Status().unsaved, 2u);
    EXPECT_TRUE(store->EndBatch());
    EXPECT_NE(other.DataVersion(), before);
    // Counted per changed key and not per call: four changes inside the batch touch two keys, Cash
    // and SMG3.
    EXPECT_EQ(store->WriteCount(), writes + 2);
    EXPECT_EQ(store->Status().unsaved, 0u);
    store.reset();
    auto reopened = SqlitePrefsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetInt("Cash"), 100);
    EXPECT_EQ(reopened->GetInt("SMG3"), 1);
}

TEST_F(SqlitePrefsStoreTest, CheckpointsRunInTheBackgroundAndShutdownEmptiesTheLog) {
    auto store = SqlitePrefsStore::Open(dir.path());
    for (int i = 0; i < 20; ++i) store->SetInt("Cash", i);
    store->Save();
    // The checkpoint runs on its own schedule, so the test polls; the limit turns a missing
    // checkpoint into a failure instead of an endless wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (store->CheckpointCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(store->CheckpointCount(), 0u);
    store.reset();
    const fs::path wal = File().string() + "-wal";
    // SQLite may delete the write-ahead log on a clean close or leave it empty. Either way no
    // change is left outside the main file.
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
    EXPECT_EQ(SqlitePrefsStore::Open(dir.path())->GetInt("Cash"), 19);
}

// How the store meets a file it may read but not write. As root a mode bit does not stop
// writes, so those two kinds run only for a normal user; the injected kind runs for both.
struct ReadOnlyKind {
    const char* name;
    // Marks the kinds that depend on permission bits, which root passes over; for root they would
    // test an ordinary writable store.
    bool needsNonRoot;
    // undo must restore enough rights for the reopen below, for the next kind, and for the removal
    // of the folder.
    std::function<void(const fs::path&dir, const fs::path&file)> apply, undo;
};

TEST_F(SqlitePrefsStoreTest, ReadOnlyStoreIsReadAndKeptNeverMovedAside) {
    const ReadOnlyKind kinds[] = {
        {"injected", false, [](const fs::path&, const fs::path&) { SetPrefsFault(PrefsFault::ReadOnly); },
         [](const fs::path&, const fs::path&) { SetPrefsFault(PrefsFault::None); }},
        {"read-only file", true, [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms::owner_read); },
         [](const fs::path&, const fs::path& f) {
             fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"read-only folder", true,
         [](const fs::path& d, const fs::path&) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); },
         [](const fs::path& d, const fs::path&) { fs::permissions(d, fs::perms::owner_all); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        if (kind.needsNonRoot && geteuid() == 0) continue;
        // Each kind starts from an empty folder, so a leftover of the one before cannot hide a
        // difference.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        {
            auto store = SqlitePrefsStore::Open(dir.path());
            store->SetInt("Cash", 9);
            store->SetString("InfiniteMode", "Yes");
        }
        // Taken after the first store has closed and before write access goes, so it is the state
        // that must come back byte for byte.
        const std::string bytes = ReadFileBytes(File());
        kind.apply(dir.path(), File());
        Log::ClearCapture();
        {
            auto store = SqlitePrefsStore::Open(dir.path());
            EXPECT_EQ(store->GetInt("Cash"), 9);
            EXPECT_EQ(store->GetString("InfiniteMode"), "Yes");
            EXPECT_FALSE(store->Status().writable);
            EXPECT_EQ(store->Status().Text().rfind("read-only because", 0), 0u) << store->Status().Text();
            EXPECT_FALSE(store->SetInt("Cash", 10));  // kept for the run, and said so
            EXPECT_EQ(store->GetInt("Cash"), 10);
            EXPECT_EQ(store->Status().unsaved, 1u);
            EXPECT_EQ(CountLogLines(LogLevel::Warning), 1u);
        }
        // Comes before the last checks because they open the store normally again.
        kind.undo(dir.path(), File());
        EXPECT_FALSE(fs::exists(File().string() + ".bad-1"));
        EXPECT_TRUE(ReadFileBytes(File()) == bytes);
        // The 10 set during the read-only run was for that run alone; the file still says 9.
        EXPECT_EQ(SqlitePrefsStore::Open(dir.path())->GetInt("Cash"), 9);
    }
}

TEST_F(SqlitePrefsStoreTest, FullDiskKeepsEveryChangeAndLandsThemWhenSpaceReturns) {
    auto store = SqlitePrefsStore::Open(dir.path());
    store->SetInt("Cash", 900);
    // From here on commits fail although the file stays open and writable, which is why the status
    // below must still say writable.
    SetPrefsFault(PrefsFault::DiskFull);
    store->BeginBatch();
    store->SetInt("Cash", 400);
    store->SetInt("PLUSER", 1);
    EXPECT_FALSE(store->EndBatch());
    EXPECT_FALSE(store->SetInt("Level", 3));
    EXPECT_FALSE(store->DeleteKey("Cash"));
    store->Save();  // an attempt of its own; the disk is still full
    EXPECT_TRUE(store->Status().writable);
    // Counts keys and not calls: Cash (set, then deleted), PLUSER and Level. A deletion that has
    // not reached the disk is unsaved too.
    EXPECT_EQ(store->Status().unsaved, 3u);
    EXPECT_EQ(store->Status().Text().rfind("3 values not yet saved (", 0), 0u) << store->Status().Text();
    EXPECT_EQ(CountLogLines(LogLevel::Error), 1u);  // one report for one cause
    // The pending delete already holds for reads, although the file still has Cash at 900.
    EXPECT_FALSE(store->HasKey("Cash"));

    // Space comes back: the runtime's retry (about once a second) writes the lot.
    SetPrefsFault(PrefsFault::None);
    store->RetryUnsaved();
    EXPECT_EQ(store->Status().unsaved, 3u);  // too soon after the last attempt
    // Just over the store's one-second pause between attempts, so the next retry is let through.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    store->RetryUnsaved();
    EXPECT_EQ(store->Status().Text(), "writable");
    store.reset();
    auto reopened = SqlitePrefsStore::Open(dir.path());
    // Cash is absent, so the delayed delete was written along with the two sets and the old 900
    // did not come back.
    EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"Level", "PLUSER"}));
    EXPECT_EQ(reopened->GetInt("Level"), 3);
}

TEST_F(SqlitePrefsStoreTest, OneStoreAtATimePerDataFolder) {
    auto first = SqlitePrefsStore::Open(dir.path());
    first->SetInt("Cash", 3);
    Log::ClearCapture();
    {
        auto second = SqlitePrefsStore::Open(dir.path());
        EXPECT_TRUE(second->Status().folderInUse);
        EXPECT_FALSE(second->Status().writable);
        // The second store does not even show the first one's values, so nobody can take it for
        // the real store; folderInUse tells the caller why.
        EXPECT_TRUE(second->Keys().empty());
        // Must stop the test on a wrong count, because the next line takes the front of the
        // captured log.
        ASSERT_EQ(CountLogLines(LogLevel::Error), 1u);
        EXPECT_NE(Log::Captured().front().text.find(dir.path().string()), std::string::npos);
    }
    // Closing the first store gives the folder free, and the value it wrote is still there after
    // the refused second open.
    first.reset();
    auto third = SqlitePrefsStore::Open(dir.path());
    EXPECT_FALSE(third->Status().folderInUse);
    EXPECT_EQ(third->GetInt("Cash"), 3);
}

}  // namespace
}  // namespace engine
