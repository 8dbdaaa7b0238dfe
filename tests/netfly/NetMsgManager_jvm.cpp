// The message manager's logins against the fake game server: guest, QQ and the last login
// type, the re-login after a reconnect and the room entry into a running match. The Java part
// gives the device id that a login needs.
#include <fstream>
#include <iterator>

#include "android/native/ShareKit.h"
#include "engine/Log.h"
#include "manager_fixture.h"
#include "netfly/HttpPicLoader.h"
#include "support/FakeHttpServer.h"
#include "support/JvmEnvironment.h"

using namespace manager_test;

namespace {

// Logs in through the real manager and follows each reply from the fake server into the
// UserInfoManager singleton and on to the receiver. This constant starts the Java side while the
// program loads, before a test asks for a device id. A test connects, sets the receiver and sends
// a login request, or lets connectAndLogIn bring it to that state. Later logins then come from a
// screen's request or from the answer to a state query, and the tests tell the two apart by
// counting messages on both ends.
static const bool kJvm = support::useJvm();

// The Java scope is a member of the derived class, so it is built after the base fixture and gone
// before the base is torn down.
class MessageManagerLogin : public MessageManager {
protected:
    support::JvmScope scope;
};

}  // namespace

TEST_F(MessageManagerLogin, GuestLoginAsksForWealthRoomsAndGoodsAndStoresEveryReply) {
    // The replies are set before the login because the manager asks for them by itself once it is
    // accepted. The three numbers are the third amount, the gold and the diamonds.
    server.SetWealth({4, 7000, 30});
    server.SetOwnGoods({{2, 0}, {35, 1}});
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    EXPECT_TRUE(manager->isConnected());
    manager->SetMsgProcessObj(&receiver);
    ASSERT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_GUEST), 0);
    UserInfoManager* store = UserInfoManager::GetInstance();
    // The wait looks at the store, not at the server's record: the server has seen a query before
    // its reply is decoded and stored here.
    ASSERT_TRUE(until([&] { return store->isGetAllGoodInfo() && store->getGoodCount() == 3; }));

    // No state query while no user id is stored.
    EXPECT_EQ(server.MessageIds(), (std::vector<uint16_t>{MSG_LOGIN, MSG_WEALTH_QUERY, MSG_ROOMS,
                                                           MSG_SHOP_GOODS_QUERY, MSG_OWN_GOODS_QUERY}));
    // Fixed offsets in the login body: type at 8, account at 12 over 64 bytes, password at 76 over
    // 50, device id at 126 over 50. As 12 + 64 = 76 and 76 + 50 = 126, a change of one width moves
    // all that follows.
    const Bytes login = lastReceived(MSG_LOGIN).body;
    EXPECT_EQ(le32(login, 8), LOGIN_GUEST);
    EXPECT_EQ(support::ServiceField(login, 126, 50), "desktop-0001");
    EXPECT_EQ(support::ServiceField(login, 12, 64), "");
    EXPECT_EQ(le32(lastReceived(MSG_WEALTH_QUERY).body, 0), 1001);

    EXPECT_EQ(store->getUserID(), 1001);
    EXPECT_EQ(store->getUserGold(), 7000);
    EXPECT_EQ(store->getUserLogonResult()->diamonds, 30);
    EXPECT_EQ(store->getUserLogonResult()->thirdAmount, 4);
    EXPECT_EQ(store->getRoomCount(), 3);
    EXPECT_TRUE(store->isGetRoomInfo());
    EXPECT_TRUE(store->isGetOwnGoodInfo());
    // Article 2 is owned with its use flag at 0 and 35 with 1, so 35 alone is in use and sets the
    // dice skin.
    EXPECT_TRUE(store->isUsingGood(35));
    EXPECT_EQ(store->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_DICE), 5);
    EXPECT_EQ(store->getLoginType(), LOGIN_GUEST);

    // The defaults given here differ from the expected values, so a key that was not written fails
    // the check instead of passing by chance.
    EXPECT_EQ(settings()->getIntegerForKey("net_manager_user_ID", -1), 1001);
    EXPECT_EQ(settings()->getIntegerForKey("user_last_login_type", -1), 0);
    EXPECT_FALSE(settings()->getBoolForKey("Net_fly_is_first_play", true));
    EXPECT_EQ(settings()->getIntegerForKey("net_fly_deafult_user_head", -1), 0);  // 1001 % 11 = 0, male

    ASSERT_NE(receiver.last(MSG_LOGIN_OK), nullptr);
    // The acceptance reaches the receiver as a bare notice, while the wealth message is forwarded
    // with its data.
    EXPECT_FALSE(receiver.last(MSG_LOGIN_OK)->withData);
    ASSERT_NE(receiver.last(MSG_WEALTH), nullptr);
    EXPECT_TRUE(receiver.last(MSG_WEALTH)->withData);
    EXPECT_EQ(receiver.count(MSG_ROOMS), 1);
    EXPECT_EQ(receiver.count(MSG_OWN_GOODS), 1);
    EXPECT_EQ(receiver.count(MSG_SHOP_GOODS), 0) << "the shop list is stored, not forwarded";
}

TEST_F(MessageManagerLogin, ReconnectReEntersTheRunningMatchAndTheRoomEntryReachesTheReceiver) {
    connectAndLogIn();
    // Kept as a baseline, because the automatic login after the reconnect must not add to it.
    const int loginsSeen = receiver.count(MSG_LOGIN_OK);
    // Set before the link drops, so that the state query on the new link already finds a match
    // running in room 111.
    server.SetUserState(111, 2);
    server.DropConnections();
    // The dropped link is reported through missed heartbeats. Each round moves the clock one
    // millisecond past the period, and the third makes the user offline.
    for (int i = 1; i <= 3; ++i) {
        PUB_AdvanceTestClock(NetMsgManager::HEARTBEAT_MS + 1);
        driver.step();
        settle();
    }
    ASSERT_EQ(receiver.offline, 1);
    // The room entry is the end of the chain: offline, new link, state query, re-login, enter
    // request, reply. Waiting for it covers the steps before it.
    ASSERT_TRUE(until([this] { return receiver.count(MSG_ROOM_ENTERED) == 1; }));
    EXPECT_EQ(server.Game().Connections(), 2);
    // The enter request holds the room in bytes 0 to 3 and the user id in bytes 4 to 7.
    const Bytes entry = lastReceived(MSG_ENTER_ROOM).body;
    EXPECT_EQ(le32(entry, 0), 111);
    EXPECT_EQ(le32(entry, 4), 1001);
    EXPECT_EQ(receiver.count(MSG_LOGIN_OK), loginsSeen) << "the re-login's acceptance is not forwarded";
    EXPECT_EQ(receiver.count(MSG_USER_STATE), 1);
    EXPECT_EQ(UserInfoManager::GetInstance()->getEnterRoomID(), 111);
    // The re-login is done: a screen's login goes out again.
    EXPECT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_GUEST), 0);
}

TEST_F(MessageManagerLogin, ScreenLoginIsDroppedWhileAReLoginRuns) {
    connectAndLogIn();
    // With no answer to the next login, the re-login stays under way while the screen tries its
    // own.
    server.Script(MSG_LOGIN, PeerAction::Silence());
    server.SetUserState(110, 0);
    // The answer to this query starts the re-login, so no reconnect is needed to get there.
    manager->requestStateInfo();
    // The first of the two logins is the one from connectAndLogIn.
    ASSERT_TRUE(until([this] { return received(MSG_LOGIN) == 2; }));
    EXPECT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_GUEST), -1);
    EXPECT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_LAST), -1);
    // Checks that the -1 is true on the wire too: after a pause the server still has just the two
    // logins.
    settle();
    EXPECT_EQ(received(MSG_LOGIN), 2);
}

TEST_F(MessageManagerLogin, RefusedOrUnsendableAutomaticLoginUnblocksTheNextLogin) {
    connectAndLogIn();
    // The refusal is passed on to the receiver, and it also ends the re-login. If it did not, the
    // screen's next login would be dropped as in the test above.
    server.Script(MSG_LOGIN, PeerAction::Reply(support::GamePayload(0xB013)));
    server.SetUserState(110, 0);
    manager->requestStateInfo();
    ASSERT_TRUE(until([this] { return receiver.count(0xB013) == 1; }));
    EXPECT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_GUEST), 0);
    // Two acceptances: the one from connectAndLogIn and the screen's login just sent. The refused
    // login in between gave none.
    ASSERT_TRUE(until([this] { return receiver.count(MSG_LOGIN_OK) == 2; }));

    // A last login type that names no login: the re-login cannot go out at all.
    settings()->setIntegerForKey("user_last_login_type", 9);
    manager->requestStateInfo();
    // No login goes out this time, so the second state reply at the receiver is the sign that the
    // manager has dealt with it.
    ASSERT_TRUE(until([this] { return receiver.count(MSG_USER_STATE) == 2; }));
    EXPECT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_GUEST), 0);
    // Four logins: the first one, the refused one, the screen's login after it and the one just
    // sent. The failed attempt with type 9 adds none.
    ASSERT_TRUE(until([this] { return received(MSG_LOGIN) == 4; }));
}

TEST_F(MessageManagerLogin, StoredRepliesOfTheLobbyAndTheDesk) {
    connectAndLogIn();
    UserInfoManager* store = UserInfoManager::GetInstance();
    // The body is taken by value because HandleSocketMsg wants a pointer to writable bytes. An
    // empty body goes in as a null pointer with length 0.
    auto handle = [this](uint16_t id, Bytes body) {
        manager->HandleSocketMsg(id, body.empty() ? nullptr : reinterpret_cast<char*>(body.data()),
                                 static_cast<int>(body.size()));
    };
    // User 999 is not the logged-in 1001, so the gold of the login stays.
    handle(MSG_WEALTH_PUSH_USER, support::WealthPushBody(999, 1, 2, 3));
    EXPECT_EQ(store->getUserGold(), 5000) << "another user's wealth";
    handle(MSG_WEALTH_PUSH_USER, support::WealthPushBody(1001, -4, 2, 3));
    EXPECT_EQ(store->getUserGameInfo()->gold, -4);
    // This message id is taken although its body carries user id 0, unlike the push above, which
    // is matched against the logged-in user.
    handle(MSG_WEALTH_PUSH, support::WealthPushBody(0, 800, 9, 1));
    EXPECT_EQ(store->getUserGold(), 800);
    EXPECT_EQ(store->getUserDiamond(), 9);

    handle(MSG_DESK_ENTERED, support::DeskEnteredBody(112, 6, 2002, "QWERTY"));
    EXPECT_EQ(store->getEnterRoomID(), 112);
    EXPECT_EQ(store->getCurDeskID(), 6);
    EXPECT_EQ(store->getCreateUserID(), 2002);
    EXPECT_STREQ(store->getEnterKey(), "QWERTY");

    player_info own;
    own.deskId = 8;
    own.seat = 2;
    own.gold = 4321;
    // The list is one packed player record. The first player's desk and gold replace the stored
    // ones: desk 6 becomes 8 and gold 800 becomes 4321.
    Bytes players(player_info::SIZE, 0);
    own.write(players.data());
    handle(MSG_DESK_PLAYERS, players);
    EXPECT_EQ(store->getCurDeskID(), 8);
    EXPECT_EQ(store->getUserGold(), 4321);
    // An empty list changes nothing in the store but is still forwarded, which is why the receiver
    // counts two.
    handle(MSG_DESK_PLAYERS, Bytes());
    EXPECT_EQ(store->getCurDeskID(), 8) << "an empty list has no first player";
    EXPECT_EQ(receiver.count(MSG_DESK_PLAYERS), 2);

    handle(MSG_OWN_GOODS, Bytes());
    EXPECT_EQ(store->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_PLANE), 1);

    // The login has already sent both queries, so the checks below count from here.
    const int ownQueries = received(MSG_OWN_GOODS_QUERY);
    const int wealthQueries = received(MSG_WEALTH_QUERY);
    // Three results bring two new own-goods queries and one new wealth query: a result does not
    // refresh everything each time.
    handle(MSG_BUY_RESULT, support::GoodsResultBody(61, 0));
    handle(MSG_USE_RESULT, support::GoodsResultBody(61, 0));
    handle(MSG_USE_RESULT, support::GoodsResultBody(61, 3));
    ASSERT_TRUE(until([&] { return received(MSG_OWN_GOODS_QUERY) == ownQueries + 2; }));
    // The wait above ends at the second query; this pause gives a surplus third one time to show
    // up.
    settle();
    EXPECT_EQ(received(MSG_WEALTH_QUERY), wealthQueries + 1);
    EXPECT_EQ(received(MSG_OWN_GOODS_QUERY), ownQueries + 2);

    const char room[4] = {111, 0, 0, 0};
    // Sending the enter request through SendData also records the room asked for. The room entered
    // still reads 112 until the server's reply changes it to 111.
    EXPECT_EQ(manager->SendData(MSG_ENTER_ROOM, room, 4), 0);
    EXPECT_EQ(store->getRequestRoomID(), 111);
    ASSERT_TRUE(until([this] { return receiver.count(MSG_ROOM_ENTERED) == 1; }));
    EXPECT_EQ(store->getEnterRoomID(), 111);
}

TEST_F(MessageManagerLogin, QQLoginSendsTheProfileAndFetchesTheHeadWithoutLoggingThePassword) {
    // Gives the same four bytes for whatever picture is asked, and lives to the end of the test so
    // the download can finish.
    support::FakeHttpServer heads([](const support::HttpRequestSeen&) { return support::HttpAnswer::Ok("jpeg"); });
    ShareKitDictionary profile;
    profile.setText("openid", "OPEN77");
    profile.setText("nickname", "小明");
    profile.setText("figureurl_qq_1", heads.url("/head/2002"));
    profile.setText("province", "广东");
    profile.setText("city", "深圳");
    profile.setText("gender", "男");
    ShareKit::Answer answer;
    answer.result = profile;
    // The answer has to be in place before the login request, which builds its account from the
    // profile.
    ShareKit::setUserInfoAnswer(answer);

    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    manager->SetMsgProcessObj(&receiver);
    // The password check at the end then reads just the lines that this login and the repeat after
    // it write.
    engine::Log::clear();
    ASSERT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_QQ), 0);
    ASSERT_TRUE(until([this] { return received(MSG_QQ_PROFILE) == 1; }));
    const Bytes login = lastReceived(MSG_LOGIN).body;
    EXPECT_EQ(le32(login, 8), LOGIN_QQ);
    EXPECT_EQ(support::ServiceField(login, 12, 64), "qq_OPEN77");
    EXPECT_EQ(support::ServiceField(login, 76, 50), kPassword);
    const Bytes sent = lastReceived(MSG_QQ_PROFILE).body;
    ASSERT_EQ(sent.size(), 648u);
    EXPECT_EQ(le32(sent, 0), 2002);
    EXPECT_EQ(support::ServiceField(sent, 4, 64), "qq_OPEN77");
    // Byte 68 is the first after the 4-byte user id and the 64-byte account: 4 + 64 = 68.
    EXPECT_EQ(sent[68], 1);
    EXPECT_EQ(settings()->getStringForKey("cur_player_qq_num"), "qq_OPEN77");
    EXPECT_EQ(settings()->getIntegerForKey("user_last_login_type", -1), 1);

    // The picture is fetched apart from the login replies, so the file is opened once the store
    // says that the head is loaded.
    ASSERT_TRUE(until([] { return UserInfoManager::GetInstance()->findPlayerHeadIsLoad(2002); }));
    std::ifstream head(HttpPicLoader::headPath(2002), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(head), std::istreambuf_iterator<char>()), "jpeg");
    for (const std::string& line : engine::Log::lines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;

    // The last login again, as after a restart: the stored account and the fixed password.
    ASSERT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_LAST), 0);
    ASSERT_TRUE(until([this] { return received(MSG_LOGIN) == 2; }));
    EXPECT_EQ(support::ServiceField(lastReceived(MSG_LOGIN).body, 12, 64), "qq_OPEN77");
    EXPECT_EQ(support::ServiceField(lastReceived(MSG_LOGIN).body, 76, 50), kPassword);
}

TEST_F(MessageManagerLogin, LoginWithoutAUsableDeviceIdOrQQAccountIsNeverSent) {
    // The first two rows fail on the device id. The third has a good one and fails on the account
    // that login type 1 needs.
    struct Case {
        const char* what;
        const char* deviceId;
        int lastType;
        const char* account;
    } cases[] = {
        {"empty device id", "", 0, ""},
        {"all-zero device id", "00000000-0000-0000-0000-000000000000", 0, ""},
        {"qq login without an account", "desktop-0001", 1, ""},
    };
    // With the link up, a -1 below comes from the login data and not from a missing connection.
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jvm::setConfig("deviceId", c.deviceId);
        settings()->setIntegerForKey("user_last_login_type", c.lastType);
        settings()->setStringForKey("cur_player_qq_num", c.account);
        // The last-login request takes its type and account from the settings, which is why each
        // row writes both first.
        EXPECT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_LAST), -1);
    }
    settle();
    EXPECT_EQ(received(MSG_LOGIN), 0);
}
