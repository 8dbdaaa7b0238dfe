#pragma once
// Recursive mutex with a condition variable, the lock of the platform layer.
#include <pthread.h>
#include <time.h>

class CPUB_Lock {
public:
    CPUB_Lock();
    ~CPUB_Lock();
    CPUB_Lock(const CPUB_Lock&) = delete;
    CPUB_Lock& operator=(const CPUB_Lock&) = delete;

    // The same thread may take the lock again; each Lock needs one UnLock.
    int Lock();
    int UnLock();
    // 0 when taken, -1 when another thread holds it.
    int TryLock();
    // Kept for callers written against the full lock interface; does nothing.
    int TimeLock(int ms);

    // The condition operations expect the lock to be held.
    int CondWait();
    // Waits until the wall clock reaches now + ms; the deadline is stored when asked for.
    int CondTimedWait(int ms, struct timespec* deadline);
    int CondTimedWait(const struct timespec* deadline);
    int CondSignal();
    int CondBroadcast();

private:
    pthread_mutex_t m_mutex;
    pthread_cond_t m_cond;
};

// Holds a CPUB_Lock for the life of a scope.
class CPUB_AutoLock {
public:
    explicit CPUB_AutoLock(CPUB_Lock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CPUB_AutoLock() { m_lock.UnLock(); }
    CPUB_AutoLock(const CPUB_AutoLock&) = delete;
    CPUB_AutoLock& operator=(const CPUB_AutoLock&) = delete;

private:
    CPUB_Lock& m_lock;
};
