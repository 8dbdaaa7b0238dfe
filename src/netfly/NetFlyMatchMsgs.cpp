/*
 * Turns desk and match messages between byte bodies and plain structs, holding no state. Encoders
 * write each value at a fixed offset into a zeroed vector of the full size, so bytes without a
 * field go out as zero. Decoders check the length once, up to the furthest byte they read, and
 * write to the caller only after that, so a failed decode leaves the output as it was. Apart from
 * the gold array, the output may be null, which makes the call a bare check.
 */
#include "netfly/NetFlyMatchMsgs.h"

#include <cstring>

#include "netfly/WireBytes.h"

namespace NetFlyMatchMsgs {

using wire::getI32;
using wire::putI32;

namespace {

bool holds(const uint8_t* body, int length, int need) { return need == 0 || (body && length >= need); }

// Sign-extends, so a wire byte of 0xFF reads as -1, the value the structs start with for no
// colour.
int8_t sbyte(const uint8_t* p) { return static_cast<int8_t>(*p); }

}  // namespace

bool Plane_move_info::playable() const {
    // The unsigned casts fold two bounds into one test: -1 becomes 4294967295 and fails. A plane
    // of NO_MOVE (255) or THIRD_SIX (254) fails as well.
    return die >= 1 && die <= 6 && static_cast<uint32_t>(colour) < 4 && static_cast<uint32_t>(plane) < 4;
}

Bytes EncodeLeaveDesk(int32_t userId, int32_t roomId, int32_t deskId) {
    Bytes b(LEAVE_DESK_SIZE, 0);
    putI32(&b[0], userId);
    putI32(&b[4], roomId);
    putI32(&b[8], deskId);
    return b;
}

Bytes EncodeMoveChoice(uint8_t plane, uint8_t action) {
    Bytes b(MOVE_CHOICE_SIZE, 0);
    b[0] = plane;
    b[1] = action;
    return b;
}

Bytes EncodeOwnLooks(const OwnLooks& looks) {
    Bytes b(OWN_LOOKS_SIZE, 0);
    putI32(&b[0], looks.lastColour);
    putI32(&b[4], looks.gamesWithColour);
    putI32(&b[8], looks.planeSkin);
    putI32(&b[12], looks.headPicture);
    putI32(&b[16], looks.headFrame);
    putI32(&b[20], looks.diceSkin);
    return b;
}

Bytes EncodePositionCheck(const uint8_t position[4][4], const int32_t strikes[4]) {
    Bytes b(POSITION_CHECK_SIZE, 0);
    // Rows are colours: colour 2, plane 1 lands on byte 4 * 2 + 1 = 9, and that colour's strikes
    // on bytes 24 to 27. Bytes 32 to 39 stay zero.
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) b[4 * c + p] = position[c][p];
    for (int c = 0; c < 4; ++c) putI32(&b[16 + 4 * c], strikes[c]);
    return b;
}

Bytes EncodeGoldCheck(const int32_t gold[4]) {
    Bytes b(GOLD_CHECK_SIZE, 0);
    for (int c = 0; c < 4; ++c) putI32(&b[4 * c], gold[c]);
    return b;
}

bool DecodeGameStart(const uint8_t* body, int length, GameStart* out) {
    // The last field starts at 72 and takes four bytes, hence 76. Bytes 5 to 7, between colours
    // and skins, are skipped.
    if (!holds(body, length, 76)) return false;
    GameStart g;
    g.playerCount = sbyte(body);
    for (int s = 0; s < 4; ++s) {
        g.colour[s] = sbyte(body + 1 + s);
        g.planeSkin[s] = getI32(body + 8 + 4 * s);
        g.headPicture[s] = getI32(body + 24 + 4 * s);
        g.headFrame[s] = getI32(body + 40 + 4 * s);
        g.diceSkin[s] = getI32(body + 56 + 4 * s);
    }
    g.entryFee = getI32(body + 72);
    if (out) *out = g;
    return true;
}

bool DecodeTurnStart(const uint8_t* body, int length, TurnStart* out) {
    if (!holds(body, length, 3)) return false;
    TurnStart t;
    t.colour = sbyte(body);
    t.die = sbyte(body + 1);
    t.secondsLeft = sbyte(body + 2);
    if (out) *out = t;
    return true;
}

bool DecodeTimeoutTurn(const uint8_t* body, int length, TurnStart* out) {
    if (!holds(body, length, 4)) return false;
    TurnStart t;
    t.colour = sbyte(body);
    t.die = sbyte(body + 1);
    // Byte 2 is not read here; the turn gets a fixed 16 seconds.
    t.secondsLeft = 16;
    t.timedOut = sbyte(body + 3);
    if (out) *out = t;
    return true;
}

bool DecodeMoveRelay(const uint8_t* body, int length, MoveRelay* out) {
    if (!holds(body, length, 21)) return false;
    MoveRelay m;
    m.colour = sbyte(body);
    // Plane and action stay unsigned, unlike the colour: sign extension would turn 0xFF into -1,
    // which no longer equals NO_MOVE.
    m.plane = body[1];
    m.action = body[2];
    for (int c = 0; c < 4; ++c) m.counters[c] = getI32(body + 4 + 4 * c);
    m.die = sbyte(body + 20);
    if (out) *out = m;
    return true;
}

bool DecodePlayerResult(const uint8_t* body, int length, PlayerResult* out) {
    if (!holds(body, length, PLAYER_RESULT_SIZE)) return false;
    PlayerResult r;
    std::memcpy(r.raw, body, PLAYER_RESULT_SIZE);
    r.kind = getI32(body + 96);
    r.colour = getI32(body + 104);
    for (int k = 0; k < 4; ++k) {
        const int32_t c = getI32(body + 108 + 4 * k);
        // Kind and colour above get no such range test, so a caller must check the colour before
        // indexing with it.
        r.order[k] = (c >= 0 && c < 4) ? c : -1;
    }
    if (out) *out = r;
    return true;
}

bool DecodeUserId(const uint8_t* body, int length, int32_t* userId) {
    if (!holds(body, length, 4)) return false;
    if (userId) *userId = getI32(body);
    return true;
}

bool DecodeResync(const uint8_t* body, int length, Resync* out) {
    if (!holds(body, length, 40)) return false;
    Resync r;
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) r.position[c][p] = body[4 * c + p];
    r.colour = getI32(body + 32);
    r.die = getI32(body + 36);
    if (out) *out = r;
    return true;
}

bool DecodeGoldByColour(const uint8_t* body, int length, int32_t gold[4]) {
    if (!holds(body, length, 16)) return false;
    for (int c = 0; c < 4; ++c) gold[c] = getI32(body + 4 * c);
    return true;
}

bool DecodeSnapshot(const uint8_t* body, int length, call_recome_gameInfo* out) {
    if (!holds(body, length, SNAPSHOT_SIZE)) return false;
    call_recome_gameInfo s;
    // The copy relies on the struct being packed to the wire layout; moving a field breaks it and
    // the offsets below. The order bytes stay raw, so an empty place is 0xFF here, not the -1 of
    // PlayerResult.
    std::memcpy(&s, body, SNAPSHOT_SIZE);
    // The ints are little-endian on the wire whatever the host's order.
    for (int i = 0; i < 4; ++i) {
        s.planeSkin[i] = getI32(body + 136 + 4 * i);
        s.headFrame[i] = getI32(body + 152 + 4 * i);
        s.diceSkin[i] = getI32(body + 168 + 4 * i);
    }
    if (out) *out = s;
    return true;
}

bool DecodeLooks(const uint8_t* body, int length, Looks* out) {
    if (!holds(body, length, 16)) return false;
    Looks l;
    l.userId = getI32(body);
    l.headPicture = getI32(body + 4);
    l.headFrame = getI32(body + 8);
    l.diceSkin = getI32(body + 12);
    if (out) *out = l;
    return true;
}

bool DecodeAllLooks(const uint8_t* body, int length, AllLooks* out) {
    if (!holds(body, length, 24)) return false;
    AllLooks l;
    for (int s = 0; s < 4; ++s) {
        l.headPicture[s] = sbyte(body + s);
        l.headFrame[s] = sbyte(body + 4 + s);
        l.userId[s] = getI32(body + 8 + 4 * s);
    }
    if (out) *out = l;
    return true;
}

bool DecodeUserStateAt12(const uint8_t* body, int length, int32_t* state) {
    if (!holds(body, length, 16)) return false;
    if (state) *state = getI32(body + 12);
    return true;
}

bool DecodeJoin(const uint8_t* body, int length, player_info* out) {
    if (!holds(body, length, player_info::SIZE)) return false;
    player_info p = player_info::read(body);
    // A seat outside 0 to 3 fails the whole join, so after true the seat can index a four-seat
    // array.
    if (p.seat < 0 || p.seat >= 4) return false;
    if (out) *out = p;
    return true;
}

}  // namespace NetFlyMatchMsgs
