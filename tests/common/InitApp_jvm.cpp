// The platform layer's start of the app. Its once-per-process flag makes each case need a
// process of its own, which CTest gives every test.
#include <gtest/gtest.h>

#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "support/JvmEnvironment.h"

namespace {

// Evaluated during static initialisation, which puts the support::useJvm() call ahead of every
// test.
static const bool kJvm = support::useJvm();

const time_t kNow = 1710111600;

// Reports a fixed language, so that the folder and the toast chosen at the start do not depend on
// the machine. A test creates it before calling initApp().
class LanguageApp : public engine::Application {
public:
    explicit LanguageApp(engine::LanguageType language) : m_language(language) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    engine::LanguageType getCurrentLanguage() override { return m_language; }

private:
    engine::LanguageType m_language;
};

class InitAppTest : public ::testing::Test {
protected:
    // The clock is fixed so that the stored first start time can be compared exactly.
    void SetUp() override { PUB_SetTestClock(kNow); }
    void TearDown() override { PUB_ClearTestClock(); }
    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
};

TEST_F(InitAppTest, StartingTwiceCountsOneStart) {
    quenzil::common::initApp();
    quenzil::common::initApp();
    EXPECT_EQ(quenzil::common::getStartGameTimes(), 1);
    EXPECT_TRUE(quenzil::common::isFirstStartGame());
    EXPECT_EQ(quenzil::common::getFirstStartGameTime(), static_cast<int>(kNow));
    // The open parenthesis ends the method name, so the call is counted whatever its arguments
    // are; the second initApp() must not add another.
    EXPECT_EQ(jvm::recordedWith("FlyChessActivity.initGame(").size(), 1u);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(InitAppTest, AStartAddsTheSharedFoldersOfTheLanguageAfterTheSearchPaths) {
    LanguageApp app(engine::LanguageType::CHINESE);
    engine::FileUtils::getInstance()->setSearchPaths({"first/"});
    quenzil::common::initApp();
    // The path already set keeps its first place, and the shared folders follow from general to
    // specific, with the language's own folder last.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"first/", "PublicRes/", "PublicRes/pub/", "PublicRes/zh/"}));
}

TEST_F(InitAppTest, ALaterStartKeepsTheFirstStartTimeAndAddsToTheCount) {
    auto* settings = engine::UserDefault::getInstance();
    // Stored values stand for earlier runs: the count goes from 4 to 5, while the first start time
    // stays 1000 instead of becoming kNow.
    settings->setIntegerForKey("user_playTimes", 4);
    settings->setIntegerForKey("user_firstPlayTime", 1000);
    jvm::setConfig("channel", "google");
    quenzil::common::initApp();
    EXPECT_EQ(quenzil::common::getStartGameTimes(), 5);
    EXPECT_FALSE(quenzil::common::isFirstStartGame());
    EXPECT_EQ(quenzil::common::getFirstStartGameTime(), 1000);
    EXPECT_TRUE(g_IsGoogleApp);
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), "PublicRes/en/");
}

TEST_F(InitAppTest, WithoutTheJavaGameStartItShowsTheToastInEnglishAndEndsTheDirector) {
    // Only the initGame method is hidden, so the class can still show its toast.
    ASSERT_TRUE(jvm::hide("com.quenzil.flychess.FlyChessActivity.initGame"));
    quenzil::common::initApp();
    EXPECT_TRUE(jvm::recorded("FlyChessActivity.showHintStatic(\"Game Start Error\")"));
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    // The failed start stops before the bookkeeping: it is not counted and no search path is
    // added.
    EXPECT_EQ(quenzil::common::getStartGameTimes(), 0);
    EXPECT_TRUE(engine::FileUtils::getInstance()->getSearchPaths().empty());
}

TEST_F(InitAppTest, WithoutTheJavaGameStartAChineseSystemGetsTheChineseToast) {
    // The same failure as in the test before, with only the system language changed, so the
    // different text can come from nothing else.
    LanguageApp app(engine::LanguageType::CHINESE);
    ASSERT_TRUE(jvm::hide("com.quenzil.flychess.FlyChessActivity.initGame"));
    quenzil::common::initApp();
    EXPECT_TRUE(jvm::recorded("FlyChessActivity.showHintStatic(\"游戏初始化错误\")"));
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

}  // namespace
