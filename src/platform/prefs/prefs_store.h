// The preference store: the only state the game keeps between runs. Integers, floats and
// strings live under case-sensitive keys; each key holds one type at a time, and a typed
// read of a key that holds another type gets the caller's default, the way the original
// engine's store behaves. The game reaches it through the static `PlayerPrefs` facade;
// the concrete store (in memory for tests, SQLite on disk for real runs) is chosen by
// whoever starts the run.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// Index order matters: it is the type code persisted by the disk store.
using PrefValue = std::variant<int, float, std::string>;

// Same type and same bits: a float is compared by its bits so that NaN and -0 count as
// values of their own rather than silently matching (or never matching) the stored one.
bool SamePrefValue(const PrefValue& a, const PrefValue& b);

template <class T>
bool SamePrefBits(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>)
        return std::memcmp(&a, &b, sizeof(float)) == 0;
    else
        return a == b;
}

// What a front end tells the player about the store: whether progress reaches the disk at
// all, and how many changed values are still waiting to be written.
struct PrefsStatus {
    bool writable = true;
    bool folderInUse = false;  // another run owns the data folder: this one must not start
    std::string reason;        // why the store is read-only, or the last write error
    std::size_t unsaved = 0;   // changed values not yet on disk
    // "writable", "read-only because ..." or "N values not yet saved (...)".
    std::string Text() const;
    bool AllSaved() const { return writable && unsaved == 0; }
};

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual bool HasKey(const std::string& key) = 0;
    virtual int GetInt(const std::string& key, int def = 0) = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") = 0;

    // Each write answers whether the change is durable (inside a batch: whether it was
    // accepted; the batch's end answers for the disk). A false answer never loses the
    // value: reads see it at once and the store keeps trying to write it.
    virtual bool SetInt(const std::string& key, int value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;

    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    // Every set is already durable when it returns; Save only exists because the game
    // calls it at moments where the original engine flushed.
    virtual void Save() = 0;

    // Sorted, so listings (the `drive` tool) are stable.
    virtual std::vector<std::string> Keys() = 0;

    // Batches nest; the writes of the outermost one land on the disk together or not at all.
    // Use PrefsBatch rather than these.
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }

    virtual PrefsStatus Status() const { return {}; }
    // Called once a frame by the runtime: a store with values that failed to land tries
    // them again (at most about once a second).
    virtual void RetryUnsaved() {}
};

// The typed map both stores read from. Reads never allocate: the caller's key is looked up
// as is, and only a string read copies its result.
class PrefsTable {
public:
    const PrefValue* Find(const std::string& key) const;
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    int GetInt(const std::string& key, int def) const;
    float GetFloat(const std::string& key, float def) const;
    std::string GetString(const std::string& key, const std::string& def) const;

    // True when the key's type or value changed (or it was absent). Comparing before
    // building a value keeps an unchanged string set free of allocations.
    template <class T>
    bool Put(const std::string& key, const T& value) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(key, PrefValue(std::in_place_type<T>, value));
            return true;
        }
        if (const T* current = std::get_if<T>(&it->second); current && SamePrefBits(*current, value)) return false;
        it->second.template emplace<T>(value);
        return true;
    }
    bool Erase(const std::string& key) { return values_.erase(key) != 0; }
    void Clear() { values_.clear(); }
    bool Empty() const { return values_.empty(); }
    std::size_t Size() const { return values_.size(); }
    std::vector<std::string> SortedKeys() const;

private:
    std::unordered_map<std::string, PrefValue> values_;
};

class MemoryPrefsStore : public PrefsStore {
public:
    bool HasKey(const std::string& key) override { return table_.Has(key); }
    int GetInt(const std::string& key, int def = 0) override { return table_.GetInt(key, def); }
    float GetFloat(const std::string& key, float def = 0.0f) override { return table_.GetFloat(key, def); }
    std::string GetString(const std::string& key, const std::string& def = "") override {
        return table_.GetString(key, def);
    }
    bool SetInt(const std::string& key, int value) override { return table_.Put(key, value), true; }
    bool SetFloat(const std::string& key, float value) override { return table_.Put(key, value), true; }
    bool SetString(const std::string& key, const std::string& value) override { return table_.Put(key, value), true; }
    bool DeleteKey(const std::string& key) override { return table_.Erase(key), true; }
    bool DeleteAll() override { return table_.Clear(), true; }
    void Save() override {}
    std::vector<std::string> Keys() override { return table_.SortedKeys(); }

private:
    PrefsTable table_;
};

// The facade the game calls. A new run (ClassStateRegistry::ResetAll) drops back to a
// fresh in-memory store, so a test can never touch the disk or see an earlier test's keys
// by accident; a run that wants the disk store sets it after the run has started.
class PlayerPrefs {
public:
    static void SetStore(std::shared_ptr<PrefsStore> store);
    static PrefsStore& Store();

    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(const std::string& key, float def = 0.0f) { return Store().GetFloat(key, def); }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return Store().GetString(key, def);
    }
    static bool SetInt(const std::string& key, int value) { return Store().SetInt(key, value); }
    static bool SetFloat(const std::string& key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(const std::string& key, const std::string& value) { return Store().SetString(key, value); }
    static bool DeleteKey(const std::string& key) { return Store().DeleteKey(key); }
    static bool DeleteAll() { return Store().DeleteAll(); }
    static void Save() { Store().Save(); }
    static PrefsStatus Status() { return Store().Status(); }
    static std::shared_ptr<PrefsStore> Shared();
};

// A scope whose writes through PlayerPrefs reach the disk together or not at all; reads in
// the scope see its own writes. A purchase (cash and ownership) is the typical use:
//
//     engine::PrefsBatch batch;
//     GameConfiguration::setTotalCash(cash - price);
//     PlayerPrefs::SetInt(code, 1);
//     // both land when `batch` ends (or at batch.Commit())
//
// Batches nest: only the outermost one writes. There is no rollback of memory: the game
// never throws, so every batch it starts completes; a batch the disk refused stays in memory
// and is written whole by a later attempt.
class PrefsBatch {
public:
    PrefsBatch();
    ~PrefsBatch() { Commit(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;
    // Ends the batch early; true when its writes are durable. Later calls repeat the answer.
    bool Commit();

private:
    std::shared_ptr<PrefsStore> store_;
    bool open_ = true;
    bool landed_ = true;
};

}  // namespace engine
