/*
 * Turns each decoded request into a reply, using a small in-memory model of accounts, balances,
 * rooms and goods. Two peers take the connections and call onDispatcher() and onGame(), which log
 * the request, then let being away, a script and (for the game peer) silence take precedence over
 * the usual reply. answer() builds that reply from the current fields with the body builders at
 * the top, or hands play to the match table, which pushes frames through the game peer. Requests,
 * setters and readers share the state under one non-recursive mutex, so helpers that expect it
 * held must not call the public methods that lock it.
 */
#include "support/FakeGameServer.h"

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "netlib/NetLibSettings.h"

namespace support {

namespace {

// Low byte first, whatever the host's byte order: 1001 (0x3E9) becomes E9 03 00 00. The cast to
// unsigned makes the shift of a negative value plain bit work. There is no bounds check, so the
// caller must have sized the buffer to at least at + 4.
void put32(Bytes& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

void put64(Bytes& b, size_t at, int64_t v)
{
    for (int i = 0; i < 8; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
}

// Copies at most size - 1 bytes and relies on the buffer being zero-filled, so a terminating zero
// remains even when the text is cut. A 64-byte field holds up to 63 bytes of text. size must be at
// least 1, because size - 1 is unsigned.
void putText(Bytes& b, size_t at, size_t size, const std::string& text)
{
    for (size_t i = 0; i < size - 1 && i < text.size(); ++i)
        b[at + i] = static_cast<uint8_t>(text[i]);
}

// A field that does not fit wholly in the body reads as 0, so short requests can be logged and
// answered without a length check in each caller.
int32_t get32(const Bytes& b, size_t at)
{
    if (at + 4 > b.size())
        return 0;
    // The top byte is widened to unsigned before its shift, since a value of 0x80 or more would
    // not fit a signed int when moved up 24 bits.
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

std::string hexId(uint16_t id)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", id);
    return text;
}

std::string number(long long n) { return std::to_string(n); }

}  // namespace

// Byte 0 keeps the 0 from the fill, and the id goes low byte first: 0xB011 gives 00 01 11 B0.
// onGame() expects the same four bytes in requests.
Bytes GamePayload(uint16_t id, const Bytes& body)
{
    Bytes payload(4 + body.size(), 0);
    payload[1] = 1;
    payload[2] = static_cast<uint8_t>(id & 0xFF);
    payload[3] = static_cast<uint8_t>(id >> 8);
    std::copy(body.begin(), body.end(), payload.begin() + 4);
    return payload;
}

// Fields not written here stay zero. The nickname field covers bytes 4 to 67, so gender follows
// directly at 68.
Bytes LoginAcceptedBody(const GameAccount& a)
{
    Bytes b(772, 0);
    put32(b, 0, a.userId);
    putText(b, 4, 64, a.nickname);
    b[68] = a.gender;
    put32(b, 224, a.realNameState);
    putText(b, 236, 24, a.serviceQQ);
    return b;
}

Bytes WealthBody(const GameWealth& w)
{
    Bytes b(144, 0);
    put64(b, 8, w.thirdAmount);
    put64(b, 16, w.gold);
    put64(b, 24, w.diamonds);
    return b;
}

// Records follow one another with no count in front, so the number of rooms shows only in the
// length, and an empty list gives an empty body. The second room starts at 304, which puts its id
// at 308.
Bytes RoomsBody(const std::vector<GameRoom>& rooms)
{
    Bytes b(304 * rooms.size(), 0);
    for (size_t i = 0; i < rooms.size(); ++i) {
        put32(b, 304 * i + 4, rooms[i].roomId);
        put32(b, 304 * i + 16, rooms[i].players);
        put32(b, 304 * i + 40, rooms[i].points);
    }
    return b;
}

// Same scheme as RoomsBody() with 108-byte records: the price of the second article lies at 108 +
// 20 = 128.
Bytes ShopGoodsBody(const std::vector<GameGoods>& goods)
{
    Bytes b(108 * goods.size(), 0);
    for (size_t i = 0; i < goods.size(); ++i) {
        put32(b, 108 * i, goods[i].goodsId);
        put32(b, 108 * i + 8, goods[i].currency);
        put32(b, 108 * i + 20, goods[i].price);
        put32(b, 108 * i + 28, goods[i].goldPrice);
    }
    return b;
}

// inUse takes a single byte of its 44-byte record, unlike the four-byte id before it.
Bytes OwnGoodsBody(const std::vector<GameOwnGoods>& goods)
{
    Bytes b(44 * goods.size(), 0);
    for (size_t i = 0; i < goods.size(); ++i) {
        put32(b, 44 * i, goods[i].goodsId);
        b[44 * i + 8] = static_cast<uint8_t>(goods[i].inUse);
    }
    return b;
}

Bytes GoodsResultBody(int32_t goodsId, int32_t result)
{
    Bytes b(12, 0);
    put32(b, 4, goodsId);
    put32(b, 8, result);
    return b;
}

Bytes WealthPushBody(int32_t userId, int32_t gold, int32_t diamonds, int32_t third)
{
    Bytes b(20, 0);
    put32(b, 4, userId);
    put32(b, 8, gold);
    put32(b, 12, diamonds);
    put32(b, 16, third);
    return b;
}

Bytes UserStateBody(int32_t roomId, int32_t state)
{
    Bytes b(16, 0);
    put32(b, 8, roomId);
    put32(b, 12, state);
    return b;
}

// The key fills the last six bytes, 12 to 17, with no terminator, which is why it does not go
// through putText(). A longer key is cut and a shorter one is padded with zeros.
Bytes DeskEnteredBody(int32_t roomId, int32_t deskId, int32_t creatorId, const std::string& key)
{
    Bytes b(18, 0);
    put32(b, 0, roomId);
    put32(b, 4, deskId);
    put32(b, 8, creatorId);
    for (size_t i = 0; i < 6 && i < key.size(); ++i)
        b[12 + i] = static_cast<uint8_t>(key[i]);
    return b;
}

Bytes ServerDateBody(int32_t day, int32_t month, int32_t year)
{
    Bytes b(24, 0);
    put32(b, 12, day);
    put32(b, 16, month);
    put32(b, 20, year);
    return b;
}

Bytes DispatcherReplyBytes(uint32_t addressNetworkOrder, uint16_t port)
{
    Bytes b(16, 0);
    b[1] = 1;
    b[2] = 0x10;
    b[3] = 0x10;
    std::memcpy(&b[4], &addressNetworkOrder, 4);
    b[8] = static_cast<uint8_t>(port & 0xFF);
    b[9] = static_cast<uint8_t>(port >> 8);
    return b;
}

// Works from its arguments alone, so it needs no lock. Numbers beyond the end of a short body
// print as 0, and an id without a case is described by its body length.
std::string DescribeGameMessage(uint16_t id, const Bytes& body)
{
    std::string line = hexId(id);
    auto text = [&body](size_t at, size_t size) { return "'" + ServiceField(body, at, size) + "'"; };
    switch (id) {
    case 0x1010:
        return line + " dispatch package " + text(0, 64) + " app " + number(get32(body, 64));
    case 0xB010:
        // The password is never written out, only whether one came.
        return line + " login app " + number(get32(body, 0)) + " kind " + number(get32(body, 4)) + " type " +
               number(get32(body, 8)) + " account " + text(12, 64) + " password " +
               (ServiceField(body, 76, 50).empty() ? "empty" : "set") + " device " + text(126, 50) + " version " +
               text(176, 33) + " package " + text(209, 67);
    case 0xA010:
        return line + " qq profile user " + number(get32(body, 0)) + " nickname " + text(69, 64);
    case 0xA020:
        return line + " wealth query user " + number(get32(body, 0));
    // These three queries carry the same two leading fields, so only the word in the middle
    // differs.
    case 0xA030:
    case 0xA200:
    case 0xA20A:
        return line + (id == 0xA030 ? " rooms" : id == 0xA200 ? " shop goods" : " own goods") + " query app " +
               number(get32(body, 0)) + " user " + number(get32(body, 4));
    case 0xA040:
        return line + " enter room " + number(get32(body, 0)) + " user " + number(get32(body, 4));
    case 0xA210:
    case 0xA220:
        return line + (id == 0xA210 ? " buy" : " use") + " user " + number(get32(body, 0)) + " goods " +
               number(get32(body, 4)) + " kind " + number(get32(body, 8));
    case 0xB030:
        return line + " wealth change user " + number(get32(body, 4)) + " gold " + number(get32(body, 8)) +
               " diamonds " + number(get32(body, 12)) + " kind " + number(get32(body, 16));
    case 0xB070:
        return line + " heartbeat";
    case 0xB080:
        return line + " state query user " + number(get32(body, 0));
    default:
        return line + " " + number(static_cast<long long>(body.size())) + " bytes";
    }
}

FakeGameServer::FakeGameServer() : FakeGameServer(GetNetLibSettings().scrambleMask, 0, 0) {}

FakeGameServer::FakeGameServer(uint32_t mask, uint16_t dispatcherPort, uint16_t gamePort)
{
    m_qq.userId = 2002;
    m_qq.nickname = "qq2002";
    m_rooms = {{110, 12, 100}, {111, 8, 200}, {112, 5, 300}};
    // The ids 1, 31 and 61 fall into three different types under the id / 30 rule of use(). The
    // client starts out owning 1 and 31, both in use, which leaves 61 as the one article it can
    // still buy.
    m_shop = {{1, 1, 500, 500}, {31, 2, 10, 1000}, {61, 1, 800, 800}};
    m_own = {{1, 1}, {31, 1}};
    // Built before the dispatcher, whose reply names this peer's port.
    m_game = std::make_unique<FakeFramePeer>(mask, gamePort);
    m_game->SetHandler([this](const Bytes& request) { return onGame(request); });
    m_dispatcher = std::make_unique<FakeFramePeer>(mask, dispatcherPort);
    m_dispatcher->SetHandler([this](const Bytes& request) { return onDispatcher(request); });
}

// The dispatcher goes before the game peer because its handler asks m_game for the port.
FakeGameServer::~FakeGameServer()
{
    m_table.reset();
    m_dispatcher.reset();
    m_game.reset();
}

// The table is created once and kept; a later call only replaces the setup, which reaches the
// table at the next room entry. The log and drop callbacks lock m_mutex, while answer() calls the
// table with that mutex held, so the table must not run them from inside those calls.
void FakeGameServer::SetMatch(const MatchSetup& setup)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_matchOn = true;
    m_matchSetup = setup;
    if (!m_table)
        m_table = std::make_unique<FakeMatchTable>(
            [this](const std::vector<Bytes>& payloads) { m_game->Push(payloads); },
            [this](const std::string& line) {
                std::lock_guard<std::mutex> logGuard(m_mutex);
                log(line);
            },
            [this](int ms) { dropAtTurn(ms); });
}

void FakeGameServer::SetDropFault(const PeerAction& fault, int holdMs)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_hasDropFault = true;
    m_dropFault = fault;
    m_dropFaultHoldMs = holdMs;
}

// Runs as the table's drop callback. With a holding fault, holdMs 200 and awayMs 1000, the server
// goes silent, sends the fault, waits 200 ms, ends the silence, then drops the links and stays
// away for 1000 ms. Without a fault it goes straight to the drop.
void FakeGameServer::dropAtTurn(int awayMs)
{
    PeerAction fault;
    bool hasFault;
    int holdMs;
    {
        // The settings are copied out and the lock released, because SetSilent() and GoAway() take
        // it themselves and the sleep must not block the handlers.
        std::lock_guard<std::mutex> guard(m_mutex);
        hasFault = m_hasDropFault;
        fault = m_dropFault;
        holdMs = m_dropFaultHoldMs;
    }
    if (hasFault) {
        const bool holds = fault.then == PeerAction::Then::Hold;
        // Silence comes before the fault, so that no usual answer is written after the unfinished
        // frame.
        if (holds)
            SetSilent(true);
        m_game->Inject(fault, true);
        if (holds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            SetSilent(false);
        }
    }
    GoAway(awayMs);
}

// The silence that a holding fault brings lasts until SetSilent(false) is called, unlike in
// dropAtTurn(), which ends it itself.
bool FakeGameServer::InjectFault(const PeerAction& fault)
{
    if (fault.then == PeerAction::Then::Hold)
        SetSilent(true);
    return m_game->Inject(fault);
}

// The deadline is set before the links drop, so a client that reconnects at once already finds the
// server away. It takes effect in the handlers, when a message arrives. A second call replaces the
// deadline, even with an earlier one.
void FakeGameServer::GoAway(int ms)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_awayUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    DropConnections();
}

void FakeGameServer::SetGuest(const GameAccount& account)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_guest = account;
}

void FakeGameServer::SetQQUser(const GameAccount& account)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_qq = account;
}

void FakeGameServer::SetWealth(const GameWealth& wealth)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_wealth = wealth;
}

void FakeGameServer::SetRooms(const std::vector<GameRoom>& rooms)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_rooms = rooms;
}

void FakeGameServer::SetShopGoods(const std::vector<GameGoods>& goods)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_shop = goods;
}

void FakeGameServer::SetOwnGoods(const std::vector<GameOwnGoods>& goods)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_own = goods;
}

// Used for state queries outside a match; during one, answer() reports the match's room instead.
void FakeGameServer::SetUserState(int32_t roomId, int32_t state)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_stateRoom = roomId;
    m_state = state;
}

void FakeGameServer::SetRefuseLogins(bool refuse)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_refuseLogins = refuse;
}

// onGame() checks this after the scripts, so a scripted action still goes out during silence. The
// dispatcher does not look at it.
void FakeGameServer::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_silent = silent;
}

// Appends to the list for this id, and only the front entry is in force. An entry whose count is
// not positive is never used up, so scripts added behind it are not reached.
void FakeGameServer::Script(uint16_t id, PeerAction action, int times)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_scripts[id].push_back({std::move(action), times});
}

void FakeGameServer::ScriptDispatcher(PeerAction action, int times)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_dispatcherScripts.push_back({std::move(action), times});
}

// Returns a copy, so the caller can go through it while connections add more. It includes messages
// that arrived during silence or while away, but not those refused for a bad header.
std::vector<GameMessage> FakeGameServer::Messages() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_messages;
}

std::vector<uint16_t> FakeGameServer::MessageIds() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<uint16_t> ids;
    for (const GameMessage& m : m_messages)
        ids.push_back(m.id);
    return ids;
}

std::vector<std::string> FakeGameServer::Log() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_log;
}

GameWealth FakeGameServer::Wealth() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_wealth;
}

std::vector<GameOwnGoods> FakeGameServer::OwnGoods() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_own;
}

// The sink runs with m_mutex held, so it must not call methods of this server that lock it, such
// as Log() or Messages(): that would deadlock.
void FakeGameServer::SetLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_sink = std::move(sink);
}

// Under m_mutex.
void FakeGameServer::log(const std::string& line)
{
    m_log.push_back(line);
    if (m_sink)
        m_sink(line);
}

// Under m_mutex.
bool FakeGameServer::takeScript(std::vector<Scripted>& list, PeerAction* action)
{
    if (list.empty())
        return false;
    *action = list.front().action;
    // The action was copied first because the erase destroys the entry. With times 2, the first
    // call leaves 1, the second reaches 0 and removes the entry, and the third gets the next
    // script or none.
    if (list.front().times > 0 && --list.front().times == 0)
        list.erase(list.begin());
    return true;
}

// A script is consulted before the kind is checked, so it also answers requests other than 0x1010.
// While away no script is used up.
PeerAction FakeGameServer::onDispatcher(const Bytes& request)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const int kind = ServiceKind(request);
    if (kind < 0) {
        log("dispatcher: no header, link closed");
        return PeerAction::CloseNow();
    }
    log("dispatcher: " + DescribeGameMessage(static_cast<uint16_t>(kind), Bytes(request.begin() + 4, request.end())));
    if (away()) {
        log("dispatcher: away, link closed");
        return PeerAction::CloseNow();
    }
    PeerAction scripted;
    if (takeScript(m_dispatcherScripts, &scripted))
        return scripted;
    if (kind != 0x1010)
        return PeerAction::CloseNow();
    // Gives the port the game peer actually has, so ephemeral ports work without the client
    // knowing them beforehand.
    return PeerAction::Reply(DispatcherReplyBytes(htonl(INADDR_LOOPBACK), m_game->Port()));
}

PeerAction FakeGameServer::onGame(const Bytes& request)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The size test comes first, as the other two index into the request. A bad header is logged
    // but not recorded in m_messages, and the link is left open.
    if (request.size() < 4 || request[0] != 0 || request[1] != 1) {
        log("game: bad header, " + number(static_cast<long long>(request.size())) + " bytes");
        return PeerAction::Silence();
    }
    const uint16_t id = static_cast<uint16_t>(request[2] | request[3] << 8);
    Bytes body(request.begin() + 4, request.end());
    // Recorded before any decision about the answer, so tests can see what the client sent even
    // when it got no reply.
    m_messages.push_back({id, body});
    log("game: " + DescribeGameMessage(id, body));
    if (away()) {
        log("game: away, link closed");
        return PeerAction::CloseNow();
    }
    PeerAction scripted;
    auto it = m_scripts.find(id);
    // Once its scripts are used up, an id keeps an empty list in the map; takeScript() then
    // returns false and the usual answer follows.
    if (it != m_scripts.end() && takeScript(it->second, &scripted))
        return scripted;
    if (m_silent)
        return PeerAction::Silence();
    return answer(id, body);
}

// Under m_mutex. 0 when sold: the price leaves the wealth and the article is owned, not in use.
int32_t FakeGameServer::sell(int32_t goodsId)
{
    const GameGoods* article = nullptr;
    for (const GameGoods& g : m_shop)
        if (g.goodsId == goodsId) article = &g;
    if (!article)
        return 1;
    for (const GameOwnGoods& own : m_own)
        if (own.goodsId == goodsId)
            return 2;
    // A reference, so the subtraction below changes m_wealth itself. Article 61 at 800 takes the
    // starting gold from 5000 to 4200; a balance equal to the price is enough and ends at 0.
    int64_t& balance = article->currency == 2 ? m_wealth.diamonds : m_wealth.gold;
    if (balance < article->price)
        return 3;
    balance -= article->price;
    m_own.push_back({goodsId, 0});
    return 0;
}

// Under m_mutex. 0 when the owned article is now the one in use of its type.
int32_t FakeGameServer::use(int32_t goodsId)
{
    bool owned = false;
    for (const GameOwnGoods& own : m_own)
        owned = owned || own.goodsId == goodsId;
    if (!owned)
        return 1;
    for (GameOwnGoods& own : m_own)
        if (own.goodsId / 30 == goodsId / 30)
            own.inUse = own.goodsId == goodsId ? 1 : 0;
    return 0;
}

// Under m_mutex.
PeerAction FakeGameServer::answer(uint16_t id, const Bytes& body)
{
    switch (id) {
    case 0xB010: {
        if (m_refuseLogins)
            return PeerAction::Reply(GamePayload(0xB012));
        // Type 1 at offset 8 selects the QQ user; other values, including the 0 read from a short
        // body, select the guest.
        const GameAccount& account = get32(body, 8) == 1 ? m_qq : m_guest;
        return PeerAction::Reply(GamePayload(0xB011, LoginAcceptedBody(account)));
    }
    case 0xA020:
        return PeerAction::Reply(GamePayload(0xA021, WealthBody(m_wealth)));
    case 0xA030:
        return PeerAction::Reply(GamePayload(0xA030, RoomsBody(m_rooms)));
    case 0xA040:
        if (m_matchOn) {
            // Passes the guest and gold as they stand at this entry, so setters called earlier
            // take effect here. The reply to the client comes from the table through its push
            // callback, not from the returned action.
            m_table->Configure(m_matchSetup, m_guest.userId, m_guest.nickname, m_wealth.gold);
            m_table->Enter(get32(body, 0));
            return PeerAction();
        }
        return PeerAction::Reply(GamePayload(0xA041));
    // Messages for the desk go to the table, which answers through its pushes. SetMatch() turns on
    // m_matchOn and creates the table under one lock, so the flag also tells that there is a table
    // to call.
    case 0x9026:
    case 0x9028:
    case 0x9029:
    case 0x9042:
    case 0x9060:
    case 0x9072:
    case 0x9074:
        if (m_matchOn)
            m_table->Take(id, body);
        return PeerAction();
    case 0xA200:
        return PeerAction::Reply(GamePayload(0xA201, ShopGoodsBody(m_shop)));
    case 0xA20A:
        return PeerAction::Reply(GamePayload(0xA20B, OwnGoodsBody(m_own)));
    case 0xA210:
        // The sale happens while the reply is being built, and its result code is sent next to the
        // requested goods id.
        return PeerAction::Reply(GamePayload(0xA211, GoodsResultBody(get32(body, 4), sell(get32(body, 4)))));
    case 0xA220:
        return PeerAction::Reply(GamePayload(0xA221, GoodsResultBody(get32(body, 4), use(get32(body, 4)))));
    case 0xB030: {
        // Signed changes; one that would leave gold or diamonds below zero is refused.
        const int64_t gold = m_wealth.gold + get32(body, 8);
        // Both new balances are worked out before either is stored, so a refusal leaves both
        // untouched. With 5000 gold, a change of -6000 gives -1000 and is answered with 0xB032,
        // even if the diamonds would have been fine.
        const int64_t diamonds = m_wealth.diamonds + get32(body, 12);
        if (gold < 0 || diamonds < 0)
            return PeerAction::Reply(GamePayload(0xB032));
        m_wealth.gold = gold;
        m_wealth.diamonds = diamonds;
        // Two frames: the acceptance, then a push with the new totals rather than the changes, for
        // the user id taken from the request.
        return PeerAction::Frames({GamePayload(0xB031),
                                   GamePayload(0xB038, WealthPushBody(get32(body, 4), static_cast<int32_t>(gold),
                                                                      static_cast<int32_t>(diamonds),
                                                                      static_cast<int32_t>(m_wealth.thirdAmount)))});
    }
    case 0xB070:
        return PeerAction::Reply(GamePayload(0xB070));
    case 0xB080:
        // A client that lost its link during a match is still in it.
        if (m_matchOn && m_table->InMatch())
            return PeerAction::Reply(GamePayload(0xB081, UserStateBody(m_matchSetup.room, 2)));
        return PeerAction::Reply(GamePayload(0xB081, UserStateBody(m_stateRoom, m_state)));
    // Unknown ids have already been logged by onGame(), so they show up in the log although the
    // client gets no answer.
    default:
        return PeerAction::Silence();
    }
}

}  // namespace support
