// The desktop host from the start menu's button 128, unlocked, through the level and pass
// choosers into a pass; the same seed gives the same chooser pictures.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

TEST(HexcoverMenuHostRun, ButtonOneTwentyEightLeadsThroughTheChoosersIntoAPass) {
    support::TempDir dir("hexcover-menu-host");
    const char* script = "tests/hexcover/host_hexcover_menu.txt";
    const support::HostProcessResult first = support::playHostScript(script, dir.path() + "one");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    const support::HostProcessResult second = support::playHostScript(script, dir.path() + "two");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : {"hexcover_levels", "hexcover_passes", "hexcover_play"}) {
        SCOPED_TRACE(shot);
        const std::string a = support::readWholeFile(dir.path() + "one/shots/" + shot + ".png");
        ASSERT_FALSE(a.empty());
        // The play scene shows the run's own time.
        if (std::string(shot) != "hexcover_play") {
            EXPECT_EQ(a, support::readWholeFile(dir.path() + "two/shots/" + shot + ".png"));
        }
    }
}

}  // namespace
