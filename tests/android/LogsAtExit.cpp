// A thread of the app can outlive the process's static objects: a thread the Java VM attached
// logs from its detach when it ends, which may be after exit has begun. Both logs must still take
// its lines.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "android/native/AndroidLog.h"
#include "engine/Log.h"

namespace {

std::atomic<bool> g_logging{false};

TEST(LogsAtExit, AThreadStillLoggingWhileTheProcessEndsFindsBothLogsInPlace) {
    EXPECT_EXIT(
        {
            androidlog::setEcho(false);
            engine::Log::setEcho(false);
            std::thread([] {
                for (;;) {
                    AndroidLog_print(ANDROIDLOG_DEBUG, "LogsAtExit", "a late line");
                    engine::log("a late line");
                    g_logging = true;
                }
            }).detach();
            while (!g_logging) std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
