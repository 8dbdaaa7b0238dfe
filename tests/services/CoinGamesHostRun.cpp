// The coin games played on the desktop host from their hub: the same seed gives the same pictures,
// and the turns and the spin were paid for and paid out in gold.
#include <gtest/gtest.h>

#include <string>

#include "engine/UserDefault.h"

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

// Plays one script twice in separate directories, so the second run cannot pick up gold or play
// counts stored by the first.
TEST(CoinGamesHostRun, DialTurnsAndASlotSpinGiveTheSamePicturesForTheSameSeed) {
    support::TempDir dir("coin-games");
    const std::string script = "tests/services/host_coin_games.txt";
    support::HostProcessResult first = support::playHostScript(script, dir.path() + "a");
    // Asked before the status check, since an app that cannot start here is a skip and not a
    // failure.
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "the app does not start without its Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    support::HostProcessResult second = support::playHostScript(script, dir.path() + "b");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : {"coin_hub", "dial_first_prize", "dial_free_turns_used", "dial_paid_prize", "slot_spinning",
                             "slot_prize"}) {
        const std::string a = support::readWholeFile(dir.path() + "a/shots/" + shot + ".png");
        // Two missing pictures would both read as empty and compare equal, so the first must have
        // content.
        ASSERT_FALSE(a.empty()) << shot << "\n" << first.output;
        EXPECT_EQ(a, support::readWholeFile(dir.path() + "b/shots/" + shot + ".png")) << shot;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFilePath(dir.path() + "a/writable/UserDefault.sqlite");
    // The default -1 stands for a missing value; a missing spent or earned count then fails its
    // check below.
    const int gold = store->getIntegerForKey("User_Gold", -1);
    const int spent = store->getIntegerForKey("TagUsedGoldCount", -1);
    const int earned = store->getIntegerForKey("TagGetGoldCount", -1);
    store->close();
    EXPECT_GT(spent, 0) << "the paid dial turn and the slot spin took no gold";
    EXPECT_GT(earned, 300) << "no prize was paid beyond the welcome gold";
    // Ties the three stored numbers together: 330 earned and 36 spent must leave 294.
    EXPECT_EQ(gold, earned - spent);
}

}  // namespace
