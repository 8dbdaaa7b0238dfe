// The start menu as the Java part's switches shape it: the hidden games, feedback and share, and
// the real-name prompt of the channels that must offer it; and what the menu asks of the Java part.
#include <gtest/gtest.h>

#include <string>

#include "common/PUB_Time.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "shell/AppDelegate.h"
#include "shell/CStartLayer2.h"
#include "shell/CStartScene.h"
#include "support/JvmEnvironment.h"
#include "support/TempDir.h"

namespace {

// Each test sets Java-side switches through jvm::setConfig, opens the start menu, then checks the
// buttons by tag, picture and position, or the calls and log lines that a tap leaves behind. The
// switches must be set before open(), since the tests look at the menu it has just built. The
// fixture pins the clock, so the age of a build does not depend on the day of the run. Tests with
// a table open a new scene for each row on the same driver.
static const bool kJvm = support::useJvm();

using engine::Vec2;
using engine::testing::TestDriver;

const time_t kNow = 1700000000;

// The members are built before the constructor body runs, so the driver and the JVM scope exist
// when the paths and the clock are set. At the end the clock is cleared first, then scope goes,
// then driver.
class StartMenuJava : public ::testing::Test {
protected:
    StartMenuJava() {
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
        PUB_SetTestClock(kNow);
    }
    ~StartMenuJava() override { PUB_ClearTestClock(); }

    // Gives null when the scene cannot be made or its first child is not a CStartLayer2, so tests
    // that use the menu assert on it first.
    CStartLayer2* open() {
        CStartScene* scene = CStartScene::create();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        driver.runScene(scene);
        return dynamic_cast<CStartLayer2*>(scene->getChildren().front());
    }
    static engine::ui::Button* button(CStartLayer2* menu, int tag) {
        return dynamic_cast<engine::ui::Button*>(menu->getChildByTag(tag));
    }

    TestDriver driver;
    support::JvmScope scope;
};

TEST_F(StartMenuJava, HiddenGamesOffLeavesTheTwoChessButtonsInTheMiddleAndNoVideo) {
    jvm::setConfig("verType", "HIDDEN_MORE_GAME0");
    CStartLayer2* menu = open();
    ASSERT_NE(menu, nullptr);
    const float middle = engine::Director::getInstance()->getVisibleSize().width / 2;
    ASSERT_NE(button(menu, 120), nullptr);
    ASSERT_NE(button(menu, 121), nullptr);
    EXPECT_EQ(button(menu, 120)->getNormalFile(), "StartScene/Danjimoshi.png");
    EXPECT_EQ(button(menu, 120)->getPosition(), Vec2(middle, 740));
    EXPECT_EQ(button(menu, 121)->getNormalFile(), "StartScene/Lianjimoshi.png");
    EXPECT_EQ(button(menu, 121)->getPosition(), Vec2(middle, 530));
    for (int tag = 122; tag <= 129; ++tag) EXPECT_EQ(menu->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(menu->getChildByName("VideoBtn"), nullptr);
}

// Feedback comes first, at x 610, and share stands 180 further left, at 430. With feedback off,
// share moves to 610 instead of leaving a gap.
TEST_F(StartMenuJava, TheOtherButtonsTakeTheSlotsFromTheRightInTurn) {
    const struct {
        const char* feedback;
        const char* share;
        Vec2 feedbackAt, shareAt;  // (0, 0): not shown
    } cases[] = {
        {"true", "true", {610, 1180}, {430, 1180}},
        {"false", "true", {0, 0}, {610, 1180}},
        {"true", "false", {610, 1180}, {0, 0}},
        {"false", "false", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("feedback ") + c.feedback + ", share " + c.share);
        jvm::setConfig("isShowFeedback", c.feedback);
        jvm::setConfig("isShowShare", c.share);
        CStartLayer2* menu = open();
        ASSERT_NE(menu, nullptr);
        engine::ui::Button* feedback = button(menu, CStartLayer2::TAG_FEEDBACK);
        engine::ui::Button* share = button(menu, CStartLayer2::TAG_SHARE);
        // Comparing two booleans catches both a missing button and one that should not be there.
        EXPECT_EQ(feedback != nullptr, c.feedbackAt != Vec2(0, 0));
        EXPECT_EQ(share != nullptr, c.shareAt != Vec2(0, 0));
        if (feedback) {
            EXPECT_EQ(feedback->getPosition(), c.feedbackAt);
        }
        if (share) {
            EXPECT_EQ(share->getPosition(), c.shareAt);
        }
    }
}

TEST_F(StartMenuJava, FeedbackOpensTheFeedbackPageAndShareTheShareMenu) {
    CStartLayer2* menu = open();
    ASSERT_NE(menu, nullptr);
    // Drops the calls recorded while the menu opened, so the match below can only come from the
    // tap.
    jvm::clearRecord();
    driver.tap(Vec2(610, 1180));
    EXPECT_TRUE(jvm::recorded("FlyChessActivity.showFeedback()")) << ::testing::PrintToString(jvm::record());
    TestDriver::clearLog();
    driver.tap(Vec2(430, 1180));
    EXPECT_TRUE(TestDriver::logContains("sharelink=")) << "the share goes to the sharing kit";
}

// Five days are 432000 seconds: a build 431999 seconds old still prompts, one of exactly 432000
// does not. The google row has the same age as the first row, 100 seconds, so only its channel can
// rule it out.
TEST_F(StartMenuJava, TheRealNamePromptComesOnlyOnItsChannelsInTheFirstFiveDaysOfTheBuild) {
    support::TempDir packaged("build-info");
    engine::FileUtils::getInstance()->addSearchPath(packaged.path(), true);
    const struct {
        const char* channel;
        std::string buildInfo;  // "" : no file
        bool prompt;
    } cases[] = {
        {"baidu_store", std::to_string(kNow - 100) + "\n", true},
        {"anzhuo", std::to_string(kNow - 431999), true},
        {"x91x", std::to_string(kNow - 432000), false},
        {"baidu", std::to_string(kNow + 10), false},  // a build from the future
        {"baidu", "build 1", false},                    // no digits: 1970
        {"baidu", "", false},
        {"google", std::to_string(kNow - 100), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " / " + c.buildInfo);
        jvm::setConfig("channel", c.channel);
        // The rows share one folder, so the last row's file must go first; otherwise the row
        // without a file would find an old build time.
        engine::FileUtils::getInstance()->removeFile(packaged.path() + "build.info");
        if (!c.buildInfo.empty()) packaged.write("build.info", c.buildInfo);
        TestDriver::clearLog();
        open();
        driver.step(2);
        EXPECT_EQ(driver.find("plane_real_name_layer") != nullptr, c.prompt);
    }
}

TEST_F(StartMenuJava, ARealNameOnRecordAsksNothing) {
    support::TempDir packaged("build-info");
    engine::FileUtils::getInstance()->addSearchPath(packaged.path(), true);
    packaged.write("build.info", std::to_string(kNow - 100));
    jvm::setConfig("channel", "baidu");
    // Stored before open(). The build is only 100 seconds old, so its age is not what keeps the
    // prompt away.
    engine::UserDefault::getInstance()->setBoolForKey("plane_is_has_real_name", true);
    TestDriver::clearLog();
    open();
    driver.step(2);
    EXPECT_EQ(driver.find("plane_real_name_layer"), nullptr);
}

}  // namespace
