// A seeded tetromino game on the desktop host, played with the buttons from the layout page to
// the game-over layer: the same seed gives the same pictures, and the buttons placed the pieces
// (the run that leaves them alone after the layout page ends on another well).
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

TEST(TetrisHost, aSeededGamePlayedWithTheButtonsEndsTheSameWayEachTime) {
    support::TempDir dir("tetris-host");
    const char* script = "tests/blocks/tetromino/host_tetromino.txt";
    support::HostProcessResult first = support::playHostScript(script, dir.path() + "a");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "the scene needs the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("CTetrisGame: game over"), std::string::npos) << first.output;
    support::HostProcessResult second = support::playHostScript(script, dir.path() + "b");
    ASSERT_EQ(second.status, 0) << second.output;

    for (const char* shot : {"layout_page", "first_piece", "midgame", "game_over"}) {
        const std::string a = support::readWholeFile(dir.path() + "a/shots/" + shot + ".png");
        ASSERT_FALSE(a.empty()) << shot << "\n" << first.output;
        EXPECT_EQ(a, support::readWholeFile(dir.path() + "b/shots/" + shot + ".png")) << shot;
    }
    EXPECT_NE(support::readWholeFile(dir.path() + "a/shots/first_piece.png"),
              support::readWholeFile(dir.path() + "a/shots/midgame.png"))
        << "the pieces fell";
    const support::HostProcessResult idle =
        support::playHostScriptWithoutPlayer(script, "first_piece", dir.path() + "idle");
    ASSERT_EQ(idle.status, 0) << idle.output;
    EXPECT_NE(support::readWholeFile(dir.path() + "a/shots/game_over.png"),
              support::readWholeFile(dir.path() + "idle/shots/game_over.png"))
        << "the buttons placed nothing: gravity alone ended the game";
}
