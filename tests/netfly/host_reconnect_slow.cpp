// The desktop host loses its link to the fake game server program in the middle of a classic
// match, shows the offline pop-up, reconnects, is rebuilt from the snapshot and plays to the end
// board, with no picture missing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/FakeFramePeer.h"
#include "support/FakeServerProgram.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

TEST(HostOnlineMatch, ALostLinkShowsTheOfflinePopUpAndTheReconnectedMatchEndsOnTheEndBoard) {
    support::TempDir dir;
    const uint16_t port = support::ClosedLoopbackPort();
    support::FakeServerProgram server({"--port", std::to_string(port), "--match", "110", "--seed", "7", "--near-end",
                                       "--computer-wait-ms", "400", "--drop-at-turn", "4", "--away-ms", "18000"});
    ASSERT_EQ(server.line().find("dispatcher on 127.0.0.1:" + std::to_string(port)), 0u);
    const std::string config = dir.path() + "online.cfg";
    std::ofstream(config) << "game_dispatcher_host=127.0.0.1\ngame_dispatcher_host_second=127.0.0.1\n"
                          << "dispatcher_port=" << port << "\n";
    const support::HostProcessResult r = support::playHostScript("tests/netfly/host_netfly_reconnect.txt",
                                                                 "NetFlyGameScene", 7, dir.path(), {"--config", config});
    if (support::ranWithoutJava(r)) GTEST_SKIP() << "the guest login needs the Java part's device id";
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* shot : {"reconnect_offline", "reconnect_restored", "reconnect_end_board"})
        EXPECT_FALSE(support::readWholeFile(dir.path() + "shots/" + shot + ".png").empty()) << shot;
    // The offline pop-up and the rebuilt match draw only packaged pictures.
    EXPECT_EQ(support::placeholderLines(r.output), "");
}

}  // namespace
