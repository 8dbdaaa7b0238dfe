/*
 * Holds the built-in item records and works out what the next use costs and whether it is allowed.
 */
#include "blocks/common/GameItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "blocks/common/TetrisTexts.h"
#include "common/QuenzilCommon.h"

GAME_ITEM GAME_ITEM_MAGICCOLOR = {"magiccolor", "", "", "", 20, GAME_ITEM_STEP_DOUBLE, "item_ico_magic.png"};
GAME_ITEM GAME_ITEM_LUCKY = {"lucky", "", "", "", 50, GAME_ITEM_STEP_DOUBLE, "item_ico_lucky.png"};
GAME_ITEM GAME_ITEM_REFRESH = {"refresh", "", "", "", 20, 20, "item_ico_refresh.png"};
GAME_ITEM GAME_ITEM_UNDO = {"undo", "", "", "", 10, 0, "item_ico_undo.png"};
GAME_ITEM GAME_ITEM_BREAK = {"dart", "", "", "", 10, 10, "item_ico_break.png"};
GAME_ITEM GAME_ITEM_RETRY = {"retry", "", "", "", 100, 0, ""};

// Prices saturate: a use count from a damaged save must not wrap a price round to a gift.
int GetItemPrice(GAME_ITEM item, int uses) {
    // Three earlier uses make magiccolor cost 20 * 8 = 160 and refresh 20 + 20 * 3 = 80. Working
    // in double lets a huge count go past int, even to infinity, before the clamp below; a
    // negative result becomes 0.
    const double price = item.priceStep == GAME_ITEM_STEP_DOUBLE
                             ? item.basePrice * std::pow(2.0, uses)
                             : static_cast<double>(item.basePrice) + static_cast<double>(item.priceStep) * uses;
    return static_cast<int>(std::max(0.0, std::min(price, static_cast<double>(INT_MAX))));
}

int CheckGameItemUse(GAME_ITEM item, int uses, int limit) {
    // With a limit of 3, uses 0 to 2 pass and 3 is refused.
    if (uses < limit) return 1;
    if (item.key != "retry") quenzil::common::showToast(Ln_BeyondTimes);
    return 0;
}
