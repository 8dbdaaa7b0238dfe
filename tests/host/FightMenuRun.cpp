// A fight game on the desktop host from the start menu through the set-up screen's fight tab:
// the player and three computers play to a mid-game board, the same board for the same seed.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

TEST(FightMenuRun, AFightGameFromTheMenuReachesTheSameMidGameBoardForTheSameSeed) {
    support::TempDir dir("fight-menu-run");
    const std::string script = "tests/flychess/host_fight_midgame.txt";
    support::HostProcessResult first = support::playHostScript(script, dir.path() + "run1");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output.find("FightFlyLayer: cannot load"), std::string::npos) << first.output;
    support::HostProcessResult second = support::playHostScript(script, dir.path() + "run2");
    ASSERT_EQ(second.status, 0) << second.output;

    const std::string started = support::readWholeFile(dir.path() + "run1/shots/fight_start.png");
    const std::string board = support::readWholeFile(dir.path() + "run1/shots/fight_midgame.png");
    ASSERT_FALSE(started.empty()) << "the fight tab did not open the fight game\n" << first.output;
    ASSERT_FALSE(board.empty()) << first.output;
    EXPECT_FALSE(support::readWholeFile(dir.path() + "run1/shots/fight_setup.png").empty());
    EXPECT_NE(board, started) << "nothing moved in five rounds";
    EXPECT_EQ(board, support::readWholeFile(dir.path() + "run2/shots/fight_midgame.png"))
        << "the same seed must play the same game";
    // The computers move on their own: red's taps must have changed the board as well.
    const support::HostProcessResult idle =
        support::playHostScriptWithoutPlayer(script, "fight_start", dir.path() + "idle");
    ASSERT_EQ(idle.status, 0) << idle.output;
    EXPECT_NE(board, support::readWholeFile(dir.path() + "idle/shots/fight_midgame.png")) << "red's taps moved nothing";
}

}  // namespace
