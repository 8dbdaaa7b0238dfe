// The message manager against the fake game server: connecting through the dispatcher, sends,
// dropped bodies and the heartbeat. Logins need the Java part's device id: see the _jvm file.
#include "manager_fixture.h"

#include "engine/Log.h"

using namespace manager_test;

// Each test drives one manager over a loopback link and checks both ends: what the fake server
// received and what the receiver was handed. Most connect at once through ConnectToServerInner;
// the first goes through ConnectToServer and has to wait for the link. The tests wait with until
// for something that must arrive, and with settle before asserting that nothing came. Heartbeats
// follow a test clock, so the first driver step has to come before the periods that are counted.
TEST_F(MessageManager, ConnectThreadConnectsOnRequestAndStateMinusOneStartsNoReLogin) {
    settings()->setIntegerForKey("net_manager_user_ID", 1001);
    manager->SetMsgProcessObj(&receiver);
    EXPECT_FALSE(manager->isConnected());
    EXPECT_EQ(manager->ConnectToServer(), 0);
    // The 0 from ConnectToServer says that the request was taken, not that the link is up. The
    // state query, sent because a user id is stored, marks the point from which the connection can
    // be checked.
    ASSERT_TRUE(until([this] { return received(MSG_STATE_QUERY) == 1; }));
    EXPECT_EQ(le32(lastReceived(MSG_STATE_QUERY).body, 0), 1001);
    EXPECT_TRUE(manager->isConnected());
    EXPECT_TRUE(UserInfoManager::GetInstance()->getISConnectServer());
    // A re-login would arrive a little later, so the zero counts mean something only after this
    // pause.
    settle();
    EXPECT_EQ(received(MSG_LOGIN), 0);
    EXPECT_EQ(receiver.count(MSG_USER_STATE), 0);
}

TEST_F(MessageManager, ConnectFailsWithoutASixteenByteDispatcherReplyOrAValidServerChoice) {
    // 15 and 17 bracket the one accepted length of 16 bytes, and 0 stands for a dispatcher that
    // closes without a reply.
    for (size_t n : {15u, 17u, 0u}) {
        SCOPED_TRACE(n);
        server.ScriptDispatcher(n ? PeerAction::Reply(Bytes(n, 0)) : PeerAction::CloseNow());
        EXPECT_EQ(manager->ConnectToServerInner(), -1);
        EXPECT_FALSE(manager->isConnected());
        EXPECT_EQ(manager->SendData(MSG_WEALTH_QUERY, "\0\0\0\0", 4), -1);
    }
    EXPECT_EQ(server.Dispatcher().Requests().size(), 3u);
    EXPECT_EQ(server.Game().Connections(), 0);

    // A stored server choice that names no dispatcher host asks none.
    settings()->setIntegerForKey("NetFly_Tag_SelServ", 3);
    // Both ways of connecting are tried with the bad choice. The request count staying at the
    // three of the loop shows that neither asked the dispatcher.
    manager->ConnectToServer();
    EXPECT_EQ(manager->ConnectToServerInner(), -1);
    settle();
    EXPECT_EQ(server.Dispatcher().Requests().size(), 3u);
    EXPECT_FALSE(manager->isConnected());
}

TEST_F(MessageManager, SendsReportWhetherTheyWentOut) {
    const char body[4] = {0, 0, 0, 0};
    EXPECT_EQ(manager->SendData(MSG_WEALTH_QUERY, body, 4), -1);
    EXPECT_EQ(manager->SendDataToServer(MSG_HEARTBEAT, nullptr, 0), -1);
    EXPECT_EQ(manager->sendGameData(MSG_DIE_ROLLED, nullptr, 0), -1);
    EXPECT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_GUEST), -1);
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    EXPECT_EQ(manager->SendData(MSG_WEALTH_QUERY, body, 4), 0);
    EXPECT_EQ(manager->sendGameData(MSG_DIE_ROLLED, nullptr, 0), 0);
    EXPECT_EQ(loginRequest(7), -1) << "no such login kind";
    ASSERT_TRUE(until([this] { return received(MSG_DIE_ROLLED) == 1; }));
    // The match prefix: room entered and desk (none yet: -1), then the user id (none yet: 0).
    Bytes prefix(12, 0xFF);
    // A -1 is four 0xFF bytes, so the first two fields fill bytes 0 to 7 and just bytes 8 to 11
    // are cleared for the user id.
    std::fill(prefix.begin() + 8, prefix.end(), 0);
    EXPECT_EQ(lastReceived(MSG_DIE_ROLLED).body, prefix);
}

TEST_F(MessageManager, ThirdUnansweredHeartbeatDeclaresTheUserOfflineOnlyWithAReceiver) {
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    server.SetSilent(true);
    driver.step();  // the heartbeat's clock starts at the first poll
    for (int i = 1; i <= 3; ++i) heartbeat(i);
    EXPECT_EQ(receiver.offline, 0);
    // The three misses so far are kept although nobody could be told, so the next heartbeat
    // reports them at once instead of after three more.
    manager->SetMsgProcessObj(&receiver);
    heartbeat(4);
    EXPECT_EQ(receiver.offline, 1) << "the first heartbeat after a receiver was set";
}

TEST_F(MessageManager, AnsweredHeartbeatsKeepTheUserOnlineAndTheThirdMissIsAboutFifteenSecondsLater) {
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    manager->SetMsgProcessObj(&receiver);
    driver.step();
    // Four answered heartbeats are one more than the limit of three, so a miss count that answers
    // did not reset would show here.
    for (int i = 1; i <= 4; ++i) heartbeat(i);
    EXPECT_EQ(receiver.offline, 0);
    server.SetSilent(true);
    // The numbers run on from the answered heartbeats: 5 and 6 are the first two misses, and 7 is
    // the third, which reports the user offline.
    heartbeat(5);
    heartbeat(6);
    EXPECT_EQ(receiver.offline, 0);
    // Less than a heartbeat period sends nothing.
    PUB_AdvanceTestClock(NetMsgManager::HEARTBEAT_MS - 1);
    settle();
    EXPECT_EQ(received(MSG_HEARTBEAT), 6);
    heartbeat(7);
    EXPECT_EQ(receiver.offline, 1);
}

TEST_F(MessageManager, HeartbeatResumesOnceTheServerAnswersTheStateQuery) {
    settings()->setIntegerForKey("net_manager_user_ID", 1001);
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    manager->SetMsgProcessObj(&receiver);
    driver.step();
    // Silence is scripted for three heartbeats and for no other message, so the state query on the
    // new link still gets its answer.
    server.Script(MSG_HEARTBEAT, PeerAction::Silence(), 3);
    for (int i = 1; i <= 3; ++i) heartbeat(i);
    ASSERT_EQ(receiver.offline, 1);
    // The lost link goes with whatever it still held; a new one asks for the state, and its
    // answer revives the session.
    ASSERT_TRUE(until([this] { return received(MSG_STATE_QUERY) == 2; }));
    EXPECT_EQ(server.Game().Connections(), 2);
    // The state answer has to be handled before the clock moves on, since it is what lets the
    // heartbeat run again.
    settle();
    heartbeat(4);
    EXPECT_EQ(received(MSG_HEARTBEAT), 4);
}

TEST_F(MessageManager, ShortOrOutOfRangeBodiesAreDroppedWithOneLogLine) {
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    manager->SetMsgProcessObj(&receiver);
    UserInfoManager* store = UserInfoManager::GetInstance();
    // Two kinds of bad body: some are too short, others are complete but hold a value out of
    // range, such as goods id 150 or the 13 in the date.
    struct Case {
        uint16_t id;
        Bytes body;
    } cases[] = {
        {MSG_LOGIN_OK, Bytes(259, 0)},
        {MSG_WEALTH, Bytes(143, 0)},
        {MSG_OWN_GOODS, support::OwnGoodsBody({{150, 1}})},
        {MSG_BUY_RESULT, Bytes(11, 0)},
        {MSG_USER_STATE, Bytes(15, 0)},
        {MSG_WEALTH_PUSH, Bytes(19, 0)},
        {MSG_WEALTH_PUSH_USER, Bytes(19, 0)},
        {MSG_DESK_ENTERED, Bytes(17, 0)},
        {MSG_SERVER_DATE, support::ServerDateBody(1, 13, 2027)},
        {MSG_SHOP_GOODS, support::ShopGoodsBody({{-1, 1, 1, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Clearing the log for each case ties the one expected line to that case alone.
        engine::Log::clear();
        Bytes body = c.body;
        manager->HandleSocketMsg(c.id, reinterpret_cast<char*>(body.data()), static_cast<int>(body.size()));
        int lines = 0;
        for (const std::string& line : engine::Log::lines()) lines += line.find("dropped") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    EXPECT_TRUE(receiver.got.empty());
    EXPECT_EQ(store->getUserID(), 0);
    EXPECT_FALSE(store->isGetUserGameInfo());
    EXPECT_EQ(store->getOwnGoodCount(), 0);
    EXPECT_EQ(store->getGoodCount(), 0);
    settle();
    EXPECT_EQ(received(MSG_LOGIN), 0) << "a short state reply starts no re-login";
}
