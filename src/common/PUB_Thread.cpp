/*
 * Wraps pthreads in plain long handles, where 0 means no thread, and adds sleeping in
 * milliseconds. A joinable worker gets its running flag set before it starts, and PUB_ExitThread
 * clears that flag before waiting in the join. A delayed call instead owns its function object,
 * runs it once and detaches itself at the end. Both starters leave the pthread_create result in
 * errno.
 */
#include "common/PUB_Thread.h"

#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <utility>

static_assert(sizeof(long) >= sizeof(pthread_t), "a thread handle must fit in a long");

long PUB_CreateThread(PUB_ThreadFunc fn, void* arg, std::atomic<bool>* running)
{
    // Set before the thread exists, so a worker that tests its flag at once does not see false and
    // quit.
    if (running != nullptr) {
        running->store(true);
    }
    pthread_t tid;
    int rc = fn != nullptr ? pthread_create(&tid, nullptr, fn, arg) : EINVAL;
    errno = rc;
    if (rc != 0) {
        if (running != nullptr) {
            running->store(false);
        }
        return 0;
    }
    return static_cast<long>(tid);
}

void PUB_ExitThread(long* handle, std::atomic<bool>* running)
{
    if (handle == nullptr || *handle == 0) {
        return;
    }
    if (running != nullptr) {
        running->store(false);
    }
    pthread_join(static_cast<pthread_t>(*handle), nullptr);
    *handle = 0;
}

namespace {

struct DelayedCall {
    std::function<void()> fn;
    unsigned int delayMs;
};

void* runDelayedCall(void* arg)
{
    std::unique_ptr<DelayedCall> call(static_cast<DelayedCall*>(arg));
    if (call->delayMs > 0) {
        PUB_Sleep(call->delayMs);
    }
    if (call->fn) {
        call->fn();
    }
    // Destroys the function and whatever it captured before the thread detaches itself.
    call.reset();
    pthread_detach(pthread_self());
    return nullptr;
}

}  // namespace

long PUB_CreateThreadExFun0(std::function<void()> fn, unsigned int delayMs)
{
    std::unique_ptr<DelayedCall> call(new (std::nothrow) DelayedCall{std::move(fn), delayMs});
    if (!call) {
        errno = ENOMEM;
        return 0;
    }
    pthread_t tid;
    int rc = pthread_create(&tid, nullptr, runDelayedCall, call.get());
    errno = rc;
    if (rc != 0) {
        return 0;
    }
    call.release();  // the thread owns it now
    return static_cast<long>(tid);
}

void PUB_Sleep(unsigned int ms)
{
    if (ms == 0) {
        ms = 20;
    }
    unsigned int seconds = ms / 1000;
    while (seconds > 0) {
        seconds = sleep(seconds);  // what is left after a signal
    }
    unsigned int rest = ms % 1000;
    if (rest == 0) {
        return;
    }
    // At most 999 ms are left, which keeps usleep below its limit of 1000000: 2500 ms becomes
    // sleep(2) and then usleep(500000).
    if (usleep(static_cast<useconds_t>(rest) * 1000) != 0) {
        if (errno == EINTR) {
            printf("the usleep Interrupted by a signal. pid = %d\n", static_cast<int>(getpid()));
        } else if (errno == EINVAL) {
            printf("the usleep param is not smaller than 1000000");
        }
    }
}
