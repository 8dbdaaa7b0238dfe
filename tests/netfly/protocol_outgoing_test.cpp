// What the client puts on the wire: every body at its size, each field at its offset in
// little-endian order, every other byte zero.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "netfly/NetFlyProtocol.h"
#include "netfly/WireBytes.h"

namespace {

using namespace NetFlyProtocol;

// The value goes to unsigned before the shift, so a negative number is cut into its two's
// complement bytes: -300 is 0xFFFFFED4 and gives D4 FE FF FF.
Bytes le32(int32_t v) {
    Bytes b(4);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
}

// No terminator is added. The zero after a text comes from the filling in expected(), so a body
// with stray bytes behind a text fails.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct Field {
    size_t offset;
    Bytes bytes;
};

// The size is written out by hand and not taken from the body, so an encoder that drops or adds
// trailing zero bytes is noticed too.
struct Golden {
    const char* what;
    Bytes body;
    size_t size;
    std::vector<Field> fields;  // everything else must be 0
};

// Starts from an all-zero body and lays the fields over it. Because at() checks the range, a table
// row that reaches past its own size throws instead of writing outside the buffer.
Bytes expected(const Golden& g) {
    Bytes out(g.size, 0);
    for (const Field& f : g.fields)
        for (size_t i = 0; i < f.bytes.size(); ++i) out.at(f.offset + i) = f.bytes[i];
    return out;
}

// Account and password stay unset. The guest row lists nothing between offsets 8 and 126, so the
// login type, account and password must all encode as zero bytes there.
LoginFields guestLogin() {
    LoginFields f;
    f.type = LOGIN_GUEST;
    f.deviceId = "dev-0042";
    f.version = "A1.2.3";
    f.packageName = "com.quenzil.flychess";
    return f;
}

// Built on the guest login, so the two bodies differ just in type, account and password.
LoginFields qqLogin(const std::string& account) {
    LoginFields f = guestLogin();
    f.type = LOGIN_QQ;
    f.account = account;
    f.password = "pw";
    return f;
}

// The one-byte gender at offset 68 leaves what follows unaligned: the nickname starts at 69, not
// at 72.
userInfo_qq profile() {
    userInfo_qq p;
    p.userId = 2002;
    wire::setText(p.openid, "qq_ABC");
    p.gender = 1;
    wire::setText(p.nickname, "Nick");
    wire::setText(p.headUrl, "http://q/1");
    wire::setText(p.province, "GD");
    wire::setText(p.city, "SZ");
    return p;
}

}  // namespace

TEST(ClientBodies, EveryFieldSitsAtItsOffsetAndEveryOtherByteIsZero) {
    // The row with this account expects 63 letters at offset 12. Byte 75 stays zero as the
    // terminator, and the password at 76 must not be overwritten.
    const std::string longAccount(80, 'a');  // longer than its 64-byte field
    const Golden cases[] = {
        {"dispatcher request", EncodeDispatcherRequest("com.quenzil.flychess"), 168,
         {{1, {1}}, {2, {0x10, 0x10}}, {4, text("com.quenzil.flychess")}, {68, le32(11)}}},
        {"guest login", EncodeLogin(guestLogin()), 792,
         {{0, le32(11)}, {4, le32(3)}, {126, text("dev-0042")}, {176, text("A1.2.3")},
          {209, text("com.quenzil.flychess")}}},
        {"qq login", EncodeLogin(qqLogin("qq_OPENID")), 792,
         {{0, le32(11)}, {4, le32(3)}, {8, le32(1)}, {12, text("qq_OPENID")}, {76, text("pw")},
          {126, text("dev-0042")}, {176, text("A1.2.3")}, {209, text("com.quenzil.flychess")}}},
        {"qq login with an account longer than its field", EncodeLogin(qqLogin(longAccount)), 792,
         {{0, le32(11)}, {4, le32(3)}, {8, le32(1)}, {12, text(longAccount.substr(0, 63))}, {76, text("pw")},
          {126, text("dev-0042")}, {176, text("A1.2.3")}, {209, text("com.quenzil.flychess")}}},
        {"qq profile", EncodeQQProfile(profile()), 648,
         {{0, le32(2002)}, {4, text("qq_ABC")}, {68, {1}}, {69, text("Nick")}, {133, text("http://q/1")},
          {261, text("GD")}, {325, text("SZ")}}},
        {"wealth query", EncodeWealthQuery(1001), 52, {{0, le32(1001)}}},
        {"room list query", EncodeRoomQuery(1001), 56, {{0, le32(11)}, {4, le32(1001)}}},
        {"enter a room", EncodeEnterRoom(111, 1001), 56, {{0, le32(111)}, {4, le32(1001)}}},
        {"shop goods query", EncodeShopGoodsQuery(1001), 56, {{0, le32(11)}, {4, le32(1001)}}},
        {"own goods query", EncodeOwnGoodsQuery(1001), 56, {{0, le32(11)}, {4, le32(1001)}}},
        {"buy in the shop", EncodeBuyGoods(1001, 35, BUY_IN_SHOP), 36,
         {{0, le32(1001)}, {4, le32(35)}, {8, le32(2)}}},
        {"use goods", EncodeUseGoods(1001, 35), 36, {{0, le32(1001)}, {4, le32(35)}, {8, le32(1)}}},
        {"wealth change with a loss", EncodeWealthChange(1001, -300, 7, WEALTH_REWARD), 116,
         {{0, le32(11)}, {4, le32(1001)}, {8, le32(-300)}, {12, le32(7)}, {16, le32(1)}}},
        {"state query", EncodeStateQuery(1001), 52, {{0, le32(1001)}}},
    };
    for (const Golden& g : cases) {
        SCOPED_TRACE(g.what);
        // A wrong size ends the whole test, so later rows are not run; a wrong byte in the next
        // check lets the loop go on.
        ASSERT_EQ(g.body.size(), g.size);
        EXPECT_EQ(g.body, expected(g));
    }
}

TEST(ClientBodies, PayloadStartsWithTheHeaderAndMatchBodiesWithTheirPrefix) {
    const Bytes tail{0xAA, 0xBB};
    const Bytes payload = BuildPayload(MSG_WEALTH_QUERY, tail.data(), 2);
    EXPECT_EQ(payload, (Bytes{0, 1, 0x20, 0xA0, 0xAA, 0xBB}));
    // A message without a body may pass a null pointer with length 0 and yields the four header
    // bytes alone.
    EXPECT_EQ(BuildPayload(MSG_HEARTBEAT, nullptr, 0), (Bytes{0, 1, 0x70, 0xB0}));

    const Bytes match = BuildMatchBody(110, 7, 1001, tail.data(), 2);
    Bytes want = le32(110);
    // Three four-byte numbers and then the tail, 12 + 2 = 14 bytes in all, with no padding in
    // between.
    for (const Bytes& part : {le32(7), le32(1001), tail}) want.insert(want.end(), part.begin(), part.end());
    EXPECT_EQ(match, want);
}
