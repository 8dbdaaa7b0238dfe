/*
 * Ties one condition variable to one recursive pthread mutex, so a wait releases the mutex that
 * Lock takes; timed waits run to absolute deadlines.
 */
#include "common/CPUB_Lock.h"

#include <errno.h>

CPUB_Lock::CPUB_Lock()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    pthread_cond_init(&m_cond, nullptr);
}

CPUB_Lock::~CPUB_Lock()
{
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
}

int CPUB_Lock::Lock()
{
    return pthread_mutex_lock(&m_mutex);
}

int CPUB_Lock::UnLock()
{
    return pthread_mutex_unlock(&m_mutex);
}

int CPUB_Lock::TryLock()
{
    return pthread_mutex_trylock(&m_mutex) == 0 ? 0 : -1;
}

int CPUB_Lock::TimeLock(int /*ms*/)
{
    return 0;
}

int CPUB_Lock::CondWait()
{
    // Frees just one level of the recursive mutex, so the caller should hold it exactly once.
    // Wakeups can be spurious, so recheck the condition in a loop.
    return pthread_cond_wait(&m_cond, &m_mutex);
}

int CPUB_Lock::CondTimedWait(int ms, struct timespec* deadline)
{
    if (ms < 0) {
        ms = 0;
    }
    struct timespec until;
    // Must match the clock of m_cond, which default attributes make CLOCK_REALTIME.
    clock_gettime(CLOCK_REALTIME, &until);
    // Carries whole seconds so tv_nsec stays below 1000000000, else the wait fails with EINVAL:
    // 1500 ms added to 700000000 ns adds 2 s and leaves 200000000 ns.
    long long nsec = static_cast<long long>(until.tv_nsec) + static_cast<long long>(ms % 1000) * 1000000LL;
    until.tv_sec += ms / 1000 + static_cast<time_t>(nsec / 1000000000LL);
    until.tv_nsec = static_cast<long>(nsec % 1000000000LL);
    if (deadline != nullptr) {
        *deadline = until;
    }
    return pthread_cond_timedwait(&m_cond, &m_mutex, &until);
}

int CPUB_Lock::CondTimedWait(const struct timespec* deadline)
{
    if (deadline == nullptr) {
        return EINVAL;
    }
    return pthread_cond_timedwait(&m_cond, &m_mutex, deadline);
}

int CPUB_Lock::CondSignal()
{
    return pthread_cond_signal(&m_cond);
}

int CPUB_Lock::CondBroadcast()
{
    return pthread_cond_broadcast(&m_cond);
}
