/*
 * Checks how block-game items are priced by earlier uses, what their records hold, and when a
 * further use is refused. GetItemPrice is tested from a table of use counts, including ones large
 * enough to overflow an int. CheckGameItemUse is tested around its limit, with toasts counted from
 * the engine log, so the log is cleared before each count begins.
 */
#include <gtest/gtest.h>

#include <string>

#include <climits>

#include "blocks/common/GameItem.h"
#include "blocks/common/TetrisTexts.h"
#include "engine/Log.h"

// Magic colour doubles: 20 after 0 uses, 20 * 2^3 = 160 after 3. Refresh adds 20 a time: 20 + 3 *
// 20 = 80.
TEST(GameItemPrice, doublingStepAndPlainStepPriceTheNextUse) {
    struct Case {
        const GAME_ITEM& item;
        int uses;
        int price;
    } cases[] = {
        {GAME_ITEM_MAGICCOLOR, 0, 20},  {GAME_ITEM_MAGICCOLOR, 1, 40}, {GAME_ITEM_MAGICCOLOR, 3, 160},
        {GAME_ITEM_LUCKY, 2, 200},      {GAME_ITEM_REFRESH, 0, 20},    {GAME_ITEM_REFRESH, 3, 80},
        {GAME_ITEM_BREAK, 3, 40},       {GAME_ITEM_UNDO, 0, 10},       {GAME_ITEM_UNDO, 9, 10},
        {GAME_ITEM_RETRY, 0, 100},      {GAME_ITEM_RETRY, 5, 100},
        // Use counts from a damaged save saturate instead of wrapping round to a cheap price.
        {GAME_ITEM_MAGICCOLOR, 26, 1342177280}, {GAME_ITEM_MAGICCOLOR, 27, INT_MAX}, {GAME_ITEM_LUCKY, 1000, INT_MAX}, {GAME_ITEM_BREAK, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetItemPrice(c.item, c.uses), c.price) << c.item.key << " after " << c.uses;
    }
}

TEST(GameItemPrice, itemRecordsCarryTheirKeysAndPictures) {
    EXPECT_EQ(GAME_ITEM_BREAK.key, "dart");
    EXPECT_EQ(GAME_ITEM_MAGICCOLOR.picture, "item_ico_magic.png");
    EXPECT_EQ(GAME_ITEM_RETRY.picture, "") << "the retry item shows no picture";
}

namespace {
int limitToasts() {
    int n = 0;
    for (const std::string& line : engine::Log::lines()) n += line == "showHint=used up" ? 1 : 0;
    return n;
}
}  // namespace

TEST(GameItemUse, aUseIsAllowedOnlyBelowTheLimitAndTheLimitIsToastedOnce) {
    Ln_BeyondTimes = "used up";
    engine::Log::clear();
    EXPECT_EQ(CheckGameItemUse(GAME_ITEM_UNDO, 2, 3), 1);
    EXPECT_EQ(limitToasts(), 0);
    // The limit itself is already refused: with a limit of 3, uses 0 to 2 pass.
    EXPECT_EQ(CheckGameItemUse(GAME_ITEM_UNDO, 3, 3), 0);
    EXPECT_EQ(limitToasts(), 1);
    EXPECT_EQ(CheckGameItemUse(GAME_ITEM_UNDO, 4, 3), 0);
    EXPECT_EQ(limitToasts(), 2);
}

TEST(GameItemUse, retryAtItsLimitIsRefusedWithoutAToast) {
    Ln_BeyondTimes = "used up";
    engine::Log::clear();
    EXPECT_EQ(CheckGameItemUse(GAME_ITEM_RETRY, 3, 3), 0);
    EXPECT_EQ(CheckGameItemUse(GAME_ITEM_RETRY, 0, 0), 0);
    EXPECT_EQ(limitToasts(), 0);
}
