// The delayed share rewards: while the player is away in the Java part's or the system's share,
// the reward waits on a worker thread and then runs on the main thread. The waits are shortened
// through the share settings; the workers are real threads, so the test waits for them, briefly.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "common/PUB_Time.h"
#include "common/QuenzilReward.h"
#include "common/ShareSettings.h"
#include "engine/UserDefault.h"
#include "engine/Director.h"
#include "engine/testing/TestDriver.h"
#include "support/JvmEnvironment.h"

namespace {

static const bool kJvm = support::useJvm();

const int kDay = 86400;

class DelayedShareRewardTest : public ::testing::Test {
protected:
    DelayedShareRewardTest() : m_saved(GetShareSettings()) {
        ShareSettings s = m_saved;
        s.shareRewardDelayMs = 40;
        s.platformShareRewardDelayMs = 40;
        SetShareSettings(s);
    }
    ~DelayedShareRewardTest() override {
        SetShareSettings(m_saved);
        PUB_ClearTestClock();
    }

    // Frames until the reward ran, for at most two seconds of real time.
    bool stepUntilRewarded(size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_onMain.size() < count && std::chrono::steady_clock::now() < deadline) {
            m_driver.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return m_onMain.size() >= count;
    }

    void rewarded(int platform) {
        m_onMain.push_back(engine::Director::getInstance()->isMainThread());
        m_platforms.push_back(platform);
    }

    ShareSettings m_saved;
    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
    std::vector<bool> m_onMain;
    std::vector<int> m_platforms;
};

TEST_F(DelayedShareRewardTest, AShareThroughTheJavaPartIsRewardedLaterOnTheMainThread) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        jvm::setConfig("shareMode", std::to_string(mode));
        engine::UserDefault::getInstance()->deleteValueForKey("user_lastShareDate");
        m_onMain.clear();
        ASSERT_TRUE(quenzil::common::checkShare([this] { rewarded(0); }, kDay));
        EXPECT_TRUE(m_onMain.empty()) << "rewarded before the wait";
        // The share is stored at once: a second success meanwhile earns nothing.
        EXPECT_FALSE(quenzil::common::checkShare([this] { rewarded(0); }, kDay));
        ASSERT_TRUE(stepUntilRewarded(1));
        EXPECT_EQ(m_onMain, std::vector<bool>{true});
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        m_driver.step(2);
        EXPECT_EQ(m_onMain.size(), 1u);
    }
}

TEST_F(DelayedShareRewardTest, APlatformShareWaitsOnlyInShareMode1AndIsGivenItsPlatform) {
    jvm::setConfig("shareMode", "2");
    ASSERT_TRUE(quenzil::common::checkShareByPlat(6, [this](int p) { rewarded(p); }, kDay));
    EXPECT_EQ(m_platforms, std::vector<int>{6}) << "mode 2 rewards a platform share at once";

    jvm::setConfig("shareMode", "1");
    ASSERT_TRUE(quenzil::common::checkShareByPlat(23, [this](int p) { rewarded(p); }, kDay));
    EXPECT_EQ(m_platforms.size(), 1u);
    EXPECT_FALSE(quenzil::common::checkShareByPlat(23, [this](int p) { rewarded(p); }, kDay));
    ASSERT_TRUE(stepUntilRewarded(2));
    EXPECT_EQ(m_platforms, (std::vector<int>{6, 23}));
    EXPECT_EQ(m_onMain, (std::vector<bool>{true, true}));
}

TEST_F(DelayedShareRewardTest, TheWaitsDefaultToTwentyAndThirtySeconds) {
    EXPECT_EQ(m_saved.shareRewardDelayMs, 20000u);
    EXPECT_EQ(m_saved.platformShareRewardDelayMs, 30000u);
}

}  // namespace
