// A Ludo game in the desktop host: from the start menu through the set-up screen's Ludo tab,
// past the guide, to a mid-game board that is the same for the same seed.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

TEST(LudoRun, AGameFromTheMenuReachesTheSameMidGameBoardForTheSameSeed) {
    support::TempDir dir("ludo-run");
    const char* script = "tests/flychess/host_ludo_midgame.txt";
    const support::HostProcessResult first = support::playHostScript(script, "", 7, dir.path() + "one");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    const support::HostProcessResult second = support::playHostScript(script, "", 7, dir.path() + "two");
    ASSERT_EQ(second.status, 0) << second.output;

    const std::string start = support::readWholeFile(dir.path() + "one/shots/ludo_start.png");
    const std::string board = support::readWholeFile(dir.path() + "one/shots/ludo_midgame.png");
    EXPECT_FALSE(support::readWholeFile(dir.path() + "one/shots/ludo_setup.png").empty());
    ASSERT_FALSE(start.empty()) << first.output;
    ASSERT_FALSE(board.empty()) << first.output;
    EXPECT_NE(board, start) << "the pieces moved";
    EXPECT_EQ(board, support::readWholeFile(dir.path() + "two/shots/ludo_midgame.png"))
        << "the same seed must play the same game";
    EXPECT_NE(first.output.find("Guide_Ludo"), std::string::npos) << "the first game shows the guide";
}

}  // namespace
