#pragma once
// A fake of the online chess's servers on loopback: the dispatcher on a port of its own, which
// answers the 16-byte reply naming the game server, and the game server, which speaks the
// framed, scrambled protocol (FakeFramePeer), logs every message it decodes and answers as the
// real one does: guest and QQ logins (as many on one connection as the client sends), wealth,
// rooms, the shop and own goods, heartbeats and the user state. It sells its articles for their
// price (refusing unknown, owned and unaffordable ones), puts an owned article in use, and
// applies wealth changes, refusing one that would leave a balance below zero. It can refuse
// logins, go silent and drop its connections. A script replaces the answer to any message id,
// to make the server misbehave.
// Bodies are written here from the wire layout, independently of the library.
//
//   support::FakeGameServer server;
//   server.SetWealth({0, 5000, 20});
//   server.Script(0xA020, support::PeerAction::CloseNow());   // drop the link on a wealth query
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/FakeFramePeer.h"
#include "support/FakeMatchTable.h"

namespace support {

struct GameAccount {
    int32_t userId = 1001;
    std::string nickname = "guest1001";
    uint8_t gender = 1;
    int32_t realNameState = 0;
    std::string serviceQQ = "800012345";
};

struct GameWealth {
    int64_t thirdAmount = 0;
    int64_t gold = 5000;
    int64_t diamonds = 20;
};

struct GameRoom {
    int32_t roomId;
    int32_t players;
    int32_t points;
};

struct GameGoods {
    int32_t goodsId;
    int32_t currency;  // 1 gold, 2 diamonds
    int32_t price;
    int32_t goldPrice;
};

struct GameOwnGoods {
    int32_t goodsId;
    int8_t inUse;
};

// One message the server decoded.
struct GameMessage {
    uint16_t id = 0;
    Bytes body;  // after the application header
};

// The application header (0, 1, id) and the body.
Bytes GamePayload(uint16_t id, const Bytes& body = Bytes());
// Server bodies, at the offsets the client reads.
Bytes LoginAcceptedBody(const GameAccount& account);          // 0xB011, 772 bytes
Bytes WealthBody(const GameWealth& wealth);                   // 0xA021, 144 bytes
Bytes RoomsBody(const std::vector<GameRoom>& rooms);          // 0xA030, 304 a room
Bytes ShopGoodsBody(const std::vector<GameGoods>& goods);     // 0xA201, 108 an article
Bytes OwnGoodsBody(const std::vector<GameOwnGoods>& goods);   // 0xA20B, 44 an article
Bytes GoodsResultBody(int32_t goodsId, int32_t result);       // 0xA211, 0xA221
Bytes WealthPushBody(int32_t userId, int32_t gold, int32_t diamonds, int32_t third);  // 0xB038, 0xB039
Bytes UserStateBody(int32_t roomId, int32_t state);           // 0xB081
Bytes DeskEnteredBody(int32_t roomId, int32_t deskId, int32_t creatorId, const std::string& key);  // 0xA111
Bytes ServerDateBody(int32_t day, int32_t month, int32_t year);  // 0xA131
// The dispatcher's 16 bytes: a header, the IPv4 address (network order) and the port.
Bytes DispatcherReplyBytes(uint32_t addressNetworkOrder, uint16_t port);

class FakeGameServer {
public:
    // Ports 0: ephemeral. The mask defaults to the network library's setting.
    FakeGameServer();
    FakeGameServer(uint32_t mask, uint16_t dispatcherPort, uint16_t gamePort);
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    bool Listening() const { return m_dispatcher->Listening() && m_game->Listening(); }
    uint16_t DispatcherPort() const { return m_dispatcher->Port(); }
    uint16_t GamePort() const { return m_game->Port(); }
    FakeFramePeer& Dispatcher() { return *m_dispatcher; }
    FakeFramePeer& Game() { return *m_game; }

    // Who logs in: a guest (type 0) and a QQ user (type 1).
    void SetGuest(const GameAccount& account);
    void SetQQUser(const GameAccount& account);
    void SetWealth(const GameWealth& wealth);
    void SetRooms(const std::vector<GameRoom>& rooms);
    void SetShopGoods(const std::vector<GameGoods>& goods);
    void SetOwnGoods(const std::vector<GameOwnGoods>& goods);
    void SetUserState(int32_t roomId, int32_t state);
    // Refuses every login with 0xB012 while on.
    void SetRefuseLogins(bool refuse);
    // Reads and logs every message but answers none while on (heartbeats included).
    void SetSilent(bool silent);
    // Closes every open game-server connection now; the next connect is served as usual.
    void DropConnections() { m_game->DropAll(); }
    // One fault in the stream of every open game-server link, unasked (a trickled or cut frame,
    // garbage, a bad length; FakeFramePeer::Inject). A fault that leaves the link open in the
    // middle of a frame (Then::Hold) also makes the server silent, as one that hung there.
    bool InjectFault(const PeerAction& fault);
    // Where a match drops its links (MatchSetup::dropAtTurn), the server first does fault to the
    // stream and, for a fault that holds the link (Then::Hold), stays silent holdMs before the drop.
    void SetDropFault(const PeerAction& fault, int holdMs);
    // Drops every link and closes each new one at once for ms, as a server that restarts.
    void GoAway(int ms);
    // From now on a room entry seats the client at a desk of its own with three computer seats
    // and plays whole matches there (FakeMatchTable); the logged-in guest is the client.
    void SetMatch(const MatchSetup& setup);
    // The desk, once a match was set.
    FakeMatchTable* Table() { return m_table.get(); }

    // The next `times` messages of id (every one when times < 0) get action instead of the
    // usual answer; scripts of one id run in the order given.
    void Script(uint16_t id, PeerAction action, int times = 1);
    // The next dispatcher request gets action instead of the 16-byte reply (every one when
    // times < 0).
    void ScriptDispatcher(PeerAction action, int times = 1);

    // Every message the game server decoded, oldest first, and its log lines.
    std::vector<GameMessage> Messages() const;
    std::vector<uint16_t> MessageIds() const;
    std::vector<std::string> Log() const;
    // What it holds now, after the sales, uses and wealth changes.
    GameWealth Wealth() const;
    std::vector<GameOwnGoods> OwnGoods() const;
    // Also hands each log line to sink as it is made (on the connection's thread).
    void SetLogSink(std::function<void(const std::string&)> sink);

private:
    struct Scripted {
        PeerAction action;
        int times;
    };

    PeerAction onGame(const Bytes& request);
    PeerAction onDispatcher(const Bytes& request);
    PeerAction answer(uint16_t id, const Bytes& body);
    int32_t sell(int32_t goodsId);
    int32_t use(int32_t goodsId);
    bool takeScript(std::vector<Scripted>& list, PeerAction* action);
    void log(const std::string& line);

    mutable std::mutex m_mutex;  // guards everything below the peers
    GameAccount m_guest;
    GameAccount m_qq;
    GameWealth m_wealth;
    std::vector<GameRoom> m_rooms;
    std::vector<GameGoods> m_shop;
    std::vector<GameOwnGoods> m_own;
    int32_t m_stateRoom = 0;
    int32_t m_state = -1;
    bool m_refuseLogins = false;
    bool m_silent = false;
    std::map<uint16_t, std::vector<Scripted>> m_scripts;
    std::vector<Scripted> m_dispatcherScripts;
    std::vector<GameMessage> m_messages;
    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_sink;

    std::chrono::steady_clock::time_point m_awayUntil{};
    bool away() const { return std::chrono::steady_clock::now() < m_awayUntil; }
    bool m_matchOn = false;
    bool m_hasDropFault = false;
    PeerAction m_dropFault;
    int m_dropFaultHoldMs = 0;
    void dropAtTurn(int awayMs);
    MatchSetup m_matchSetup;

    // Last, so that their threads stop before the state above goes.
    std::unique_ptr<FakeFramePeer> m_game;
    std::unique_ptr<FakeFramePeer> m_dispatcher;
    // Pushes through m_game, so it goes first.
    std::unique_ptr<FakeMatchTable> m_table;
};

// What the game server's log says about one message ("B010 login type 0 ...").
std::string DescribeGameMessage(uint16_t id, const Bytes& body);

}  // namespace support
