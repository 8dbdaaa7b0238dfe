// What the client takes from the server: headers, record lists, each body's fields, and the
// bodies it must drop (too short, or carrying a value that would index out of range). The
// server's bodies come from the fake game server's own writer.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "netfly/NetFlyProtocol.h"
#include "support/FakeGameServer.h"

namespace {

using namespace NetFlyProtocol;
using support::Bytes;

int len(const Bytes& b) { return static_cast<int>(b.size()); }

}  // namespace

// A header is the bytes 0 and 1, then the message id with its low byte first: 0x21, 0xA0 reads as
// 0xA021. Anything after the fourth byte is body, so four bytes alone are a complete message.
TEST(ServerHeader, OnlyZeroOneHeadersOfFourBytesOrMoreAreRead) {
    struct Case {
        const char* what;
        Bytes payload;
        bool read;
        uint16_t id;
    } cases[] = {
        {"well formed", {0, 1, 0x21, 0xA0, 9}, true, 0xA021},
        {"header alone: empty body", {0, 1, 0x70, 0xB0}, true, 0xB070},
        {"bytes swapped (0x01 0x00)", {1, 0, 0x21, 0xA0, 9}, false, 0},
        {"first byte not 0", {2, 1, 0x21, 0xA0}, false, 0},
        {"shorter than a header", {0, 1, 0x21}, false, 0},
        {"empty", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at 0, so the refused cases also show that no half-read id gets out.
        uint16_t id = 0;
        EXPECT_EQ(DecodeAppHeader(c.payload.data(), len(c.payload), &id), c.read);
        EXPECT_EQ(id, c.id);
    }
}

TEST(DispatcherReply, OnlyExactlySixteenBytesNameTheGameServer) {
    // The address stays in network byte order from the reply to the decoded struct, which is why
    // both sides use htonl, while the port is compared as a plain host number.
    const Bytes reply = support::DispatcherReplyBytes(htonl(0x7F000001), 7001);
    DispatcherReply r;
    ASSERT_TRUE(DecodeDispatcherReply(reply.data(), len(reply), &r));
    EXPECT_EQ(r.address, htonl(0x7F000001));
    EXPECT_EQ(r.port, 7001);

    // The resize cuts the reply or pads it with zeros. At 17 and 32 bytes the first sixteen are
    // still a valid reply, so only an exact length check refuses them.
    for (size_t n : {0u, 4u, 15u, 17u, 32u}) {
        Bytes other = reply;
        other.resize(n, 0);
        EXPECT_FALSE(DecodeDispatcherReply(other.data(), len(other), nullptr)) << n << " bytes";
    }
}

TEST(RecordLists, CountIsTheLengthDividedByTheRecordSizeRoundedDown) {
    // Two rooms take 608 bytes, 304 each. So 500 bytes hold one room with 196 left over, and 303
    // hold none; an incomplete tail is ignored and is not an error.
    const Bytes two = support::RoomsBody({{110, 3, 100}, {111, 4, 200}});
    struct Case {
        size_t bytes;
        size_t rooms;
    } cases[] = {{608, 2}, {500, 1}, {303, 0}, {0, 0}};
    for (const Case& c : cases) {
        Bytes body(two.begin(), two.begin() + static_cast<long>(c.bytes));
        // Begins with five entries to show that decoding replaces the old contents instead of
        // appending to them.
        std::vector<room_info> rooms(5);
        ASSERT_TRUE(DecodeRooms(body.data(), len(body), &rooms)) << c.bytes;
        EXPECT_EQ(rooms.size(), c.rooms) << c.bytes;
    }
    std::vector<room_info> rooms;
    ASSERT_TRUE(DecodeRooms(two.data(), len(two), &rooms));
    // The second record is the one to check, because a wrong record size would still read the
    // first one correctly.
    EXPECT_EQ(rooms[1].roomId, 111);
    EXPECT_EQ(rooms[1].players, 4);
    EXPECT_EQ(rooms[1].points, 200);

    // For a list, a null pointer with length 0 is a valid empty answer and clears the three old
    // entries. The decoders of single bodies refuse the same input.
    std::vector<goods_using_info> none(3);
    ASSERT_TRUE(DecodeOwnGoods(nullptr, 0, &none));
    EXPECT_TRUE(none.empty());
}

// The values mostly differ within a body, so two fields read from each other's offsets would show
// up.
TEST(ServerBodies, FieldsAreReadFromTheirOffsets) {
    support::GameAccount account;
    account.userId = 77;
    account.nickname = "Lin";
    account.gender = 0;
    account.realNameState = 2;
    account.serviceQQ = "12345";
    const Bytes login = support::LoginAcceptedBody(account);
    user_back back;
    ASSERT_TRUE(DecodeLoginResult(login.data(), len(login), &back));
    EXPECT_EQ(back.userId, 77);
    EXPECT_STREQ(back.nickname, "Lin");
    EXPECT_EQ(back.gender, 0);
    EXPECT_EQ(back.realNameState, 2);
    EXPECT_STREQ(back.serviceQQ, "12345");

    // The gold amount needs 33 bits; if it were cut to 32 bits anywhere on the way, it would read
    // as 1.
    const Bytes wealthBody = support::WealthBody({5, 0x100000001LL, 20});
    user_gamesinfo wealth;
    ASSERT_TRUE(DecodeWealth(wealthBody.data(), len(wealthBody), &wealth));
    EXPECT_EQ(wealth.thirdAmount, 5);
    EXPECT_EQ(wealth.gold, 0x100000001LL);
    EXPECT_EQ(wealth.diamonds, 20);

    const Bytes shop = support::ShopGoodsBody({{61, 2, 15, 1500}});
    std::vector<goods_info> goods;
    ASSERT_TRUE(DecodeShopGoods(shop.data(), len(shop), &goods));
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0].goodsId, 61);
    EXPECT_EQ(goods[0].currency, 2);
    EXPECT_EQ(goods[0].price, 15);
    EXPECT_EQ(goods[0].goldPrice, 1500);

    const Bytes own = support::OwnGoodsBody({{35, 1}, {36, 0}});
    std::vector<goods_using_info> owned;
    ASSERT_TRUE(DecodeOwnGoods(own.data(), len(own), &owned));
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[0].goodsId, 35);
    EXPECT_EQ(owned[0].inUse, 1);
    EXPECT_EQ(owned[1].inUse, 0);

    const Bytes desk = support::DeskEnteredBody(110, 9, 1001, "K3Y9ZZ");
    DeskEntered entered;
    ASSERT_TRUE(DecodeDeskEntered(desk.data(), len(desk), &entered));
    EXPECT_EQ(entered.roomId, 110);
    EXPECT_EQ(entered.deskId, 9);
    EXPECT_EQ(entered.creatorId, 1001);
    EXPECT_STREQ(entered.enterKey, "K3Y9ZZ");

    const Bytes date = support::ServerDateBody(26, 12, 2026);
    ServerDate d;
    ASSERT_TRUE(DecodeServerDate(date.data(), len(date), &d));
    EXPECT_EQ(d.day, 26);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.year, 2026);

    // The negative gold checks that the sign survives decoding.
    const Bytes push = support::WealthPushBody(1001, -5, 7, 3);
    WealthPush w;
    ASSERT_TRUE(DecodeWealthPushForUser(push.data(), len(push), &w));
    EXPECT_EQ(w.userId, 1001);
    EXPECT_EQ(w.gold, -5);
    EXPECT_EQ(w.diamonds, 7);
    EXPECT_EQ(w.thirdAmount, 3);

    const Bytes state = support::UserStateBody(112, 2);
    UserState s;
    ASSERT_TRUE(DecodeUserState(state.data(), len(state), &s));
    EXPECT_EQ(s.roomId, 112);
    EXPECT_EQ(s.state, 2);

    const Bytes result = support::GoodsResultBody(35, 0);
    GoodsResult g;
    ASSERT_TRUE(DecodeGoodsResult(result.data(), len(result), &g));
    EXPECT_EQ(g.goodsId, 35);
    EXPECT_EQ(g.result, 0);
}

// The nickname takes bytes 4 to 67 and the gender follows at 68. Of the 64 characters 63 are kept,
// which leaves room for the terminator, and the gender must still be read from its own offset.
TEST(ServerBodies, TextFillingItsWholeFieldIsCutAtTheFieldsEnd) {
    support::GameAccount account;
    Bytes login = support::LoginAcceptedBody(account);
    std::memset(&login[4], 'x', 64);  // nickname with no terminator, followed by the gender byte
    login[68] = 1;
    user_back back;
    ASSERT_TRUE(DecodeLoginResult(login.data(), len(login), &back));
    EXPECT_EQ(std::string(back.nickname), std::string(63, 'x'));
    EXPECT_EQ(back.gender, 1);
}

namespace {

using Decoder = std::function<bool(const uint8_t*, int)>;

// Each decoder is wrapped in a lambda that passes null for the output, so decoders with different
// result types fit one table and only their verdict is tested. The body must be minimal: with
// spare bytes at its end, one byte less would still decode.
struct ShortCase {
    const char* message;
    Bytes full;  // a well-formed body: the shortest that the client reads whole
    Decoder decode;
};

// The login reply is read up to its service QQ number, at 236 for 24 bytes.
Bytes firstBytes(Bytes b, size_t n) {
    // For the login reply n is 236 + 24 = 260. A larger n than the body's size would pad it with
    // zeros.
    b.resize(n);
    return b;
}

std::vector<ShortCase> shortCases() {
    return {
        {"0xB011 login accepted", firstBytes(support::LoginAcceptedBody({}), 260),
         [](const uint8_t* p, int n) { return DecodeLoginResult(p, n, nullptr); }},
        {"0xA021 wealth", support::WealthBody({}), [](const uint8_t* p, int n) { return DecodeWealth(p, n, nullptr); }},
        {"0xA111 desk entered", support::DeskEnteredBody(110, 1, 2, "ABCDEF"),
         [](const uint8_t* p, int n) { return DecodeDeskEntered(p, n, nullptr); }},
        {"0xA131 server date", support::ServerDateBody(1, 1, 2027),
         [](const uint8_t* p, int n) { return DecodeServerDate(p, n, nullptr); }},
        {"0xA211 buy result", support::GoodsResultBody(1, 0),
         [](const uint8_t* p, int n) { return DecodeGoodsResult(p, n, nullptr); }},
        {"0xB038 wealth push", support::WealthPushBody(0, 1, 2, 3),
         [](const uint8_t* p, int n) { return DecodeWealthPush(p, n, nullptr); }},
        {"0xB039 wealth push for a user", support::WealthPushBody(9, 1, 2, 3),
         [](const uint8_t* p, int n) { return DecodeWealthPushForUser(p, n, nullptr); }},
        {"0xB081 user state", support::UserStateBody(110, 0),
         [](const uint8_t* p, int n) { return DecodeUserState(p, n, nullptr); }},
    };
}

}  // namespace

TEST(ServerBodies, BodyOneByteShortOfItsFieldsIsDropped) {
    for (const ShortCase& c : shortCases()) {
        SCOPED_TRACE(c.message);
        // The full body has to pass first; otherwise the refusal one byte shorter could have some
        // other cause. For the login reply that means 260 bytes are accepted and 259 refused.
        EXPECT_TRUE(c.decode(c.full.data(), len(c.full)));
        EXPECT_FALSE(c.decode(c.full.data(), len(c.full) - 1));
        EXPECT_FALSE(c.decode(nullptr, 0));
    }
}

TEST(ServerBodies, ValueThatWouldIndexOutOfRangeDropsTheMessage) {
    // The id under test comes second, after a valid record, so a refusal shows that one bad entry
    // drops the whole list and not just itself.
    auto shop = [](int32_t id) {
        const Bytes b = support::ShopGoodsBody({{1, 1, 10, 10}, {id, 1, 10, 10}});
        return DecodeShopGoods(b.data(), len(b), nullptr);
    };
    auto own = [](int32_t id) {
        const Bytes b = support::OwnGoodsBody({{id, 1}});
        return DecodeOwnGoods(b.data(), len(b), nullptr);
    };
    auto result = [](int32_t id) {
        const Bytes b = support::GoodsResultBody(id, 0);
        return DecodeGoodsResult(b.data(), len(b), nullptr);
    };
    auto date = [](int32_t day, int32_t month) {
        const Bytes b = support::ServerDateBody(day, month, 2027);
        return DecodeServerDate(b.data(), len(b), nullptr);
    };
    // Goods ids name a type by id / 30; the store keeps five types.
    for (int32_t id : {-1, -30, 150, 1 << 30}) {
        // Integer division rounds towards zero, so -1 / 30 is 0 and looks like a valid type; only
        // a check of the sign catches it. 150 / 30 is 5, one past the last type.
        SCOPED_TRACE(id);
        EXPECT_FALSE(shop(id));
        EXPECT_FALSE(own(id));
        EXPECT_FALSE(result(id));
    }
    // The highest id allowed: 149 / 30 is 4, the last of the five types. Id 0 is the lowest.
    EXPECT_TRUE(shop(149));
    EXPECT_TRUE(own(0));
    support::GameAccount negative;
    negative.userId = -7;
    const Bytes login = support::LoginAcceptedBody(negative);
    EXPECT_FALSE(DecodeLoginResult(login.data(), len(login), nullptr)) << "a negative user id picks no head";
    // Months run from 1 to 12 and days from 1 to 31. Each refused date breaks just one of these
    // limits, and the last one sits on both upper limits and passes.
    EXPECT_FALSE(date(1, 0));
    EXPECT_FALSE(date(1, 13));
    EXPECT_FALSE(date(0, 5));
    EXPECT_FALSE(date(32, 5));
    EXPECT_TRUE(date(31, 12));
}

// Valid seats are 0 to 3. In the five-player case each seat is within that range, so a range check
// alone would let the list through.
TEST(DeskPlayers, SeatOutsideTheFourSeatsOrAFifthPlayerDropsTheList) {
    auto players = [](std::vector<int32_t> seats) {
        // Sized in whole records, so the list is never refused for its length in bytes. No seats
        // give an empty body, which must decode as an empty list.
        Bytes body(player_info::SIZE * seats.size(), 0);
        for (size_t i = 0; i < seats.size(); ++i) {
            player_info p;
            p.userId = static_cast<int32_t>(100 + i);
            p.seat = seats[i];
            p.deskId = 4;
            p.write(&body[player_info::SIZE * i]);
        }
        return body;
    };
    struct Case {
        std::vector<int32_t> seats;
        bool read;
    } cases[] = {{{2, 0, 1, 3}, true}, {{}, true}, {{0, 4}, false}, {{-1}, false}, {{0, 1, 2, 3, 0}, false}};
    for (const Case& c : cases) {
        const Bytes body = players(c.seats);
        std::vector<player_info> out;
        EXPECT_EQ(DecodeDeskPlayers(body.data(), len(body), &out), c.read) << c.seats.size() << " players";
        if (c.read) {
            ASSERT_EQ(out.size(), c.seats.size());
            // The first case starts with seat 2, so this also shows that the players keep the
            // order of the message and are not sorted by seat.
            if (!out.empty()) {
                EXPECT_EQ(out[0].seat, c.seats[0]);
            }
        }
    }
}
