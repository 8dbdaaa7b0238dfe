// The rating and like buttons as the Java part configures them, and the player's return from
// the store's rating page through the comment native.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/PUB_Time.h"
#include "common/QuenzilRateButtons.h"
#include "common/QuenzilReward.h"
#include "common/ShareSettings.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "support/JvmEnvironment.h"

namespace {

static const bool kJvm = support::useJvm();

class RateButtonsTest : public ::testing::Test {
protected:
    // The driver and the VM scope are members, so both exist before this body creates the scene.
    // The button belongs to the scene's tree, and m_button is only a plain pointer to it.
    RateButtonsTest() {
        engine::Scene* scene = engine::Scene::create();
        m_button = engine::ui::Button::create("rate.png");
        m_button->setPosition(engine::Vec2(360, 640));
        scene->addChild(m_button);
        m_driver.runScene(scene);
    }

    // Must stay the same point as the button's position in the constructor.
    bool tapButton() { return m_driver.tap(engine::Vec2(360, 640)); }

    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
    engine::ui::Button* m_button = nullptr;
};

TEST_F(RateButtonsTest, ARatingButtonOfKind1OpensTheStorePage) {
    jvm::setConfig("commentType", "1");
    PUB_executeComment(m_button);
    EXPECT_TRUE(engine::Log::contains("jni:getCommentType true"));
    EXPECT_TRUE(m_button->isVisible());
    EXPECT_EQ(m_button->getTag(), 651);
    // Drops what was recorded while the button was set up, so that the store call can only come
    // from the tap.
    jvm::clearRecord();
    ASSERT_TRUE(tapButton());
    EXPECT_EQ(jvm::recordedWith("GameActHelper.gotoAppStore"),
              std::vector<std::string>{"GameActHelper.gotoAppStore(\"com.quenzil.flychess\")"});
}

TEST_F(RateButtonsTest, NoKindOrNoJavaMethodHidesTheButtons) {
    // No commentType is configured here, which is the case of no kind.
    PUB_executeComment(m_button);
    EXPECT_FALSE(m_button->isVisible());
    // Shown again, or the second half would pass on the invisibility left by the first.
    m_button->setVisible(true);
    ASSERT_TRUE(jvm::hide("com.quenzil.game.GameActHelper.getLikeType"));
    // A valid kind is configured, so only the missing method can be the reason for hiding the
    // button.
    jvm::setConfig("likeType", "1");
    PUB_executeLike(m_button);
    EXPECT_TRUE(engine::Log::contains("jni:getLikeType false"));
    EXPECT_FALSE(m_button->isVisible());
}

TEST_F(RateButtonsTest, TheLikeButtonOpensThePageInItsAppOrElseInTheBrowser) {
    ShareSettings s = GetShareSettings();
    jvm::setConfig("likeType", "1");
    PUB_executeLike(m_button);
    EXPECT_EQ(m_button->getTag(), 661);
    // The button is set up once and tapped twice, so the answer of openAppScheme has to be asked
    // for at each tap.
    for (bool inApp : {true, false}) {
        SCOPED_TRACE(inApp);
        jvm::setConfig("openAppScheme", inApp ? "true" : "false");
        jvm::clearRecord();
        ASSERT_TRUE(tapButton());
        EXPECT_TRUE(jvm::recorded("GameActHelper.openAppScheme(\"" + s.likeAppPackage + "\", \"" + s.likePageUrl + "\")"));
        // Compares two bools: the browser must open when the app refuses the page, and must stay
        // closed when the app takes it.
        EXPECT_EQ(jvm::recorded("GameActHelper.openUrl(\"" + s.likePageUrl + "\", true)"), !inApp);
    }
}

TEST_F(RateButtonsTest, ThePlayersReturnFromTheRatingPageIsKeptOnTheMainThread) {
    PUB_SetTestClock(1710072000);  // 2024-03-10 12:00:00 UTC
    std::thread javaThread([] {
        JNIEnv* env = jvm::env();
        jclass cls = jvm::findClass("com/quenzil/game/UserGameHelper");
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "nativeAfterComment", "()V"));
        env->DeleteLocalRef(cls);
        // A native thread attached to the VM has to detach before it ends.
        jvm::detachCurrentThread();
    });
    // After the join the native has surely run, so a count still at 0 means its work was put off
    // to the main thread, where the next step does it.
    javaThread.join();
    auto* settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings->getIntegerForKey("user_commentCount"), 0) << "kept on the Java thread";
    m_driver.step();
    EXPECT_EQ(settings->getIntegerForKey("user_commentCount"), 1);
    EXPECT_EQ(settings->getStringForKey("user_lastComment"), "2024-03-10 12:00:00");
    PUB_ClearTestClock();
}

TEST_F(RateButtonsTest, TheVersionTypeHidesTheRatingForItsNumberOfDaysAndCanRefuseItsReward) {
    const time_t firstStart = 1710072000;  // 2024-03-10 12:00:00 UTC
    engine::UserDefault::getInstance()->setIntegerForKey("user_firstPlayTime", static_cast<int>(firstStart));
    // The number after HIDDEN_COMMENT is how many days the rating stays hidden, and the first day
    // counts as 0. No number means one day; 2 hides on days 0 and 1 and shows on day 2; 0 still
    // hides after 500 days. When 2 and 0 are both listed, day 500 is hidden, so the 0 holds.
    struct Case {
        const char* verType;
        int daysLater;
        bool hidden;
    } cases[] = {
        {"", 0, false},
        {"HIDDEN_COMMENT", 0, true},
        {"HIDDEN_COMMENT", 1, false},
        {"HIDDEN_COMMENT2", 1, true},
        {"HIDDEN_COMMENT2", 2, false},
        {"HIDDEN_COMMENT6", 5, true},
        {"HIDDEN_COMMENT6", 6, false},
        {"HIDDEN_COMMENT0", 500, true},
        {"HIDDEN_COMMENT2,HIDDEN_COMMENT0", 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verType) + " +" + std::to_string(c.daysLater));
        jvm::setConfig("verType", c.verType);
        // Moves the clock by whole days of 86400 seconds from the stored first start: 6 days are
        // 518400 seconds, the first moment at which HIDDEN_COMMENT6 no longer hides.
        PUB_SetTestClock(firstStart + c.daysLater * 86400);
        EXPECT_EQ(quenzil::common::isHiddenComment(), c.hidden);
    }
    // The test clock is not part of the fixture, so it would otherwise stay set for later tests.
    PUB_ClearTestClock();
    jvm::setConfig("verType", "NO_COMMENT_REWARD");
    EXPECT_TRUE(quenzil::common::isLimitComment());
    jvm::setConfig("verType", "");
    EXPECT_FALSE(quenzil::common::isLimitComment());
}

}  // namespace
