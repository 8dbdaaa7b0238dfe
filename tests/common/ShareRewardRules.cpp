// The share and rating reward rules over the settings store, with the clock seam. Without the
// Java part the share mode is 0 (the kit), so a share reward runs at once.
#include <gtest/gtest.h>

#include <string>

#include "common/PUB_Time.h"
#include "common/QuenzilReward.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"

namespace {

using quenzil::common::afterComment;
using quenzil::common::checkComment;
using quenzil::common::checkShare;
using quenzil::common::checkShareByPlat;
using quenzil::common::isRewardComment;
using quenzil::common::isRewardShare;
using quenzil::common::isRewardShareByPlat;

const int kDay = 86400;
// 2024-03-10 12:00:00 UTC (the tests run in UTC).
const time_t kStart = 1710072000;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

class RewardRulesTest : public ::testing::Test {
protected:
    void SetUp() override { PUB_SetTestClock(kStart); }
    void TearDown() override { PUB_ClearTestClock(); }

    static void advanceSeconds(long long s) { PUB_AdvanceTestClock(s * 1000); }

    engine::testing::TestDriver m_driver;
    int m_rewards = 0;
    int m_lastPlatform = -1;
};

// ---- shares ----

TEST_F(RewardRulesTest, ASecondShareEarnsNothingUntilTheLimitHasPassed) {
    struct Case {
        const char* name;
        long long after;  // seconds after the rewarded share
        bool rewarded;
    } cases[] = {
        {"one second later", 1, false},
        {"one hour later", 3600, false},
        {"a day less a second later", kDay - 1, false},
        {"a day later", kDay, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings()->deleteValueForKey("user_lastShareDate");
        settings()->deleteValueForKey("user_lastShareTime");
        PUB_SetTestClock(kStart);
        m_rewards = 0;
        EXPECT_FALSE(isRewardShare(kDay)) << "no share stored yet";
        ASSERT_TRUE(checkShare([this] { ++m_rewards; }, kDay));
        EXPECT_EQ(m_rewards, 1);
        EXPECT_EQ(settings()->getStringForKey("user_lastShareDate"), "2024-03-10 12:00:00");

        advanceSeconds(c.after);
        EXPECT_EQ(isRewardShare(kDay), !c.rewarded);
        EXPECT_EQ(checkShare([this] { ++m_rewards; }, kDay), c.rewarded);
        EXPECT_EQ(m_rewards, c.rewarded ? 2 : 1);
    }
}

TEST_F(RewardRulesTest, TenMinutesOfTicksBlockARewardEvenWhenTheDateLimitHasPassed) {
    ASSERT_TRUE(checkShare([this] { ++m_rewards; }, 60));
    advanceSeconds(120);  // past the 60 s limit, but within ten minutes of ticks
    EXPECT_TRUE(isRewardShare(60));
    EXPECT_FALSE(checkShare([this] { ++m_rewards; }, 60));
    advanceSeconds(480);  // exactly 600 s of ticks: still within the window
    EXPECT_FALSE(checkShare([this] { ++m_rewards; }, 60));
    PUB_AdvanceTestClock(1);
    EXPECT_FALSE(isRewardShare(60));
    EXPECT_TRUE(checkShare([this] { ++m_rewards; }, 60));
    EXPECT_EQ(m_rewards, 2);
}

TEST_F(RewardRulesTest, ATickStoredBeforeARebootDoesNotBlockTheReward) {
    // A share two minutes ago, whose tick was taken before the device restarted: the counter
    // started low again, so the stored tick lies ahead of it.
    settings()->setStringForKey("user_lastShareDate", "2024-03-10 11:58:00");
    settings()->setIntegerForKey("user_lastShareTime", static_cast<int>(PUB_GetTickCount() + 5000));
    EXPECT_FALSE(isRewardShare(60));
    EXPECT_TRUE(checkShare([this] { ++m_rewards; }, 60));
    EXPECT_EQ(m_rewards, 1);
    // The date still counts on its own.
    settings()->setStringForKey("user_lastShareDate", "2024-03-10 11:58:00");
    settings()->setIntegerForKey("user_lastShareTime", static_cast<int>(PUB_GetTickCount() + 5000));
    EXPECT_TRUE(isRewardShare(kDay));
    EXPECT_FALSE(checkShare([this] { ++m_rewards; }, kDay));
    EXPECT_EQ(m_rewards, 1);
}

TEST_F(RewardRulesTest, EachPlatformKeepsItsOwnCoolDownApartFromTheGeneralOne) {
    auto onPlatform = [this](int platform) {
        ++m_rewards;
        m_lastPlatform = platform;
    };
    ASSERT_TRUE(checkShareByPlat(6, onPlatform, kDay));
    EXPECT_EQ(m_lastPlatform, 6);
    EXPECT_EQ(settings()->getStringForKey("user_lastShareDate_p6"), "2024-03-10 12:00:00");
    EXPECT_EQ(settings()->getStringForKey("user_lastShareDate"), "") << "the general share is not touched";

    advanceSeconds(1);
    EXPECT_TRUE(isRewardShareByPlat(kDay, 6));
    EXPECT_FALSE(checkShareByPlat(6, onPlatform, kDay));
    EXPECT_FALSE(isRewardShareByPlat(kDay, 22));
    EXPECT_TRUE(checkShareByPlat(22, onPlatform, kDay));
    EXPECT_EQ(m_lastPlatform, 22);
    EXPECT_FALSE(isRewardShare(kDay));
    EXPECT_TRUE(checkShare([this] { ++m_rewards; }, kDay));
    EXPECT_EQ(m_rewards, 3);

    advanceSeconds(3600);
    EXPECT_FALSE(checkShareByPlat(6, onPlatform, kDay));
    advanceSeconds(kDay);
    EXPECT_TRUE(checkShareByPlat(6, onPlatform, kDay));
    EXPECT_EQ(m_rewards, 4);
}

// ---- ratings ----

// The rating mode in force when the player left to rate, as the rating rules store it.
void leftToRateInMode(int mode) {
    afterComment();
    settings()->setIntegerForKey("user_commentFlag", mode);
}

TEST_F(RewardRulesTest, ARatingIsRewardedOnlyAfterTheLimitAndOnlyOnce) {
    auto reward = [this] { ++m_rewards; };
    checkComment(reward, 600);
    EXPECT_EQ(settings()->getStringForKey("user_lastComment"), "") << "nothing before the player left to rate";

    leftToRateInMode(2);
    EXPECT_EQ(settings()->getStringForKey("user_lastComment"), "2024-03-10 12:00:00");
    checkComment(reward, 600);
    advanceSeconds(599);
    checkComment(reward, 600);
    EXPECT_EQ(m_rewards, 0);
    EXPECT_FALSE(isRewardComment());

    advanceSeconds(1);
    checkComment(reward, 600);
    EXPECT_EQ(m_rewards, 1);
    EXPECT_TRUE(isRewardComment());
    checkComment(reward, 0);
    advanceSeconds(kDay);
    checkComment(reward, 600);
    EXPECT_EQ(m_rewards, 1) << "paid twice";
}

TEST_F(RewardRulesTest, ARatingInThePlainPromptModeIsSettledWithoutReward) {
    auto reward = [this] { ++m_rewards; };
    leftToRateInMode(1);
    advanceSeconds(600);
    checkComment(reward, 600);
    EXPECT_EQ(m_rewards, 0);
    EXPECT_TRUE(isRewardComment());
    // Settled for good: a later rewarded mode pays nothing either.
    settings()->setIntegerForKey("user_commentFlag", 2);
    advanceSeconds(600);
    checkComment(reward, 600);
    EXPECT_EQ(m_rewards, 0);
}

TEST_F(RewardRulesTest, ComingBackFromTheRatingPageAgainKeepsTheFirstTimeAndCounts) {
    auto reward = [this] { ++m_rewards; };
    leftToRateInMode(2);
    advanceSeconds(500);
    leftToRateInMode(2);
    EXPECT_EQ(settings()->getStringForKey("user_lastComment"), "2024-03-10 12:00:00");
    EXPECT_EQ(settings()->getIntegerForKey("user_commentCount"), 2);
    advanceSeconds(100);  // 600 s after the first return
    checkComment(reward, 600);
    EXPECT_EQ(m_rewards, 1);
    // A return after the rating was settled keeps it settled.
    leftToRateInMode(2);
    EXPECT_TRUE(isRewardComment());
    EXPECT_EQ(settings()->getIntegerForKey("user_commentCount"), 3);
    advanceSeconds(kDay);
    checkComment(reward, 600);
    EXPECT_EQ(m_rewards, 1);
}

}  // namespace
