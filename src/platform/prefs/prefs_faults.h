// Disk faults for the preference store, injected below SQLite so that the store meets them
// exactly as it would meet a full disk or a file it may not write, also when the process
// runs as root (where a read-only mode bit does not stop writes).
//
// Tests call SetPrefsFault; a whole run (the `squad` binary driven by a test) picks a fault
// from the environment variable SQUAD_PREFS_FAULT ("disk-full" or "read-only") when the
// disk store opens. Nothing changes until the first SetPrefsFault call (None included) puts
// the layer in front of SQLite's own file access, for connections opened afterwards; so a
// test that turns a fault on mid-run calls SetPrefsFault(None) before opening its store.
#pragma once

namespace engine {

enum class PrefsFault {
    None,
    DiskFull,  // every write, truncation and sync of a store file fails as a full disk does
    ReadOnly,  // store files open as a file without write permission does
};

void SetPrefsFault(PrefsFault fault);
PrefsFault CurrentPrefsFault();
// Applies SQUAD_PREFS_FAULT when it is set; an unknown value is reported and ignored.
void ApplyPrefsFaultFromEnvironment();

}  // namespace engine
