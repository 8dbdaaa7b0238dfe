/*
 * Tests the recursive lock with its condition wait, and the helpers that start, stop and delay
 * threads. The lock tests probe from a second thread, because the holder itself can take the lock
 * again. The thread tests share an atomic running flag with the worker: PUB_CreateThread sets it,
 * the worker loops on it, and PUB_ExitThread clears it and joins. Timing checks use the steady
 * clock, with wide upper bounds for a busy machine.
 */
#include <gtest/gtest.h>
#include <errno.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "common/CPUB_Lock.h"
#include "common/PUB_Thread.h"

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// TryLock from a thread of its own, released again when it succeeds.
int tryFromAnotherThread(CPUB_Lock& lock)
{
    // A thread of its own is needed: on the holder's thread TryLock would succeed and prove
    // nothing. The lock is undone on the thread that took it.
    return std::async(std::launch::async, [&lock] {
               int r = lock.TryLock();
               if (r == 0) {
                   lock.UnLock();
               }
               return r;
           }).get();
}

TEST(PubLock, SameThreadTakesTheLockAgainAndOthersWaitUntilEveryLockIsUndone)
{
    CPUB_Lock lock;
    ASSERT_EQ(lock.Lock(), 0);
    ASSERT_EQ(lock.Lock(), 0);
    EXPECT_EQ(lock.TryLock(), 0) << "recursive for its holder";
    // Three locks are held here, two by Lock and one by TryLock, so it takes three UnLock calls
    // before another thread gets in.
    lock.UnLock();
    EXPECT_EQ(tryFromAnotherThread(lock), -1);
    lock.UnLock();
    EXPECT_EQ(tryFromAnotherThread(lock), -1) << "one Lock is still held";
    lock.UnLock();
    EXPECT_EQ(tryFromAnotherThread(lock), 0);
}

TEST(PubLock, GuardHoldsTheLockForItsScope)
{
    CPUB_Lock lock;
    {
        CPUB_AutoLock guard(lock);
        EXPECT_EQ(tryFromAnotherThread(lock), -1);
    }
    EXPECT_EQ(tryFromAnotherThread(lock), 0);
}

TEST(PubLock, TimedWaitTimesOutWithoutASignal)
{
    CPUB_Lock lock;
    auto start = Clock::now();
    // The condition wait needs the lock held on entry and holds it again on return, so UnLock
    // follows even after a timeout.
    lock.Lock();
    int rc = lock.CondTimedWait(50, nullptr);
    lock.UnLock();
    EXPECT_EQ(rc, ETIMEDOUT);
    EXPECT_GE(msSince(start), 45);
}

TEST(PubLock, TimedWaitStoresItsDeadlineWithNanosecondsCarriedAndWakesOnSignal)
{
    CPUB_Lock lock;
    struct timespec before;
    clock_gettime(CLOCK_REALTIME, &before);
    struct timespec deadline = {0, 0};
    // Taken before the signaller starts, so the signal cannot come before the wait and be lost.
    lock.Lock();
    // The signaller gets the lock only once the waiter has released it inside the wait.
    std::thread signaller([&] {
        lock.Lock();
        lock.CondSignal();
        lock.UnLock();
    });
    auto start = Clock::now();
    int rc = lock.CondTimedWait(1500, &deadline);
    lock.UnLock();
    signaller.join();
    EXPECT_EQ(rc, 0);
    EXPECT_LT(msSince(start), 1000);
    EXPECT_GE(deadline.tv_nsec, 0);
    EXPECT_LT(deadline.tv_nsec, 1000000000L);
    // Example: from 10.8 s, 1500 ms ahead is 12.3 s. The nanoseconds 800000000 + 500000000 pass
    // one second and carry, and the difference is 2 * 1000 - 500 = 1500.
    long long deltaMs = (deadline.tv_sec - before.tv_sec) * 1000LL + (deadline.tv_nsec - before.tv_nsec) / 1000000;
    EXPECT_GE(deltaMs, 1499);
    EXPECT_LT(deltaMs, 1600);
}

// Shared between the test thread and the worker, so the fields are atomic. It must outlive the
// worker, which PUB_ExitThread ensures by joining.
struct Worker {
    std::atomic<bool> running{false};
    std::atomic<int> loops{0};
    std::atomic<bool> sawRunningAtStart{false};
};

void* workerLoop(void* arg)
{
    Worker* w = static_cast<Worker*>(arg);
    // Read first thing: if the flag were set only after the thread started, the loop below could
    // end before its first pass.
    w->sawRunningAtStart = w->running.load();
    while (w->running.load()) {
        ++w->loops;
        PUB_Sleep(5);
    }
    return nullptr;
}

TEST(PubThread, WorkerRunsWhileItsFlagIsSetAndExitThreadStopsAndJoinsIt)
{
    Worker w;
    long handle = PUB_CreateThread(workerLoop, &w, &w.running);
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(w.running.load()) << "the flag is set before the thread starts";
    auto start = Clock::now();
    // Waits for a first pass, at most 2 s, so that stopping at once does not leave the count at 0.
    while (w.loops.load() == 0 && msSince(start) < 2000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    PUB_ExitThread(&handle, &w.running);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(w.running.load());
    EXPECT_TRUE(w.sawRunningAtStart.load());
    const int loops = w.loops.load();
    EXPECT_GT(loops, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(w.loops.load(), loops) << "joined: the loop no longer runs";
}

TEST(PubThread, ExitThreadOnNoThreadLeavesTheFlagAlone)
{
    long handle = 0;
    std::atomic<bool> running(true);
    // With handle 0 there is no thread to stop, so the flag, which may belong to something else,
    // must stay true.
    PUB_ExitThread(&handle, &running);
    EXPECT_EQ(handle, 0);
    EXPECT_TRUE(running.load());
}

TEST(PubThread, FailedCreationLeavesTheFlagFalseAndTheHandleZero)
{
    std::atomic<bool> running(false);
    // A null thread function is what makes the creation fail here.
    long handle = PUB_CreateThread(nullptr, nullptr, &running);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(running.load());
    EXPECT_NE(errno, 0);
}

TEST(PubThread, DelayedCallRunsOnceOnAnotherThreadAfterItsDelay)
{
    const struct {
        unsigned int delayMs;
    } cases[] = {{0}, {60}};
    for (const auto& c : cases) {
        // Shared with the thread's function, so the promise stays alive even if an assertion
        // leaves the test before the call has run.
        auto ran = std::make_shared<std::promise<std::thread::id>>();
        std::future<std::thread::id> done = ran->get_future();
        auto start = Clock::now();
        long handle = PUB_CreateThreadExFun0([ran] { ran->set_value(std::this_thread::get_id()); }, c.delayMs);
        ASSERT_NE(handle, 0);
        ASSERT_EQ(done.wait_for(std::chrono::seconds(3)), std::future_status::ready);
        EXPECT_GE(msSince(start), static_cast<long long>(c.delayMs));
        EXPECT_NE(done.get(), std::this_thread::get_id());
    }
}

TEST(PubSleep, ZeroSleepsTwentyMilliseconds)
{
    auto start = Clock::now();
    PUB_Sleep(0);
    long long took = msSince(start);
    EXPECT_GE(took, 20);
    EXPECT_LT(took, 1000);
}

}  // namespace
