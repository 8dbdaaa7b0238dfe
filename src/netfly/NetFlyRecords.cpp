/*
 * Converts each server record between raw bytes and its struct, one field at a time. A record's
 * read and write use the same offsets, which follow from the field order and widths in the packed
 * struct, so a change to one field has to be made in the struct, in both functions and in every
 * later offset. Neither checks bounds: the pointer must cover the record's SIZE bytes, for reading
 * or for writing. Bytes without a known use are carried along raw, so they survive a read followed
 * by a write.
 */
#include "netfly/NetFlyRecords.h"

#include <cstring>

#include "netfly/WireBytes.h"

using namespace wire;

namespace {

// N comes from the array itself, so the number of bytes copied follows the field's declared size
// and cannot drift from it.
template <size_t N>
void getRaw(uint8_t (&field)[N], const uint8_t* p) {
    std::memcpy(field, p, N);
}

template <size_t N>
void putRaw(uint8_t* p, const uint8_t (&field)[N]) {
    std::memcpy(p, field, N);
}

}  // namespace

user_back user_back::read(const uint8_t* p) {
    user_back r;
    r.userId = getI32(p);
    getText(r.nickname, p + 4);
    r.gender = p[68];
    getText(r.text69, p + 69);
    // The one-byte gender at 68 puts the next text at 69 and its end at 133; these 3 bytes bring
    // the amounts to 136.
    getRaw(r.unread133, p + 133);
    r.thirdAmount = getI64(p + 136);
    r.gold = getI64(p + 144);
    r.diamonds = getI64(p + 152);
    getText(r.text160, p + 160);
    r.realNameState = getI32(p + 224);
    getRaw(r.unread228, p + 228);
    // Ends at 236 + 24 = 260, which is the minimum length DecodeLoginResult asks for; moving this
    // field means changing that constant too.
    getText(r.serviceQQ, p + 236);
    getRaw(r.unread260, p + 260);
    return r;
}

void user_back::write(uint8_t* p) const {
    putI32(p, userId);
    putText(p + 4, nickname);
    p[68] = gender;
    putText(p + 69, text69);
    putRaw(p + 133, unread133);
    putI64(p + 136, thirdAmount);
    putI64(p + 144, gold);
    putI64(p + 152, diamonds);
    putText(p + 160, text160);
    putI32(p + 224, realNameState);
    putRaw(p + 228, unread228);
    putText(p + 236, serviceQQ);
    // The last 512 bytes complete the record: 260 + 512 = 772.
    putRaw(p + 260, unread260);
}

userInfo_qq userInfo_qq::read(const uint8_t* p) {
    userInfo_qq r;
    r.userId = getI32(p);
    getText(r.openid, p + 4);
    r.gender = p[68];
    getText(r.nickname, p + 69);
    // Twice as wide as the texts around it: 133 + 128 = 261, where the province starts.
    getText(r.headUrl, p + 133);
    getText(r.province, p + 261);
    getText(r.city, p + 325);
    getRaw(r.unused389, p + 389);
    return r;
}

// EncodeQQProfile sends these bytes as the message body, so the offsets here are what the server
// receives.
void userInfo_qq::write(uint8_t* p) const {
    putI32(p, userId);
    putText(p + 4, openid);
    p[68] = gender;
    putText(p + 69, nickname);
    putText(p + 133, headUrl);
    putText(p + 261, province);
    putText(p + 325, city);
    putRaw(p + 389, unused389);
}

user_gamesinfo user_gamesinfo::read(const uint8_t* p) {
    user_gamesinfo r;
    getRaw(r.unread0, p);
    // The three amounts are 8 bytes each, at 8, 16 and 24, in the same order as in the login
    // record.
    r.thirdAmount = getI64(p + 8);
    r.gold = getI64(p + 16);
    r.diamonds = getI64(p + 24);
    getRaw(r.unread32, p + 32);
    return r;
}

void user_gamesinfo::write(uint8_t* p) const {
    putRaw(p, unread0);
    putI64(p + 8, thirdAmount);
    putI64(p + 16, gold);
    putI64(p + 24, diamonds);
    putRaw(p + 32, unread32);
}

room_info room_info::read(const uint8_t* p) {
    room_info r;
    getRaw(r.unread0, p);
    r.roomId = getI32(p + 4);
    getRaw(r.unread8, p + 8);
    // The fields in use are 4 bytes wide with raw gaps between them: this one ends at 20, and the
    // 20 bytes after it lead to the points at 40.
    r.players = getI32(p + 16);
    getRaw(r.unread20, p + 20);
    r.points = getI32(p + 40);
    getRaw(r.unread44, p + 44);
    return r;
}

void room_info::write(uint8_t* p) const {
    putRaw(p, unread0);
    putI32(p + 4, roomId);
    putRaw(p + 8, unread8);
    putI32(p + 16, players);
    putRaw(p + 20, unread20);
    putI32(p + 40, points);
    putRaw(p + 44, unread44);
}

goods_info goods_info::read(const uint8_t* p) {
    goods_info r;
    r.goodsId = getI32(p);
    getRaw(r.unread4, p + 4);
    r.currency = getI32(p + 8);
    getRaw(r.unread12, p + 12);
    r.price = getI32(p + 20);
    getRaw(r.unread24, p + 24);
    // Read apart from the price at 20, which is counted in the article's own currency.
    r.goldPrice = getI32(p + 28);
    getRaw(r.unread32, p + 32);
    return r;
}

void goods_info::write(uint8_t* p) const {
    putI32(p, goodsId);
    putRaw(p + 4, unread4);
    putI32(p + 8, currency);
    putRaw(p + 12, unread12);
    putI32(p + 20, price);
    putRaw(p + 24, unread24);
    putI32(p + 28, goldPrice);
    putRaw(p + 32, unread32);
}

goods_using_info goods_using_info::read(const uint8_t* p) {
    goods_using_info r;
    r.goodsId = getI32(p);
    getRaw(r.unread4, p + 4);
    // The cast keeps the sign, so a byte of 255 becomes -1; write() casts it back to 255.
    r.inUse = static_cast<int8_t>(p[8]);
    getRaw(r.unread9, p + 9);
    return r;
}

void goods_using_info::write(uint8_t* p) const {
    putI32(p, goodsId);
    putRaw(p + 4, unread4);
    p[8] = static_cast<uint8_t>(inUse);
    putRaw(p + 9, unread9);
}

player_info player_info::read(const uint8_t* p) {
    player_info r;
    r.userId = getI32(p);
    getRaw(r.unread4, p + 4);
    r.thirdAmount = getI64(p + 8);
    getRaw(r.unread16, p + 16);
    r.deskId = getI32(p + 32);
    r.seat = getI32(p + 36);
    r.gold = getI64(p + 40);
    r.diamonds = getI64(p + 48);
    // A single raw byte, which puts the nickname at the odd offset 57. From there 57 + 64 = 121
    // and 121 + 128 = 249.
    getRaw(r.unread56, p + 56);
    getText(r.nickname, p + 57);
    getText(r.headUrl, p + 121);
    getRaw(r.unread249, p + 249);
    return r;
}

void player_info::write(uint8_t* p) const {
    putI32(p, userId);
    putRaw(p + 4, unread4);
    putI64(p + 8, thirdAmount);
    putRaw(p + 16, unread16);
    putI32(p + 32, deskId);
    putI32(p + 36, seat);
    putI64(p + 40, gold);
    putI64(p + 48, diamonds);
    putRaw(p + 56, unread56);
    putText(p + 57, nickname);
    putText(p + 121, headUrl);
    // The closing 115 bytes bring the record to 249 + 115 = 364.
    putRaw(p + 249, unread249);
}
