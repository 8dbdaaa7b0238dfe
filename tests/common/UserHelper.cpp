// The platform layer's gold total in the settings store.
#include <gtest/gtest.h>

#include <climits>

#include "common/UserHelper.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"

namespace {

// Checks that the gold total read and changed through the helper is the integer stored under
// User_Gold. The tests set a starting total, apply a delta with changeUserGold, then compare its
// answer with the total. Some also go straight to the store, to read what the helper wrote or to
// write behind it.
class UserHelperTest : public ::testing::Test {
protected:
    engine::testing::TestDriver m_driver;  // a fresh settings store
    UserHelper* helper() { return UserHelper::getInstance(); }
};

TEST_F(UserHelperTest, AFreshInstallHasNoGold) { EXPECT_EQ(helper()->getTotalUserGold(), 0); }

TEST_F(UserHelperTest, ASpendingBeyondTheTotalIsRefusedAndTheRestIsStored) {
    struct Case {
        int delta;
        bool accepted;
        int total;
    } cases[] = {
        {-50, false, 30}, {-30, true, 0}, {+20, true, 50}, {0, true, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        // Set again for each case, so the deltas do not add up: -30 gives exactly 0 and is still
        // accepted.
        helper()->setTotalUserGold(30);
        EXPECT_EQ(helper()->changeUserGold(c.delta), c.accepted);
        EXPECT_EQ(helper()->getTotalUserGold(), c.total);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("User_Gold", -1), c.total);
    }
}

TEST_F(UserHelperTest, AHugeGainDoesNotWrapTheTotalNegative) {
    helper()->setTotalUserGold(INT_MAX - 5);
    EXPECT_TRUE(helper()->changeUserGold(100));
    EXPECT_EQ(helper()->getTotalUserGold(), INT_MAX);
}

TEST_F(UserHelperTest, TheTotalIsTheStoredOneNotACopy) {
    helper()->setTotalUserGold(40);
    // Another writer of the store (the app's own user store) changes it behind the helper.
    engine::UserDefault::getInstance()->setIntegerForKey("User_Gold", 70);
    // Accepted since 70 - 60 = 10; a helper still counting from 40 would refuse it.
    EXPECT_TRUE(helper()->changeUserGold(-60));
    EXPECT_EQ(helper()->getTotalUserGold(), 10);
}

}  // namespace
