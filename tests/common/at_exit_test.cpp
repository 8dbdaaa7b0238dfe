// A thread of the app can outlive the process's static objects: a network or rating worker is
// still reading the clock, or a thread the Java VM attached logs from its detach, while exit runs
// the static destructors. What such a thread calls must still be in place.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "android/native/AndroidLog.h"
#include "common/PUB_Time.h"
#include "engine/Log.h"
#include "netlib/VykClientLibPub.h"

namespace {

std::atomic<bool> g_running{false};

void ExitWhileAThreadCalls(void (*call)()) {
    androidlog::setEcho(false);
    engine::Log::setEcho(false);
    std::thread([call] {
        for (;;) {
            call();
            g_running = true;
        }
    }).detach();
    while (!g_running) std::this_thread::yield();
    std::exit(0);
}

TEST(AtExit, AThreadStillCallingWhileTheProcessEndsFindsWhatItUsesInPlace) {
    const struct {
        const char* what;
        void (*call)();
    } cases[] = {
        {"the Java part's log", [] { AndroidLog_print(ANDROIDLOG_DEBUG, "AtExit", "a late line"); }},
        {"the engine log", [] { engine::log("a late line"); }},
        {"the app's tick count", [] { (void)PUB_GetTickCount(); }},
        {"the network library's tick count", [] { (void)VYK_CLIENT_LIB::GetTickCount(); }},
    };
    for (const auto& c : cases) EXPECT_EXIT(ExitWhileAThreadCalls(c.call), ::testing::ExitedWithCode(0), "") << c.what;
}

}  // namespace
