// The desktop host plays a seeded block-popping game in two runs on one writable folder: the
// first uses each item and reaches level 2, the second resumes the saved game and plays it to
// its end; the same seed must give the same pictures.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

struct Game {
    support::HostProcessResult first, second;
};

Game play(long seed, const std::string& workDir) {
    Game g;
    g.first = support::playHostScript("tests/blocks/popping/host_popping.txt", "PlayScene", seed, workDir);
    g.second = support::playHostScript("tests/blocks/popping/host_popping_resume.txt", "PlaySceneContinue", seed, workDir);
    return g;
}

TEST(PopHostRun, aSeededGameUsesEachItemResumesAndEndsTheSameWayForTheSameSeed) {
    support::TempDir dir("popping-host");
    const Game one = play(7, dir.path() + "one");
    if (support::ranWithoutJava(one.first)) GTEST_SKIP() << "the app does not start without its Java part";
    ASSERT_EQ(one.first.status, 0) << one.first.output;
    ASSERT_EQ(one.second.status, 0) << one.second.output;
    EXPECT_NE(one.second.output.find("PlayScene: game over"), std::string::npos) << one.second.output;
    const Game two = play(7, dir.path() + "two");
    ASSERT_EQ(two.second.status, 0) << two.second.output;
    for (const char* shot : {"pop_start", "pop_items", "pop_undo", "pop_level2", "pop_resumed", "pop_revived", "pop_over"}) {
        SCOPED_TRACE(shot);
        const std::string a = support::readWholeFile(dir.path() + "one/shots/" + shot + ".png");
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, support::readWholeFile(dir.path() + "two/shots/" + shot + ".png"));
    }
    const std::string save = support::readWholeFile(dir.path() + "one/writable/standard.data");
    EXPECT_NE(save.find("\"SavePosition\":\"\""), std::string::npos) << "the ended game keeps no board";

    const support::HostProcessResult other =
        support::playHostScript("tests/blocks/popping/host_popping.txt", "PlayScene", 8, dir.path() + "three");
    ASSERT_EQ(other.status, 0) << other.output;
    EXPECT_NE(support::readWholeFile(dir.path() + "three/shots/pop_start.png"),
              support::readWholeFile(dir.path() + "one/shots/pop_start.png"))
        << "another seed, another board";
}

}  // namespace
