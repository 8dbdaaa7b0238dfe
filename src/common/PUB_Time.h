#pragma once
// Time of the platform layer. Seconds since the epoch, the time of day, ticks and calendar days
// are all read from one clock: the real one, or a test clock that tests (and the desktop host)
// set and advance, so that time-dependent rules are replayed exactly.
#include <sys/time.h>
#include <time.h>

#include <string>

// Milliseconds of the monotonic clock, in 32 bits (it wraps); never 0.
unsigned int PUB_GetTickCount();
// Seconds since the epoch.
time_t PUB_GetCurrentTime();
// The time of day.
void PUB_GetCurrentTime2(struct timeval* out);
// seconds * 1000 + microseconds / 1000 of the time of day, in 32 bits (it wraps).
unsigned int PUB_GetCurrentTimeMS();

// t as local time, formatted with strftime into at most 255 characters.
std::string PUB_TmToStr(time_t t, const char* fmt);
// Reads year, month (1-12), day, hour, minute, second with the scan format fmt as a local time
// (with today's daylight-saving flag); 0 when the scan finds nothing at all.
time_t PUB_StrToTm(const char* text, const char* fmt);

// Whole seconds from start to last (seconds, despite the name).
long PUB_TimeIntervalMs(time_t start, time_t last);
// Calendar days from start to last by local time: 0 within one day, 1 from 23:59 to 00:01.
int PUB_TimeIntervalDay(time_t start, time_t last);
// Milliseconds from start to last.
long long PUB_TimeIntervalMs2(const struct timeval& start, const struct timeval& last);
// Whole UTC days from start to last.
long long PUB_TimeIntervalDay2(const struct timeval& start, const struct timeval& last);

// The test clock. Once set, every reading above comes from it and it moves only when advanced;
// ticks keep counting from where they were, so they never run backwards when the date is set.
void PUB_SetTestClock(time_t seconds, long microseconds = 0);
// Moves the test clock forward (a negative ms is ignored: set the clock to go back in date).
void PUB_AdvanceTestClock(long long ms);
// Back to the real clock.
void PUB_ClearTestClock();
bool PUB_IsTestClock();
