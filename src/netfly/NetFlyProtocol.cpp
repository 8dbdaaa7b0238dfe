/*
 * Packs client requests into byte bodies and unpacks server replies into structs, at fixed
 * offsets. A body built by an encoder gets its message id from BuildPayload; a received payload
 * goes through DecodeAppHeader first, and its id tells which decoder suits the rest. The decoders
 * check the length before touching a byte, fill a local value, and assign it to out last, so a
 * refused message leaves out as it was and a null out merely validates. No state is kept between
 * calls.
 */
#include "netfly/NetFlyProtocol.h"

#include <cstring>

#include "netfly/WireBytes.h"

using namespace wire;

namespace NetFlyProtocol {

namespace {

// The login reply is read up to the end of the service QQ number; the rest of the client's
// record is its own.
const int kLoginResultRead = 260;
// These minimum sizes reach the end of the last field read, not of the whole message: here the key
// starts at 12 and takes 6 bytes, giving 18.
const int kDeskEnteredSize = 18;
const int kServerDateSize = 24;
const int kGoodsResultSize = 12;
const int kWealthPushSize = 20;
const int kUserStateSize = 16;

Bytes zeroed(int n) { return Bytes(static_cast<size_t>(n), 0); }

// The size must be at least 8, since the two numbers fill bytes 0 to 7; the rest stays zero unless
// the caller writes more.
Bytes twoInts(int size, int32_t first, int32_t second) {
    Bytes body = zeroed(size);
    putI32(&body[0], first);
    putI32(&body[4], second);
    return body;
}

// Longer bodies pass and their extra bytes are ignored. A null body passes only when nothing is
// needed.
bool holds(const uint8_t* body, int length, int need) { return length >= need && (need == 0 || body); }

// The division drops a partial record: 250 bytes of 108-byte goods give 2 records and leave 34
// bytes unread. A length of 0 succeeds, even with a null body, and replaces out with an empty
// list.
template <typename Record>
bool decodeList(const uint8_t* body, int length, std::vector<Record>* out) {
    if (length < 0 || (length > 0 && !body)) return false;
    std::vector<Record> records;
    const int n = length / Record::SIZE;
    records.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) records.push_back(Record::read(body + i * Record::SIZE));
    if (out) *out = std::move(records);
    return true;
}

// Checks the two ranges only; the day is not compared with the length of the month.
bool validMonthDay(int32_t month, int32_t day) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

}  // namespace

// The sign needs its own test because division rounds toward zero: -5 / 30 is 0 and would pass as
// the first type. The highest id accepted is 149 (149 / 30 is 4); 150 gives 5 and is refused.
bool IsKnownGoodsId(int32_t goodsId) { return goodsId >= 0 && goodsId / GOODS_PER_TYPE < GOODS_TYPES; }

Bytes BuildPayload(uint16_t id, const uint8_t* body, int length) {
    Bytes payload = zeroed(HEADER_SIZE);
    // Byte 0 stays zero, so the header begins 0, 1, the pair DecodeAppHeader insists on.
    payload[1] = 1;
    putU16(&payload[2], id);
    if (body && length > 0) payload.insert(payload.end(), body, body + length);
    return payload;
}

// Adds the prefix only, not the application header. A null or empty body leaves the 12-byte prefix
// alone.
Bytes BuildMatchBody(int32_t roomId, int32_t deskId, int32_t userId, const uint8_t* body, int length) {
    Bytes out = zeroed(MATCH_PREFIX_SIZE);
    putI32(&out[0], roomId);
    putI32(&out[4], deskId);
    putI32(&out[8], userId);
    if (body && length > 0) out.insert(out.end(), body, body + length);
    return out;
}

Bytes EncodeDispatcherRequest(const std::string& packageName) {
    // 168 less the 4 header bytes is 164; BuildPayload puts the 4 back. The result is already a
    // full payload and must not be wrapped a second time.
    Bytes body = zeroed(DISPATCHER_REQUEST_SIZE - HEADER_SIZE);
    putText(&body[0], 64, packageName.c_str());
    putI32(&body[64], APP_NUMBER);
    return BuildPayload(MSG_DISPATCH, body.data(), static_cast<int>(body.size()));
}

Bytes EncodeLogin(const LoginFields& f) {
    Bytes body = zeroed(LOGIN_SIZE);
    putI32(&body[0], APP_NUMBER);
    putI32(&body[4], CLIENT_KIND);
    putI32(&body[8], f.type);
    // From here the text fields lie end to end, so each width fixes the next offset: 12 + 64 = 76,
    // 76 + 50 = 126, 126 + 50 = 176, 176 + 33 = 209, 209 + 67 = 276. Widening one moves all that
    // follow. Bytes 280 to 791 stay zero.
    putText(&body[12], 64, f.account.c_str());
    putText(&body[76], 50, f.password.c_str());
    putText(&body[126], 50, f.deviceId.c_str());
    putText(&body[176], 33, f.version.c_str());
    putText(&body[209], 67, f.packageName.c_str());
    putI32(&body[276], 0);
    return body;
}

Bytes EncodeQQProfile(const userInfo_qq& profile) {
    // The buffer must be the full record size, because write() fills it to the end.
    Bytes body = zeroed(userInfo_qq::SIZE);
    profile.write(body.data());
    return body;
}

Bytes EncodeWealthQuery(int32_t userId) {
    Bytes body = zeroed(52);
    putI32(&body[0], userId);
    return body;
}

// The queries made with APP_NUMBER put it first and the user id second, whereas buying and using
// goods start with the user id.
Bytes EncodeRoomQuery(int32_t userId) { return twoInts(56, APP_NUMBER, userId); }

Bytes EncodeEnterRoom(int32_t roomId, int32_t userId) { return twoInts(56, roomId, userId); }

Bytes EncodeShopGoodsQuery(int32_t userId) { return twoInts(56, APP_NUMBER, userId); }

Bytes EncodeOwnGoodsQuery(int32_t userId) { return twoInts(56, APP_NUMBER, userId); }

Bytes EncodeBuyGoods(int32_t userId, int32_t goodsId, int32_t buyKind) {
    Bytes body = twoInts(36, userId, goodsId);
    putI32(&body[8], buyKind);
    return body;
}

Bytes EncodeUseGoods(int32_t userId, int32_t goodsId) {
    Bytes body = twoInts(36, userId, goodsId);
    // The same layout as a purchase, with a constant 1 where the purchase has its kind.
    putI32(&body[8], 1);
    return body;
}

Bytes EncodeWealthChange(int32_t userId, int32_t gold, int32_t diamonds, int32_t kind) {
    Bytes body = twoInts(116, APP_NUMBER, userId);
    putI32(&body[8], gold);
    putI32(&body[12], diamonds);
    putI32(&body[16], kind);
    return body;
}

// The body is the same as the wealth query's; only the message id given to BuildPayload tells the
// two apart.
Bytes EncodeStateQuery(int32_t userId) { return EncodeWealthQuery(userId); }

bool DecodeAppHeader(const uint8_t* payload, int length, uint16_t* id) {
    if (!holds(payload, length, HEADER_SIZE) || payload[0] != 0 || payload[1] != 1) return false;
    if (id) *id = getU16(payload + 2);
    return true;
}

bool DecodeDispatcherReply(const uint8_t* reply, int length, DispatcherReply* out) {
    // The length must match exactly here, while the other decoders accept a longer body.
    if (length != DISPATCHER_REPLY_SIZE || !reply) return false;
    DispatcherReply r;
    std::memcpy(&r.address, reply + 4, 4);  // kept in network order, as the resolver gives it
    r.port = getU16(reply + 8);
    if (out) *out = r;
    return true;
}

bool DecodeLoginResult(const uint8_t* body, int length, user_back* out) {
    if (!holds(body, length, kLoginResultRead)) return false;
    uint8_t record[user_back::SIZE] = {};
    // user_back::read goes through all 772 bytes, so a shorter body is first copied into a zeroed
    // record: 300 bytes received leave the last 472 zero. A longer body is cut at the record size.
    std::memcpy(record, body, static_cast<size_t>(std::min<int>(length, user_back::SIZE)));
    const user_back result = user_back::read(record);
    // The user id picks the default head picture by its remainders.
    if (result.userId < 0) return false;
    if (out) *out = result;
    return true;
}

bool DecodeWealth(const uint8_t* body, int length, user_gamesinfo* out) {
    if (!holds(body, length, user_gamesinfo::SIZE)) return false;
    if (out) *out = user_gamesinfo::read(body);
    return true;
}

bool DecodeRooms(const uint8_t* body, int length, std::vector<room_info>* out) {
    return decodeList(body, length, out);
}

bool DecodeShopGoods(const uint8_t* body, int length, std::vector<goods_info>* out) {
    // Decoded into a local list, so that one unknown id refuses the whole message without changing
    // out.
    std::vector<goods_info> goods;
    if (!decodeList(body, length, &goods)) return false;
    for (const goods_info& g : goods)
        if (!IsKnownGoodsId(g.goodsId)) return false;
    if (out) *out = std::move(goods);
    return true;
}

bool DecodeOwnGoods(const uint8_t* body, int length, std::vector<goods_using_info>* out) {
    std::vector<goods_using_info> goods;
    if (!decodeList(body, length, &goods)) return false;
    for (const goods_using_info& g : goods)
        if (!IsKnownGoodsId(g.goodsId)) return false;
    if (out) *out = std::move(goods);
    return true;
}

bool DecodeDeskPlayers(const uint8_t* body, int length, std::vector<player_info>* out) {
    std::vector<player_info> players;
    // More than four records are refused before any seat is looked at.
    if (!decodeList(body, length, &players) || players.size() > SEATS) return false;
    for (const player_info& p : players)
        if (p.seat < 0 || p.seat >= SEATS) return false;
    if (out) *out = std::move(players);
    return true;
}

bool DecodeDeskEntered(const uint8_t* body, int length, DeskEntered* out) {
    if (!holds(body, length, kDeskEnteredSize)) return false;
    DeskEntered r;
    r.roomId = getI32(body);
    r.deskId = getI32(body + 4);
    r.creatorId = getI32(body + 8);
    std::memcpy(r.enterKey, body + 12, 6);
    // The key arrives as 6 bytes with no terminator; the seventh makes it a C string.
    r.enterKey[6] = '\0';
    if (out) *out = r;
    return true;
}

bool DecodeServerDate(const uint8_t* body, int length, ServerDate* out) {
    if (!holds(body, length, kServerDateSize)) return false;
    ServerDate r;
    // The order is day, month, year, after 12 bytes that are skipped.
    r.day = getI32(body + 12);
    r.month = getI32(body + 16);
    r.year = getI32(body + 20);
    if (!validMonthDay(r.month, r.day)) return false;
    if (out) *out = r;
    return true;
}

bool DecodeGoodsResult(const uint8_t* body, int length, GoodsResult* out) {
    if (!holds(body, length, kGoodsResultSize)) return false;
    GoodsResult r;
    r.goodsId = getI32(body + 4);
    // A non-zero result still decodes as true: the return value says the message was readable, not
    // that the purchase or use succeeded.
    r.result = getI32(body + 8);
    if (!IsKnownGoodsId(r.goodsId)) return false;
    if (out) *out = r;
    return true;
}

// Leaves userId at 0, since this form is not read for a user.
bool DecodeWealthPush(const uint8_t* body, int length, WealthPush* out) {
    if (!holds(body, length, kWealthPushSize)) return false;
    WealthPush r;
    r.gold = getI32(body + 8);
    r.diamonds = getI32(body + 12);
    r.thirdAmount = getI32(body + 16);
    if (out) *out = r;
    return true;
}

bool DecodeWealthPushForUser(const uint8_t* body, int length, WealthPush* out) {
    WealthPush r;
    if (!DecodeWealthPush(body, length, &r)) return false;
    // Set after the call, which overwrites the whole struct. The 20-byte check made there also
    // covers these 4 bytes.
    r.userId = getI32(body + 4);
    if (out) *out = r;
    return true;
}

bool DecodeUserState(const uint8_t* body, int length, UserState* out) {
    if (!holds(body, length, kUserStateSize)) return false;
    UserState r;
    r.roomId = getI32(body + 8);
    // Taken as it came, negative values included, as they have a meaning to the caller.
    r.state = getI32(body + 12);
    if (out) *out = r;
    return true;
}

}  // namespace NetFlyProtocol
