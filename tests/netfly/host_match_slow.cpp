// The desktop host plays an online classic match to its end against the fake game server run as
// a program of its own, and the same seed gives the same pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/FakeFramePeer.h"
#include "support/FakeServerProgram.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

// Plays the same seeded match twice, each time with a new server program, port and directory, and
// compares the last screenshots byte for byte. The server must have announced its port before the
// host starts, because the host finds it through the config file written here.
TEST(HostOnlineMatch, PlaysAClassicMatchToTheEndAndTheSameSeedGivesTheSamePictures) {
    std::string end[2];
    for (int run = 0; run < 2; ++run) {
        support::TempDir dir;
        const uint16_t port = support::ClosedLoopbackPort();
        support::FakeServerProgram server({"--port", std::to_string(port), "--match", "110", "--seed", "7",
                                           "--near-end", "--computer-wait-ms", "400"});
        ASSERT_EQ(server.line().find("dispatcher on 127.0.0.1:" + std::to_string(port)), 0u);
        const std::string config = dir.path() + "online.cfg";
        std::ofstream(config) << "game_dispatcher_host=127.0.0.1\ngame_dispatcher_host_second=127.0.0.1\n"
                              << "dispatcher_port=" << port << "\n";
        const support::HostProcessResult r =
            support::playHostScript("tests/netfly/host_netfly.txt", "NetFlyGameScene", 7, dir.path(), {"--config", config});
        // Asked before the exit status, so that a machine without Java skips the test instead of
        // failing it.
        if (support::ranWithoutJava(r)) GTEST_SKIP() << "the guest login needs the Java part's device id";
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("NetFly: turn of colour 0"), std::string::npos);
        EXPECT_NE(r.output.find("(own)"), std::string::npos) << "the own player had turns";
        // Read inside the loop, while this run's temporary directory still exists.
        end[run] = support::readWholeFile(dir.path() + "shots/online_end.png");
        ASSERT_FALSE(end[run].empty());
    }
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print two binary pictures.
    EXPECT_TRUE(end[0] == end[1]) << "the same seed ends on the same board";
}

}  // namespace
