/*
 * Keeps one process-wide PlayEntry, built on first use and shared by setter and getter.
 */
#include "app/play_entry.h"

namespace squad {

namespace {
PlayEntry& Entry() {
    static PlayEntry entry;
    return entry;
}
}  // namespace

void SetPlayEntry(PlayEntry entry) { Entry() = std::move(entry); }
const PlayEntry& GetPlayEntry() { return Entry(); }

}  // namespace squad
