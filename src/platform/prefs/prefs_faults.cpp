// A pass-through SQLite file layer that can fail writes or deny write access on demand.
#include "platform/prefs/prefs_faults.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/log.h"

namespace engine {
namespace {

// The fault in force, held as an int and looked up on each open, write, truncate and sync, so a
// new value takes effect without reopening files for DiskFull. Relaxed ordering is enough because
// no other data is handed over through it.
std::atomic<int> gFault{static_cast<int>(PrefsFault::None)};
// The VFS that was the default before the layer registered. Forwarded calls pass this pointer, not
// the layer's own, because a VFS may keep private data behind the struct it receives.
sqlite3_vfs* gReal = nullptr;
// Static because SQLite keeps the pointer after registration instead of copying the struct.
sqlite3_vfs gLayer;

bool Faulting(PrefsFault f) { return gFault.load(std::memory_order_relaxed) == static_cast<int>(f); }

// The layer's file: our header, followed in the same block by the real file.
struct LayerFile {
    // Must stay the first member: SQLite passes a pointer to it, and the casts to LayerFile rely
    // on both addresses being equal.
    sqlite3_file base;
    // Points into the same block, which SQLite allocates and frees, so nothing here deletes it.
    sqlite3_file* real;
};

// Usable only once Open has set the pointer.
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f)->real; }
const sqlite3_io_methods* RealMethods(sqlite3_file* f) { return Real(f)->pMethods; }

int Close(sqlite3_file* f) { return RealMethods(f)->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return RealMethods(f)->xRead(Real(f), buf, n, off); }
// DiskFull refuses the whole write before a byte reaches the real file, while reads carry on as
// usual.
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (Faulting(PrefsFault::DiskFull)) return SQLITE_FULL;
    return RealMethods(f)->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Faulting(PrefsFault::DiskFull)) return SQLITE_FULL;
    return RealMethods(f)->xTruncate(Real(f), size);
}
// Failing here as well means data written before the fault was switched on is not reported as
// durable.
int Sync(sqlite3_file* f, int flags) {
    if (Faulting(PrefsFault::DiskFull)) return SQLITE_FULL;
    return RealMethods(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f)->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return RealMethods(f)->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealMethods(f)->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return RealMethods(f)->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return RealMethods(f)->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return RealMethods(f)->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealMethods(f)->xDeviceCharacteristics(Real(f)); }
// The shared memory calls that WAL mode uses are forwarded under either fault.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return RealMethods(f)->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealMethods(f)->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { RealMethods(f)->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealMethods(f)->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return RealMethods(f)->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return RealMethods(f)->xUnfetch(Real(f), off, p); }

// Version 3 methods; the layer is only put over a VFS whose files have them all (the unix one).
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* layer = reinterpret_cast<LayerFile*>(file);
    // The real file begins right after our header: with 8-byte pointers the header takes 16 bytes,
    // so it sits at offset 16.
    layer->real = reinterpret_cast<sqlite3_file*>(layer + 1);
    // SQLite calls xClose only when pMethods is set, so a failed open must leave it null.
    layer->base.pMethods = nullptr;
    // ReadOnly is decided at open time, so files opened earlier keep their access. Only the main
    // database, its WAL and its rollback journal are affected; temporary files stay writable. For
    // example, READWRITE | CREATE | MAIN_DB becomes READONLY | MAIN_DB.
    if (Faulting(PrefsFault::ReadOnly) && (flags & SQLITE_OPEN_READWRITE) &&
        (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL))) {
        // What the system's open answers for a file without write permission: the store may
        // read the file, never write it or create its companions.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    // The real open also fills outFlags, which is how SQLite learns that it got a read-only file.
    const int rc = gReal->xOpen(gReal, name, layer->real, flags, outFlags);
    if (rc == SQLITE_OK && layer->real->pMethods) layer->base.pMethods = &kMethods;
    return rc;
}

// Calls on paths, not open files, consult no fault and go straight to the real VFS.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return gReal->xDelete(gReal, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gReal->xFullPathname(gReal, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void DlError(sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gReal->xDlSym(gReal, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

void InstallLayer() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        // Has to come before the registration below; afterwards the default would be the layer
        // itself and each forwarded call would recurse without end.
        gReal = sqlite3_vfs_find(nullptr);
        gLayer = sqlite3_vfs{};
        // Version 2 is what tells SQLite that xCurrentTimeInt64 is present.
        gLayer.iVersion = 2;
        // SQLite allocates this many bytes per file, so it must cover our header plus everything
        // the real VFS needs.
        gLayer.szOsFile = static_cast<int>(sizeof(LayerFile)) + gReal->szOsFile;
        gLayer.mxPathname = gReal->mxPathname;
        gLayer.zName = "squad-prefs-faults";
        gLayer.xOpen = Open;
        gLayer.xDelete = Delete;
        gLayer.xAccess = Access;
        gLayer.xFullPathname = FullPathname;
        gLayer.xDlOpen = DlOpen;
        gLayer.xDlError = DlError;
        gLayer.xDlSym = DlSym;
        gLayer.xDlClose = DlClose;
        gLayer.xRandomness = Randomness;
        gLayer.xSleep = Sleep;
        gLayer.xCurrentTime = CurrentTime;
        gLayer.xGetLastError = GetLastError;
        gLayer.xCurrentTimeInt64 = CurrentTimeInt64;
        // The 1 makes the layer the default, so connections opened from now on without naming a
        // VFS pass through it; those already open keep theirs.
        sqlite3_vfs_register(&gLayer, 1);
    });
}

}  // namespace

// Connections opened before the first call bypass the layer. Setting None ends the fault but
// leaves the layer installed, still forwarding.
void SetPrefsFault(PrefsFault fault) {
    InstallLayer();
    gFault.store(static_cast<int>(fault), std::memory_order_relaxed);
}

// Gives None until a fault is set, and does not install the layer.
PrefsFault CurrentPrefsFault() { return static_cast<PrefsFault>(gFault.load(std::memory_order_relaxed)); }

void ApplyPrefsFaultFromEnvironment() {
    const char* value = std::getenv("SQUAD_PREFS_FAULT");
    // Unset or empty leaves the layer uninstalled, so SQLite keeps its usual default VFS.
    if (!value || !*value) return;
    const std::string v = value;
    // The match is exact and case-sensitive: "Disk-Full" only logs the warning.
    if (v == "disk-full")
        SetPrefsFault(PrefsFault::DiskFull);
    else if (v == "read-only")
        SetPrefsFault(PrefsFault::ReadOnly);
    else
        Log::Warning("Prefs: SQUAD_PREFS_FAULT names no known fault (disk-full, read-only); it is ignored");
}

}  // namespace engine
