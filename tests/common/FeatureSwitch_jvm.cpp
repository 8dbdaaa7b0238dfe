// Feature switches read from the version-type string and the channel of the Java part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_Time.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "support/JvmEnvironment.h"

namespace {

static const bool kJvm = support::useJvm();

// 2024-03-10 23:00 UTC: the first start, late in the evening.
const time_t kFirstStart = 1710111600;

class FeatureSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Calendar days are local days; the times below are chosen in UTC.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::UserDefault::getInstance()->setIntegerForKey("user_firstPlayTime", static_cast<int>(kFirstStart));
        jvm::setConfig("channel", "google");
        jvm::setConfig("version", "2.3.1");
    }
    void TearDown() override { PUB_ClearTestClock(); }

    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
};

TEST_F(FeatureSwitchTest, HiddenGamesAndAdButtonsFollowTheVersionTypeAndTheDayOfTheFirstStart) {
    struct Case {
        const char* verType;
        int day;  // calendar days after the first start
        bool moreGames;
        bool adsButton;
    } cases[] = {
        {"", 0, true, true},
        {"", 1, true, true},
        {"HIDDEN_MORE_GAME", 0, false, true},
        {"HIDDEN_MORE_GAME", 1, true, true},
        {"HIDDEN_MORE_GAME0", 0, false, true},
        {"HIDDEN_MORE_GAME0", 1, false, true},
        {"HIDDEN_ADS_BTN", 0, true, false},
        {"HIDDEN_ADS_BTN", 1, true, true},
        {"HIDDEN_ADS_BTN0", 1, true, false},
        {"NO_SHAREURL|HIDDEN_MORE_GAME|HIDDEN_ADS_BTN", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verType) + " day " + std::to_string(c.day));
        jvm::setConfig("verType", c.verType);
        // Day 0 is 50 minutes after the first start; day 1 is two hours after it, past midnight:
        // calendar days count, not 24-hour periods.
        PUB_SetTestClock(kFirstStart + (c.day == 0 ? 50 * 60 : 2 * 3600));
        EXPECT_EQ(PUB_ShowMoreHiddenGame(), c.moreGames);
        EXPECT_EQ(PUB_ShowAdsBtn(), c.adsButton);
    }
}

TEST_F(FeatureSwitchTest, OnThe360StoreHiddenGamesShowOnlyWithRatingMode2ForThisVersion) {
    struct Case {
        int storedMode;  // -2: nothing stored
        const char* verType;
        bool moreGames;
    } cases[] = {
        {-2, "", false}, {2, "", true}, {1, "", false}, {-1, "", false}, {2, "HIDDEN_MORE_GAME0", true},
    };
    jvm::setConfig("channel", "360");
    PUB_SetTestClock(kFirstStart + 2 * 86400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedMode);
        jvm::setConfig("verType", c.verType);
        auto* settings = engine::UserDefault::getInstance();
        settings->deleteValueForKey("VYK_Reputation_2.3.1");
        if (c.storedMode != -2) settings->setIntegerForKey("VYK_Reputation_2.3.1", c.storedMode);
        // A mode stored for another version does not count.
        settings->setIntegerForKey("VYK_Reputation_2.3.0", 2);
        EXPECT_EQ(PUB_ShowMoreHiddenGame(), c.moreGames);
    }
}

TEST_F(FeatureSwitchTest, TheLoginButtonHidesOnlyWithItsFlag) {
    jvm::setConfig("verType", "HIDDEN_MORE_GAME");
    EXPECT_TRUE(PUB_ShowLoginBtn());
    jvm::setConfig("verType", "X|HIDDEN_LOGIN_BTN");
    EXPECT_FALSE(PUB_ShowLoginBtn());
}

TEST_F(FeatureSwitchTest, WithoutTheVersionTypeEverythingShows) {
    ASSERT_TRUE(jvm::hide("com.quenzil.common.UserApp"));
    PUB_SetTestClock(kFirstStart + 60);
    EXPECT_TRUE(PUB_ShowMoreHiddenGame());
    EXPECT_TRUE(PUB_ShowAdsBtn());
    EXPECT_TRUE(PUB_ShowLoginBtn());
}

}  // namespace
