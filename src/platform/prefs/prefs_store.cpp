// Typed table, in-memory store and the PlayerPrefs facade.
#include "platform/prefs/prefs_store.h"

#include <algorithm>

#include "platform/core/class_state.h"

namespace engine {

bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
    // Must come before the visit: std::get throws when b holds another alternative. Int 1 and
    // float 1.0f therefore compare as different, with no conversion.
    if (a.index() != b.index()) return false;
    return std::visit([&](const auto& va) { return SamePrefBits(va, std::get<std::decay_t<decltype(va)>>(b)); }, a);
}

// The pointer refers into the map, so it is good only until that key is erased or the table
// cleared.
const PrefValue* PrefsTable::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PrefsTable::GetInt(const std::string& key, int def) const {
    const PrefValue* v = Find(key);
    // get_if gives null on a type mismatch, so a stored 3.0f read with default 7 yields 7, just
    // like an absent key.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float PrefsTable::GetFloat(const std::string& key, float def) const {
    const PrefValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string PrefsTable::GetString(const std::string& key, const std::string& def) const {
    const PrefValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : def;
}

std::vector<std::string> PrefsTable::SortedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

namespace {
// Held as class-wide state so every run starts on its own empty in-memory store.
ClassState<std::shared_ptr<PrefsStore>>& CurrentStore() {
    static ClassState<std::shared_ptr<PrefsStore>> current{nullptr};
    return current;
}
}  // namespace

std::string PrefsStatus::Text() const {
    // Read-only wins over the unsaved count, which is then not shown.
    if (!writable) return "read-only because " + reason;
    if (unsaved > 0)
        return std::to_string(unsaved) + (unsaved == 1 ? " value" : " values") + " not yet saved" +
               (reason.empty() ? "" : " (" + reason + ")");
    return "writable";
}

void PlayerPrefs::SetStore(std::shared_ptr<PrefsStore> store) { CurrentStore() = std::move(store); }

// The reference does not keep the store alive across SetStore; use Shared for that.
PrefsStore& PlayerPrefs::Store() {
    auto& current = CurrentStore().get();
    if (!current) current = std::make_shared<MemoryPrefsStore>();
    return *current;
}

std::shared_ptr<PrefsStore> PlayerPrefs::Shared() {
    // Called for its side effect: it fills an empty slot, so the pointer returned is never null.
    Store();
    return CurrentStore().get();
}

// Holding the store makes EndBatch reach the one that got BeginBatch, even if SetStore swaps it
// mid-scope.
PrefsBatch::PrefsBatch() : store_(PlayerPrefs::Shared()) { store_->BeginBatch(); }

bool PrefsBatch::Commit() {
    if (open_) {
        // Cleared first so the destructor's Commit cannot end a second level, which would close an
        // enclosing batch early.
        open_ = false;
        landed_ = store_->EndBatch();
    }
    return landed_;
}

}  // namespace engine
