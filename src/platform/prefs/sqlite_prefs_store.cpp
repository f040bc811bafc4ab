// SQLite realisation of the preference store; see the header for the durability and
// stall-free design. Only the game thread touches db_ and its statements; the
// checkpointer thread owns its own connection and shares nothing else but atomics.
#include "platform/prefs/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/net/url_text.h"
#include "platform/prefs/prefs_faults.h"

namespace engine {
namespace {

// Type codes in the file are the PrefValue alternatives' indices.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kStringType = 2;

// A quarter of a MiB of log at our 1 KiB pages: large enough that checkpoints are rare,
// small enough that one never has much to copy.
constexpr int kCheckpointPages = 256;
constexpr auto kCheckpointInterval = std::chrono::seconds(1);
constexpr auto kRetryInterval = std::chrono::seconds(1);

// Test-only: the process ends (as a kill would end it) right after this many writes.
std::atomic<int> gCrashAfterWrites{0};

void CountWriteForCrashPoint() {
    if (gCrashAfterWrites.load(std::memory_order_relaxed) > 0 && gCrashAfterWrites.fetch_sub(1) == 1)
        _exit(SqlitePrefsStore::kCrashExitCode);
}

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string Quote(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// A path as a file: address, for opening with URI options.
std::string UriPath(const std::filesystem::path& p) { return PercentEncoded(p.string(), "/"); }

std::string ErrorText(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// The first free name beside the bad file; an earlier bad copy is never overwritten.
std::filesystem::path NextBadPath(const std::filesystem::path& path) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = path;
        candidate += ".bad-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
}

bool BindValue(sqlite3_stmt* stmt, int index, int value) { return sqlite3_bind_int(stmt, index, value) == SQLITE_OK; }
bool BindValue(sqlite3_stmt* stmt, int index, float value) {
    return sqlite3_bind_double(stmt, index, value) == SQLITE_OK;
}
bool BindValue(sqlite3_stmt* stmt, int index, const std::string& value) {
    return sqlite3_bind_text64(stmt, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

template <class T>
constexpr int TypeCode() {
    if constexpr (std::is_same_v<T, int>)
        return kIntType;
    else if constexpr (std::is_same_v<T, float>)
        return kFloatType;
    else
        return kStringType;
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path) : path_(std::move(path)) {}

std::shared_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::filesystem::path& dataDir) {
    std::shared_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(dataDir / FileName));
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        store->KeepForRunOnly("the data directory " + Quote(dataDir) + " could not be created (" + ec.message() + ")");
        return store;
    }
    if (!store->LockFolder(dataDir)) return store;
    std::string reason;
    switch (store->TryOpen(reason)) {
        case OpenResult::Ok:
        case OpenResult::ReadOnly: break;
        case OpenResult::BadFile: store->MoveAsideAndReopen(reason); break;
        case OpenResult::Failed:
            store->CloseDb();
            store->KeepForRunOnly(Quote(store->path_) + " could not be opened (" + reason + ")");
            break;
    }
    if (store->db_ && store->wal_) store->StartCheckpointer();
    return store;
}

std::shared_ptr<PrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir) {
    ApplyPrefsFaultFromEnvironment();
    return SqlitePrefsStore::Open(dataDir);
}

SqlitePrefsStore::~SqlitePrefsStore() {
    StopCheckpointer();
    if (db_ && wal_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    CloseDb();
    if (lockFd_ >= 0) close(lockFd_);
}

bool SqlitePrefsStore::LockFolder(const std::filesystem::path& dataDir) {
    const std::filesystem::path lockPath = dataDir / LockFileName;
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder the run may not write still gets its lock when the file is there; without
    // one the store is read-only anyway, so no earnings can be lost to a second run.
    if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        if (err != EWOULDBLOCK) return true;
        inUse_ = true;
        openProblem_ = "another run is using the data folder " + Quote(dataDir);
        Log::Error("Prefs: " + openProblem_ + "; one run at a time may use it");
        return false;
    }
    lockFd_ = fd;
    return true;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen(std::string& reason) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
    if (existed && !std::filesystem::is_regular_file(std::filesystem::status(path_, ec))) {
        reason = "it is not a file";
        return OpenResult::BadFile;
    }
    // A file or folder that may not be written is read, never moved aside: it is not broken.
    std::string readOnlyWhy;
    if (existed && access(path_.c_str(), W_OK) != 0)
        readOnlyWhy = std::string("the file cannot be written (") + std::strerror(errno) + ")";
    else if (access(path_.parent_path().c_str(), W_OK) != 0)
        readOnlyWhy = std::string("its folder cannot be written (") + std::strerror(errno) + ")";
    if (readOnlyWhy.empty()) {
        const int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            reason = ErrorText(db_, rc);
            CloseDb();
            if (!existed) return OpenResult::Failed;
            readOnlyWhy = "it cannot be opened for writing (" + reason + ")";
        } else if (sqlite3_db_readonly(db_, "main") == 1) {
            CloseDb();
            readOnlyWhy = "the file cannot be written";
        }
    }
    if (!readOnlyWhy.empty()) {
        if (!existed) {
            reason = readOnlyWhy;
            return OpenResult::Failed;
        }
        return OpenReadOnly(readOnlyWhy, reason);
    }
    sqlite3_extended_result_codes(db_, 0);

    bool hasPrefs = false;
    int skipped = 0;
    if (OpenResult r = ReadStore(reason, hasPrefs, skipped); r != OpenResult::Ok) return r;
    if (hasPrefs)
        if (OpenResult r = PrepareStatements(reason); r != OpenResult::Ok) return r;

    // Small pages keep the bytes each commit appends to the log small; the size can only
    // be chosen while the file is still empty and before the journal switch.
    if (!hasPrefs && sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Classify(sqlite3_errcode(db_), reason);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* mode = sqlite3_column_text(stmt, 0);
        wal_ = mode && std::string(reinterpret_cast<const char*>(mode)) == "wal";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return Classify(rc, reason);
    if (!wal_) Log::Warning("Prefs: " + Quote(path_) + " cannot use a write-ahead log; every set writes the file");

    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=4194304;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, reason);
    if (!hasPrefs) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Classify(rc, reason);
        if (OpenResult r = PrepareStatements(reason); r != OpenResult::Ok) return r;
    }
    if (skipped > 0)
        Log::Warning("Prefs: ignored " + std::to_string(skipped) + " unreadable entries in " + Quote(path_));
    sqlite3_wal_hook(db_, &SqlitePrefsStore::OnWalCommit, this);
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::OpenReadOnly(const std::string& why, std::string& reason) {
    // Reading a store in write-ahead mode needs its shared index beside it; where that cannot
    // be made either, the file is read as it stands (a log left by a killed run is skipped).
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = "file:" + UriPath(path_) + "?" + mode;
        int rc =
            sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        bool hasPrefs = false;
        int skipped = 0;
        OpenResult r = OpenResult::Failed;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 0);
            r = ReadStore(reason, hasPrefs, skipped);
        } else {
            reason = ErrorText(db_, rc);
        }
        CloseDb();
        if (r == OpenResult::Ok) {
            readOnly_ = true;
            openProblem_ = Quote(path_) + ": " + why;
            Log::Warning("Prefs: " + openProblem_ + "; the game starts from its values, and changes are kept " +
                         "for this run only");
            return OpenResult::ReadOnly;
        }
        table_.Clear();
        if (r == OpenResult::BadFile) return r;
    }
    return OpenResult::Failed;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Classify(int code, std::string& reason) {
    reason = ErrorText(db_, code);
    // A lock held by another process says nothing about the file's health: never move a
    // good store aside because of it.
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT ? OpenResult::BadFile
                                                                                    : OpenResult::Failed;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::ReadStore(std::string& reason, bool& hasPrefs, int& skipped) {
    // Only reads, so a file found unusable is moved aside with exactly the bytes it had.
    if (OpenResult r = CheckSchema(reason, hasPrefs); r != OpenResult::Ok) return r;
    if (hasPrefs && !LoadRows(reason, skipped)) {
        table_.Clear();
        const int code = sqlite3_errcode(db_);
        return code == SQLITE_ERROR ? OpenResult::BadFile : Classify(code, reason);
    }
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::CheckSchema(std::string& reason, bool& hasPrefs) {
    // Ours is exactly one table, "prefs", with its columns. A view of that name, a trigger
    // that rewrites rows, or any other table means the file belongs to something else, and
    // writing our values into it could not be trusted.
    sqlite3_stmt* stmt = nullptr;
    std::string foreign;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(stmt, 0);
        const auto* n = sqlite3_column_text(stmt, 1);
        const std::string type = t ? reinterpret_cast<const char*>(t) : "";
        const std::string name = n ? reinterpret_cast<const char*>(n) : "";
        rc = SQLITE_OK;
        if (type == "table" && name == "prefs")
            hasPrefs = true;
        else if (name.rfind("sqlite_", 0) == 0)
            continue;  // SQLite's own (statistics, key indexes)
        else if (foreign.empty())
            foreign = type + " \"" + name + "\"";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Classify(rc, reason);
    if (!foreign.empty()) {
        reason = "it holds a " + foreign + (hasPrefs ? " beside the preference table" : " and no preference table");
        return OpenResult::BadFile;
    }
    if (!hasPrefs) return OpenResult::Ok;

    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* n = sqlite3_column_text(stmt, 0);
        columns.emplace_back(n ? reinterpret_cast<const char*>(n) : "");
        if (columns.back() == "key" && sqlite3_column_int(stmt, 1) == 1) keyIsPrimary = true;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Classify(rc, reason);
    if (columns != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary) {
        reason = "the preference table has the wrong layout";
        return OpenResult::BadFile;
    }
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::PrepareStatements(std::string& reason) {
    // Preparing the writes proves the table has the columns and the unique key they need.
    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &deleteOne_,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr) == SQLITE_OK)
        return OpenResult::Ok;
    const int code = sqlite3_errcode(db_);
    reason =
        std::string(code == SQLITE_ERROR ? "the preference table has the wrong layout: " : "") + sqlite3_errmsg(db_);
    return code == SQLITE_ERROR || code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenResult::BadFile
                                                                                   : OpenResult::Failed;
}

bool SqlitePrefsStore::LoadRows(std::string& reason, int& skipped) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = std::string("the preference table has the wrong layout (") + sqlite3_errmsg(db_) + ")";
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
            ++skipped;
            continue;
        }
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        if (type == kIntType && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v < INT_MIN || v > INT_MAX) {
                ++skipped;
                continue;
            }
            table_.Put(key, static_cast<int>(v));
        } else if (type == kFloatType && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            table_.Put(key, static_cast<float>(sqlite3_column_double(stmt, 2)));
        } else if (type == kFloatType && storage == SQLITE_NULL) {
            // SQLite binds a NaN as NULL; it is the only float that comes back that way.
            table_.Put(key, std::numeric_limits<float>::quiet_NaN());
        } else if (type == kStringType && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            table_.Put(key, std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

void SqlitePrefsStore::CloseDb() {
    for (sqlite3_stmt* stmt : {upsert_, deleteOne_, deleteAll_, begin_, commit_}) sqlite3_finalize(stmt);
    upsert_ = deleteOne_ = deleteAll_ = begin_ = commit_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    wal_ = false;
}

void SqlitePrefsStore::MoveAsideAndReopen(const std::string& reason) {
    CloseDb();
    table_.Clear();
    const std::filesystem::path bad = NextBadPath(path_);
    std::error_code ec;
    std::filesystem::rename(path_, bad, ec);
    if (ec) {
        KeepForRunOnly(Quote(path_) + " is not a usable preference store (" + reason +
                       ") and could not be moved aside (" + ec.message() + ")");
        return;
    }
    // The log and index beside a bad file belong to it; left behind, SQLite would replay
    // the old log into the fresh file.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path_;
        side += suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(side, ec))) continue;
        std::filesystem::path sideBad = bad;
        sideBad += suffix;
        std::filesystem::rename(side, sideBad, ec);
    }
    Log::Warning("Prefs: " + Quote(path_) + " is not a usable preference store (" + reason + "); moved it to " +
                 Quote(bad) + " and started with empty preferences");
    std::string again;
    if (TryOpen(again) != OpenResult::Ok) {
        CloseDb();
        table_.Clear();
        KeepForRunOnly(Quote(path_) + " could not be created (" + again + ")");
    }
}

void SqlitePrefsStore::KeepForRunOnly(const std::string& why) {
    openProblem_ = why;
    Log::Error("Prefs: " + why + "; preferences are kept for this run only");
}

template <class T>
bool SqlitePrefsStore::Set(const std::string& key, const T& value) {
    const bool changed = table_.Put(key, value);
    if (batchDepth_ > 0) {
        if (changed) dirty_.insert(key);
        return true;
    }
    // An unchanged value writes nothing, not even while earlier changes wait for the disk
    // (a set repeated every frame would hammer a full disk); the runtime's retry takes
    // care of those.
    if (!changed) return dirty_.count(key) == 0 && !deleteAllPending_;
    if (db_ && dirty_.empty() && !deleteAllPending_) {
        // The usual set: nothing waits, so it is written alone, with no bookkeeping to allocate.
        if (WriteKey(key)) {
            writes_.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
        const std::string error = sqlite3_errmsg(db_);
        dirty_.insert(key);
        lastAttempt_ = std::chrono::steady_clock::now();
        NoteFailure(error);
        return false;
    }
    dirty_.insert(key);
    return Flush();
}

bool SqlitePrefsStore::SetInt(const std::string& key, int value) { return Set(key, value); }
bool SqlitePrefsStore::SetFloat(const std::string& key, float value) { return Set(key, value); }
bool SqlitePrefsStore::SetString(const std::string& key, const std::string& value) { return Set(key, value); }

bool SqlitePrefsStore::DeleteKey(const std::string& key) {
    if (!table_.Erase(key)) return dirty_.count(key) == 0 && !deleteAllPending_;
    dirty_.insert(key);
    if (batchDepth_ > 0) return true;
    return Flush();
}

bool SqlitePrefsStore::DeleteAll() {
    // The main menu's development switch deletes everything every frame; an empty store
    // must not turn that into a write per frame.
    if (table_.Empty() && dirty_.empty() && !deleteAllPending_) return true;
    table_.Clear();
    dirty_.clear();
    deleteAllPending_ = true;
    if (batchDepth_ > 0) return true;
    return Flush();
}

bool SqlitePrefsStore::EndBatch() {
    if (batchDepth_ == 0) return true;
    if (--batchDepth_ > 0) return true;
    return Flush();
}

bool SqlitePrefsStore::Flush() {
    if (dirty_.empty() && !deleteAllPending_) return true;
    lastAttempt_ = std::chrono::steady_clock::now();
    if (!db_) return false;
    const std::size_t ops = dirty_.size() + (deleteAllPending_ ? 1 : 0);
    // One change is its own transaction; several share one, so they land together.
    const bool transaction = ops > 1;
    bool ok = !transaction || Step(begin_);
    if (ok && deleteAllPending_) ok = Step(deleteAll_);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) ok = WriteKey(*it);
    if (ok && transaction) ok = Step(commit_);
    if (!ok) {
        const std::string error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
        NoteFailure(error);
        return false;
    }
    writes_.fetch_add(ops, std::memory_order_relaxed);
    dirty_.clear();
    deleteAllPending_ = false;
    if (!lastError_.empty()) {
        Log::Info("Prefs: every waiting change reached " + Quote(path_));
        lastError_.clear();
    }
    return true;
}

bool SqlitePrefsStore::WriteKey(const std::string& key) {
    const PrefValue* value = table_.Find(key);
    if (!value) {
        if (!BindValue(deleteOne_, 1, key)) {
            sqlite3_reset(deleteOne_);
            return false;
        }
        return Step(deleteOne_);
    }
    return std::visit([&](const auto& v) { return WriteValue(key, v); }, *value);
}

template <class T>
bool SqlitePrefsStore::WriteValue(const std::string& key, const T& value) {
    if (!BindValue(upsert_, 1, key) || sqlite3_bind_int(upsert_, 2, TypeCode<T>()) != SQLITE_OK ||
        !BindValue(upsert_, 3, value)) {
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        return false;
    }
    return Step(upsert_);
}

bool SqlitePrefsStore::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    // Bound texts point into the caller's strings; drop them before those go away.
    sqlite3_clear_bindings(stmt);
    if (checkpointerFailed_.load(std::memory_order_relaxed) && !checkpointerFailureLogged_) {
        checkpointerFailureLogged_ = true;
        Log::Warning("Prefs: the background checkpoint of " + Quote(path_) +
                     " could not start; its write-ahead log will grow until the game ends");
    }
    if (rc != SQLITE_DONE) return false;
    if (stmt != begin_) CountWriteForCrashPoint();
    return true;
}

bool SqlitePrefsStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void SqlitePrefsStore::NoteFailure(const std::string& error) {
    ++failedWrites_;
    // A full disk fails every attempt the same way: say it once, and again when it changes.
    if (error != lastError_)
        Log::Error("Prefs: could not write " + std::to_string(dirty_.size() + (deleteAllPending_ ? 1 : 0)) +
                   " changed values to " + Quote(path_) + " (" + error +
                   "); they are kept and written again until they land");
    lastError_ = error;
}

void SqlitePrefsStore::RetryUnsaved() {
    if ((dirty_.empty() && !deleteAllPending_) || batchDepth_ > 0 || !db_) return;
    if (std::chrono::steady_clock::now() - lastAttempt_ < kRetryInterval) return;
    Flush();
}

PrefsStatus SqlitePrefsStore::Status() const {
    PrefsStatus status;
    status.writable = db_ != nullptr;
    status.folderInUse = inUse_;
    status.reason = status.writable ? lastError_ : openProblem_;
    status.unsaved = dirty_.size() + (deleteAllPending_ ? 1 : 0);
    return status;
}

void SqlitePrefsStore::Save() {
    if (batchDepth_ == 0) Flush();
    if (checkpointer_.joinable()) RequestCheckpoint();
}

// ---- background checkpoints ----

void SqlitePrefsStore::CrashAfterWritesForTest(int writes) { gCrashAfterWrites.store(writes); }

void SqlitePrefsStore::StartCheckpointer() {
    checkpointer_ = std::thread([this] { RunCheckpointer(); });
}

void SqlitePrefsStore::StopCheckpointer() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    checkpointer_.join();
}

void SqlitePrefsStore::RequestCheckpoint() {
    if (requested_.exchange(true)) return;
    { std::lock_guard<std::mutex> lock(mutex_); }
    wake_.notify_one();
}

int SqlitePrefsStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    // Under a burst of sets the log can outrun a passive checkpoint and stay long; asking
    // again only every further stretch keeps the game thread from waking the checkpointer
    // on every commit.
    auto* store = static_cast<SqlitePrefsStore*>(self);
    if (pages < kCheckpointPages) {
        store->nextRequestPages_ = kCheckpointPages;
    } else if (pages >= store->nextRequestPages_) {
        store->nextRequestPages_ = pages + kCheckpointPages;
        store->RequestCheckpoint();
    }
    return SQLITE_OK;
}

void SqlitePrefsStore::RunCheckpointer() {
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(conn);
        checkpointerFailed_.store(true, std::memory_order_relaxed);
        return;
    }
    std::uint64_t checkpointedWrites = writes_.load(std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, kCheckpointInterval, [&] { return stop_ || requested_.load(); });
        if (stop_) break;
        const std::uint64_t writes = writes_.load(std::memory_order_relaxed);
        const bool requested = requested_.exchange(false);
        if (!requested && writes == checkpointedWrites) continue;
        lock.unlock();
        // PASSIVE never waits on the game thread's writer; whatever it cannot copy now is
        // copied next time.
        if (sqlite3_wal_checkpoint_v2(conn, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK) {
            checkpoints_.fetch_add(1, std::memory_order_relaxed);
            checkpointedWrites = writes;
        }
        lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(conn);
}

std::optional<std::filesystem::path> PersistentStoreFolder() {
    auto* sqlite = dynamic_cast<SqlitePrefsStore*>(&PlayerPrefs::Store());
    if (!sqlite || !sqlite->Persistent()) return std::nullopt;
    return sqlite->Path().parent_path();
}

}  // namespace engine
