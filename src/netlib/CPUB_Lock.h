#pragma once
// The network library's recursive lock with a condition variable; the same thread may
// take it again, each Lock needs one UnLock.
#include <pthread.h>

namespace VYK_CLIENT_LIB {

class CPUB_Lock {
public:
    CPUB_Lock();
    ~CPUB_Lock();
    CPUB_Lock(const CPUB_Lock&) = delete;
    CPUB_Lock& operator=(const CPUB_Lock&) = delete;

    int Lock();
    int UnLock();
    // 0 when taken, -1 when another thread holds it.
    int TryLock();
    // Kept for its callers; takes nothing.
    int TimeLock(int ms);
    // Waits with the lock held by the caller.
    int CondWait();
    int CondSignal();

private:
    pthread_mutex_t m_mutex;
    pthread_cond_t m_cond;
};

}  // namespace VYK_CLIENT_LIB
