/*
 * Runs work in a forked child and brings its result back through a pipe, so the caller's own
 * memory stays untouched by it. The fsync, fdatasync and rename defined here count a step in
 * DiskOpsVfs, then call the next definition dlsym finds. RunKilledAt arms that counter in the
 * child; the parent reads the pipe first, then judges the child by its wait status.
 */
#include "support/DiskKill.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "support/DiskOpsVfs.h"

// The process's own syncs and renames, counted on their way to the C library.
extern "C" int fsync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    // Counts before the real call: with killAt 3, two operations take effect and the third never
    // starts.
    support::DiskOpsVfs::count();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    support::DiskOpsVfs::count();
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto real = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    support::DiskOpsVfs::count();
    return real(from, to);
}

namespace support {

long RunKilledAt(long killAt, const std::function<void()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return -2;
    // Text still buffered would be copied into the child and could be printed twice.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        DiskOpsVfs::install(killAt);
        work();
        DiskOpsVfs::disarm();
        const long counted = DiskOpsVfs::operations();
        const ssize_t wrote = ::write(fds[1], &counted, sizeof counted);
        ::_exit(wrote == static_cast<ssize_t>(sizeof counted) ? 0 : 3);
    }
    ::close(fds[1]);
    long counted = -1;
    // A killed child leaves the pipe empty, so the read comes back short; the wait status then
    // decides between -1 and -2.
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
    // Read to the end before waiting: a child with more text than the pipe holds would block in
    // write and never exit.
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
