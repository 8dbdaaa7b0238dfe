/*
 * Checks the clock and calendar helpers with a test clock that moves only when told to. The time
 * zone and the test clock belong to the whole process, so the fixture sets UTC before each test
 * and restores both afterwards. Expected times come from localTime, which uses the zone in force
 * at the call, so a test that needs another zone must switch before it builds its times.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "common/PUB_Time.h"

namespace {

// Local calendar time as seconds since the epoch, in the zone the fixture sets.
time_t localTime(int year, int month, int day, int hour, int minute, int second = 0)
{
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime find out itself whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return mktime(&t);
}

class Clock : public ::testing::Test {
protected:
    void SetUp() override { useZone("UTC"); }
    void TearDown() override
    {
        PUB_ClearTestClock();
        useZone("UTC");
    }
    static void useZone(const char* tz)
    {
        setenv("TZ", tz, 1);
        // Makes the C library take up the changed TZ. Without it, conversions could go on using
        // the old zone.
        tzset();
    }
};

TEST_F(Clock, TestClockDrivesSecondsTimeOfDayAndTicksTogether)
{
    const time_t t0 = localTime(2024, 3, 10, 8, 0);
    PUB_SetTestClock(t0, 250000);
    EXPECT_TRUE(PUB_IsTestClock());
    EXPECT_EQ(PUB_GetCurrentTime(), t0);
    struct timeval tv;
    PUB_GetCurrentTime2(&tv);
    EXPECT_EQ(tv.tv_sec, t0);
    EXPECT_EQ(tv.tv_usec, 250000);
    const unsigned int tick0 = PUB_GetTickCount();
    EXPECT_EQ(PUB_GetTickCount(), tick0) << "the test clock stands still until advanced";

    PUB_AdvanceTestClock(1750);
    // The clock stood at 250 ms past the second, and 250 + 1750 = 2000 ms, so the seconds go up by
    // 2 and the fraction returns to 0.
    EXPECT_EQ(PUB_GetCurrentTime(), t0 + 2);
    PUB_GetCurrentTime2(&tv);
    EXPECT_EQ(tv.tv_usec, 0);
    EXPECT_EQ(PUB_GetTickCount() - tick0, 1750u);
    // The milliseconds since 1970 do not fit 32 bits, so only the low 32 bits are compared.
    // Widening first keeps the product from overflowing.
    EXPECT_EQ(PUB_GetCurrentTimeMS(), static_cast<unsigned int>((static_cast<long long>(t0) + 2) * 1000));
}

TEST_F(Clock, SettingTheDateBackNeverRunsTicksBackwards)
{
    PUB_SetTestClock(localTime(2024, 3, 10, 8, 0));
    PUB_AdvanceTestClock(500);
    const unsigned int tick = PUB_GetTickCount();
    PUB_SetTestClock(localTime(2020, 1, 1, 0, 0));
    // The date falls back by four years, but the ticks hold their value, so code that measures
    // time spans by ticks sees no jump.
    EXPECT_EQ(PUB_GetTickCount(), tick);
    PUB_AdvanceTestClock(-10000);
    EXPECT_EQ(PUB_GetTickCount(), tick) << "a negative advance is ignored";
    EXPECT_EQ(PUB_GetCurrentTime(), localTime(2020, 1, 1, 0, 0));
}

TEST_F(Clock, RealClockComesBackWhenTheTestClockIsCleared)
{
    PUB_SetTestClock(1000);
    PUB_ClearTestClock();
    EXPECT_FALSE(PUB_IsTestClock());
    // 1600000000 lies in September 2020. The test clock stood at 1000, so a leftover of it would
    // fail here.
    EXPECT_GT(PUB_GetCurrentTime(), 1600000000);
    const unsigned int a = PUB_GetTickCount();
    const unsigned int b = PUB_GetTickCount();
    EXPECT_NE(a, 0u);
    EXPECT_LT(b - a, 1000u) << "monotonic";
}

TEST_F(Clock, TickCountIsNeverZero)
{
    PUB_SetTestClock(0);
    PUB_AdvanceTestClock(1);
    // Bring the 32-bit tick reading to exactly 0.
    const unsigned int tick = PUB_GetTickCount();
    // Advancing by 2^32 - tick would bring the 32-bit sum to 0: a tick of 1 needs 4294967295 ms.
    PUB_AdvanceTestClock(static_cast<long long>(0x100000000ULL - tick));
    EXPECT_NE(PUB_GetTickCount(), 0u);
}

TEST_F(Clock, IntervalInSecondsIsTheDifference)
{
    const time_t t = localTime(2024, 5, 1, 12, 0);
    // This helper returns seconds whatever its name says, while PUB_TimeIntervalMs2 below returns
    // milliseconds: from 0.999 s to 2.001 s is 1002.
    EXPECT_EQ(PUB_TimeIntervalMs(t, t + 90), 90);
    EXPECT_EQ(PUB_TimeIntervalMs(t + 90, t), -90);
    struct timeval a = {t, 999000}, b = {t + 2, 1000};
    EXPECT_EQ(PUB_TimeIntervalMs2(a, b), 1002);
}

TEST_F(Clock, CalendarDaysCountLocalDates)
{
    const struct {
        const char* what;
        time_t start, last;
        int days;
    } cases[] = {
        {"same day", localTime(2024, 6, 1, 0, 0), localTime(2024, 6, 1, 23, 59), 0},
        {"one minute apart across midnight", localTime(2024, 6, 1, 23, 59), localTime(2024, 6, 2, 0, 1), 1},
        {"new year's eve to new year", localTime(2023, 12, 31, 23, 0), localTime(2024, 1, 1, 1, 0), 1},
        {"leap day inside", localTime(2024, 2, 28, 12, 0), localTime(2024, 3, 1, 12, 0), 2},
        {"whole leap year", localTime(2024, 1, 1, 12, 0), localTime(2025, 1, 1, 12, 0), 366},
        {"from a leap year's last day", localTime(2024, 12, 31, 12, 0), localTime(2025, 1, 1, 12, 0), 1},
        {"three years with a leap year second", localTime(2023, 1, 1, 0, 0), localTime(2026, 1, 1, 0, 0), 1096},
        {"backwards across a new year into a leap year", localTime(2025, 1, 1, 0, 0), localTime(2024, 12, 31, 0, 0),
         -1},
        {"backwards a year", localTime(2025, 3, 1, 0, 0), localTime(2024, 3, 1, 0, 0), -365},
    };
    // Dates are compared and not spans of 24 hours, so two minutes across midnight make 1 day and
    // 23:59 hours within one date make 0. Three years from 2023 are 365 + 366 + 365 = 1096. Going
    // backwards gives a negative count.
    for (const auto& c : cases) {
        EXPECT_EQ(PUB_TimeIntervalDay(c.start, c.last), c.days) << c.what;
    }
}

TEST_F(Clock, CalendarDaysFollowTheLocalZoneNotUtc)
{
    // In a TZ value the offset is what must be added to reach UTC, so a minus sign means east.
    useZone("CST-8");  // eight hours east of UTC, no daylight saving
    // 15:59 and 16:01 UTC of one UTC day are 23:59 and 00:01 of two local days.
    const time_t before = localTime(2024, 6, 1, 23, 59);
    EXPECT_EQ(PUB_TimeIntervalDay(before, before + 120), 1);
    struct timeval a = {before, 0}, b = {before + 120, 0};
    EXPECT_EQ(PUB_TimeIntervalDay2(a, b), 0) << "the UTC variant counts UTC days";
}

TEST_F(Clock, TextAndTimeConvertBothWays)
{
    const time_t t = localTime(2024, 7, 9, 6, 5, 4);
    EXPECT_EQ(PUB_TmToStr(t, "%Y-%m-%d %H:%M:%S"), "2024-07-09 06:05:04");
    // Reading uses a scanf pattern in the order year, month, day, hour, minute, second, not the
    // strftime pattern used for writing.
    EXPECT_EQ(PUB_StrToTm("2024-07-09 06:05:04", "%d-%d-%d %d:%d:%d"), t);
    EXPECT_EQ(PUB_StrToTm("", "%d-%d-%d %d:%d:%d"), 0) << "nothing to scan";
    EXPECT_EQ(PUB_TmToStr(t, "").size(), 0u);
}

}  // namespace
