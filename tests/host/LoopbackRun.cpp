// The packaged app on the desktop host reaches nothing beyond this machine: every name lookup and
// every connection or datagram of the host (and of its Java part) is watched by a preloaded shim.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

TEST(LoopbackRun, DefaultHostRunLooksUpAndReachesNothingBeyondLoopback) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The guard is preloaded ahead of the sanitizer's runtime, which must come first.
    GTEST_SKIP() << "the network guard does not load into a sanitized host";
#endif
    const std::string guard =
        std::filesystem::path(support::hostBinaryPath()).parent_path().parent_path().string() + "/libnetguard.so";
    ASSERT_EQ(access(guard.c_str(), R_OK), 0) << "build the guard first: " << guard;
    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"the start menu", {"--headless", "--seconds", "3"}},
        {"the classic game", {"--headless", "--scene", "CFlyingChessScene", "--seconds", "3"}},
    };
    for (const auto& c : cases) {
        support::TempDir dir("loopback-run");
        const std::string log = dir.path() + "net.log";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--writable", dir.path() + "writable"});
        setenv("LD_PRELOAD", guard.c_str(), 1);
        setenv("NET_GUARD_LOG", log.c_str(), 1);
        const support::HostProcessResult r = support::runHostProcess(args);
        unsetenv("LD_PRELOAD");
        unsetenv("NET_GUARD_LOG");
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.output;
        EXPECT_EQ(support::readWholeFile(log), "") << c.what << ": reached beyond loopback";
    }
}

}  // namespace
