// The skins in use that the online mode picks and the local games wear.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "netfly/UserInfoManager.h"

namespace {

using engine::UserDefault;

class GoodsInUse : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;  // a fresh settings store
};

TEST_F(GoodsInUse, ChosenDiceSkinIsStoredByItsNumberAndSurvivesARestart) {
    UserInfoManager store;
    store.setCurUsingGoods(1, 35);
    EXPECT_EQ(store.getCurUsingGoodsID(1), 5);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("fly_plane_use_good_1", -1), 5);
    // The other types keep their own keys.
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("fly_plane_use_good_0"));

    UserInfoManager afterRestart;
    EXPECT_EQ(afterRestart.getCurUsingGoodsID(1), 5);
}

TEST_F(GoodsInUse, StoredNumberOutsideItsTypeReadsAsTheTypeDefault) {
    struct Case {
        int type;
        int stored;
        int expected;
    } cases[] = {
        {2, 11, 0}, {2, 10, 10}, {2, 0, 0}, {2, -1, 0},  // head frames: none unless 1-10
        {0, 0, 1},  {0, 11, 11}, {0, 12, 1},             // plane skins: the first unless 1-11
        {1, 0, 1},  {1, 1, 1},   {1, -7, 1},
    };
    for (const Case& c : cases) {
        char key[32];
        snprintf(key, sizeof key, "fly_plane_use_good_%d", c.type);
        UserDefault::getInstance()->setIntegerForKey(key, c.stored);
        UserInfoManager store;
        EXPECT_EQ(store.getCurUsingGoodsID(c.type), c.expected) << "type " << c.type << " stored " << c.stored;
    }
}

TEST_F(GoodsInUse, NothingStoredGivesTheFirstSkinAndNoFrame) {
    UserInfoManager store;
    EXPECT_EQ(store.getCurUsingGoodsID(0), 1);
    EXPECT_EQ(store.getCurUsingGoodsID(1), 1);
    EXPECT_EQ(store.getCurUsingGoodsID(2), 0);
}

}  // namespace
