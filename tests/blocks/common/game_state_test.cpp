/*
 * Checks the end-of-game hook's return value, the stored block-popping state, the date text and
 * the filling of numbers into table texts. The date tests fix both the clock and the time zone, so
 * the same moment gives the same text on each machine.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <ctime>

#include "blocks/common/GameState.h"
#include "blocks/common/TetrisTexts.h"
#include "common/PUB_Time.h"

namespace {

// The calendar is read in UTC whatever zone the machine is in.
class CurrentTimeText : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override { PUB_ClearTestClock(); }
};

// struct tm counts years from 1900 and months from 0, so January 2026 is stored as 126 and 0.
// timegm reads the fields as UTC.
time_t utc(int year, int month, int day, int hour, int minute) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

}  // namespace

TEST(EndOfGameHook, actsForTheGameEndFlagOnlyInThisRegion) {
    EXPECT_TRUE(Tetris_OverShow(1, nullptr));
    EXPECT_FALSE(Tetris_OverShow(0, nullptr)) << "the dialogs' interstitial call does nothing";
}

TEST(BlockPoppingState, startsAtFourAndKeepsWhatIsSet) {
    // The state is global, so the starting value must be read before the first setGameState() in
    // the process.
    EXPECT_EQ(getGameState(), GAMESTATE_LEVEL_END);
    setGameState(GAMESTATE_PLAYING);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
}

TEST_F(CurrentTimeText, dateAndTimeAreWrittenWithoutPadding) {
    struct Case {
        time_t at;
        const char* separator;
        const char* text;
    } cases[] = {
        {utc(2026, 1, 2, 8, 4), "-", "2026-1-2 8:4"},
        {utc(2025, 3, 7, 9, 5), "/", "2025/3/7 9:5"},
        {utc(2025, 12, 31, 23, 59), "-", "2025-12-31 23:59"},
    };
    for (const Case& c : cases) {
        PUB_SetTestClock(c.at);
        char buffer[CURRENT_TIME_BUFFER];
        EXPECT_EQ(getCurrentTime(c.separator, buffer), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(CurrentTimeText, aLongSeparatorIsCutAtTheBufferNotWrittenPastIt) {
    PUB_SetTestClock(utc(2025, 12, 31, 23, 59));
    // Eight guard bytes follow the real buffer. The full text would have 26 characters; the result
    // must be the length actually stored, with the terminator in the last allowed byte and the
    // first guard byte still 'x'.
    char buffer[CURRENT_TIME_BUFFER + 8];
    std::memset(buffer, 'x', sizeof buffer);
    const int n = getCurrentTime("::::::", buffer);
    EXPECT_EQ(n, CURRENT_TIME_BUFFER - 1);
    EXPECT_EQ(buffer[CURRENT_TIME_BUFFER - 1], '\0');
    EXPECT_EQ(buffer[CURRENT_TIME_BUFFER], 'x');
}

TEST(TableTexts, aTableTextIsNeverUsedAsAPrintfFormat) {
    EXPECT_EQ(TetrisTextWithNumber("+%d", 30), "+30");
    EXPECT_EQ(TetrisTextWithNumber("奖励%d金币", 5), "奖励5金币");
    EXPECT_EQ(TetrisTextWithNumber("%s%n%x %d", 7), "%s%n%x 7") << "other conversions stay as text";
    EXPECT_EQ(TetrisTextWithNumber("no number", 7), "no number");
    EXPECT_EQ(TetrisTextWithNumber(nullptr, 7), "");
}
