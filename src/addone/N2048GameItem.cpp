/*
 * Holds the item records and the sums done on them: next price, use limit, press counter and
 * end-of-game gold. Price and limit work purely from the use count the caller passes in, so the
 * caller keeps that count per item. The press counter lives in the settings store, and the reward
 * depends on the running mode record.
 */
#include "addone/N2048GameItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "addone/N2048GameSetMode.h"
#include "engine/UserDefault.h"

namespace {

const char* const kNote = "注：分享游戏，给好评，赢取免费金币\r\n（点击查看详情）";
const char* const kUseCountKey = "BuyItemCount";

}  // namespace

N2048_GAME_ITEM GAME_ITEM_PAUSETIME = {
    "pausetime", "暂停", "说明：使用后，5个方块停止自动下落。一局游戏最多使用3次", kNote, 20, 0, ""};
N2048_GAME_ITEM GAME_ITEM_HALF = {
    "half", "变小", "说明：使用后，可以选择一个大于2的方块，将其数字减半。一局游戏最多使用3次", kNote, 50, 50, ""};
N2048_GAME_ITEM N2048_GAME_ITEM_UNDO = {
    "undo", "悔步", "说明：使用后，将回退到上一步，不能连续悔步。一局游戏最多使用3次", kNote, 5, 0, ""};
N2048_GAME_ITEM N2048_GAME_ITEM_MAGICCOLOR = {
    "magiccolor", "变化", "将所选的数字变换为指定的数字。一局游戏最多使用3次。", kNote, 40, 0, ""};
N2048_GAME_ITEM N2048_GAME_ITEM_BREAK = {"break", "锤子", "直接消除某个数字。一局游戏最多使用3次", kNote, 20, 10, ""};
N2048_GAME_ITEM N2048_GAME_ITEM_REFRESH = {"refresh", "重排", "重新排列当前数字，一局游戏最多使用3次", kNote, 40,
                                           0,         ""};

// Prices saturate rather than wrap round for a use count from a damaged save.
int N2048_GetItemPrice(N2048_GAME_ITEM item, int uses) {
    // Compares key addresses, not text: a record with an equal key stored elsewhere would get the
    // linear price. Uses 0, 1, 2 give 20, 40, 80 for pause-time and 50, 100, 150 for half.
    const double price = item.key == GAME_ITEM_PAUSETIME.key
                             ? item.basePrice * std::pow(2.0, uses)
                             : static_cast<double>(item.basePrice) + static_cast<double>(item.priceStep) * uses;
    // Clamping happens while still a double, because converting an out-of-range double to int is
    // undefined.
    return static_cast<int>(std::max(0.0, std::min(price, static_cast<double>(INT_MAX))));
}

// The same limit holds for every item: 0 to 2 earlier uses pass, 3 fails.
bool N2048_CheckGameItemUse(N2048_GAME_ITEM, int uses) { return uses < N2048_ITEM_USE_LIMIT; }

int N2048_getUseGameItemCount() { return engine::UserDefault::getInstance()->getIntegerForKey(kUseCountKey, 0); }

void N2048_updateUseGameItemCount(int n) {
    // Adds n to the stored count rather than replacing it.
    engine::UserDefault::getInstance()->setIntegerForKey(kUseCountKey, N2048_getUseGameItemCount() + n);
}

// Integer division drops the remainder: under id 11, a score of 1499 pays 2 and anything below 500
// pays nothing.
int N2048_calRewardGold(int score) {
    switch (N2048_CurGameSet.id) {
        case 1:
        case 5:
        case 6: return score / 1000;
        case 2:
        case 7: return score / 500;
        case 3:
        case 8: return score / 3000;
        case 4: return score / 2500;
        case 9:
        case 11: return score / 500;
        default: return score / 1000;
    }
}
