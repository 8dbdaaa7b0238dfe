/*
 * Forks a child whose standard output feeds a pipe, which line() reads one line at a time,
 * blocking until the child prints or closes it. If the pipe cannot be made, line() just returns
 * empty text.
 */
#include "support/FakeServerProgram.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

FakeServerProgram::FakeServerProgram(const std::vector<std::string>& args)
    : FakeServerProgram("fake_game_server", args) {}

FakeServerProgram::FakeServerProgram(const std::string& program, const std::vector<std::string>& args) {
    const char* dir = getenv("GAME_BINARY_DIR");
    const std::string binary = std::string(dir ? dir : ".") + "/" + program;
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails; _exit avoids flushing stdio buffers copied from the
        // parent.
        _exit(127);
    }
    // While the parent held this write end open, reading would never reach the end of the output.
    close(fds[1]);
    m_out = fdopen(fds[0], "r");
}

FakeServerProgram::~FakeServerProgram() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    if (m_out) fclose(m_out);
}

std::string FakeServerProgram::line() {
    char buffer[1024];
    if (!m_out || !fgets(buffer, sizeof buffer, m_out)) return "";
    std::string text = buffer;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace support
