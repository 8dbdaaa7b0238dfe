// The online user store: what a newer reply replaces, what it keeps, and the ids and state
// that read back as "none".
#include <gtest/gtest.h>

#include <cstring>

#include "netfly/UserInfoManager.h"
#include "netfly/WireBytes.h"

namespace {

room_info room(int id, int players) {
    room_info r;
    r.roomId = id;
    r.players = players;
    return r;
}

goods_using_info owned(int id, int8_t inUse) {
    goods_using_info g;
    g.goodsId = id;
    g.inUse = inUse;
    return g;
}

}  // namespace

// The wealth goes in first and the login reply second: the reply's 1 gold and 2 diamonds must not
// replace the 9000 and 40 already held, while the other fields checked are taken from it.
TEST(UserStore, LoginResultKeepsTheWealthThatCameFromTheWealthReply) {
    UserInfoManager store;
    user_gamesinfo wealth;
    wealth.gold = 9000;
    store.setUserGameInfo(&wealth);
    // This also reaches the login record, where the last checks look for 9000; the diamonds are
    // written into that record directly.
    store.setUserGold(9000);
    store.getUserLogonResult()->diamonds = 40;

    user_back reply;
    reply.userId = 1001;
    wire::setText(reply.nickname, "guest");
    reply.gender = 1;
    reply.thirdAmount = 3;
    reply.gold = 1;      // the login reply's own amounts are not taken
    reply.diamonds = 2;
    reply.realNameState = 1;
    wire::setText(reply.serviceQQ, "800");
    store.setUserLogonResult(&reply);

    const user_back* kept = store.getUserLogonResult();
    EXPECT_EQ(store.getUserID(), 1001);
    EXPECT_STREQ(kept->nickname, "guest");
    EXPECT_EQ(kept->thirdAmount, 3);
    EXPECT_EQ(kept->realNameState, 1);
    EXPECT_STREQ(kept->serviceQQ, "800");
    EXPECT_EQ(kept->gold, 9000);
    EXPECT_EQ(kept->diamonds, 40);
}

// 0x100000005 is 4294967296 + 5, so its low 32 bits read as 5; the same cut turns 0x200000007 into
// 7.
TEST(UserStore, GoldReadsAsItsLow32BitsAndChangesReachTheLoginResult) {
    UserInfoManager store;
    user_gamesinfo wealth;
    wealth.gold = 0x100000005LL;
    wealth.diamonds = 0x200000007LL;
    store.setUserGameInfo(&wealth);
    EXPECT_EQ(store.getUserGold(), 5);
    EXPECT_EQ(store.getUserDiamond(), 7);

    // Negative gold is stored as it is, and a change adds to it: -20 + 50 = 30, which must show in
    // the login record too.
    store.setUserGold(-20);
    EXPECT_EQ(store.getUserGameInfo()->gold, -20);
    store.changeUserGold(50);
    EXPECT_EQ(store.getUserGold(), 30);
    EXPECT_EQ(store.getUserLogonResult()->gold, 30);
}

// Runs the three setters through member pointers, with a fresh store for each. An ignored value
// leaves what was there: -1 at the start, and 111 after 0 and -5 have been tried.
TEST(UserStore, PositiveOnlyIdsIgnoreZeroAndNegativeValues) {
    struct Case {
        const char* what;
        void (UserInfoManager::*set)(int);
        int (UserInfoManager::*get)() const;
    } cases[] = {
        {"requested room", &UserInfoManager::setRequestRoomID, &UserInfoManager::getRequestRoomID},
        {"room entered", &UserInfoManager::setEnterRoomID, &UserInfoManager::getEnterRoomID},
        {"current desk", &UserInfoManager::setCurDeskID, &UserInfoManager::getCurDeskID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfoManager store;
        EXPECT_EQ((store.*c.get)(), -1);
        (store.*c.set)(0);
        EXPECT_EQ((store.*c.get)(), -1);
        (store.*c.set)(111);
        (store.*c.set)(0);
        (store.*c.set)(-5);
        EXPECT_EQ((store.*c.get)(), 111);
    }

    // The game state accepts 0, unlike the ids above, but ignores lower values such as -2 and -3:
    // once 0 is stored, -3 leaves it at 0.
    UserInfoManager store;
    store.setCurgameState(-2);
    store.setLoginType(-1);
    EXPECT_EQ(store.getCurgameState(), -1);
    EXPECT_EQ(store.getLoginType(), -1);
    store.setCurgameState(0);
    store.setLoginType(1);
    store.setCurgameState(-3);
    EXPECT_EQ(store.getCurgameState(), 0);
    EXPECT_EQ(store.getLoginType(), 1);
}

// Reading the state clears it to -1, so a caller that needs it twice has to keep the value.
TEST(UserStore, UserStateIsReadOnce) {
    UserInfoManager store;
    store.setUserState(2);
    EXPECT_EQ(store.getUserState(), 2);
    EXPECT_EQ(store.getUserState(), -1);
}

// A longer key is cut, and a shorter one replaces the old key whole: after XY nothing of ABCDEF
// can be read.
TEST(UserStore, EnterKeyKeepsSixCharacters) {
    UserInfoManager store;
    store.setEnterKey("ABCDEFGH");
    EXPECT_STREQ(store.getEnterKey(), "ABCDEF");
    store.setEnterKey("XY");
    EXPECT_STREQ(store.getEnterKey(), "XY");
}

// Adding an entry with a known id overwrites it where it stands, so the order of the list holds:
// room 110 stays at index 0, now with 9 players, and the count stays 2.
TEST(UserStore, ListEntryWithAStoredIdIsReplacedInPlace) {
    UserInfoManager store;
    const room_info first = room(110, 3), second = room(111, 4), again = room(110, 9);
    store.addRoom(&first);
    store.addRoom(&second);
    store.addRoom(&again);
    EXPECT_EQ(store.getRoomCount(), 2);
    ASSERT_NE(store.getRoomInfoByIndex(0), nullptr);
    EXPECT_EQ(store.getRoomInfoByIndex(0)->roomId, 110);
    EXPECT_EQ(store.getRoomInfoByIndex(0)->players, 9);
    EXPECT_EQ(store.findRoomByID(111)->players, 4);
    EXPECT_EQ(store.findRoomByID(112), nullptr);
    // Index 2 equals the count and is the first one past the end; like -1 it gives nullptr.
    EXPECT_EQ(store.getRoomInfoByIndex(2), nullptr);
    EXPECT_EQ(store.getRoomInfoByIndex(-1), nullptr);

    goods_info article;
    article.goodsId = 61;
    article.price = 10;
    store.addGood(&article);
    article.price = 20;
    store.addGood(&article);
    EXPECT_EQ(store.getGoodCount(), 1);
    EXPECT_EQ(store.findGoodByID(61)->price, 20);
    EXPECT_EQ(store.getGoodInfoByIndex(1), nullptr);

    // Goods 35 comes twice, first not in use and then in use. The mark must change while the count
    // stays 2. Goods 37 is not owned and so not in use either.
    const goods_using_info notInUse = owned(35, 0), inUse = owned(35, 1), other = owned(36, 0);
    store.addOwnGood(&notInUse);
    store.addOwnGood(&other);
    EXPECT_TRUE(store.isOwnGood(35));
    EXPECT_FALSE(store.isUsingGood(35));
    store.addOwnGood(&inUse);
    EXPECT_TRUE(store.isUsingGood(35));
    EXPECT_FALSE(store.isUsingGood(36));
    EXPECT_FALSE(store.isOwnGood(37));
    EXPECT_FALSE(store.isUsingGood(37));
    EXPECT_EQ(store.getOwnGoodCount(), 2);
    EXPECT_EQ(store.getOwnGoodInfoByIndex(2), nullptr);
}

TEST(UserStore, LoadedHeadsAreFoundByUserId) {
    UserInfoManager store;
    EXPECT_FALSE(store.findPlayerHeadIsLoad(5));
    store.addLoadHeadUserID(5);
    EXPECT_TRUE(store.findPlayerHeadIsLoad(5));
    EXPECT_FALSE(store.findPlayerHeadIsLoad(9));
}

// Before any reply the other ids and the state read -1, but the user id reads 0, so a check for -1
// does not detect a missing login.
TEST(UserStore, FlagsStartFalseAndIdsUnknown) {
    UserInfoManager store;
    EXPECT_FALSE(store.isGetUserGameInfo());
    EXPECT_FALSE(store.isGetRoomInfo());
    EXPECT_FALSE(store.isGetAllGoodInfo());
    EXPECT_FALSE(store.isGetOwnGoodInfo());
    EXPECT_FALSE(store.isGetTaskInfo());
    EXPECT_FALSE(store.getISConnectServer());
    EXPECT_EQ(store.getCreateUserID(), -1);
    EXPECT_EQ(store.getUserState(), -1);
    EXPECT_EQ(store.getUserID(), 0);
}
