#pragma once
// Worker threads and sleeping. A worker made here loops while its owner's running flag is
// true; the owner stops it with PUB_ExitThread, which clears the flag and joins.
#include <atomic>
#include <functional>

typedef void* (*PUB_ThreadFunc)(void* arg);

// Sets *running (when given) to true, then starts a joinable thread running fn(arg).
// Returns the thread handle, or 0 when the thread could not be made (then *running is false
// again). The creation result is left in errno.
long PUB_CreateThread(PUB_ThreadFunc fn, void* arg, std::atomic<bool>* running);

// Does nothing when *handle is 0; otherwise clears *running (when given), joins the thread and
// sets *handle to 0. The thread must look at its flag often, since the join waits for it.
void PUB_ExitThread(long* handle, std::atomic<bool>* running);

// Starts a detached thread that sleeps delayMs (none when 0) and then runs fn. Nobody can stop
// or join it, so whatever fn touches must outlive it. Returns the handle, or 0 when the thread
// could not be made (fn then never runs); the creation result is left in errno.
long PUB_CreateThreadExFun0(std::function<void()> fn, unsigned int delayMs);

// Sleeps ms milliseconds; 0 means 20 ms.
void PUB_Sleep(unsigned int ms);
