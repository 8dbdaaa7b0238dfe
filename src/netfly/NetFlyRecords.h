#pragma once
// The game server's fixed-size records, as the client keeps them. Each is a packed struct of
// the record's exact layout; read() takes the record's bytes field by field in little-endian
// order (the bytes the client does not read are kept as they came), write() gives them back.
// read() needs SIZE bytes: callers check a body's length first (NetFlyProtocol).
#include <cstdint>

#pragma pack(push, 1)

// The login result.
struct user_back {
    enum { SIZE = 772 };
    int32_t userId = 0;
    char nickname[64] = {};
    uint8_t gender = 0;  // non-zero: male
    char text69[64] = {};
    uint8_t unread133[3] = {};
    int64_t thirdAmount = 0;
    int64_t gold = 0;      // from the wealth reply, not the login reply
    int64_t diamonds = 0;  // likewise
    char text160[64] = {};
    int32_t realNameState = 0;
    uint8_t unread228[8] = {};
    char serviceQQ[24] = {};  // the customer-service QQ number
    uint8_t unread260[512] = {};

    static user_back read(const uint8_t* p);
    void write(uint8_t* p) const;
};

// A QQ profile.
struct userInfo_qq {
    enum { SIZE = 648 };
    int32_t userId = 0;
    char openid[64] = {};  // "qq_" + openid for a QQ login
    uint8_t gender = 0;    // 1: "男"
    char nickname[64] = {};
    char headUrl[128] = {};
    char province[64] = {};
    char city[64] = {};
    uint8_t unused389[259] = {};

    static userInfo_qq read(const uint8_t* p);
    void write(uint8_t* p) const;
};

// Wealth.
struct user_gamesinfo {
    enum { SIZE = 144 };
    uint8_t unread0[8] = {};
    int64_t thirdAmount = 0;
    int64_t gold = 0;
    int64_t diamonds = 0;
    uint8_t unread32[112] = {};

    static user_gamesinfo read(const uint8_t* p);
    void write(uint8_t* p) const;
};

struct room_info {
    enum { SIZE = 304 };
    uint8_t unread0[4] = {};
    int32_t roomId = 0;  // 110 classic, 111 fight, 112 Ludo, 113 a fourth button
    uint8_t unread8[8] = {};
    int32_t players = 0;
    uint8_t unread20[20] = {};
    int32_t points = 0;  // shown on the room button
    uint8_t unread44[260] = {};

    static room_info read(const uint8_t* p);
    void write(uint8_t* p) const;
};

// A shop article.
struct goods_info {
    enum { SIZE = 108 };
    int32_t goodsId = 0;  // / 30: the type; % 30: the number within it
    uint8_t unread4[4] = {};
    int32_t currency = 0;  // 1 gold, 2 diamonds
    uint8_t unread12[8] = {};
    int32_t price = 0;  // in that currency
    uint8_t unread24[4] = {};
    int32_t goldPrice = 0;
    uint8_t unread32[76] = {};

    static goods_info read(const uint8_t* p);
    void write(uint8_t* p) const;
};

// An owned article.
struct goods_using_info {
    enum { SIZE = 44 };
    int32_t goodsId = 0;
    uint8_t unread4[4] = {};
    int8_t inUse = 0;  // 1: the one in use of its type
    uint8_t unread9[35] = {};

    static goods_using_info read(const uint8_t* p);
    void write(uint8_t* p) const;
};

// A player at a desk.
struct player_info {
    enum { SIZE = 364 };
    int32_t userId = 0;
    uint8_t unread4[4] = {};
    int64_t thirdAmount = 0;
    uint8_t unread16[16] = {};
    int32_t deskId = 0;
    int32_t seat = 0;  // 0 to 3
    int64_t gold = 0;
    int64_t diamonds = 0;
    uint8_t unread56[1] = {};
    char nickname[64] = {};
    char headUrl[128] = {};  // empty for a guest
    uint8_t unread249[115] = {};

    static player_info read(const uint8_t* p);
    void write(uint8_t* p) const;
};

#pragma pack(pop)

static_assert(sizeof(user_back) == user_back::SIZE, "user_back is 772 bytes");
static_assert(sizeof(userInfo_qq) == userInfo_qq::SIZE, "userInfo_qq is 648 bytes");
static_assert(sizeof(user_gamesinfo) == user_gamesinfo::SIZE, "user_gamesinfo is 144 bytes");
static_assert(sizeof(room_info) == room_info::SIZE, "room_info is 304 bytes");
static_assert(sizeof(goods_info) == goods_info::SIZE, "goods_info is 108 bytes");
static_assert(sizeof(goods_using_info) == goods_using_info::SIZE, "goods_using_info is 44 bytes");
static_assert(sizeof(player_info) == player_info::SIZE, "player_info is 364 bytes");
