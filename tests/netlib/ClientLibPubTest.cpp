// The network library's own clock, threads, lock and number helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>

#include "netlib/CPUB_Lock.h"
#include "netlib/CPUB_Sem.h"
#include "netlib/VykClientLibPub.h"

using namespace VYK_CLIENT_LIB;

TEST(ClientLibPub, TimeOutCountsElapsedTicksInUnsignedArithmetic)
{
    unsigned int now = 0;
    // The third argument receives the current tick, which the next checks count back from.
    EXPECT_TRUE(PUB_IsTimeOut(now, 0, &now));  // a time-out of 0 is always reached
    EXPECT_NE(now, 0u);
    EXPECT_FALSE(PUB_IsTimeOut(now - 10, 60000));
    // A start "before" tick 0 (now - 70000 wraps while the machine is young) still
    // counts 70 s, not a negative or huge time.
    EXPECT_TRUE(PUB_IsTimeOut(now - 70000, 60000));
}

namespace {

void* spin(void* arg)
{
    auto* running = static_cast<std::atomic<bool>*>(arg);
    while (*running)
        PUB_Sleep(1);
    return nullptr;
}

}  // namespace

TEST(ClientLibPub, ExitThreadStopsAndJoinsTheWorker)
{
    std::atomic<bool> running{false};
    // The flag goes both to the worker and to the creator, which must set it before spin looks at
    // it; left at false, the loop would end at once.
    long handle = PUB_CreateThread(spin, &running, &running);
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(running);
    PUB_ExitThread(&handle, &running);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(running);

    // With no thread nothing happens and the flag stays as it was.
    std::atomic<bool> untouched{true};
    long none = 0;
    PUB_ExitThread(&none, &untouched);
    EXPECT_TRUE(untouched);
}

TEST(ClientLibPub, LockIsRecursiveAndTryLockFailsWhileAnotherThreadHoldsIt)
{
    CPUB_Lock lock;
    ASSERT_EQ(lock.Lock(), 0);
    ASSERT_EQ(lock.Lock(), 0);
    int other = 1;
    // Tried from another thread because the owner's own TryLock would succeed on a recursive lock.
    std::thread([&] { other = lock.TryLock(); }).join();
    EXPECT_EQ(other, -1);
    // Two locks need two unlocks before another thread can get in.
    lock.UnLock();
    lock.UnLock();
    std::thread([&] {
        other = lock.TryLock();
        if (other == 0)
            lock.UnLock();
    }).join();
    EXPECT_EQ(other, 0);
}

TEST(ClientLibPub, SemaphoreWaitReturnsAfterPost)
{
    CPUB_Sem sem;
    // The post may come before the wait; the semaphore counts it, so either order passes.
    std::thread t([&] { sem.Post(); });
    EXPECT_EQ(sem.Wait(), 0);
    t.join();
}

TEST(ClientLibPub, NumberHelpers)
{
    char text[16];
    EXPECT_EQ(PUB_inttostr(text, 0, 10), 1);
    EXPECT_STREQ(text, "0");
    EXPECT_EQ(PUB_inttostr(text, -305, 10), 4);
    EXPECT_STREQ(text, "-305");
    // INT_MIN has no positive counterpart in int, so its digits cannot be had by simply negating
    // it.
    EXPECT_EQ(PUB_inttostr(text, INT_MIN, 10), 11);
    EXPECT_STREQ(text, "-2147483648");

    EXPECT_EQ(PUB_llround(2.5), 3);
    EXPECT_EQ(PUB_llround(-2.5), -3);
    EXPECT_EQ(PUB_llround(-2.4), -2);

    for (int i = 0; i < 100; ++i) {
        // The arguments act as a centre and a spread: 10 and 3 give 7 to 13.
        int r = PUB_GetRand(10, 3);
        EXPECT_GE(r, 7);
        EXPECT_LE(r, 13);
        int port = PUB_GetRandomPort();
        EXPECT_GE(port, 10000);
        EXPECT_LT(port, 65535);
    }
}

TEST(ClientLibPub, SixtyFourBitMaskSpansBothWords)
{
    uint32_t mask[2] = {0, 0};
    EXPECT_TRUE(PUB_IsEmptyBit64(mask));
    PUB_SetBit64(mask, 40);
    EXPECT_EQ(mask[0], 0u);
    // Bit 40 is bit 40 - 32 = 8 of the second word; bit 8 of the first word must stay clear.
    EXPECT_EQ(mask[1], 1u << 8);
    EXPECT_TRUE(PUB_HasBit64(mask, 40));
    EXPECT_FALSE(PUB_HasBit64(mask, 8));
    PUB_SetBit64(mask, 64);  // out of range: ignored
    PUB_ClearBit64(mask, 40);
    EXPECT_TRUE(PUB_IsEmptyBit64(mask));
}
