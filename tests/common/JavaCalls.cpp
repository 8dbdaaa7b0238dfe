// The platform layer's calls into the Java part in a program without a Java VM.
#include <gtest/gtest.h>

#include "JavaCallTable.h"
#include "engine/Log.h"
#include "engine/testing/TestDriver.h"

namespace {

TEST(JavaCallsWithoutVm, EveryWrapperTakesItsDefaultAndNothingCrashes) {
    engine::testing::TestDriver driver;
    for (const auto& c : javacalls::table()) {
        SCOPED_TRACE(c.name);
        // Rows share log lines, as the network type and wifi rows do, so without this a line left
        // by an earlier row could satisfy a later one.
        engine::Log::clear();
        EXPECT_EQ(c.call(), c.fallback);
        if (!c.missingLog.empty()) {
            EXPECT_TRUE(engine::Log::contains(c.missingLog)) << c.missingLog;
        }
    }
}

}  // namespace

namespace {

TEST(JavaCallsWithoutVm, TheAppStartWithoutTheJavaPartEndsTheDirectorAfterTheToast) {
    engine::testing::TestDriver driver;
    // With no Java part to answer, the start has to give up: the toast text is logged, the
    // director ends and no game start is counted.
    quenzil::common::initApp();
    EXPECT_TRUE(engine::Log::contains("showHint=Game Start Error"));
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(quenzil::common::getStartGameTimes(), 0);
}

}  // namespace
