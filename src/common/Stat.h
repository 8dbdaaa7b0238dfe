#pragma once
// Standard game statistics over the analytics events: starts and ends of a game, play time,
// item use, gold spending and gains in buckets, and a once-a-day marker. Main thread.

void Stat_GameStartTimes(const char* name);    // "starttimes" with the game's name
void Stat_GameOverTimes(const char* name);     // "overtimes"
void Stat_GameItemUseTimes(const char* name);  // "buy_gameitem" with the item's name
void Stat_GameCustom(const char* event, const char* label);  // nothing when either is null

// Play time: starts nest; the outermost pair sends one "playtime" duration (milliseconds).
void Stat_GameStartTime();
void Stat_GameStopTime(const char* name);
// Forgets the nesting (a noted start stays).
void Stat_resetAll();

// "costgoldper_day": the spending as a share of the total, in buckets of ten per cent.
void Stat_CostGoldPerByDay(int spent, int total);
// "getgold_day": the gain since the previous report, in buckets of 60.
void Stat_GetGoldNumByDay(int gold);
// True once per calendar day (false on the very first call).
bool Stat_ByDay();
