#pragma once
// The game server's messages outside a match, as bytes: the dispatcher exchange, the
// application header, the in-match prefix, and the bodies both ways. Nothing here sends or
// stores anything; the message manager does.
//
// Every body the client sends is zero-filled before its fields are written. Every decoder
// takes the peer's bytes as they came and answers false, reading nothing, when the body is
// shorter than the fields it reads or carries a value that would index out of range; the
// caller drops such a message.
#include <cstdint>
#include <string>
#include <vector>

#include "netfly/NetFlyRecords.h"

namespace NetFlyProtocol {

using Bytes = std::vector<uint8_t>;

enum MsgId : uint16_t {
    MSG_DISPATCH = 0x1010,          // C, to the dispatcher only
    MSG_DESK_JOIN = 0x4010,         // S
    MSG_DESK_PLAYERS = 0x4011,      // S, the receiving player first
    MSG_DESK_LEAVE = 0x4020,        // C
    MSG_DESK_LEFT = 0x4021,         // S
    MSG_GAME_START = 0x9023,        // S
    MSG_TURN_START = 0x9025,        // S
    MSG_MOVE_CHOICE = 0x9026,       // C
    MSG_MOVE_RELAY = 0x9027,        // S
    MSG_MOVE_DONE = 0x9028,         // C
    MSG_DIE_ROLLED = 0x9029,        // C and S
    MSG_PLAYER_RESULT = 0x9037,     // S
    MSG_PLAY_AGAIN = 0x9042,        // C and S
    MSG_TURN_TIMEOUT = 0x9045,      // S
    MSG_SNAPSHOT = 0x9050,          // S
    MSG_LOOKS = 0x9060,             // C and S
    MSG_ALL_LOOKS = 0x9061,         // S
    MSG_POSITION_CHECK = 0x9072,    // C
    MSG_RESYNC = 0x9073,            // S
    MSG_GOLD_CHECK = 0x9074,        // C
    MSG_GOLD_BY_COLOUR = 0x9075,    // S
    MSG_QQ_PROFILE = 0xA010,        // C
    MSG_WEALTH_QUERY = 0xA020,      // C
    MSG_WEALTH = 0xA021,            // S
    MSG_ROOMS = 0xA030,             // C query, S list
    MSG_ENTER_ROOM = 0xA040,        // C
    MSG_ROOM_ENTERED = 0xA041,      // S, no body read
    MSG_DESK_ENTERED = 0xA111,      // S
    MSG_DESK_ENTERED_TOO = 0xA121,  // S, as 0xA111
    MSG_SERVER_DATE = 0xA131,       // S
    MSG_SHOP_GOODS_QUERY = 0xA200,  // C
    MSG_SHOP_GOODS = 0xA201,        // S
    MSG_OWN_GOODS_QUERY = 0xA20A,   // C
    MSG_OWN_GOODS = 0xA20B,         // S
    MSG_BUY_GOODS = 0xA210,         // C
    MSG_BUY_RESULT = 0xA211,        // S
    MSG_USE_GOODS = 0xA220,         // C
    MSG_USE_RESULT = 0xA221,        // S
    MSG_LOGIN = 0xB010,             // C
    MSG_LOGIN_OK = 0xB011,          // S
    MSG_LOGIN_REFUSED_FIRST = 0xB012,  // S, 0xB012 to 0xB014, no body read
    MSG_LOGIN_REFUSED_LAST = 0xB014,
    MSG_WEALTH_CHANGE = 0xB030,         // C
    MSG_WEALTH_CHANGE_DONE = 0xB031,    // S, no body read
    MSG_WEALTH_CHANGE_REFUSED = 0xB032, // S, no body read
    MSG_WEALTH_PUSH = 0xB038,           // S
    MSG_WEALTH_PUSH_USER = 0xB039,      // S
    MSG_HEARTBEAT = 0xB070,             // C and S, empty
    MSG_STATE_QUERY = 0xB080,           // C
    MSG_USER_STATE = 0xB081,            // S
};

enum {
    APP_NUMBER = 11,
    CLIENT_KIND = 3,
    HEADER_SIZE = 4,
    MATCH_PREFIX_SIZE = 12,
    DISPATCHER_REQUEST_SIZE = 168,  // header included
    DISPATCHER_REPLY_SIZE = 16,
    LOGIN_SIZE = 792,
    LOGIN_GUEST = 0,
    LOGIN_QQ = 1,
    BUY_STARTING_ARTICLE = 1,
    BUY_IN_SHOP = 2,
    WEALTH_RELIEF = 0,
    WEALTH_REWARD = 1,
    SEATS = 4,
    GOODS_PER_TYPE = 30,
    GOODS_TYPES = 5,  // the store's slots of goods in use
};

// ---- to the server ----

// The application header (0, 1, id) followed by the body.
Bytes BuildPayload(uint16_t id, const uint8_t* body, int length);
// The in-match prefix (room entered, current desk, user id) followed by the body.
Bytes BuildMatchBody(int32_t roomId, int32_t deskId, int32_t userId, const uint8_t* body, int length);

// The whole 168-byte request payload of the dispatcher.
Bytes EncodeDispatcherRequest(const std::string& packageName);

struct LoginFields {
    int32_t type = LOGIN_GUEST;
    std::string account;   // "qq_" + openid for QQ; empty for a guest
    std::string password;  // the fixed login password for QQ; empty for a guest
    std::string deviceId;
    std::string version;  // "A" + the app's version name
    std::string packageName;
};
Bytes EncodeLogin(const LoginFields& fields);

Bytes EncodeQQProfile(const userInfo_qq& profile);                       // 0xA010
Bytes EncodeWealthQuery(int32_t userId);                                 // 0xA020
Bytes EncodeRoomQuery(int32_t userId);                                   // 0xA030
Bytes EncodeEnterRoom(int32_t roomId, int32_t userId);                   // 0xA040
Bytes EncodeShopGoodsQuery(int32_t userId);                              // 0xA200
Bytes EncodeOwnGoodsQuery(int32_t userId);                               // 0xA20A
Bytes EncodeBuyGoods(int32_t userId, int32_t goodsId, int32_t buyKind);  // 0xA210
Bytes EncodeUseGoods(int32_t userId, int32_t goodsId);                   // 0xA220
Bytes EncodeWealthChange(int32_t userId, int32_t gold, int32_t diamonds, int32_t kind);  // 0xB030
Bytes EncodeStateQuery(int32_t userId);                                  // 0xB080

// ---- from the server ----

// The id of a received payload whose header is 0, 1 and which holds at least the header;
// false for anything else, which is dropped unread.
bool DecodeAppHeader(const uint8_t* payload, int length, uint16_t* id);

struct DispatcherReply {
    uint32_t address = 0;  // IPv4, network order
    uint16_t port = 0;
};
// Only a reply of exactly 16 bytes names a game server.
bool DecodeDispatcherReply(const uint8_t* reply, int length, DispatcherReply* out);

// The user id must not be negative.
bool DecodeLoginResult(const uint8_t* body, int length, user_back* out);     // 0xB011
bool DecodeWealth(const uint8_t* body, int length, user_gamesinfo* out);     // 0xA021
// Record lists: length / record size records, a trailing partial record ignored.
bool DecodeRooms(const uint8_t* body, int length, std::vector<room_info>* out);               // 0xA030
bool DecodeShopGoods(const uint8_t* body, int length, std::vector<goods_info>* out);          // 0xA201
bool DecodeOwnGoods(const uint8_t* body, int length, std::vector<goods_using_info>* out);     // 0xA20B
// The players at a desk (0x4011); every seat must be 0 to 3.
bool DecodeDeskPlayers(const uint8_t* body, int length, std::vector<player_info>* out);

struct DeskEntered {  // 0xA111, 0xA121
    int32_t roomId = 0;
    int32_t deskId = 0;
    int32_t creatorId = 0;
    char enterKey[7] = {};
};
bool DecodeDeskEntered(const uint8_t* body, int length, DeskEntered* out);

struct ServerDate {  // 0xA131
    int32_t day = 0;
    int32_t month = 0;  // 1 to 12
    int32_t year = 0;
};
bool DecodeServerDate(const uint8_t* body, int length, ServerDate* out);

struct GoodsResult {  // 0xA211, 0xA221
    int32_t goodsId = 0;
    int32_t result = 0;  // 0: bought / in use
};
bool DecodeGoodsResult(const uint8_t* body, int length, GoodsResult* out);

struct WealthPush {  // 0xB038, 0xB039
    int32_t userId = 0;  // 0xB039 only
    int32_t gold = 0;
    int32_t diamonds = 0;
    int32_t thirdAmount = 0;
};
bool DecodeWealthPush(const uint8_t* body, int length, WealthPush* out);
bool DecodeWealthPushForUser(const uint8_t* body, int length, WealthPush* out);

struct UserState {  // 0xB081
    int32_t roomId = 0;
    int32_t state = 0;  // below 0 unknown user, 0 or more known, 2 or more in a running match
};
bool DecodeUserState(const uint8_t* body, int length, UserState* out);

// Whether a goods id from the peer names a type the store keeps.
bool IsKnownGoodsId(int32_t goodsId);

}  // namespace NetFlyProtocol
