#pragma once
// Runs a piece of a test in a child process, as one run of the app: the user-data store (made
// once per process) loads afresh there, and the child's exit, which destroys the singletons, is
// the app closing. Failures inside the child are printed by the child and fail its exit code.
// The parent must not have made the store nor opened the settings store before.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace shell_test {

// "" when the child ran without a failure, else what went wrong.
inline std::string runAsOneAppRun(const std::function<void()>& body) {
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        body();
        const int code = ::testing::Test::HasFailure() ? 1 : 0;
        fflush(stdout);
        exit(code);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return "lost the child";
    if (WIFSIGNALED(status)) return "the run crashed with signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the run failed (see its output above)";
    return "";
}

}  // namespace shell_test
