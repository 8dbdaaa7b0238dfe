// The shop and the real-name form opened by name in the desktop host: the scripted taps change
// what is shown, and the same seed gives the same pictures.
#include <gtest/gtest.h>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

TEST(ShopHostRun, TheShopAndTheRealNameFormReplayTheSamePictures) {
    const struct {
        const char* script;
        const char* scene;
        const char* before;
        const char* after;
    } runs[] = {
        {"tests/netfly/host_shop.txt", "NetFlyShopLayer", "shop_gold", "shop_plane"},
        {"tests/netfly/host_real_name.txt", "RealNameVerifyLayer", "real_name_form", "real_name_hint"},
    };
    support::TempDir dir("shop-host");
    for (const auto& run : runs) {
        SCOPED_TRACE(run.scene);
        const std::string one = dir.path() + run.scene + "-one";
        const std::string two = dir.path() + run.scene + "-two";
        const support::HostProcessResult first = support::playHostScript(run.script, one);
        if (support::ranWithoutJava(first)) GTEST_SKIP() << "the app does not start without its Java part";
        ASSERT_EQ(first.status, 0) << first.output;
        const support::HostProcessResult second = support::playHostScript(run.script, two);
        ASSERT_EQ(second.status, 0) << second.output;
        const std::string before = support::readWholeFile(one + "/shots/" + run.before + ".png");
        const std::string after = support::readWholeFile(one + "/shots/" + run.after + ".png");
        ASSERT_FALSE(before.empty()) << first.output;
        EXPECT_NE(before, after) << "the tap changed nothing on screen";
        EXPECT_EQ(before, support::readWholeFile(two + "/shots/" + run.before + ".png"));
        EXPECT_EQ(after, support::readWholeFile(two + "/shots/" + run.after + ".png"));
        // The screen also changes on its own; the tap must have changed it more.
        const std::string idle = dir.path() + run.scene + "-idle";
        ASSERT_EQ(support::playHostScriptWithoutPlayer(run.script, "", idle).status, 0);
        EXPECT_NE(after, support::readWholeFile(idle + "/shots/" + run.after + ".png")) << "the tap did nothing";
    }
}

}  // namespace
