#include "support/DiskKill.h"

#include <dlfcn.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

long g_operations = 0;
long g_killAt = 0;  // 0: never
bool g_armed = false;

void DiskStep() {
    if (g_armed && ++g_operations == g_killAt) ::raise(SIGKILL);
}

// A VFS over the default one that counts disk operations and kills the process at one of them.
struct KillVfs {
    static sqlite3_vfs* real;

    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };

    static void step() { DiskStep(); }
    static sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static int xClose(sqlite3_file* f) {
        int rc = in(f)->pMethods ? in(f)->pMethods->xClose(in(f)) : SQLITE_OK;
        sqlite3_free(in(f));
        return rc;
    }
    static int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return in(f)->pMethods->xRead(in(f), p, n, o); }
    static int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        step();
        return in(f)->pMethods->xWrite(in(f), p, n, o);
    }
    static int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
        step();
        return in(f)->pMethods->xTruncate(in(f), size);
    }
    static int xSync(sqlite3_file* f, int flags) {
        step();
        return in(f)->pMethods->xSync(in(f), flags);
    }
    static int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return in(f)->pMethods->xFileSize(in(f), s); }
    static int xLock(sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); }
    static int xUnlock(sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); }
    static int xCheckReservedLock(sqlite3_file* f, int* r) { return in(f)->pMethods->xCheckReservedLock(in(f), r); }
    static int xFileControl(sqlite3_file* f, int op, void* a) { return in(f)->pMethods->xFileControl(in(f), op, a); }
    static int xSectorSize(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
    static int xDeviceCharacteristics(sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); }
    static int xShmMap(sqlite3_file* f, int r, int s, int e, void volatile** p) {
        return in(f)->pMethods->xShmMap(in(f), r, s, e, p);
    }
    static int xShmLock(sqlite3_file* f, int o, int n, int fl) { return in(f)->pMethods->xShmLock(in(f), o, n, fl); }
    static void xShmBarrier(sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); }
    static int xShmUnmap(sqlite3_file* f, int d) { return in(f)->pMethods->xShmUnmap(in(f), d); }

    static const sqlite3_io_methods methods;

    static int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->base.pMethods = nullptr;
        file->inner = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
        if (!file->inner) return SQLITE_NOMEM;
        int rc = real->xOpen(real, name, file->inner, flags, outFlags);
        if (rc != SQLITE_OK) {
            sqlite3_free(file->inner);
            return rc;
        }
        file->base.pMethods = &methods;
        return SQLITE_OK;
    }
    static int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
        step();
        return real->xDelete(real, name, syncDir);
    }

    static void install() {
        static sqlite3_vfs vfs;
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "kill-at";
        vfs.szOsFile = sizeof(File);
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.pAppData = nullptr;
        sqlite3_vfs_register(&vfs, 1);
    }
};

sqlite3_vfs* KillVfs::real = nullptr;
const sqlite3_io_methods KillVfs::methods = {
    2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr};

}  // namespace

// The process's own syncs and renames, counted on their way to the C library.
extern "C" int fsync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    DiskStep();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    DiskStep();
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto real = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    DiskStep();
    return real(from, to);
}

namespace support {

long RunKilledAt(long killAt, const std::function<void()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return -2;
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        KillVfs::install();
        g_operations = 0;
        g_killAt = killAt;
        g_armed = true;
        work();
        g_armed = false;
        const long counted = g_operations;
        const ssize_t wrote = ::write(fds[1], &counted, sizeof counted);
        ::_exit(wrote == static_cast<ssize_t>(sizeof counted) ? 0 : 3);
    }
    ::close(fds[1]);
    long counted = -1;
    if (::read(fds[0], &counted, sizeof counted) != static_cast<ssize_t>(sizeof counted)) counted = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL ? -1 : -2;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? counted : -2;
}

std::string ReadInChild(const std::function<std::string()>& read) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string state = read();
        const ssize_t wrote = ::write(fds[1], state.data(), state.size());
        ::_exit(wrote == static_cast<ssize_t>(state.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    std::string state;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) state.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? state : "child failed";
}

}  // namespace support
