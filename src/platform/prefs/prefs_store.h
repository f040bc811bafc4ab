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
    if constexpr (std::is_same_v<T, float>) return std::memcmp(&a, &b, sizeof(float)) == 0;
    else return a == b;
}

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual bool HasKey(const std::string& key) = 0;
    virtual int GetInt(const std::string& key, int def = 0) = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Every set is already durable when it returns; Save only exists because the game
    // calls it at moments where the original engine flushed.
    virtual void Save() = 0;

    // Sorted, so listings (the `drive` tool) are stable.
    virtual std::vector<std::string> Keys() = 0;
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
        if (const T* current = std::get_if<T>(&it->second); current && SamePrefBits(*current, value))
            return false;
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
    void SetInt(const std::string& key, int value) override { table_.Put(key, value); }
    void SetFloat(const std::string& key, float value) override { table_.Put(key, value); }
    void SetString(const std::string& key, const std::string& value) override { table_.Put(key, value); }
    void DeleteKey(const std::string& key) override { table_.Erase(key); }
    void DeleteAll() override { table_.Clear(); }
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
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
};

}  // namespace engine
