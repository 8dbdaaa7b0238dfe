// A login against the fake game server through its dispatcher, as the message manager makes
// it: the codec's bytes over the framed client, the replies decoded into the user store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/TestDriver.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/UserInfoManager.h"
#include "netlib/SWL_Public.h"
#include "netlib/VYKClient.h"
#include "support/FakeGameServer.h"

namespace {

using namespace NetFlyProtocol;

// Plays the client's side by hand, without the message manager. askDispatcher finds the game
// server, then send and receive exchange one framed message at a time over a second client. The
// tests read each reply before the next request, so a reply that is missing or out of turn shows
// up as a wrong id. Decoded replies go into a store, and the user id kept there feeds the queries
// that follow. This limit, in milliseconds, bounds each wait for a reply.
const int kWaitMs = 3000;

// Starts with id 0, so a message returned early already reads as none received.
struct Message {
    uint16_t id = 0;
    Bytes body;
};

// The header and body are joined in a local buffer, because the client takes a pointer to writable
// bytes and the body is const.
bool send(VYKClient& client, uint16_t id, const Bytes& body) {
    Bytes payload = BuildPayload(id, body.data(), static_cast<int>(body.size()));
    return client.SendAllData(reinterpret_cast<char*>(payload.data()), static_cast<int>(payload.size()));
}

// The next message of the server; id 0 when none came or it was not one of ours.
Message receive(VYKClient& client) {
    char* data = nullptr;
    int n = 0;
    Message m;
    if (client.RecvAllData(&data, &n, kWaitMs) <= 0) return m;
    // The received buffer now belongs to the caller. Owning it before the header is decoded frees
    // it on a bad header too.
    std::unique_ptr<char[]> owned(data);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
    // The body is what follows the header. When the header does not decode, the body stays empty.
    if (DecodeAppHeader(bytes, n, &m.id)) m.body.assign(bytes + HEADER_SIZE, bytes + n);
    return m;
}

// The game server's address from the dispatcher, or "" when its reply does not name one.
std::string askDispatcher(uint16_t dispatcherPort, uint16_t* port) {
    VYKClient dispatcher("127.0.0.1", dispatcherPort);
    Bytes request = EncodeDispatcherRequest("com.quenzil.flychess");
    char* reply = nullptr;
    int n = 0;
    if (!dispatcher.SendAndRecv(reinterpret_cast<char*>(request.data()), static_cast<int>(request.size()), &reply, &n))
        return "";
    std::unique_ptr<char[]> owned(reply);
    DispatcherReply where;
    if (!DecodeDispatcherReply(reinterpret_cast<const uint8_t*>(reply), n, &where)) return "";
    char ip[16];
    SWL_inet_ntoa_r(where.address, ip);
    *port = where.port;
    return ip;
}

// A guest login leaves the account and the password empty; the QQ type alone fills them in.
LoginFields login(int type) {
    LoginFields f;
    f.type = type;
    if (type == LOGIN_QQ) {
        f.account = "qq_OPENID42";
        f.password = "secret-word";
    }
    f.deviceId = "device-1";
    f.version = "A1.0";
    f.packageName = "com.quenzil.flychess";
    return f;
}

// The driver is declared first, so it is there before the server starts and is torn down after it.
class FakeServerLogin : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;  // a fresh settings store for the goods in use
    support::FakeGameServer server;
};

}  // namespace

TEST_F(FakeServerLogin, GuestLoginThroughTheDispatcherEndsWithTheWealthStored) {
    server.SetWealth({3, 12345, 67});
    server.SetOwnGoods({{1, 0}, {35, 1}});
    ASSERT_TRUE(server.Listening());

    uint16_t port = 0;
    const std::string ip = askDispatcher(server.DispatcherPort(), &port);
    ASSERT_EQ(ip, "127.0.0.1");
    // The dispatcher must name the port on which the game server really listens, since the next
    // client connects to it.
    ASSERT_EQ(port, server.GamePort());

    VYKClient game(ip.c_str(), port);
    ASSERT_TRUE(game.Connected());
    // A store of the test's own, not the shared instance, so it starts without a user.
    UserInfoManager store;
    ASSERT_TRUE(send(game, MSG_LOGIN, EncodeLogin(login(LOGIN_GUEST))));
    Message accepted = receive(game);
    ASSERT_EQ(accepted.id, MSG_LOGIN_OK);
    user_back back;
    ASSERT_TRUE(DecodeLoginResult(accepted.body.data(), static_cast<int>(accepted.body.size()), &back));
    store.setUserLogonResult(&back);
    EXPECT_EQ(store.getUserID(), 1001);

    // The query carries the user id that the login reply has just put into the store, so the login
    // has to come first.
    ASSERT_TRUE(send(game, MSG_WEALTH_QUERY, EncodeWealthQuery(store.getUserID())));
    Message wealth = receive(game);
    ASSERT_EQ(wealth.id, MSG_WEALTH);
    user_gamesinfo info;
    ASSERT_TRUE(DecodeWealth(wealth.body.data(), static_cast<int>(wealth.body.size()), &info));
    store.setUserGameInfo(&info);
    EXPECT_EQ(store.getUserGold(), 12345);
    EXPECT_EQ(store.getUserDiamond(), 67);
    EXPECT_EQ(store.getUserGameInfo()->thirdAmount, 3);

    // The article in use of the own-goods list dresses its type: 35 is dice skin 5.
    ASSERT_TRUE(send(game, MSG_OWN_GOODS_QUERY, EncodeOwnGoodsQuery(store.getUserID())));
    Message own = receive(game);
    ASSERT_EQ(own.id, MSG_OWN_GOODS);
    std::vector<goods_using_info> goods;
    ASSERT_TRUE(DecodeOwnGoods(own.body.data(), static_cast<int>(own.body.size()), &goods));
    // The id divided by GOODS_PER_TYPE gives the type. Article 1 is skipped for its flag of 0, and
    // 35 is set as the dice in use.
    for (const goods_using_info& g : goods)
        if (g.inUse == 1) store.setCurUsingGoods(g.goodsId / GOODS_PER_TYPE, g.goodsId);
    EXPECT_EQ(store.getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_DICE), 5);
    // A newly made store gives the same skin, so the goods in use are kept in the settings and not
    // in the object. That is why each test needs fresh settings.
    EXPECT_EQ(UserInfoManager().getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_DICE), 5);

    const std::vector<uint16_t> ids = server.MessageIds();
    EXPECT_EQ(ids, (std::vector<uint16_t>{MSG_LOGIN, MSG_WEALTH_QUERY, MSG_OWN_GOODS_QUERY}));
}

TEST_F(FakeServerLogin, RepeatedLoginsOnOneConnectionAreEachAnsweredAndNoPasswordIsLogged) {
    uint16_t port = 0;
    const std::string ip = askDispatcher(server.DispatcherPort(), &port);
    ASSERT_FALSE(ip.empty());
    VYKClient game(ip.c_str(), port);
    // Going back to guest after QQ shows that the server answers by the login at hand, not by the
    // one before it on the same link.
    const int types[] = {LOGIN_GUEST, LOGIN_QQ, LOGIN_GUEST};
    const int32_t users[] = {1001, 2002, 1001};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(send(game, MSG_LOGIN, EncodeLogin(login(types[i]))));
        Message accepted = receive(game);
        ASSERT_EQ(accepted.id, MSG_LOGIN_OK);
        user_back back;
        ASSERT_TRUE(DecodeLoginResult(accepted.body.data(), static_cast<int>(accepted.body.size()), &back));
        EXPECT_EQ(back.userId, users[i]);
    }
    EXPECT_EQ(server.Game().Connections(), 1);

    int loginLines = 0;
    for (const std::string& line : server.Log()) {
        EXPECT_EQ(line.find("secret-word"), std::string::npos) << line;
        // Counting the login lines also shows that the log recorded the logins; on an empty log
        // the password check would pass without testing anything.
        if (line.find("B010 login") != std::string::npos) ++loginLines;
    }
    EXPECT_EQ(loginLines, 3);
}

TEST_F(FakeServerLogin, DispatcherReplyOfAnotherLengthNamesNoServer) {
    // The address is in network byte order: on a little-endian machine 0x0100007F is stored as 7F
    // 00 00 01, which is 127.0.0.1.
    const Bytes good = support::DispatcherReplyBytes(0x0100007F, server.GamePort());
    for (size_t n : {15u, 17u}) {
        Bytes reply = good;
        // Cuts the last byte or adds a zero to a reply that is otherwise correct, so its length is
        // the one thing wrong with it.
        reply.resize(n, 0);
        server.ScriptDispatcher(support::PeerAction::Reply(reply));
        uint16_t port = 0;
        EXPECT_EQ(askDispatcher(server.DispatcherPort(), &port), "") << n << " bytes";
    }
    uint16_t port = 0;
    // Both scripted replies are used up by now, so the server gives its own answer and the same
    // question succeeds.
    EXPECT_EQ(askDispatcher(server.DispatcherPort(), &port), "127.0.0.1");
}
