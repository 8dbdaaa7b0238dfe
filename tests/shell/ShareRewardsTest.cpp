// The share texts and the three gold rewards, without the Java part (online parameters missing,
// toasts seen in the engine log).
#include <gtest/gtest.h>

#include "android/native/ShareKit.h"
#include "common/PUB_Time.h"
#include "engine/Application.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"

namespace {

// Checks which share text each system language gets and when the share, rating and video rewards
// pay gold. This application reports whatever language a test puts in its code field, and
// initShareContent and the reward toasts follow it. Share results reach shareResultHandler either
// directly from a test or from the ShareKit double, which answers a shareApp call on a later
// frame. The fixture fixes the clock, so a day passes only when a test moves it, and gold is read
// from the user-data store.
class LanguageApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    engine::LanguageType getCurrentLanguage() override { return static_cast<engine::LanguageType>(code); }
    // 1 gives the Chinese texts; 0, 2 and 10 all give the English ones. Tests that never set it
    // therefore run in Chinese.
    int code = 1;
};

class ShareRewardsTest : public ::testing::Test {
protected:
    // The kit is reset here and again in the destructor, so recorded calls do not carry over
    // between tests that share a process.
    ShareRewardsTest() {
        PUB_SetTestClock(1767225600);
        ShareKit::reset();
    }
    ~ShareRewardsTest() override {
        ShareKit::reset();
        PUB_ClearTestClock();
    }
    // A running total, not the last reward. Tests compare it with a value read before, or with the
    // exact sum they expect from a store that starts at 0.
    static int gold() { return ns_common::MyUserHelper::getInstance()->getTotalUserGold(); }
    engine::testing::TestDriver m_driver;
    LanguageApp m_app;
};

TEST_F(ShareRewardsTest, TheShareTextsFollowTheSystemLanguage) {
    // Has to come before initShareContent, whose built-in texts end with this address.
    setShareStoreUrl("http://store/app");
    struct Case {
        int language;
        const char* online;
        const char* online2;
        const char* text;
    } cases[] = {
        {1, "ZhShare1", "ZhShare2", "还有能这样玩的飞行棋？考验你的技巧和运气，老少皆宜的经典游戏！下载地址：http://store/app"},
        {0, "EnShare1", "EnShare2", "Have you played Ludo like this?Classic Game ,test your skill and luck!http://store/app"},
        {2, "EnShare1", "EnShare2", "Have you played Ludo like this?Classic Game ,test your skill and luck!http://store/app"},
        {10, "EnShare1", "EnShare2", "Have you played Ludo like this?Classic Game ,test your skill and luck!http://store/app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        m_app.code = c.language;
        // The texts are globals that this call fills in, so it is repeated after every change of
        // language.
        initShareContent();
        EXPECT_EQ(Ln_Online_Share_Content, c.online);
        EXPECT_EQ(Ln_Online_Share_Content_2, c.online2);
        EXPECT_EQ(Ln_Share_Content, c.text);
        EXPECT_EQ(Ln_Share_Content_2, c.text);
    }
}

TEST_F(ShareRewardsTest, WithoutTheOnlineTextsTheBuiltInTextIsShared) {
    initShareContent();
    // -1 asks for the plain app text, while a score picks the second text.
    EXPECT_EQ(getShareAppText(-1), Ln_Share_Content);
    // The built-in text holds no "{0}": a score share shares it as it is.
    EXPECT_EQ(getShareAppText(1200), Ln_Share_Content_2);
}

TEST_F(ShareRewardsTest, EachRewardPaysItsGoldAndSaysSoInTheSystemLanguage) {
    struct Case {
        const char* what;
        // A plain function pointer. The video rows wrap their call in a lambda without captures
        // because coinVideoCallback takes an argument; 0 and -1 both pay 100.
        void (*pay)();
        int language;
        int gold;
        const char* toast;
    } cases[] = {
        {"share", &shareReward, 1, 20, "showHint=每日分享奖励 20 金币"},
        {"share", &shareReward, 0, 20, "showHint=Daily share get 20 golds"},
        {"comment", &commentReward, 1, 500, "showHint=好评奖励 500 金币"},
        {"comment", &commentReward, 10, 500, "showHint=Favorable Comment Reward 500 Gold"},
        {"video", [] { coinVideoCallback(0); }, 1, 100, "showHint=得到100金币"},
        {"video", [] { coinVideoCallback(-1); }, 2, 100, "showHint=Get 100 Gold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.language));
        m_app.code = c.language;
        // Without this, a toast logged by an earlier row could satisfy the check of a later one.
        engine::testing::TestDriver::clearLog();
        // Gold adds up over the rows, so each one is measured as a difference. Both share rows pay
        // although the clock stands still: the once-a-day limit is not in shareReward but on the
        // way through shareResultHandler.
        const int before = gold();
        c.pay();
        EXPECT_EQ(gold(), before + c.gold);
        EXPECT_TRUE(engine::testing::TestDriver::logContains(c.toast));
    }
}

TEST_F(ShareRewardsTest, TheRatingRewardMarksItselfPaid) {
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("deal_reputation_result", false));
    commentReward();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("deal_reputation_result", false));
    int spent = 0, earned = 0;
    ns_common::MyUserHelper::getInstance()->getUserCurrentGold(spent, earned);
    EXPECT_EQ(earned, 500);
}

TEST_F(ShareRewardsTest, TheShareRewardIsPaidOnceInADay) {
    struct Step {
        long long afterMs;
        // The total after the step, not the gain. The first four steps end 21 hours and 1 second
        // after the start, still at 20; four hours more make 25 hours and 1 second, and the second
        // reward brings 40. That is past midnight UTC and past 24 hours alike, so the steps do not
        // tell the two apart.
        int gold;
    } steps[] = {
        {0, 20}, {1000, 20}, {3600 * 1000LL, 20}, {20 * 3600 * 1000LL, 20}, {4 * 3600 * 1000LL, 40}, {1000, 40},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.afterMs);
        PUB_AdvanceTestClock(s.afterMs);
        shareResultHandler(0, ShareKit::STATE_SUCCESS, 6, nullptr);
        EXPECT_EQ(gold(), s.gold);
    }
}

TEST_F(ShareRewardsTest, AFailedOrCancelledShareEarnsNothing) {
    struct Case {
        int state;
        const char* line;
    } cases[] = {{ShareKit::STATE_FAIL, "Share Failed"}, {ShareKit::STATE_CANCEL, "Share Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        engine::testing::TestDriver::clearLog();
        shareResultHandler(0, c.state, 1, nullptr);
        EXPECT_TRUE(engine::testing::TestDriver::logContains(c.line));
        EXPECT_EQ(gold(), 0);
    }
    shareResultHandler(0, ShareKit::STATE_BEGIN, 1, nullptr);
    // A share that has merely begun pays nothing either.
    EXPECT_EQ(gold(), 0);
    // Nothing was stored as a rewarded share: the first success still pays.
    shareResultHandler(0, ShareKit::STATE_SUCCESS, 1, nullptr);
    EXPECT_EQ(gold(), 20);
}

TEST_F(ShareRewardsTest, SharingTheAppTwiceInADayPaysOnce) {
    setShareStoreUrl("http://store/app");
    initShareContent();
    shareApp(-1);
    // A score share counts towards the same daily reward as the plain share before it.
    shareApp(300);
    auto calls = ShareKit::calls();
    // An assertion, because the lines below index into the list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "showShareMenu");
    EXPECT_EQ(calls[0].position.x, 420);
    EXPECT_EQ(calls[0].position.y, 660);
    EXPECT_EQ(calls[0].content.textOr("content"), Ln_Share_Content);
    EXPECT_EQ(gold(), 0) << "the kit answers later, on the main thread";
    // One frame delivers both pending answers; the first pays 20 and the second finds the day's
    // reward already taken.
    m_driver.step();
    EXPECT_EQ(gold(), 20);
}

}  // namespace
