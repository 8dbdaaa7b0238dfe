// Every decoder of the game server's messages.
#include <vector>

#include "FuzzSupport.h"
#include "netfly/NetFlyProtocol.h"

using namespace NetFlyProtocol;

// Hands the same bytes to each decoder in turn and ignores the results, so a message refused by
// one still reaches the rest. The outputs are locals, made anew for each input, so no decoded
// value carries over to the next. The second wealth push decode starts from what the first left in
// push.
FUZZ_TARGET {
    fuzz::SetUp();
    const int n = static_cast<int>(size);
    uint16_t id = 0;
    DecodeAppHeader(data, n, &id);
    DispatcherReply dispatcher;
    DecodeDispatcherReply(data, n, &dispatcher);
    user_back login;
    DecodeLoginResult(data, n, &login);
    user_gamesinfo wealth;
    DecodeWealth(data, n, &wealth);
    std::vector<room_info> rooms;
    DecodeRooms(data, n, &rooms);
    std::vector<goods_info> shop;
    DecodeShopGoods(data, n, &shop);
    std::vector<goods_using_info> own;
    DecodeOwnGoods(data, n, &own);
    std::vector<player_info> players;
    DecodeDeskPlayers(data, n, &players);
    DeskEntered desk;
    DecodeDeskEntered(data, n, &desk);
    ServerDate date;
    DecodeServerDate(data, n, &date);
    GoodsResult goods;
    DecodeGoodsResult(data, n, &goods);
    WealthPush push;
    DecodeWealthPush(data, n, &push);
    DecodeWealthPushForUser(data, n, &push);
    UserState state;
    DecodeUserState(data, n, &state);
    return 0;
}
