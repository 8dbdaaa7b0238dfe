// The share texts from the online parameters and the video reward's event, with the Java part.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/testing/TestDriver.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"
#include "support/JvmEnvironment.h"

namespace {

// Covers what needs the Java part: online parameters set through jvm::setConfig take the place of
// the built-in share texts, and the calls made into Java are read back from a record. The
// initializer calls useJvm while the program's static objects are being set up, before any test
// body runs.
static const bool kJvm = support::useJvm();

class ChineseApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    engine::LanguageType getCurrentLanguage() override { return engine::LanguageType::CHINESE; }
};

class ShareRewardsJavaTest : public ::testing::Test {
protected:
    // Runs after all members are built, so ChineseApp is already there when the language is asked
    // for. That is why the tests set the "Zh" parameters.
    ShareRewardsJavaTest() { initShareContent(); }
    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
    ChineseApp m_app;
};

TEST_F(ShareRewardsJavaTest, OnlyTheFirstPlaceholderOfTheOnlineScoreTextTakesTheScore) {
    jvm::setConfig("online.ZhShare2", "我得了{0}分，你能超过{0}吗？");
    EXPECT_EQ(getShareAppText(1200), "我得了1200分，你能超过{0}吗？");
    // A score of 0 is still a score and is filled in.
    EXPECT_EQ(getShareAppText(0), "我得了0分，你能超过{0}吗？");
}

TEST_F(ShareRewardsJavaTest, TheOnlineTextsAreNeverFormatted) {
    jvm::setConfig("online.ZhShare1", "%s%n%d 100%");
    // Passed to a printf-style call as its format, this text would read arguments that do not
    // exist.
    jvm::setConfig("online.ZhShare2", "%s{0}%n");
    EXPECT_EQ(getShareAppText(-1), "%s%n%d 100%");
    EXPECT_EQ(getShareAppText(7), "%s7%n");
}

TEST_F(ShareRewardsJavaTest, ThePlainShareTakesTheOnlineTextAndLeavesItsPlaceholder) {
    jvm::setConfig("online.ZhShare1", "来玩{0}");
    EXPECT_EQ(getShareAppText(-1), "来玩{0}");
    jvm::setConfig("online.ZhShare1", "");
    EXPECT_EQ(getShareAppText(-1), Ln_Share_Content);
}

TEST_F(ShareRewardsJavaTest, AWatchedVideoIsReportedOnce) {
    // Drops any Java calls recorded while the fixture was set up.
    jvm::clearRecord();
    coinVideoCallback(1);
    // Counted by the method's name alone, so a second event with other arguments would be noticed
    // too.
    EXPECT_EQ(jvm::recordedWith("BaseActivityHelper.onEvent(").size(), 1u);
    EXPECT_TRUE(jvm::recorded("BaseActivityHelper.onEvent(\"show_video\", \"over\")"));
    EXPECT_TRUE(jvm::recorded("FlyChessActivity.showHintStatic(\"得到100金币\")"));
    EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), 100);
}

}  // namespace
