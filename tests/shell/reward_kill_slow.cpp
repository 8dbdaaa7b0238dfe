// Rewards and their "paid" marks under a kill: the child process is killed just before one of
// the settings store's disk operations (writes, syncs, truncations), chosen at random, while it
// pays the first-run gold, the rating reward and the share reward. The next run then pays what
// is still due. Whatever the kill point, each reward must end up paid exactly once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "common/QuenzilReward.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "shell/AppDelegate.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"
#include "support/TempDir.h"

namespace {

const int kAllRewards = 300 + 500 + 20;

// A VFS over the default one that counts disk operations and kills the process at one of them.
struct KillVfs {
    static sqlite3_vfs* real;
    static long operations;
    static long killAt;  // 0: never

    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };

    static void step() {
        if (++operations == killAt) ::raise(SIGKILL);
    }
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

    static void install(long at) {
        static sqlite3_vfs vfs;
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "kill-at";
        vfs.szOsFile = sizeof(File);
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.pAppData = nullptr;
        operations = 0;
        killAt = at;
        sqlite3_vfs_register(&vfs, 1);
    }
};

sqlite3_vfs* KillVfs::real = nullptr;
long KillVfs::operations = 0;
long KillVfs::killAt = 0;
const sqlite3_io_methods KillVfs::methods = {
    2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr};

void openStore(const std::string& writable) {
    engine::FileUtils::getInstance()->setWritablePath(writable);
    engine::UserDefault::getInstance()->setFilePath("");
}

// Before the first run: a rating was left long ago in the mode that rewards it.
void leaveRating(const std::string& writable) {
    openStore(writable);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey("user_lastComment", "2020-01-01 00:00:00");
    settings->setIntegerForKey("user_commentFlag", 2);
    settings->close();
}

// One start of the app that pays what it finds due.
void payDueRewards(const std::string& writable) {
    openStore(writable);
    AppDelegate app;
    quenzil::common::checkComment(commentReward, 0);
    quenzil::common::checkShare(shareReward, 86400);
}

// Runs a child that pays the rewards (on the first run after leaving the rating), killed before
// disk operation killAt of the paying (0: never). Returns
// the operations it counted when it was not killed, -1 when it was.
long runChild(const std::string& writable, bool firstRun, long killAt) {
    int fds[2];
    if (::pipe(fds) != 0) return -2;
    fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (firstRun) leaveRating(writable);
        KillVfs::install(killAt);
        payDueRewards(writable);
        long counted = KillVfs::operations;
        ssize_t wrote = ::write(fds[1], &counted, sizeof counted);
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

// What the store holds after the runs, read in a child so that this process never opens it.
std::string paidState(const std::string& writable) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        openStore(writable);
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        std::string state = "gold " + std::to_string(settings->getIntegerForKey("User_Gold", -1));
        if (!settings->getBoolForKey("giveGold", false)) state += ", first-run gold not marked";
        if (settings->getStringForKey("user_lastComment", "") != "REWARD") state += ", rating not marked";
        if (settings->getStringForKey("user_lastShareDate", "").empty()) state += ", share not marked";
        ssize_t wrote = ::write(fds[1], state.data(), state.size());
        ::_exit(wrote == static_cast<ssize_t>(state.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    std::string state;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) state.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return state;
}

TEST(RewardKill, AKillAtAnyDiskWritePaysEachRewardExactlyOnce) {
    const std::string paidOnce = "gold " + std::to_string(kAllRewards);
    long operations = 0;
    {
        support::TempDir dry("reward-kill");
        operations = runChild(dry.path(), true, 0);
        ASSERT_GT(operations, 0) << "the rewards were not paid in a child";
        ASSERT_EQ(paidState(dry.path()), paidOnce);
    }
    std::mt19937 random(22);
    std::uniform_int_distribution<long> point(1, operations);
    for (int run = 0; run < 300; ++run) {
        const long killAt = point(random);
        SCOPED_TRACE("killed at disk operation " + std::to_string(killAt) + " of " + std::to_string(operations));
        support::TempDir writable("reward-kill");
        ASSERT_EQ(runChild(writable.path(), true, killAt), -1) << "the child was not killed";
        ASSERT_GE(runChild(writable.path(), false, 0), 0) << "the next run failed";
        ASSERT_EQ(paidState(writable.path()), paidOnce);
    }
}

}  // namespace
