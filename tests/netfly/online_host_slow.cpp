// The desktop host from the start menu's online button against the fake game server: the login
// screen, a guest login, the lobby, a room and its match to the end board; the same seed gives
// the same pictures. A fight match is played to its end board too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/FakeGameServer.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

class OnlineHostRun : public ::testing::Test {
protected:
    // The server's player, rooms and desk; the host's options, its config pointing at the server.
    std::vector<std::string> serve(const support::MatchSetup& match, const support::TempDir& dir) {
        server.SetWealth({0, 5000, 20});
        server.SetRooms({{110, 12, 100}, {111, 8, 500}, {112, 3, 1000}, {113, 0, 0}});
        server.SetMatch(match);
        const std::string config = dir.path() + "app.cfg";
        std::ofstream(config) << "game_dispatcher_host=127.0.0.1\n"
                              << "dispatcher_port=" << server.DispatcherPort() << "\n"
                              << "host_address_base=http://127.0.0.1:" << support::ClosedLoopbackPort() << "/\n";
        return {"--config", config, "--lang", "zh"};
    }
    support::FakeGameServer server;
};

TEST_F(OnlineHostRun, FromTheMenuToTheMatchsEndBoardLooksTheSameForTheSameSeed) {
    ASSERT_TRUE(server.Listening());
    support::MatchSetup match;
    match.seed = 7;
    match.computerWaitMs = 400;
    // Every colour one plane short of home, so the match ends soon.
    match.nearEnd = true;
    support::TempDir dir("online-host");
    const char* script = "tests/netfly/host_online.txt";
    const std::vector<std::string> extra = serve(match, dir);
    const support::HostProcessResult first = support::playHostScript(script, "", 7, dir.path() + "one", extra);
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "the app does not start without its Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    const support::HostProcessResult second = support::playHostScript(script, "", 7, dir.path() + "two", extra);
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : {"online_login", "online_lobby", "online_end"}) {
        SCOPED_TRACE(shot);
        const std::string a = support::readWholeFile(dir.path() + "one/shots/" + shot + ".png");
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, support::readWholeFile(dir.path() + "two/shots/" + shot + ".png"));
    }
    EXPECT_NE(first.output.find("NetFly: turn of colour"), std::string::npos) << first.output;
}

TEST_F(OnlineHostRun, AFightMatchFromTheMenuEndsOnTheEndBoard) {
    ASSERT_TRUE(server.Listening());
    support::MatchSetup match;
    match.seed = 7;
    match.computerWaitMs = 400;
    // An own turn left to its timer is over soon.
    match.turnTimeoutMs = 3000;
    // Every plane on the ring, near enemies, so the third strike comes soon.
    match.nearEnd = true;
    support::TempDir dir("online-fight-host");
    const support::HostProcessResult r =
        support::playHostScript("tests/netfly/host_online_fight.txt", "", 7, dir.path(), serve(match, dir));
    if (support::ranWithoutJava(r)) GTEST_SKIP() << "the app does not start without its Java part";
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* shot : {"online_fight_lobby", "online_fight_match", "online_fight_end"})
        EXPECT_FALSE(support::readWholeFile(dir.path() + "shots/" + shot + ".png").empty()) << shot;
    ASSERT_FALSE(server.Table()->Outcomes().empty());
    EXPECT_NE(r.output.find("NetFly: game over"), std::string::npos) << r.output;
}

}  // namespace
