// A seeded capsule game on the desktop host, played with the buttons: the same seed gives the same
// pictures, and the buttons moved the capsules (the run without them ends on another bottle).
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

TEST(CapsuleHost, aSeededGamePlayedWithTheButtonsGivesTheSamePicturesEachTime) {
    support::TempDir dir("capsule-host");
    const char* script = "tests/blocks/capsule/host_capsule.txt";
    support::HostProcessResult first = support::playHostScript(script, dir.path() + "a");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "the scene needs the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    support::HostProcessResult second = support::playHostScript(script, dir.path() + "b");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : {"hurdle_one", "four_capsules", "twelve_capsules"}) {
        const std::string a = support::readWholeFile(dir.path() + "a/shots/" + shot + ".png");
        ASSERT_FALSE(a.empty()) << shot << "\n" << first.output;
        EXPECT_EQ(a, support::readWholeFile(dir.path() + "b/shots/" + shot + ".png")) << shot;
    }
    EXPECT_NE(support::readWholeFile(dir.path() + "a/shots/four_capsules.png"),
              support::readWholeFile(dir.path() + "a/shots/twelve_capsules.png"))
        << "the capsules fell";
    const support::HostProcessResult idle = support::playHostScriptWithoutPlayer(script, "", dir.path() + "idle");
    ASSERT_EQ(idle.status, 0) << idle.output;
    EXPECT_NE(support::readWholeFile(dir.path() + "a/shots/twelve_capsules.png"),
              support::readWholeFile(dir.path() + "idle/shots/twelve_capsules.png"))
        << "the buttons moved nothing: the capsules only fell";
}
