#pragma once
// Holds a pthread mutex for the life of a scope.
#include <pthread.h>

namespace VYK_CLIENT_LIB {

class CPUB_LockAction {
public:
    explicit CPUB_LockAction(pthread_mutex_t* mutex) : m_mutex(mutex) { pthread_mutex_lock(m_mutex); }
    ~CPUB_LockAction() { pthread_mutex_unlock(m_mutex); }
    CPUB_LockAction(const CPUB_LockAction&) = delete;
    CPUB_LockAction& operator=(const CPUB_LockAction&) = delete;

private:
    pthread_mutex_t* m_mutex;
};

}  // namespace VYK_CLIENT_LIB
