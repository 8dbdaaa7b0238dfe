#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "engine/UserDefault.h"
#include "support/TempDir.h"

using engine::UserDefault;
using support::TempDir;

namespace {

// The child stores a rising counter (and a text of the same number) and reports through the pipe
// each value whose setter has returned. The parent kills it without warning partway and then
// opens the store: the last reported value, at least, must be there, and the store must be whole.
TEST(UserDefaultKill, ValueWhoseSetterReturnedSurvivesAKillOfTheProcess) {
    TempDir dir;
    const std::string path = dir.path() + "UserDefault.sqlite";
    UserDefault* ud = UserDefault::getInstance();
    ud->close();  // the child must not share an open connection

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        ud->setFilePath(path);
        for (int32_t i = 1; i < 100000; ++i) {
            ud->setIntegerForKey("counter", i);
            ud->setStringForKey("counter_text", std::to_string(i));
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
        }
        ::_exit(2);  // not reached: the parent kills first
    }
    ::close(fds[1]);

    // Let a few values land, then kill right after a report.
    int32_t last = 0, got = 0;
    while (last < 20 && ::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
    ASSERT_EQ(last, 20) << "the child stopped reporting";
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Reports written before the kill still sit in the pipe.
    while (::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
    ::close(fds[0]);

    ud->setFilePath(path);
    const int stored = ud->getIntegerForKey("counter", -1);
    EXPECT_GE(stored, last) << "a value whose setter had returned was lost";
    const std::string text = ud->getStringForKey("counter_text", "");
    // Each pair is written one setter after the other: the text is the counter or one behind it.
    EXPECT_TRUE(text == std::to_string(stored) || text == std::to_string(stored - 1)) << text;
    ud->close();
    ud->setFilePath("");
}

}  // namespace
