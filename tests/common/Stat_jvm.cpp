// Game statistics as the Java part's analytics receives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/PUB_Time.h"
#include "common/Stat.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "support/JvmEnvironment.h"

namespace {

static const bool kJvm = support::useJvm();

const time_t kMorning = 1710061200;  // 2024-03-10 09:00 UTC

// The statistics are kept behind free functions, outside the fixture, so every test starts from
// Stat_resetAll() and a fixed clock.
class StatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Calendar days are local days; the times below are chosen in UTC.
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed TZ; without it an earlier zone could stay in use
        // and shift the midnight that the day test crosses.
        tzset();
        PUB_SetTestClock(kMorning);
        Stat_resetAll();
    }
    void TearDown() override { PUB_ClearTestClock(); }

    // The prefix also matches onEventDuration, so an empty list means that neither kind of event
    // was sent.
    static std::vector<std::string> events() { return jvm::recordedWith("BaseActivityHelper.onEvent"); }

    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
};

// The inner stop only closes the inner start. The outer stop sends 1500 + 1000 + 500 = 3000 ms,
// under its own name and not under "inner".
TEST_F(StatTest, NestedPlayTimesSendOneDurationForTheOuterPair) {
    Stat_GameStartTime();
    PUB_AdvanceTestClock(1500);
    Stat_GameStartTime();
    PUB_AdvanceTestClock(1000);
    Stat_GameStopTime("inner");
    EXPECT_TRUE(events().empty());
    PUB_AdvanceTestClock(500);
    Stat_GameStopTime("chess");
    EXPECT_EQ(events(), std::vector<std::string>{"BaseActivityHelper.onEventDuration(\"playtime\", \"chess\", 3000)"});
}

// Had the two stray stops brought the counter to -2, the start below would only raise it to -1 and
// its stop would send nothing.
TEST_F(StatTest, AStopWithoutAStartSendsNothing) {
    Stat_GameStopTime("chess");
    Stat_GameStopTime("chess");
    EXPECT_TRUE(events().empty());
    // And the counter did not go below zero: one start and one stop make a pair again.
    Stat_GameStartTime();
    PUB_AdvanceTestClock(20);
    Stat_GameStopTime("chess");
    EXPECT_EQ(events().size(), 1u);
}

// The upper bound belongs to the bucket: 10 of 100 is "1-10", 11 of 100 is "11-20". A total of
// zero gives "0" instead of a division, and a negative amount counts by its size. Two billion
// times 100 does not fit in 32 bits, so that row catches a percentage computed in plain int.
TEST_F(StatTest, GoldSpendingIsSentInTenPercentBuckets) {
    struct Case {
        int spent;
        int total;
        const char* label;
    } cases[] = {
        {25, 100, "21-30"}, {300, 100, "100+"}, {5, 0, "0"},       {0, 100, "0"},
        {1, 100, "1-10"},   {10, 100, "1-10"},  {11, 100, "11-20"}, {100, 100, "91-100"},
        {101, 100, "100+"}, {-25, 100, "21-30"}, {2000000000, 100000, "100+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.spent) + "/" + std::to_string(c.total));
        jvm::clearRecord();
        Stat_CostGoldPerByDay(c.spent, c.total);
        EXPECT_EQ(events(), std::vector<std::string>{std::string("BaseActivityHelper.onEvent(\"costgoldper_day\", \"") +
                                                     c.label + "\")"});
    }
}

// Each label comes from the difference to the step before: 100 - 0 = 100, 250 - 100 = 150, then 0,
// then -240, which falls into the lowest bucket, then 69 - 10 = 59. The loss must be stored as
// well, or the last step would be measured from 250.
TEST_F(StatTest, GoldGainsAreSentInBucketsOf60SinceThePreviousReport) {
    struct Step {
        int gold;
        const char* label;
    } steps[] = {
        {100, "60-119"}, {250, "120-179"}, {250, "0-59"}, {10, "0-59"}, {69, "0-59"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.gold);
        jvm::clearRecord();
        Stat_GetGoldNumByDay(s.gold);
        EXPECT_EQ(events(), std::vector<std::string>{std::string("BaseActivityHelper.onEvent(\"getgold_day\", \"") +
                                                     s.label + "\")"});
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("Stat_LastGetGoldCount", -1), s.gold);
    }
}

// Calendar days count, not 24 hours: 23:00 and 00:01 are 61 minutes apart, yet the marker turns
// true. At the end a day is skipped, and the marker still answers true.
TEST_F(StatTest, TheDayMarkerIsTrueOncePerCalendarDay) {
    EXPECT_FALSE(Stat_ByDay());  // the first call only notes the day
    PUB_SetTestClock(kMorning + 14 * 3600);  // 23:00 the same day
    EXPECT_FALSE(Stat_ByDay());
    PUB_SetTestClock(kMorning + 15 * 3600 + 60);  // 00:01 the next day
    EXPECT_TRUE(Stat_ByDay());
    EXPECT_FALSE(Stat_ByDay());
    PUB_SetTestClock(kMorning + 3 * 86400);
    EXPECT_TRUE(Stat_ByDay());
}

}  // namespace
