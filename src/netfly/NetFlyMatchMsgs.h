#pragma once
// The bodies of the desk and match messages, both ways, as bytes. Bodies to the server are
// zero-filled before their fields go in (the in-match prefix is added by the sender). Every
// decoder answers false, reading nothing, when the body is shorter than the fields it reads;
// a colour, seat or plane the peer sends is not trusted here but checked where it is used.
#include <cstdint>
#include <vector>

#include "netfly/NetFlyRecords.h"

namespace NetFlyMatchMsgs {

using Bytes = std::vector<uint8_t>;

enum {
    LEAVE_DESK_SIZE = 92,
    MOVE_CHOICE_SIZE = 52,
    OWN_LOOKS_SIZE = 72,
    POSITION_CHECK_SIZE = 40,
    GOLD_CHECK_SIZE = 16,
    PLAYER_RESULT_SIZE = 204,
    SNAPSHOT_SIZE = 184,
    NO_MOVE = 0xFF,
    THIRD_SIX = 0xFE,
};

#pragma pack(push, 1)
// The snapshot of a running match (0x9050), as it lies on the wire.
struct call_recome_gameInfo {
    uint8_t unread0[96];
    int8_t playerCount;
    int8_t colour[4];        // by seat
    int8_t headPicture[4];   // by seat
    uint8_t position[4][4];  // by colour, then plane
    int8_t secondsLeft;
    int8_t timeouts[4];      // by seat
    int8_t strikes[4];
    uint8_t order[4];        // colours in finishing order, 0xFF for an empty place
    uint8_t unread134[2];
    int32_t planeSkin[4];    // by seat
    int32_t headFrame[4];
    int32_t diceSkin[4];
};
#pragma pack(pop)
static_assert(sizeof(call_recome_gameInfo) == SNAPSHOT_SIZE, "the snapshot is 184 bytes");

// A relayed move waiting its turn on screen.
struct Plane_move_info {
    int32_t die;
    int32_t colour;
    int32_t plane;
    int32_t action;

    // Die 1..6, colour and plane 0..3.
    bool playable() const;
};
static_assert(sizeof(Plane_move_info) == 16, "four ints");

// ---- to the server ----
Bytes EncodeLeaveDesk(int32_t userId, int32_t roomId, int32_t deskId);  // 0x4020, bare
Bytes EncodeMoveChoice(uint8_t plane, uint8_t action);                  // 0x9026
struct OwnLooks {
    int32_t lastColour = -1;
    int32_t gamesWithColour = 0;
    int32_t planeSkin = 0;
    int32_t headPicture = 0;
    int32_t headFrame = 0;
    int32_t diceSkin = 0;
};
Bytes EncodeOwnLooks(const OwnLooks& looks);                             // 0x9060
Bytes EncodePositionCheck(const uint8_t position[4][4], const int32_t strikes[4]);  // 0x9072
Bytes EncodeGoldCheck(const int32_t gold[4]);                            // 0x9074

// ---- from the server ----
struct GameStart {  // 0x9023
    int32_t playerCount = 0;
    int32_t colour[4] = {-1, -1, -1, -1};  // by seat
    int32_t planeSkin[4] = {};
    int32_t headPicture[4] = {};
    int32_t headFrame[4] = {};
    int32_t diceSkin[4] = {};
    int32_t entryFee = 0;
};
bool DecodeGameStart(const uint8_t* body, int length, GameStart* out);

struct TurnStart {  // 0x9025, 0x9045
    int32_t colour = -1;
    int32_t die = 0;
    int32_t secondsLeft = 16;
    int32_t timedOut = -1;  // 0x9045 only
};
bool DecodeTurnStart(const uint8_t* body, int length, TurnStart* out);
bool DecodeTimeoutTurn(const uint8_t* body, int length, TurnStart* out);

struct MoveRelay {  // 0x9027
    int32_t colour = -1;
    int32_t plane = NO_MOVE;  // THIRD_SIX and NO_MOVE: no move
    int32_t action = 0;
    int32_t counters[4] = {};
    int32_t die = 0;
};
bool DecodeMoveRelay(const uint8_t* body, int length, MoveRelay* out);

struct PlayerResult {  // 0x9037
    uint8_t raw[PLAYER_RESULT_SIZE] = {};
    int32_t kind = 0;  // 1 finished, 2 out
    int32_t colour = -1;
    int32_t order[4] = {-1, -1, -1, -1};  // a value outside 0..3 is an empty place, read as -1
};
bool DecodePlayerResult(const uint8_t* body, int length, PlayerResult* out);

bool DecodeUserId(const uint8_t* body, int length, int32_t* userId);  // 0x4021, 0x9042

struct Resync {  // 0x9073
    uint8_t position[4][4] = {};
    int32_t colour = -1;
    int32_t die = 0;
};
bool DecodeResync(const uint8_t* body, int length, Resync* out);

bool DecodeGoldByColour(const uint8_t* body, int length, int32_t gold[4]);  // 0x9075
bool DecodeSnapshot(const uint8_t* body, int length, call_recome_gameInfo* out);

struct Looks {  // 0x9060
    int32_t userId = 0;
    int32_t headPicture = 0;
    int32_t headFrame = 0;
    int32_t diceSkin = 0;
};
bool DecodeLooks(const uint8_t* body, int length, Looks* out);
struct AllLooks {  // 0x9061
    int32_t headPicture[4] = {};
    int32_t headFrame[4] = {};
    int32_t userId[4] = {};
};
bool DecodeAllLooks(const uint8_t* body, int length, AllLooks* out);

// The user state of 0xB081 (at 12).
bool DecodeUserStateAt12(const uint8_t* body, int length, int32_t* state);

// A single player_info (0x4010).
bool DecodeJoin(const uint8_t* body, int length, player_info* out);

}  // namespace NetFlyMatchMsgs
