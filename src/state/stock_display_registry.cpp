// See stock_display_registry.h.
#include "state/stock_display_registry.h"

#include <algorithm>
#include <vector>

#include "state/game_configuration.h"

namespace {

// Keeps one entry per registered display, with a mark for whether it has seen the current raise,
// beside the shared flag in GameConfiguration. Raising clears the marks and sets the flag; each
// display's poll sets its own mark, and the last one lowers the flag. Destroyed displays are
// dropped along the way so that they cannot block this.
struct Entry {
    engine::Ref<engine::Behaviour> display;
    bool seen = false;
};

engine::ClassState<std::vector<Entry>>& Entries() {
    static engine::ClassState<std::vector<Entry>> entries{};
    return entries;
}

// A destroyed display cannot see anything any more; it must not hold the flag up.
void DropDead() {
    auto& v = Entries().get();
    v.erase(std::remove_if(v.begin(), v.end(), [](const Entry& e) { return !e.display; }), v.end());
}

// True for an empty list as well, so callers rule that case out first.
bool AllSeen() {
    const auto& v = Entries().get();
    return std::all_of(v.begin(), v.end(), [](const Entry& e) { return e.seen; });
}

// The pointer goes into the vector, so it holds only until the next add or erase; DropDead must
// run before this.
Entry* Find(const engine::Behaviour* display) {
    for (auto& e : Entries().get())
        if (e.display.get() == display) return &e;
    return nullptr;
}

}  // namespace

void StockDisplayRegistry::Register(engine::Behaviour* display) {
    if (!display) return;
    DropDead();
    // A second entry for one display would never be marked, as Find stops at the first, and the
    // flag would stay up.
    if (Find(display)) return;
    Entries()->push_back(Entry{engine::Ref<engine::Behaviour>(display), false});
}

void StockDisplayRegistry::Unregister(engine::Behaviour* display) {
    auto& v = Entries().get();
    v.erase(
        std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return !e.display || e.display.get() == display; }),
        v.end());
    // The one that left may have been the last one still to see the raise.
    if (GameConfiguration::isGrenadeMediBuy && !v.empty() && AllSeen()) GameConfiguration::isGrenadeMediBuy = false;
}

bool StockDisplayRegistry::IsRegistered(const engine::Behaviour* display) {
    DropDead();
    return display && Find(display) != nullptr;
}

std::size_t StockDisplayRegistry::RegisteredCount() {
    DropDead();
    return Entries()->size();
}

void StockDisplayRegistry::Raise() {
    for (auto& e : Entries().get()) e.seen = false;
    GameConfiguration::isGrenadeMediBuy = true;
}

bool StockDisplayRegistry::ChangedFor(engine::Behaviour* display) {
    if (!GameConfiguration::isGrenadeMediBuy) return false;
    DropDead();
    auto& v = Entries().get();
    if (!v.empty() && AllSeen()) Raise();  // raised by a direct write, not through Raise()
    // The entry is looked up after the possible re-raise, so its mark is already cleared and this
    // raise is reported.
    Entry* entry = Find(display);
    if (!entry) {
        if (v.empty()) GameConfiguration::isGrenadeMediBuy = false;
        return true;
    }
    if (entry->seen) return false;
    // With displays A and B, A's first poll answers true and its next false; B's poll then answers
    // true and lowers the flag.
    entry->seen = true;
    if (AllSeen()) GameConfiguration::isGrenadeMediBuy = false;
    return true;
}
