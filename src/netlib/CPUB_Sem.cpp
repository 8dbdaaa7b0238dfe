/*
 * Counts posts, so one made before Wait() is kept.
 */
#include "netlib/CPUB_Sem.h"

#include <errno.h>

namespace VYK_CLIENT_LIB {

CPUB_Sem::CPUB_Sem()
{
    sem_init(&m_sem, 0, 0);
}

CPUB_Sem::~CPUB_Sem()
{
    sem_destroy(&m_sem);
}

int CPUB_Sem::Wait()
{
    int rc;
    // EINTR means a signal handler ran, not that a post arrived.
    do {
        rc = sem_wait(&m_sem);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

int CPUB_Sem::Post()
{
    return sem_post(&m_sem);
}

}  // namespace VYK_CLIENT_LIB
