/*
 * Checks that a sleep of 2500 ms, two whole seconds and a rest, lasts its full length and under
 * 4000 ms.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "common/PUB_Thread.h"

namespace {

TEST(PubSleepLong, SleepOfWholeSecondsAndARestLastsTheirSum)
{
    auto start = std::chrono::steady_clock::now();
    PUB_Sleep(2500);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(took.count(), 2500);
    EXPECT_LT(took.count(), 4000);
}

}  // namespace
