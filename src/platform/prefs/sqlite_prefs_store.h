// The preference store on disk: one SQLite file in the data directory.
//
// Every set is its own autocommit transaction in WAL mode with synchronous=NORMAL, so a
// value survives the process being killed the moment the set returns (not a power cut,
// which the game never promised). Reads come from an in-memory copy. A set that leaves
// the value and type as they are writes nothing, so the game may set the same key every
// frame. Checkpoints are what make WAL commits stall (one can take 15 ms), so the game
// thread's connection never checkpoints: a background thread with its own connection
// copies the log back into the database, passively, when it grows or every second.
//
// A store file that cannot be used is never deleted or overwritten: it is moved aside as
// prefs.sqlite.bad-<n> and the run starts empty. A change is written by the set that makes
// it, or by the end of the batch it belongs to; a write that fails keeps every changed key
// dirty, and the next write (or the runtime's retry, about once a second) writes all dirty
// keys in one transaction, so the keys of one batch still land together.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>

#include "platform/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore : public PrefsStore {
public:
    static constexpr const char* FileName = "prefs.sqlite";
    // Held (flock) by the run that owns the data folder.
    static constexpr const char* LockFileName = "prefs.lock";

    // Never fails: when no file can be used, the store logs why and keeps values for
    // this run only (Persistent() is false). A file it may read but not write gives the
    // run its values, read-only; a data folder held by another run gives nothing, and
    // Status().folderInUse tells the caller to refuse to start.
    static std::shared_ptr<SqlitePrefsStore> Open(const std::filesystem::path& dataDir);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool HasKey(const std::string& key) override { return table_.Has(key); }
    int GetInt(const std::string& key, int def = 0) override { return table_.GetInt(key, def); }
    float GetFloat(const std::string& key, float def = 0.0f) override { return table_.GetFloat(key, def); }
    std::string GetString(const std::string& key, const std::string& def = "") override {
        return table_.GetString(key, def);
    }
    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    void Save() override;  // retries dirty keys and asks for a checkpoint; never waits for it
    std::vector<std::string> Keys() override { return table_.SortedKeys(); }

    void BeginBatch() override { ++batchDepth_; }
    bool EndBatch() override;
    PrefsStatus Status() const override;
    void RetryUnsaved() override;

    // Test-only crash point: the process exits with kCrashExitCode, as if killed, right
    // after the given number of further write statements (each set, delete and commit),
    // counted across every store of the process. 0 turns it off.
    static constexpr int kCrashExitCode = 86;
    static void CrashAfterWritesForTest(int writes);

    const std::filesystem::path& Path() const { return path_; }
    bool Persistent() const { return db_ != nullptr; }
    // Statements committed to the file by this store (sets and deletes that changed something).
    std::uint64_t WriteCount() const { return writes_.load(std::memory_order_relaxed); }
    std::uint64_t FailedWriteCount() const { return failedWrites_; }
    std::uint64_t CheckpointCount() const { return checkpoints_.load(std::memory_order_relaxed); }

private:
    explicit SqlitePrefsStore(std::filesystem::path path);

    enum class OpenResult { Ok, ReadOnly, BadFile, Failed };
    bool LockFolder(const std::filesystem::path& dataDir);
    OpenResult TryOpen(std::string& reason);
    OpenResult OpenReadOnly(const std::string& why, std::string& reason);
    OpenResult ReadStore(std::string& reason, bool& hasPrefs, int& skipped);
    OpenResult CheckSchema(std::string& reason, bool& hasPrefs);
    OpenResult Classify(int code, std::string& reason);
    OpenResult PrepareStatements(std::string& reason);
    bool LoadRows(std::string& reason, int& skipped);
    void CloseDb();
    void MoveAsideAndReopen(const std::string& reason);
    void KeepForRunOnly(const std::string& why);

    template <class T>
    bool Set(const std::string& key, const T& value);
    // Writes every dirty key (and a pending delete-all) in one transaction.
    bool Flush();
    bool WriteKey(const std::string& key);
    template <class T>
    bool WriteValue(const std::string& key, const T& value);
    bool Step(sqlite3_stmt* stmt);
    bool Exec(const char* sql);
    void NoteFailure(const std::string& what);

    void StartCheckpointer();
    void StopCheckpointer();
    void RunCheckpointer();
    void RequestCheckpoint();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    std::filesystem::path path_;
    PrefsTable table_;
    // Keys whose copy on disk may differ from memory: changed inside an open batch, or
    // not yet written after a failure. Empty between writes in a healthy run.
    std::unordered_set<std::string> dirty_;
    bool deleteAllPending_ = false;
    int batchDepth_ = 0;
    std::string lastError_;    // empty once everything has landed
    std::string openProblem_;  // why the store has no writable file
    bool readOnly_ = false;
    bool inUse_ = false;
    int lockFd_ = -1;
    std::chrono::steady_clock::time_point lastAttempt_{};

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    bool wal_ = false;

    std::atomic<std::uint64_t> writes_{0};
    std::uint64_t failedWrites_ = 0;
    std::atomic<std::uint64_t> checkpoints_{0};
    std::atomic<bool> checkpointerFailed_{false};
    bool checkpointerFailureLogged_ = false;

    std::thread checkpointer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> requested_{false};
    int nextRequestPages_ = 0;  // game thread only
};

// The store a real run uses: dataDir/prefs.sqlite, the directory created when missing.
std::shared_ptr<PrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir);

// The data folder of the current preference store when it is a file on disk; nothing for an
// in-memory store (or one that fell back to memory). Files kept beside the store (the last
// good configuration documents, the analytics events) go there.
std::optional<std::filesystem::path> PersistentStoreFolder();

}  // namespace engine
