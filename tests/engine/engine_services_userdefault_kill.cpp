#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/UserDefault.h"
#include "support/TempDir.h"

using engine::UserDefault;
using support::TempDir;

namespace {

// What a child run reported and how it ended.
struct ChildRun {
    std::vector<int32_t> reports;
    bool killed = false;
    bool exitedCleanly = false;
};

int g_reportFd = -1;
void report(int32_t value) {
    if (::write(g_reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(3);
}

// Runs body in a child on the store at path, collecting what it reports; kills it after killAfter
// reports (never when 0).
ChildRun runChild(const std::string& path, const std::function<void()>& body, size_t killAfter) {
    ChildRun run;
    UserDefault::getInstance()->close();  // the child must not share an open connection
    int fds[2];
    if (::pipe(fds) != 0) return run;
    fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        g_reportFd = fds[1];
        UserDefault::getInstance()->setFilePath(path);
        body();
        ::exit(0);  // the process's normal end, static objects and all
    }
    ::close(fds[1]);
    int32_t got = 0;
    while ((killAfter == 0 || run.reports.size() < killAfter) &&
           ::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got))
        run.reports.push_back(got);
    if (killAfter != 0 && run.reports.size() == killAfter) {
        ::kill(pid, SIGKILL);
        run.killed = true;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Reports written before the kill still sit in the pipe.
    while (::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) run.reports.push_back(got);
    ::close(fds[0]);
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (run.killed) run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

// The child stores a rising counter and a text of the same number as one group, and syncs every
// tenth pair, reporting it. Killed without warning partway, the store must hold at least the last
// synced pair, and a pair must never be torn.
TEST(UserDefaultKill, SyncedValuesSurviveAKillAndAGroupIsNeverTorn) {
    TempDir dir;
    const std::string path = dir.path() + "UserDefault.sqlite";
    const ChildRun run = runChild(path,
                                  [] {
                                      UserDefault* ud = UserDefault::getInstance();
                                      for (int32_t i = 1; i < 100000; ++i) {
                                          ud->writeTogether([&] {
                                              ud->setIntegerForKey("counter", i);
                                              ud->setStringForKey("counter_text", std::to_string(i));
                                          });
                                          if (i % 10 == 0 && ud->sync()) report(i);
                                      }
                                  },
                                  5);
    ASSERT_TRUE(run.killed) << "the child stopped reporting";
    ASSERT_FALSE(run.reports.empty());
    UserDefault* ud = UserDefault::getInstance();
    ud->setFilePath(path);
    const int stored = ud->getIntegerForKey("counter", -1);
    EXPECT_GE(stored, run.reports.back()) << "a synced value was lost";
    EXPECT_EQ(ud->getStringForKey("counter_text", ""), std::to_string(stored)) << "a group was torn";
    ud->close();
    ud->setFilePath("");
}

// What a restart finds of a write, by how the process ended after it.
TEST(UserDefaultKill, WhatARestartFindsOfAWriteByHowTheProcessEnded) {
    enum class End { ExitAfterWrite, KillInsideGroup, KillAfterSync, KillAfterCommitPending };
    const struct {
        const char* name;
        End end;
        bool kept;
    } cases[] = {
        {"the app's exit commits what is pending", End::ExitAfterWrite, true},
        {"a group killed before its commit is wholly absent", End::KillInsideGroup, false},
        {"a synced group is wholly there", End::KillAfterSync, true},
        {"a group committed without folding the log is wholly there", End::KillAfterCommitPending, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.path() + "UserDefault.sqlite";
        const End end = c.end;
        const ChildRun run = runChild(path,
                                      [end] {
                                          UserDefault* ud = UserDefault::getInstance();
                                          ud->setIntegerForKey("before", 1);
                                          ud->sync();
                                          ud->writeTogether([&] {
                                              ud->setIntegerForKey("gold", 500);
                                              ud->setStringForKey("paid", "REWARD");
                                              if (end == End::KillInsideGroup) {
                                                  report(1);
                                                  ::pause();
                                              }
                                          });
                                          if (end == End::KillAfterSync || end == End::KillAfterCommitPending) {
                                              if (end == End::KillAfterSync)
                                                  ud->sync();
                                              else
                                                  ud->commitPending();
                                              report(1);
                                              ::pause();
                                          }
                                      },
                                      end == End::ExitAfterWrite ? 0 : 1);
        if (end == End::ExitAfterWrite)
            ASSERT_TRUE(run.exitedCleanly);
        else
            ASSERT_TRUE(run.killed);
        UserDefault* ud = UserDefault::getInstance();
        ud->setFilePath(path);
        EXPECT_EQ(ud->getIntegerForKey("before", -1), 1);
        EXPECT_EQ(ud->getIntegerForKey("gold", -1), c.kept ? 500 : -1);
        EXPECT_EQ(ud->getStringForKey("paid", ""), c.kept ? "REWARD" : "");
        ud->close();
        ud->setFilePath("");
    }
}

}  // namespace
