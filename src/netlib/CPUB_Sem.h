#pragma once
// Unnamed process-private semaphore, starting at 0.
#include <semaphore.h>

namespace VYK_CLIENT_LIB {

class CPUB_Sem {
public:
    CPUB_Sem();
    ~CPUB_Sem();
    CPUB_Sem(const CPUB_Sem&) = delete;
    CPUB_Sem& operator=(const CPUB_Sem&) = delete;

    int Wait();
    int Post();

private:
    sem_t m_sem;
};

}  // namespace VYK_CLIENT_LIB
