/*
 * Pairs one mutex with one condition variable and passes on the pthread results, except where
 * TryLock folds a failure into -1.
 */
#include "netlib/CPUB_Lock.h"

#include "netlib/VykClientLibPub.h"

namespace VYK_CLIENT_LIB {

CPUB_Lock::CPUB_Lock()
{
    PUB_InitLock(&m_mutex);
    pthread_cond_init(&m_cond, nullptr);
}

CPUB_Lock::~CPUB_Lock()
{
    pthread_cond_destroy(&m_cond);
    PUB_DestroyLock(&m_mutex);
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

int CPUB_Lock::TimeLock(int)
{
    return 0;
}

int CPUB_Lock::CondWait()
{
    // Releases the mutex while asleep and retakes it before returning. Hold it exactly once, and
    // recheck the condition, since wakes can be spurious.
    return pthread_cond_wait(&m_cond, &m_mutex);
}

int CPUB_Lock::CondSignal()
{
    return pthread_cond_signal(&m_cond);
}

}  // namespace VYK_CLIENT_LIB
