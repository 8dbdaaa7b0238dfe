#pragma once
// The network library's own base helpers (clock, sleep, threads, locks, random numbers,
// bit masks), so that the library stands without the platform layer.
#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace VYK_CLIENT_LIB {

// Monotonic milliseconds in 32 bits (they wrap); never 0, so 0 can mean "not yet".
unsigned int GetTickCount();
// True when timeoutMs have passed since start (unsigned, so a wrap of the counter is
// harmless); a time-out of 0 is always reached. The reading is also given in *now.
bool PUB_IsTimeOut(unsigned int start, unsigned int timeoutMs, unsigned int* now = nullptr);
// Whole seconds by sleep(), the rest by usleep(); 0 only gives up the processor.
void PUB_Sleep(unsigned int ms);

using ThreadFunc = void* (*)(void*);
// Sets *running, then starts a joinable thread on fn(arg); 0 (and *running false) when
// it cannot be made. The creation result is also left in errno.
long PUB_CreateThread(ThreadFunc fn, void* arg, std::atomic<bool>* running);
// Clears *running, joins the thread and sets *handle to 0; nothing when *handle is 0.
void PUB_ExitThread(long* handle, std::atomic<bool>* running);

// A recursive mutex, and its end.
int PUB_InitLock(pthread_mutex_t* mutex);
int PUB_DestroyLock(pthread_mutex_t* mutex);

// "file function line " and the system error text, on standard error.
void PUB_PrintError(const char* file, const char* function, int line);

// Digits of value in base (2 to 36) into text; the number of characters written.
int PUB_inttostr(char* text, int value, int base);

long PUB_Rand();
unsigned short PUB_Get16BitRandom();
int PUB_GetRand(int centre, int spread);
int PUB_GetRandomPort();

bool PUB_HasBit32(uint32_t mask, int n);
void PUB_SetBit32(uint32_t* mask, int n);
void PUB_ClearBit32(uint32_t* mask, int n);
// 64-bit masks held as two 32-bit words, low word first.
bool PUB_HasBit64(const uint32_t mask[2], int n);
void PUB_SetBit64(uint32_t mask[2], int n);
void PUB_ClearBit64(uint32_t mask[2], int n);
bool PUB_IsEmptyBit64(const uint32_t mask[2]);

// Nearest 64-bit integer, halves away from zero.
long long PUB_llround(double x);

}  // namespace VYK_CLIENT_LIB
