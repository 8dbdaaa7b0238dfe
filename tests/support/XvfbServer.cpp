/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * finds the binary, spawns it and reads digits until a newline, end of file or a 20 second
 * deadline; a failure leaves a message in m_error. The destructor relies on m_pid alone, so it
 * also stops a server that started but reported no display.
 */
#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace support {

namespace {

std::string findOnPath(const std::string& name) {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string full = dir + "/" + name;
        if (!dir.empty() && access(full.c_str(), X_OK) == 0) return full;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::string();
}

}  // namespace

XvfbServer::XvfbServer() {
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
        m_error = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = "no pipe";
        return;
    }
    const std::string writeEnd = std::to_string(fds[1]);
    std::vector<std::string> args = {xvfb, "-displayfd", writeEnd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the write end, whose number it was given as an argument.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that dies early gives end of file at once instead of
    // using up the deadline.
    close(fds[1]);
    if (rc != 0) {
        // A failed spawn leaves the pid unspecified, and the destructor must not signal it.
        m_pid = -1;
        close(fds[0]);
        m_error = "Xvfb could not be started";
        return;
    }
    // Xvfb writes the display number once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p = {fds[0], POLLIN, 0};
        // A quiet 200 ms or an interrupted poll only leads back to the deadline check.
        if (poll(&p, 1, 200) <= 0) continue;
        char c;
        const ssize_t n = read(fds[0], &c, 1);
        // The bytes "99\n" end here with number "99", which makes the display ":99".
        if (n <= 0 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        m_error = "Xvfb reported no display";
        return;
    }
    m_display = ":" + number;
}

XvfbServer::~XvfbServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Up to 100 checks 20 ms apart give the server about two seconds to exit before SIGKILL;
    // waitpid also reaps it.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) return;
        usleep(20000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
}

}  // namespace support
