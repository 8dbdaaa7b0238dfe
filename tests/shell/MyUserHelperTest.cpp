// The user-data store. Each test case runs in a process of its own (as ctest runs them), so the
// store loads in each from the settings the test prepared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/PUB_ShareTexts.h"
#include "common/PUB_Time.h"
#include "common/UserHelper.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "shell/MyUserHelper.h"

namespace {

using ns_common::MyUserHelper;

// Compares what the store's getters return with what the settings hold under each key. The store
// is built by its first getInstance() call and loads its values then, so a test prepares the
// settings before it first calls store(). Number setters and gold changes update both the store
// and the settings, while the remote texts are read from the settings each time. The clock is
// fixed at this time, which makes login times and the day of the share configuration predictable.
const time_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC

class MyUserHelperTest : public ::testing::Test {
protected:
    // Set before a test can create the store, because loading it reads the clock for missing login
    // times.
    MyUserHelperTest() { PUB_SetTestClock(kNow); }
    ~MyUserHelperTest() override { PUB_ClearTestClock(); }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    static MyUserHelper* store() { return MyUserHelper::getInstance(); }
    engine::testing::TestDriver m_driver;
};

TEST_F(MyUserHelperTest, AFirstRunReadsTheDefaultsAndTheLoadTimeWithoutStoringIt) {
    EXPECT_EQ(store()->GetMusicSwitch(), 1);
    EXPECT_EQ(store()->GetSoundSwitch(), 1);
    EXPECT_EQ(store()->GetShareCount(), 0);
    EXPECT_EQ(store()->GetUnclaimed(), 0);
    EXPECT_EQ(store()->GetFirstLoginTime(), kNow);
    EXPECT_EQ(store()->GetLastLoginTime(), kNow);
    EXPECT_EQ(store()->GetGainLoginRewardTime(), 0);
    EXPECT_EQ(store()->getTotalUserGold(), 0);
    EXPECT_EQ(store()->getHideWeixin(), 0);
    EXPECT_EQ(store()->getParamUpdateDay(), 0);
    EXPECT_EQ(store()->getCheckShareConfigTime(), 0);
    // The load time is only reported. Since the keys stay absent, merely loading the store does
    // not record a login.
    EXPECT_FALSE(settings()->hasKey("TagFirstLoginTime"));
    EXPECT_FALSE(settings()->hasKey("TagLastLoginTime"));
}

TEST_F(MyUserHelperTest, StoredValuesAreLoaded) {
    // The prepared values differ from the first-run ones, such as 0 for a switch that defaults to
    // 1, so a value that was not loaded would show.
    settings()->setIntegerForKey("TagMusic", 0);
    settings()->setIntegerForKey("TagSound", 0);
    settings()->setIntegerForKey("TagShareCount", 4);
    settings()->setIntegerForKey("TagUnclaimed", 60);
    settings()->setIntegerForKey("TagFirstLoginTime", 1000);
    settings()->setIntegerForKey("TagLastLoginTime", 2000);
    settings()->setIntegerForKey("TagGainLoginRewardTime", 1500);
    settings()->setIntegerForKey("User_Gold", 700);
    settings()->setIntegerForKey("TagUsedGoldCount", 40);
    settings()->setIntegerForKey("TagGetGoldCount", 90);
    settings()->setIntegerForKey("TagHideWeixin", 1);
    settings()->setIntegerForKey("TagParamUpdateDay", 12);
    settings()->setIntegerForKey("vyk_shareconfigtime", 25);
    EXPECT_EQ(store()->GetMusicSwitch(), 0);
    EXPECT_EQ(store()->GetSoundSwitch(), 0);
    EXPECT_EQ(store()->GetShareCount(), 4);
    EXPECT_EQ(store()->GetUnclaimed(), 60);
    EXPECT_EQ(store()->GetFirstLoginTime(), 1000);
    EXPECT_EQ(store()->GetLastLoginTime(), 2000);
    EXPECT_EQ(store()->GetGainLoginRewardTime(), 1500);
    EXPECT_EQ(store()->getTotalUserGold(), 700);
    // Both start at -1, a value the store should not give here, so an output left unwritten is
    // noticed.
    int spent = -1, earned = -1;
    store()->getUserCurrentGold(spent, earned);
    EXPECT_EQ(spent, 40);
    EXPECT_EQ(earned, 90);
    EXPECT_EQ(store()->getHideWeixin(), 1);
    EXPECT_EQ(store()->getParamUpdateDay(), 12);
    EXPECT_EQ(store()->getCheckShareConfigTime(), 25);
}

TEST_F(MyUserHelperTest, ASpentCounterStoredAsZeroStartsAtTheGoldTotal) {
    settings()->setIntegerForKey("User_Gold", 300);
    // A stored 0 is not taken as it is: with 300 gold in total, the spent counter starts at 300.
    settings()->setIntegerForKey("TagUsedGoldCount", 0);
    int spent = -1, earned = -1;
    store()->getUserCurrentGold(spent, earned);
    EXPECT_EQ(spent, 300);
    EXPECT_EQ(earned, 0);
    // Spending 20 raises the spent counter from 300 to 320 and lowers the total from 300 to 280.
    store()->changeUserGold(-20);
    store()->getUserCurrentGold(spent, earned);
    EXPECT_EQ(spent, 320);
    EXPECT_EQ(settings()->getIntegerForKey("TagUsedGoldCount", -1), 320);
    EXPECT_EQ(store()->getTotalUserGold(), 280);
}

TEST_F(MyUserHelperTest, AGoldChangeMovesTotalAndOneCounterAndStoresAllThree) {
    settings()->setIntegerForKey("User_Gold", 100);
    // A spent counter other than zero keeps the rule for a stored zero out of the sums below.
    settings()->setIntegerForKey("TagUsedGoldCount", 10);
    settings()->setIntegerForKey("TagGetGoldCount", 5);
    // Each step builds on the one before. A positive change goes to the earned counter and a
    // negative one to the spent counter: from 120, -500 gives a total of -380 and 40 + 500 = 540
    // spent; then +400 gives a total of 20 and 55 + 400 = 455 earned.
    struct Step {
        int delta;
        int total;
        int spent;
        int earned;
    } steps[] = {
        {+50, 150, 10, 55},
        {-30, 120, 40, 55},
        {0, 120, 40, 55},
        {-500, -380, 540, 55},  // this store has no lower bound
        {+400, 20, 540, 455},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.delta);
        // The answer is true for a change of zero and for one that takes the total below zero, so
        // it does not tell whether the gold was enough.
        EXPECT_TRUE(store()->changeUserGold(s.delta));
        int spent = 0, earned = 0;
        store()->getUserCurrentGold(spent, earned);
        EXPECT_EQ(store()->getTotalUserGold(), s.total);
        EXPECT_EQ(spent, s.spent);
        EXPECT_EQ(earned, s.earned);
        EXPECT_EQ(settings()->getIntegerForKey("User_Gold", 0), s.total);
        EXPECT_EQ(settings()->getIntegerForKey("TagUsedGoldCount", 0), s.spent);
        EXPECT_EQ(settings()->getIntegerForKey("TagGetGoldCount", 0), s.earned);
    }
}

TEST_F(MyUserHelperTest, SettingTheTotalKeepsTheCounters) {
    settings()->setIntegerForKey("User_Gold", 100);
    settings()->setIntegerForKey("TagUsedGoldCount", 10);
    // The total drops by 58, but none of it is booked as spent: this setter bypasses both
    // counters.
    store()->setTotalUserGold(42);
    int spent = 0, earned = 0;
    store()->getUserCurrentGold(spent, earned);
    EXPECT_EQ(store()->getTotalUserGold(), 42);
    EXPECT_EQ(settings()->getIntegerForKey("User_Gold", 0), 42);
    EXPECT_EQ(spent, 10);
    EXPECT_EQ(earned, 0);
}

TEST_F(MyUserHelperTest, EachSetterKeepsItsValueAndStoresItUnderItsKey) {
    // Each row ties a settings key to its setter and getter through member pointers, so a new
    // number setting needs only one more row.
    struct Case {
        const char* key;
        void (MyUserHelper::*set)(int);
        int (MyUserHelper::*get)();
    } cases[] = {
        {"TagMusic", &MyUserHelper::SetMusicSwitch, &MyUserHelper::GetMusicSwitch},
        {"TagSound", &MyUserHelper::SetSoundSwitch, &MyUserHelper::GetSoundSwitch},
        {"TagShareCount", &MyUserHelper::SetShareCount, &MyUserHelper::GetShareCount},
        {"TagUnclaimed", &MyUserHelper::SetUnclaimed, &MyUserHelper::GetUnclaimed},
        {"TagFirstLoginTime", &MyUserHelper::SetFirstLoginTime, &MyUserHelper::GetFirstLoginTime},
        {"TagLastLoginTime", &MyUserHelper::SetLastLoginTime, &MyUserHelper::GetLastLoginTime},
        {"TagGainLoginRewardTime", &MyUserHelper::SetGainLoginRewardTime, &MyUserHelper::GetGainLoginRewardTime},
        {"TagHideWeixin", &MyUserHelper::setHideWeixin, &MyUserHelper::getHideWeixin},
        {"TagParamUpdateDay", &MyUserHelper::setParamUpdateDay, &MyUserHelper::getParamUpdateDay},
        {"vyk_shareconfigtime", &MyUserHelper::setCheckShareConfigTime, &MyUserHelper::getCheckShareConfigTime},
    };
    // The value grows by one per row, from 17 to 26, so a setter that writes to another row's key
    // or field leaves a number that does not match.
    int value = 17;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        (store()->*c.set)(value);
        EXPECT_EQ((store()->*c.get)(), value);
        EXPECT_EQ(settings()->getIntegerForKey(c.key, -1), value);
        ++value;
    }
}

TEST_F(MyUserHelperTest, UnclaimedCoinsAddUpInMemoryAndInTheStore) {
    // Two equal steps tell adding from setting: adding gives 100, setting would leave 50.
    store()->ChangeUnclaimed(50);
    store()->ChangeUnclaimed(50);
    EXPECT_EQ(store()->GetUnclaimed(), 100);
    EXPECT_EQ(settings()->getIntegerForKey("TagUnclaimed", -1), 100);
}

TEST_F(MyUserHelperTest, TheRemoteConfigurationTextsLiveOnlyInTheSettingsStore) {
    struct Case {
        const char* key;
        void (MyUserHelper::*set)(std::string);
        void (MyUserHelper::*get)(std::string&);
    } cases[] = {
        {"TagWeixinName", &MyUserHelper::setWeixinName, &MyUserHelper::getWeixinName},
        {"TagGameVersion", &MyUserHelper::setGameCenterVersion, &MyUserHelper::getGameCenterVersion},
        {"TagGameOrder", &MyUserHelper::setGameCenterOrder, &MyUserHelper::getGameCenterOrder},
        {"TagPackageName", &MyUserHelper::setGamePackage, &MyUserHelper::getGamePackage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The getter has to overwrite its output even when nothing is stored, or the caller would
        // go on with an old text.
        std::string out = "stale";
        (store()->*c.get)(out);
        EXPECT_EQ(out, "");
        (store()->*c.set)(std::string("value of ") + c.key);
        EXPECT_EQ(settings()->getStringForKey(c.key, ""), std::string("value of ") + c.key);
        // Written past the store. A copy kept in memory would still return the earlier "value of"
        // text.
        settings()->setStringForKey(c.key, "changed behind it");
        (store()->*c.get)(out);
        EXPECT_EQ(out, "changed behind it");
    }
}

TEST_F(MyUserHelperTest, GiftRepliesPayTheirGoldOrSayWhyNot) {
    // The gold column is a running total: 120, then 30 more for 150, then 45 more for 195, where
    // the refused replies leave it. The number at the front decides first: 0 and 2 pay, 5 or a
    // missing one gives 3. An accepted reply without a number after the equals sign gives -1,
    // while "45abc" is read as 45. The hide flag stays 1 once a reply has set it.
    struct Case {
        const char* reply;
        int result;
        const char* message;
        int gold;
        int hideWeixin;
    } cases[] = {
        {"0,gold=120", 0, "成功兑换120金币", 120, 0},
        {"2,gold=30,weixin", 0, "成功兑换30金币", 150, 1},
        {"0=45abc", 0, "成功兑换45金币", 195, 1},
        {"5,gold=100", 3, "无法识别,请升级新版本", 195, 1},
        {",0=100", 3, "无法识别,请升级新版本", 195, 1},
        {"0,gold", -1, "操作失败", 195, 1},
        {"0,gold=abc", -1, "操作失败", 195, 1},
        {"0,gold=%n%s", -1, "操作失败", 195, 1},
        {"", -1, "操作失败", 195, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The function takes a writable char pointer, so each reply is copied into a buffer of its
        // own; the + 1 includes the terminating zero.
        std::vector<char> reply(c.reply, c.reply + std::string(c.reply).size() + 1);
        std::string message;
        EXPECT_EQ(store()->dealCashGiftCode(reply.data(), message), c.result);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(store()->getTotalUserGold(), c.gold);
        EXPECT_EQ(store()->getHideWeixin(), c.hideWeixin);
    }
}

TEST_F(MyUserHelperTest, UnderTheDefaultRatingModeNoRatingIsWanted) {
    EXPECT_FALSE(store()->needShowReputation());
    EXPECT_TRUE(store()->isLimitReputation());
}

TEST_F(MyUserHelperTest, ThePlatformsUserHelperIsThisStore) {
    // Asked before the store exists, the base makes a plain helper; the store then takes over.
    settings()->setIntegerForKey("User_Gold", 70);
    // The plain helper reads the same "User_Gold" key, so it already knows the 70 before the store
    // is made.
    UserHelper* early = UserHelper::getInstance();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->getTotalUserGold(), 70);
    MyUserHelper* made = store();
    // From here on the base class hands out the store. The cast makes both sides base pointers, so
    // the same object is compared.
    EXPECT_EQ(UserHelper::getInstance(), static_cast<UserHelper*>(made));
    // The call goes through the base pointer and still follows the store's rule: 70 - 100 = -30.
    UserHelper::getInstance()->changeUserGold(-100);  // the store's rule: no lower bound
    EXPECT_EQ(store()->getTotalUserGold(), -30);
}

// ---- the share configuration ----

TEST_F(MyUserHelperTest, AShareConfigurationIsKeptStoredAndDatedToday) {
    // Sixteen days and one hour after the first of the month is 01:00 on the 17th, and the store
    // keeps the day of the month, 17.
    PUB_SetTestClock(kNow + 16 * 86400 + 3600);  // the 17th
    const std::string text = R"({"vyk_shareurl1":"http://a/1","vyk_sharecontent1":"play me","vyk_shareurl3":"http://a/3"})";
    store()->setCheckShareConfig(text.c_str(), static_cast<int>(text.size()));
    EXPECT_EQ(store()->getShareUrl(1), "http://a/1");
    EXPECT_EQ(store()->getShareContent(1), "play me");
    EXPECT_EQ(store()->getShareUrl(3), "http://a/3");
    // Number 3 has an address but no content. A missing member reads as an empty text and does not
    // spoil the rest of the configuration.
    EXPECT_EQ(store()->getShareContent(3), "");
    EXPECT_EQ(store()->getShareUrl(2), "");
    // These free functions have to give the same texts as the store's own getters.
    EXPECT_EQ(PUB_VykShareUrl(1), "http://a/1");
    EXPECT_EQ(PUB_VykShareContent(1), "play me");
    EXPECT_EQ(store()->getCheckShareConfigTime(), 17);
    EXPECT_EQ(settings()->getIntegerForKey("vyk_shareconfigtime", 0), 17);
}

TEST_F(MyUserHelperTest, AMalformedShareConfigurationIsNeitherKeptNorStoredNorDated) {
    const std::string good = R"({"vyk_shareurl1":"http://good"})";
    store()->setCheckShareConfig(good.c_str(), static_cast<int>(good.size()));
    // Accepting the good text dated it with day 1 of the fixed clock. With 3 put in its place, a
    // malformed text that is dated anyway would show as 1.
    store()->setCheckShareConfigTime(3);
    // Covers text cut short, valid JSON that is not an object, a member without a value, an error
    // page and an object followed by more text. The entry with a zero byte is given its length of
    // 22, because a plain C string would end at that zero.
    const std::string bad[] = {
        "", "{", "[\"vyk_shareurl1\",\"x\"]", "\"vyk_shareurl1\"", "null", "{\"vyk_shareurl1\":}",
        std::string("{\"vyk_shareurl1\":\"a\0b\"", 22), "<html>502 Bad Gateway</html>", "{\"vyk_shareurl1\":\"x\"} trailing",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        store()->setCheckShareConfig(text.c_str(), static_cast<int>(text.size()));
        EXPECT_EQ(store()->getShareUrl(1), "http://good");
        EXPECT_EQ(store()->getCheckShareConfigTime(), 3);
    }
    // A null text and a length of zero or less are ignored, and the earlier configuration stays.
    store()->setCheckShareConfig(nullptr, 10);
    store()->setCheckShareConfig(good.c_str(), 0);
    store()->setCheckShareConfig(good.c_str(), -5);
    EXPECT_EQ(store()->getShareUrl(1), "http://good");
}

TEST_F(MyUserHelperTest, MembersThatAreNotTextsAreNotShareTexts) {
    const std::string text = R"({"vyk_shareurl1":7,"vyk_sharecontent1":{"a":"b"},"vyk_shareurl2":null,"vyk_shareurl-1":"neg"})";
    store()->setCheckShareConfig(text.c_str(), static_cast<int>(text.size()));
    // A number is not turned into text, so the 7 does not become "7"; an object and a null are
    // likewise treated as absent.
    EXPECT_EQ(store()->getShareUrl(1), "");
    EXPECT_EQ(store()->getShareContent(1), "");
    EXPECT_EQ(store()->getShareUrl(2), "");
    // The number is simply the end of the member name, so -1 finds "vyk_shareurl-1".
    EXPECT_EQ(store()->getShareUrl(-1), "neg");
}

}  // namespace
