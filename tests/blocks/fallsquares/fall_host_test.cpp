// The falling colour-squares game in the desktop host (--scene CFallSquareScene): the help page,
// then a seeded game dropped row by row until the reserve overflows, with snapshots of the first
// well, the well mid-game and the game-over dialog; the same seed must give the same pictures.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

// The seed tools/gen_fall_host_script.py played the script with.
constexpr long kSeed = 2028;
const char* const kScript = "tests/blocks/fallsquares/host_fallsquares.txt";

TEST(FallHostRun, aSeededGameEndsInTheSameSnapshotsEveryTime) {
    support::TempDir dir("fall-host");
    const support::HostProcessResult first =
        support::playHostScript(kScript, "CFallSquareScene", kSeed, dir.path() + "one");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    const support::HostProcessResult second =
        support::playHostScript(kScript, "CFallSquareScene", kSeed, dir.path() + "two");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : {"fall_start.png", "fall_midgame.png", "fall_over.png"}) {
        SCOPED_TRACE(shot);
        const std::string one = support::readWholeFile(dir.path() + "one/shots/" + shot);
        ASSERT_FALSE(one.empty()) << first.output;
        EXPECT_EQ(one, support::readWholeFile(dir.path() + "two/shots/" + shot)) << "the same seed plays the same game";
    }
    EXPECT_NE(support::readWholeFile(dir.path() + "one/shots/fall_midgame.png"),
              support::readWholeFile(dir.path() + "one/shots/fall_over.png"));
}

}  // namespace
