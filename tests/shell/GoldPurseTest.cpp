// One purse: the Java part's gold natives and the app's own changeUserGold work on the same total,
// so neither overwrites the other's change with a stale one. The natives are called here as the
// VM calls them, from threads of their own.
#include <gtest/gtest.h>

#include <jni.h>

#include <thread>

#include "common/UserHelper.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "shell/MyUserHelper.h"

extern "C" {
jboolean Java_com_quenzil_game_UserGameHelper_nativeChangeUserGold(JNIEnv*, jclass, jint delta);
jint Java_com_quenzil_game_UserGameHelper_nativeGetTotalUserGold(JNIEnv*, jclass);
}

namespace {

using ns_common::MyUserHelper;

bool javaChangeGold(int delta) {
    bool accepted = false;
    std::thread java([&] { accepted = Java_com_quenzil_game_UserGameHelper_nativeChangeUserGold(nullptr, nullptr, delta) == JNI_TRUE; });
    java.join();
    return accepted;
}

int javaTotalGold() {
    int total = 0;
    std::thread java([&] { total = Java_com_quenzil_game_UserGameHelper_nativeGetTotalUserGold(nullptr, nullptr); });
    java.join();
    return total;
}

class GoldPurseTest : public ::testing::Test {
protected:
    GoldPurseTest() { engine::UserDefault::getInstance()->setIntegerForKey("User_Gold", 100); }
    static int storedGold() { return engine::UserDefault::getInstance()->getIntegerForKey("User_Gold", -1); }
    static MyUserHelper* store() { return MyUserHelper::getInstance(); }
    engine::testing::TestDriver m_driver;
};

TEST_F(GoldPurseTest, AJavaGainIsNotLostByALaterChangeOfTheApp) {
    EXPECT_EQ(store()->getTotalUserGold(), 100);
    EXPECT_TRUE(javaChangeGold(+50));
    store()->changeUserGold(-30);
    EXPECT_EQ(store()->getTotalUserGold(), 120);
    EXPECT_EQ(storedGold(), 120);
    EXPECT_EQ(javaTotalGold(), 120);
}

TEST_F(GoldPurseTest, TheAppsChangeIsNotLostByALaterJavaChange) {
    EXPECT_EQ(store()->getTotalUserGold(), 100);
    store()->changeUserGold(+40);
    EXPECT_EQ(javaTotalGold(), 140);
    // Allowed only because the app's gain is seen: 140 - 120 stays above zero.
    EXPECT_TRUE(javaChangeGold(-120));
    EXPECT_EQ(store()->getTotalUserGold(), 20);
    EXPECT_EQ(storedGold(), 20);
    store()->changeUserGold(+5);
    EXPECT_EQ(storedGold(), 25);
}

TEST_F(GoldPurseTest, TheJavaPartStillCannotSpendBelowZero) {
    EXPECT_FALSE(javaChangeGold(-101));
    EXPECT_EQ(store()->getTotalUserGold(), 100);
    EXPECT_EQ(storedGold(), 100);
    EXPECT_TRUE(javaChangeGold(0));
    EXPECT_TRUE(javaChangeGold(-100));
    EXPECT_EQ(store()->getTotalUserGold(), 0);
    // The app's own spending has no lower bound; a Java spending from below zero is refused,
    // a Java gain always counts.
    store()->changeUserGold(-50);
    EXPECT_FALSE(javaChangeGold(-1));
    EXPECT_TRUE(javaChangeGold(+10));
    EXPECT_EQ(store()->getTotalUserGold(), -40);
    EXPECT_EQ(storedGold(), -40);
}

TEST_F(GoldPurseTest, AJavaChangeLeavesTheAppsCountersAlone) {
    int spent = 0, earned = 0;
    store()->getUserCurrentGold(spent, earned);
    EXPECT_TRUE(javaChangeGold(+25));
    EXPECT_TRUE(javaChangeGold(-5));
    int spentAfter = 0, earnedAfter = 0;
    store()->getUserCurrentGold(spentAfter, earnedAfter);
    EXPECT_EQ(spentAfter, spent);
    EXPECT_EQ(earnedAfter, earned);
}

TEST_F(GoldPurseTest, ChangesFromBothSidesAtOnceAllCount) {
    const int rounds = 1000;
    store()->setTotalUserGold(1000);
    std::thread java([] {
        for (int i = 0; i < rounds; ++i) Java_com_quenzil_game_UserGameHelper_nativeChangeUserGold(nullptr, nullptr, +3);
    });
    for (int i = 0; i < rounds; ++i) store()->changeUserGold(-2);
    java.join();
    EXPECT_EQ(store()->getTotalUserGold(), 1000 + rounds);
    EXPECT_EQ(storedGold(), 1000 + rounds);
}

TEST_F(GoldPurseTest, TheBaseInstanceIsTheStore) {
    EXPECT_EQ(UserHelper::getInstance(), static_cast<UserHelper*>(store()));
    EXPECT_TRUE(javaChangeGold(+1));
    EXPECT_EQ(UserHelper::getInstance()->getTotalUserGold(), 101);
}

}  // namespace
