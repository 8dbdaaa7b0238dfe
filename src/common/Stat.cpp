/*
 * Turns game moments into analytics events, folding gold figures into range labels before they are
 * sent. Play time is measured in memory by a nesting count and the tick of the outermost start, so
 * starts and stops must pair up. The gold gain and the day marker compare with values in the
 * settings store instead, which outlive a restart.
 */
#include "common/Stat.h"

#include <string>

#include "common/PUB_String.h"
#include "common/PUB_Time.h"
#include "common/QuenzilAnalytics.h"
#include "engine/UserDefault.h"

namespace {

int s_play_count = 0;
unsigned int s_play_s_time = 0;  // tick of the outermost start; 0 when none (ticks are never 0)

const char* const kLastGetGoldKey = "Stat_LastGetGoldCount";
const char* const kLastDayKey = "Stat_LastDay";

}  // namespace

void Stat_GameStartTimes(const char* name) { quenzil::common::onEvent("starttimes", name); }

void Stat_GameOverTimes(const char* name) { quenzil::common::onEvent("overtimes", name); }

void Stat_GameItemUseTimes(const char* name) { quenzil::common::onEvent("buy_gameitem", name); }

void Stat_GameCustom(const char* event, const char* label) {
    if (!event || !label) return;
    quenzil::common::onEvent(event, label);
}

void Stat_GameStartTime() {
    if (s_play_s_time == 0) s_play_s_time = PUB_GetTickCount();
    ++s_play_count;
}

// A surplus stop sends nothing, as no start is noted. After Stat_resetAll the tick is still there,
// so one stop closes that start.
void Stat_GameStopTime(const char* name) {
    if (s_play_count > 0) --s_play_count;
    if (s_play_count == 0 && s_play_s_time != 0) {
        // Unsigned subtraction gives the right length even if the tick counter wraps once in
        // between.
        const unsigned int ms = PUB_GetTickCount() - s_play_s_time;
        s_play_s_time = 0;
        quenzil::common::onEventDuration("playtime", name, static_cast<int>(ms));
    }
}

void Stat_resetAll() { s_play_count = 0; }

void Stat_CostGoldPerByDay(int spent, int total) {
    long long p = 0;
    if (total > 0) {
        p = static_cast<long long>(spent) * 100 / total;
        if (p < 0) p = -p;
    }
    std::string label;
    if (p == 0) {
        label = "0";
    } else if (p <= 100) {
        // Subtracting 1 first puts a full ten at the end of its bucket: 37 and 40 both give 31-40,
        // 41 gives 41-50.
        const long long low = (p - 1) / 10 * 10 + 1;
        label = PUB_strformat("%lld-%lld", low, low + 9);
    } else {
        label = "100+";
    }
    quenzil::common::onEvent("costgoldper_day", label.c_str());
}

void Stat_GetGoldNumByDay(int gold) {
    auto* settings = engine::UserDefault::getInstance();
    const int previous = settings->getIntegerForKey(kLastGetGoldKey, 0);
    // The new total is stored even when it fell: totals of 500, 300 and 430 report gains of 500, 0
    // and 130, the last as 120-179.
    settings->setIntegerForKey(kLastGetGoldKey, gold);
    long long gain = static_cast<long long>(gold) - previous;
    if (gain < 0) gain = 0;
    const long long low = gain / 60 * 60;
    quenzil::common::onEvent("getgold_day", PUB_strformat("%lld-%lld", low, low + 59).c_str());
}

bool Stat_ByDay() {
    auto* settings = engine::UserDefault::getInstance();
    const int last = settings->getIntegerForKey(kLastDayKey, 0);
    const time_t now = PUB_GetCurrentTime();
    if (last < 1) {
        settings->setIntegerForKey(kLastDayKey, static_cast<int>(now));
        return false;
    }
    if (PUB_TimeIntervalDay(last, now) >= 1) {
        settings->setIntegerForKey(kLastDayKey, static_cast<int>(now));
        return true;
    }
    return false;
}
