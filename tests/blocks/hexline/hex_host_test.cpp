// The hexagon line-clear game in the desktop host (--scene CHexagonScene): the help page, then a
// seeded game played by drags to its end, with snapshots of the first board, the board mid-game
// and the game-over dialog; the same seed must give the same pictures.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

// The seed tools/gen_hex_host_script.py played the script with.
constexpr long kSeed = 2027;
const char* const kScript = "tests/blocks/hexline/host_hexline.txt";

TEST(HexHostRun, aSeededGameEndsInTheSameSnapshotsEveryTime) {
    support::TempDir dir("hex-host");
    const support::HostProcessResult first =
        support::playHostScript(kScript, "CHexagonScene", kSeed, dir.path() + "one");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("game over"), std::string::npos) << "the seeded drags reach the dead end";
    const support::HostProcessResult second =
        support::playHostScript(kScript, "CHexagonScene", kSeed, dir.path() + "two");
    ASSERT_EQ(second.status, 0) << second.output;

    for (const char* shot : {"hex_start.png", "hex_midgame.png", "hex_over.png"}) {
        SCOPED_TRACE(shot);
        const std::string one = support::readWholeFile(dir.path() + "one/shots/" + shot);
        ASSERT_FALSE(one.empty()) << first.output;
        EXPECT_EQ(one, support::readWholeFile(dir.path() + "two/shots/" + shot)) << "the same seed plays the same game";
    }
    EXPECT_NE(support::readWholeFile(dir.path() + "one/shots/hex_start.png"),
              support::readWholeFile(dir.path() + "one/shots/hex_midgame.png"));
    // The game ended: its save holds no game to continue (length, then flag 0).
    const std::string save = support::readWholeFile(dir.path() + "one/writable/hex.data");
    ASSERT_GE(save.size(), 8u);
    EXPECT_EQ(save.substr(4, 4), std::string(4, '\0'));
}

}  // namespace
