// The pages that no menu opens, each opened by name on the desktop host: the same seed gives the
// same pictures. The rank and earn-coins scripts type into the text fields their taps opened, so
// a tap that opens nothing fails their run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

struct Page {
    const char* scene;
    const char* script;
    std::vector<const char*> shots;
};

class PagesHostRun : public ::testing::TestWithParam<Page> {};

TEST_P(PagesHostRun, ThePageShowsTheSamePicturesForTheSameSeed) {
    const Page& p = GetParam();
    support::TempDir dir("pages");
    support::HostProcessResult first = support::playHostScript(p.script, p.scene, 3, dir.path() + "a");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "the app does not start without its Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    support::HostProcessResult second = support::playHostScript(p.script, p.scene, 3, dir.path() + "b");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : p.shots) {
        const std::string a = support::readWholeFile(dir.path() + "a/shots/" + shot + ".png");
        ASSERT_FALSE(a.empty()) << shot << "\n" << first.output;
        EXPECT_EQ(a, support::readWholeFile(dir.path() + "b/shots/" + shot + ".png")) << shot;
    }
    if (p.shots.size() < 2) return;
    // The player's taps and typing must show: the run without them ends on another picture.
    ASSERT_EQ(support::playHostScriptWithoutPlayer(p.script, "", dir.path() + "idle", {"--scene", p.scene}).status, 0);
    const std::string last = std::string("/shots/") + p.shots.back() + ".png";
    EXPECT_NE(support::readWholeFile(dir.path() + "a" + last), support::readWholeFile(dir.path() + "idle" + last));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PagesHostRun,
    ::testing::Values(Page{"ComRankScene", "tests/services/host_rank.txt", {"rank_loading", "rank_rename", "rank_new_name"}},
                      Page{"CGainCoinScene", "tests/services/host_gain_coins.txt",
                           {"gain_tasks", "gain_referrer_box", "gain_referrer_typed"}},
                      Page{"CShareScene", "tests/services/host_page.txt", {"page"}},
                      Page{"ComWeixinScene", "tests/services/host_page.txt", {"page"}},
                      Page{"ComCashGiftScene", "tests/services/host_page.txt", {"page"}},
                      Page{"CMoreExcitingScene", "tests/services/host_page.txt", {"page"}},
                      Page{"CTetrisMoreExcitingScene", "tests/services/host_page.txt", {"page"}}),
    [](const ::testing::TestParamInfo<Page>& info) { return std::string(info.param.scene); });

}  // namespace
