// The desktop host against every fake service at once, started by the program scripts/play
// --online starts: from the start menu's online button through the lobby into a match to its end
// board, then the rank page and the recommended-apps page with their entries, and the gift-code
// page that takes the fake's code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UserDefault.h"
#include "support/FakeServerProgram.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

TEST(OnlineFakesRun, TheMatchTheRankListTheAppsAndTheGiftComeFromTheFakesScriptsPlayStarts) {
    support::TempDir dir("online-fakes");
    const std::string config = dir.path() + "online.cfg";
    support::FakeServerProgram fakes(
        "fake_services", {"--config", config, "--seed", "7", "--near-end", "--computer-wait-ms", "400"});
    ASSERT_EQ(fakes.line(), "config " + config) << "the fake services did not start";

    const support::HostProcessResult match =
        support::playHostScript("tests/netfly/host_online.txt", dir.path() + "match", {"--config", config});
    if (support::ranWithoutJava(match)) GTEST_SKIP() << "the guest login needs the Java part's device id";
    ASSERT_EQ(match.status, 0) << match.output;
    EXPECT_NE(match.output.find("NetFly: game over"), std::string::npos) << match.output;
    EXPECT_FALSE(support::readWholeFile(dir.path() + "match/shots/online_end.png").empty());

    const support::HostProcessResult rank =
        support::playHostScript("tests/services/host_rank_online.txt", dir.path() + "rank", {"--config", config});
    ASSERT_EQ(rank.status, 0) << rank.output;
    const support::HostProcessResult apps =
        support::playHostScript("tests/services/host_apps_online.txt", dir.path() + "apps", {"--config", config});
    ASSERT_EQ(apps.status, 0) << apps.output;
    EXPECT_FALSE(support::readWholeFile(dir.path() + "apps/shots/apps_listed.png").empty());

    const support::HostProcessResult gift =
        support::playHostScript("tests/services/host_gift_online.txt", dir.path() + "gift", {"--config", config});
    ASSERT_EQ(gift.status, 0) << gift.output;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFilePath(dir.path() + "gift/writable/UserDefault.sqlite");
    const int earned = store->getIntegerForKey("TagGetGoldCount", -1);
    store->close();
    EXPECT_GE(earned, 500) << "the gift's 500 gold did not reach the purse";
}

}  // namespace
