// The desktop host plays the first pass through its guide to the end-of-pass pop-up; the same seed
// gives the same opening picture. Also: the packaged maps and pictures are what their tools make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

std::string sourceDir() {
    const char* dir = std::getenv("GAME_SOURCE_DIR");
    return dir ? dir : ".";
}

TEST(HexcoverHostRun, TheGuidedFirstPassIsPlayedToTheEndOfPassPopup) {
    support::TempDir dir("hexcover-host");
    const char* script = "tests/hexcover/host_hexcover.txt";
    const support::HostProcessResult first = support::playHostScript(script, "QorvexGameScene", 7, dir.path() + "one");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("QorvexGameLayer: the pass is won"), std::string::npos) << first.output;
    const support::HostProcessResult second = support::playHostScript(script, "QorvexGameScene", 7, dir.path() + "two");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : {"hexcover_guide", "hexcover_first_piece", "hexcover_won"})
        EXPECT_FALSE(support::readWholeFile(dir.path() + "one/shots/" + shot + ".png").empty()) << shot;
    // The opening picture shows the timer at 00:00 in both runs; later ones show the run's own time.
    EXPECT_EQ(support::readWholeFile(dir.path() + "one/shots/hexcover_guide.png"),
              support::readWholeFile(dir.path() + "two/shots/hexcover_guide.png"));
}

TEST(HexcoverResources, PackagedMapsAndPicturesMatchTheirTools) {
    for (const char* tool : {"tools/gen_hexcover_maps.py", "tools/gen_hexcover_pictures.py"}) {
        const char* python = std::getenv("GAME_PYTHON");
        const std::string command = std::string(python ? python : "python3") + " " + sourceDir() + "/" + tool + " --check";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

}  // namespace
