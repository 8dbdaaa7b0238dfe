// Rewards and their "paid" marks under a kill: the child process is killed just before one of
// its disk operations (the settings store's writes, syncs, truncations), chosen at random, while it
// pays the first-run gold, the rating reward and the share reward. The next run then pays what
// is still due. Whatever the kill point, each reward must end up paid exactly once.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/QuenzilReward.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "shell/AppDelegate.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"
#include "support/DiskKill.h"
#include "support/TempDir.h"

namespace {

const int kAllRewards = 300 + 500 + 20;

void openStore(const std::string& writable) {
    engine::FileUtils::getInstance()->setWritablePath(writable);
    engine::UserDefault::getInstance()->setFilePath("");
}

// Before the first run: a rating was left long ago in the mode that rewards it.
void leaveRating(const std::string& writable) {
    openStore(writable);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey("user_lastComment", "2020-01-01 00:00:00");
    settings->setIntegerForKey("user_commentFlag", 2);
    settings->close();
}

// One start of the app that pays what it finds due.
void payDueRewards(const std::string& writable) {
    openStore(writable);
    AppDelegate app;
    quenzil::common::checkComment(commentReward, 0);
    quenzil::common::checkShare(shareReward, 86400);
}

// Runs a child that pays the rewards (on the first run after leaving the rating), killed before
// disk operation killAt of the paying (0: never). Returns the operations it counted when it was
// not killed, -1 when it was.
long runChild(const std::string& writable, bool firstRun, long killAt) {
    if (firstRun) {
        const long left = support::RunKilledAt(0, [&] { leaveRating(writable); });
        if (left < 0) return -2;
    }
    return support::RunKilledAt(killAt, [&] { payDueRewards(writable); });
}

// What the store holds after the runs, read in a child so that this process never opens it.
std::string paidState(const std::string& writable) {
    return support::ReadInChild([&] {
        openStore(writable);
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        std::string state = "gold " + std::to_string(settings->getIntegerForKey("User_Gold", -1));
        if (!settings->getBoolForKey("giveGold", false)) state += ", first-run gold not marked";
        if (settings->getStringForKey("user_lastComment", "") != "REWARD") state += ", rating not marked";
        if (settings->getStringForKey("user_lastShareDate", "").empty()) state += ", share not marked";
        return state;
    });
}

TEST(RewardKill, AKillAtAnyDiskWritePaysEachRewardExactlyOnce) {
    const std::string paidOnce = "gold " + std::to_string(kAllRewards);
    long operations = 0;
    {
        support::TempDir dry("reward-kill");
        operations = runChild(dry.path(), true, 0);
        ASSERT_GT(operations, 0) << "the rewards were not paid in a child";
        ASSERT_EQ(paidState(dry.path()), paidOnce);
    }
    std::mt19937 random(22);
    std::uniform_int_distribution<long> point(1, operations);
    for (int run = 0; run < 300; ++run) {
        const long killAt = point(random);
        SCOPED_TRACE("killed at disk operation " + std::to_string(killAt) + " of " + std::to_string(operations));
        support::TempDir writable("reward-kill");
        ASSERT_EQ(runChild(writable.path(), true, killAt), -1) << "the child was not killed";
        ASSERT_GE(runChild(writable.path(), false, 0), 0) << "the next run failed";
        ASSERT_EQ(paidState(writable.path()), paidOnce);
    }
}

}  // namespace
