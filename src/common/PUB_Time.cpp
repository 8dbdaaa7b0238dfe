/*
 * Supplies wall time, ticks and calendar arithmetic from either the system clocks or a test clock.
 * wallMicroseconds and monotonicMs pick the source under g_clockMutex, and the functions that read
 * the current time or ticks are built on these two. The test clock keeps two separate readings: a
 * wall time that can be set in either direction, and a tick count that moves only when the clock
 * is advanced. The interval functions work just on the times passed to them.
 */
#include "common/PUB_Time.h"

#include <stdio.h>

#include <mutex>

#include "common/CPUB_Lock.h"
#include "common/PUB_Thread.h"

namespace {

// Guards the three test clock variables below. It is not recursive, so code holding it must not
// call wallMicroseconds or monotonicMs.
std::mutex g_clockMutex;
bool g_testClock = false;
long long g_testWallUs = 0;   // microseconds since the epoch
long long g_testTickMs = 0;   // the monotonic reading while the test clock runs

long long realMonotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

long long wallMicroseconds()
{
    {
        std::lock_guard<std::mutex> guard(g_clockMutex);
        if (g_testClock) {
            return g_testWallUs;
        }
    }
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<long long>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

// The monotonic reading in milliseconds, and whether it came from the test clock.
long long monotonicMs(bool* fromTestClock)
{
    {
        std::lock_guard<std::mutex> guard(g_clockMutex);
        if (g_testClock) {
            *fromTestClock = true;
            return g_testTickMs;
        }
    }
    *fromTestClock = false;
    return realMonotonicMs();
}

// Division rounding down, where C++ rounds towards zero; times before 1970 need this. For -1 /
// 1000000 the quotient is 0 with a remainder of -1, so the result is -1.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2 ? 1 : 0;
    const long long era = floorDiv(y, 400);
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. The 153 / 5 step yields the 31 and 30 day months: 1 April gives (153 +
    // 2) / 5 = 31 and 1 May gives (306 + 2) / 5 = 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

long long localDayNumber(time_t t)
{
    struct tm lt;
    localtime_r(&t, &lt);
    return daysFromCivil(static_cast<long long>(lt.tm_year) + 1900, static_cast<unsigned>(lt.tm_mon + 1),
                         static_cast<unsigned>(lt.tm_mday));
}

long long timevalMs(const struct timeval& tv)
{
    return static_cast<long long>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

}  // namespace

unsigned int PUB_GetTickCount()
{
    // Never destroyed: worker threads still read the clock while the process ends.
    static CPUB_Lock* s_lock = new CPUB_Lock;
    for (;;) {
        bool fromTestClock = false;
        s_lock->Lock();
        unsigned int ms = static_cast<unsigned int>(monotonicMs(&fromTestClock));
        s_lock->UnLock();
        // The 32-bit value passes through 0 once every 2^32 ms, about 49.7 days. The real clock
        // has moved on after the short sleep, so the next round gives a nonzero value.
        if (ms != 0) {
            return ms;
        }
        if (fromTestClock) {
            return 1;  // a test clock does not move while we sleep
        }
        PUB_Sleep(10);
    }
}

time_t PUB_GetCurrentTime()
{
    return static_cast<time_t>(floorDiv(wallMicroseconds(), 1000000));
}

void PUB_GetCurrentTime2(struct timeval* out)
{
    if (out == nullptr) {
        return;
    }
    long long us = wallMicroseconds();
    out->tv_sec = static_cast<time_t>(floorDiv(us, 1000000));
    // The seconds were rounded down, so this stays within 0 to 999999 even before 1970: -1
    // microsecond becomes -1 s and 999999.
    out->tv_usec = static_cast<suseconds_t>(us - static_cast<long long>(out->tv_sec) * 1000000);
}

unsigned int PUB_GetCurrentTimeMS()
{
    struct timeval tv;
    PUB_GetCurrentTime2(&tv);
    return static_cast<unsigned int>(timevalMs(tv));
}

std::string PUB_TmToStr(time_t t, const char* fmt)
{
    if (fmt == nullptr) {
        return std::string();
    }
    struct tm lt;
    localtime_r(&t, &lt);
    char buf[256];
    // strftime returns 0 when the text does not fit, and buf is then unspecified; building the
    // string from n gives an empty one.
    size_t n = strftime(buf, sizeof buf, fmt, &lt);
    return std::string(buf, n);
}

time_t PUB_StrToTm(const char* text, const char* fmt)
{
    if (text == nullptr || fmt == nullptr) {
        return 0;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (sscanf(text, fmt, &year, &month, &day, &hour, &minute, &second) == EOF) {
        return 0;
    }
    time_t now = PUB_GetCurrentTime();
    struct tm today;
    localtime_r(&now, &today);
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = today.tm_isdst;
    return mktime(&t);
}

long PUB_TimeIntervalMs(time_t start, time_t last)
{
    return static_cast<long>(last - start);
}

int PUB_TimeIntervalDay(time_t start, time_t last)
{
    // Counted on the calendar itself, so spans of several years (leap years inside them) and
    // backward spans are exact.
    return static_cast<int>(localDayNumber(last) - localDayNumber(start));
}

long long PUB_TimeIntervalMs2(const struct timeval& start, const struct timeval& last)
{
    return timevalMs(last) - timevalMs(start);
}

long long PUB_TimeIntervalDay2(const struct timeval& start, const struct timeval& last)
{
    return timevalMs(last) / 86400000LL - timevalMs(start) / 86400000LL;
}

void PUB_SetTestClock(time_t seconds, long microseconds)
{
    std::lock_guard<std::mutex> guard(g_clockMutex);
    if (!g_testClock) {
        // Taken on the first set only, so setting a new date later leaves the ticks alone.
        g_testTickMs = realMonotonicMs();
        g_testClock = true;
    }
    g_testWallUs = static_cast<long long>(seconds) * 1000000 + microseconds;
}

void PUB_AdvanceTestClock(long long ms)
{
    std::lock_guard<std::mutex> guard(g_clockMutex);
    if (!g_testClock || ms < 0) {
        return;
    }
    // Both readings move by the same span: 1500 ms adds 1500000 microseconds to the wall time and
    // 1500 to the ticks.
    g_testWallUs += ms * 1000;
    g_testTickMs += ms;
}

void PUB_ClearTestClock()
{
    std::lock_guard<std::mutex> guard(g_clockMutex);
    g_testClock = false;
}

bool PUB_IsTestClock()
{
    std::lock_guard<std::mutex> guard(g_clockMutex);
    return g_testClock;
}
