// The drag-and-drop game in the desktop host from the start menu's button: the guided first game,
// then a seeded game played by drags to its end, with snapshots of the board mid-game and of the
// game-over dialog; the same seed must give the same pictures.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

// The seed tools/gen_free_host_script.py played the script with.
constexpr long kSeed = 2026;
const char* const kScript = "tests/blocks/dragdrop/host_free.txt";

TEST(FreeHostRun, aSeededGameFromTheMenuEndsInTheSameSnapshotsEveryTime) {
    support::TempDir dir("free-host");
    const support::HostProcessResult first = support::playHostScript(kScript, "", kSeed, dir.path() + "one");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    const support::HostProcessResult second = support::playHostScript(kScript, "", kSeed, dir.path() + "two");
    ASSERT_EQ(second.status, 0) << second.output;

    for (const char* shot : {"free_guide.png", "free_midgame.png", "free_over.png"}) {
        SCOPED_TRACE(shot);
        const std::string one = support::readWholeFile(dir.path() + "one/shots/" + shot);
        ASSERT_FALSE(one.empty()) << first.output;
        EXPECT_EQ(one, support::readWholeFile(dir.path() + "two/shots/" + shot)) << "the same seed plays the same game";
    }
    EXPECT_NE(support::readWholeFile(dir.path() + "one/shots/free_midgame.png"),
              support::readWholeFile(dir.path() + "one/shots/free_over.png"));
    // The game ended: its save holds no game under way any more.
    const std::string save = support::readWholeFile(dir.path() + "one/writable/data.json");
    EXPECT_NE(save.find("\"stf_bSave\":false"), std::string::npos) << save;
}

}  // namespace
