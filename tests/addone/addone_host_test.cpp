// The desktop host plays a seeded game from the start menu's button to the end board; the same
// seed must give the same pictures.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

// Plays three games: two with seed 7, whose pictures must match byte for byte, and one with seed
// 8, whose start picture must differ.
TEST(AddOneHostRun, aSeededGameFromTheMenuReachesTheSameEndBoardForTheSameSeed) {
    support::TempDir dir("addone-host");
    const char* script = "tests/addone/host_addone.txt";
    const support::HostProcessResult first = support::playHostScript(script, "", 7, dir.path() + "one");
    // Asked before the status is asserted, so a host without its Java part counts as skipped, not
    // as failed.
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "the app does not start without its Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    const support::HostProcessResult second = support::playHostScript(script, "", 7, dir.path() + "two");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : {"addone_start", "addone_midgame", "addone_continue", "addone_over"}) {
        SCOPED_TRACE(shot);
        const std::string a = support::readWholeFile(dir.path() + "one/shots/" + shot + ".png");
        // Two empty reads would compare equal, so the first picture must have content before the
        // comparison means anything.
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, support::readWholeFile(dir.path() + "two/shots/" + shot + ".png"));
    }
    // The comma operator plays the third game for the files it writes, drops its result and passes
    // on the path to read.
    const std::string other = support::readWholeFile(
        (support::playHostScript(script, "", 8, dir.path() + "three"), dir.path() + "three/shots/addone_start.png"));
    EXPECT_NE(other, support::readWholeFile(dir.path() + "one/shots/addone_start.png"))
        << "another seed, another board";
}

}  // namespace
