/*
 * Puts a thin layer between SQLite and its default VFS. install registers a copy of the default
 * with its own open and delete; xOpen then gives each file the method table below, whose entries
 * forward to the wrapped inner file. Writes, truncations, syncs and deletions pass through step
 * first, which shares one process-wide counter with count.
 */
#include "support/DiskOpsVfs.h"

#include <signal.h>
#include <sqlite3.h>

#include <mutex>

namespace support {
namespace {

sqlite3_vfs* g_real = nullptr;
std::atomic<long> g_operations{0};
long g_killAt = 0;
std::atomic<bool> g_armed{false};
std::mutex g_observerLock;
std::function<void()> g_observer;

// SQLite allocates szOsFile bytes and sees them as a sqlite3_file, so base must stay the first
// member for the casts to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};

void step() {
    // While disarmed, nothing is counted. The count is raised before the comparison, so the first
    // operation is 1 and a killAt of 0 is not met by it.
    if (g_armed && ++g_operations == g_killAt) ::raise(SIGKILL);
}
sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

int xClose(sqlite3_file* f) {
    int rc = in(f)->pMethods ? in(f)->pMethods->xClose(in(f)) : SQLITE_OK;
    sqlite3_free(in(f));
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return in(f)->pMethods->xRead(in(f), p, n, o); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    step();
    return in(f)->pMethods->xWrite(in(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    step();
    return in(f)->pMethods->xTruncate(in(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    step();
    {
        // The observer runs with the lock held, so it must not call onSync itself, which takes the
        // same lock.
        std::lock_guard<std::mutex> lock(g_observerLock);
        if (g_observer) g_observer();
    }
    return in(f)->pMethods->xSync(in(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return in(f)->pMethods->xFileSize(in(f), s); }
int xLock(sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); }
int xUnlock(sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return in(f)->pMethods->xCheckReservedLock(in(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return in(f)->pMethods->xFileControl(in(f), op, a); }
int xSectorSize(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); }
int xShmMap(sqlite3_file* f, int r, int s, int e, void volatile** p) {
    return in(f)->pMethods->xShmMap(in(f), r, s, e, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return in(f)->pMethods->xShmLock(in(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return in(f)->pMethods->xShmUnmap(in(f), d); }

// Version 2 covers the shared-memory methods that write-ahead logging uses; the two null entries
// are the memory-mapping methods of version 3.
const sqlite3_io_methods kMethods = {
    2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // Null methods tell SQLite not to call xClose if the open fails, so the failure paths here
    // free inner themselves.
    file->base.pMethods = nullptr;
    file->inner = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
    if (!file->inner) return SQLITE_NOMEM;
    int rc = g_real->xOpen(g_real, name, file->inner, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(file->inner);
        return rc;
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    step();
    return g_real->xDelete(g_real, name, syncDir);
}

}  // namespace

void DiskOpsVfs::install(long killAt) {
    static sqlite3_vfs vfs;
    // Looked up once: after the first install the default is this very VFS, and a second lookup
    // would make it forward to itself.
    if (!g_real) g_real = sqlite3_vfs_find(nullptr);
    // Entries not replaced below keep the default's functions. xOpen and xDelete hand g_real on,
    // so the default works with its own structure and pAppData.
    vfs = *g_real;
    vfs.zName = "disk-ops";
    vfs.szOsFile = sizeof(File);
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.pAppData = nullptr;
    g_operations = 0;
    g_killAt = killAt;
    g_armed = true;
    sqlite3_vfs_register(&vfs, 1);
}

void DiskOpsVfs::onSync(std::function<void()> observer) {
    std::lock_guard<std::mutex> lock(g_observerLock);
    g_observer = std::move(observer);
}

long DiskOpsVfs::operations() { return g_operations.load(); }

void DiskOpsVfs::count() { step(); }

void DiskOpsVfs::disarm() { g_armed = false; }

}  // namespace support
