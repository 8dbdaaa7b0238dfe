/*
 * Wraps POSIX time, threads, mutexes and random numbers, and adds plain helpers for number text
 * and bit masks. Time-outs rest on the clock: a caller keeps a GetTickCount reading and later
 * hands it to PUB_IsTimeOut. A thread made by PUB_CreateThread is asked to stop through its
 * running flag and then joined by PUB_ExitThread, so its function has to watch that flag. The
 * 64-bit mask functions split the bit number into word and bit and lean on the 32-bit ones.
 */
#include "netlib/VykClientLibPub.h"

#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <mutex>

#include "netlib/CPUB_Lock.h"

namespace VYK_CLIENT_LIB {

unsigned int GetTickCount()
{
    // Never destroyed: network threads still read the clock while the process ends.
    static CPUB_Lock* clockLock = new CPUB_Lock;
    for (;;) {
        clockLock->Lock();
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        clockLock->UnLock();
        unsigned int ms = static_cast<unsigned int>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                                    static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
        // The count is 0 for one millisecond at each wrap, for example at 4294967 s and 296 ms;
        // the loop then waits 10 ms and reads again.
        if (ms != 0)
            return ms;
        PUB_Sleep(10);
    }
}

bool PUB_IsTimeOut(unsigned int start, unsigned int timeoutMs, unsigned int* now)
{
    unsigned int t = GetTickCount();
    if (now)
        *now = t;
    // With start 4294967290 and t 10 the difference is 16, although the counter wrapped in
    // between.
    return t - start >= timeoutMs;
}

void PUB_Sleep(unsigned int ms)
{
    unsigned int seconds = ms / 1000;
    // sleep() returns the seconds left when a signal wakes it, so the loop resumes until none
    // remain.
    while (seconds > 0)
        seconds = sleep(seconds);
    // The remainder is at most 999000 microseconds: 1500 ms becomes one second and 500000
    // microseconds. An interrupted usleep is reported but not resumed, so the wait can end early.
    if (usleep((ms % 1000) * 1000) != 0) {
        if (errno == EINTR)
            printf("the usleep Interrupted by a signal. pid = %d\n", static_cast<int>(getpid()));
        else if (errno == EINVAL)
            printf("the usleep param is not smaller than 1000000");
    }
}

long PUB_CreateThread(ThreadFunc fn, void* arg, std::atomic<bool>* running)
{
    // Set before the thread exists, so that its first look at the flag cannot find an old false.
    if (running)
        *running = true;
    pthread_t thread{};
    int rc = pthread_create(&thread, nullptr, fn, arg);
    // pthread_create returns its error and does not set errno itself.
    errno = rc;
    if (rc != 0) {
        if (running)
            *running = false;
        return 0;
    }
    return static_cast<long>(thread);
}

void PUB_ExitThread(long* handle, std::atomic<bool>* running)
{
    if (!handle || *handle == 0)
        return;
    // The flag must fall before the join, or the join would wait for a thread that was never told
    // to stop.
    if (running)
        *running = false;
    pthread_join(static_cast<pthread_t>(*handle), nullptr);
    *handle = 0;
}

int PUB_InitLock(pthread_mutex_t* mutex)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    int rc = pthread_mutex_init(mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    return rc;
}

int PUB_DestroyLock(pthread_mutex_t* mutex)
{
    return pthread_mutex_destroy(mutex);
}

void PUB_PrintError(const char* file, const char* function, int line)
{
    // fprintf may change errno, which perror reads.
    int saved = errno;
    fprintf(stderr, "%s %s %d ", file, function, line);
    errno = saved;
    perror("");
}

int PUB_inttostr(char* text, int value, int base)
{
    if (!text)
        return 0;
    if (base < 2 || base > 36) {
        text[0] = '\0';
        return 0;
    }
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Base 2 needs at most 32 digits; the caller's text then needs 34 bytes, with sign and zero.
    char reversed[40];
    int n = 0;
    // Work on the magnitude in unsigned arithmetic so that INT_MIN has one.
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    // Runs at least once so that 0 gives "0". For -255 in base 16 it collects "ff", and the result
    // is "-ff" with length 3.
    do {
        reversed[n++] = digits[magnitude % static_cast<unsigned int>(base)];
        magnitude /= static_cast<unsigned int>(base);
    } while (magnitude != 0);
    int len = 0;
    if (value < 0)
        text[len++] = '-';
    while (n > 0)
        text[len++] = reversed[--n];
    text[len] = '\0';
    return len;
}

long PUB_Rand()
{
    static std::once_flag seeded;
    std::call_once(seeded, [] { srand48(static_cast<long>(time(nullptr))); });
    return lrand48();
}

unsigned short PUB_Get16BitRandom()
{
    return static_cast<unsigned short>(PUB_Rand() & 0xFFFF);
}

int PUB_GetRand(int centre, int spread)
{
    // Centre 100 and spread 5 give a range of 11 and results from 95 to 105; a negative spread
    // gives the centre.
    long range = 2L * spread + 1;
    if (range <= 0)
        return centre;
    return centre + static_cast<int>(PUB_Rand() % range) - spread;
}

int PUB_GetRandomPort()
{
    // Results run from 10000 to 65534.
    return 10000 + static_cast<int>(PUB_Rand() % 55535);
}

bool PUB_HasBit32(uint32_t mask, int n)
{
    return n >= 0 && n < 32 && (mask & (1u << n)) != 0;
}

void PUB_SetBit32(uint32_t* mask, int n)
{
    if (mask && n >= 0 && n < 32)
        *mask |= 1u << n;
}

void PUB_ClearBit32(uint32_t* mask, int n)
{
    if (mask && n >= 0 && n < 32)
        *mask &= ~(1u << n);
}

bool PUB_HasBit64(const uint32_t mask[2], int n)
{
    // Bit 40 is bit 8 of word 1.
    return n >= 0 && n < 64 && PUB_HasBit32(mask[n / 32], n % 32);
}

void PUB_SetBit64(uint32_t mask[2], int n)
{
    if (n >= 0 && n < 64)
        PUB_SetBit32(&mask[n / 32], n % 32);
}

void PUB_ClearBit64(uint32_t mask[2], int n)
{
    if (n >= 0 && n < 64)
        PUB_ClearBit32(&mask[n / 32], n % 32);
}

bool PUB_IsEmptyBit64(const uint32_t mask[2])
{
    return mask[0] == 0 && mask[1] == 0;
}

long long PUB_llround(double x)
{
    return std::llround(x);
}

}  // namespace VYK_CLIENT_LIB
