// The bought number change: its price and limit, the refusals, and the merge it can start, which
// gives no hit point for its first merge only.
#include <gtest/gtest.h>

#include "addone/AddOneBoard.h"
#include "addone_support.h"
#include "engine/UserDefault.h"

using addone_test::AddOneTempDir;
using addone_test::spreadBoard;
using addone_test::startOn;

namespace {

// The bottom row 3 2 3 becomes 3 3 3, so the merge scores 3 x 3 = 9, and the hit points stay at 3
// where a tap's merge would have added one.
TEST(AddOneNumberChange, aChangeThatCompletesAGroupMergesWithoutTheHitPointOfItsFirstMerge) {
    AddOneTempDir dir;
    AddOneBoard board;
    // (1, 0) turned from 2 into 3 joins the 3s on both sides.
    startOn(board, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"}, 3);
    board.setGoldShown(100);
    ASSERT_EQ(board.buyChangeNumber(), AddOneBoard::ITEM_BOUGHT);
    // The price of 40 shows up twice: as a pending change for the purse, and already taken off the
    // shown gold, 100 - 40 = 60.
    EXPECT_EQ(board.takeGoldChange(), -40);
    EXPECT_EQ(board.getGoldShown(), 60);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("buychangeNumberADDONE", 0), 1);
    const AddOneBoard::Turn turn = board.changeNumber(1, 0, 3);
    ASSERT_TRUE(turn.taken);
    ASSERT_FALSE(turn.merges.empty());
    EXPECT_FALSE(turn.merges[0].hitPointGained);
    EXPECT_EQ(turn.merges[0].hitPointsAfter, 3);
    EXPECT_EQ(turn.merges[0].points, 9);
    // The exemption covers merges[0] alone. Whether a chain follows depends on the refills, so
    // this loop may have nothing to check.
    for (size_t i = 1; i < turn.merges.size(); ++i) EXPECT_TRUE(turn.merges[i].hitPointGained) << "chain step " << i;
    board.finishTurn();

    // The next ordinary merge gains again.
    startOn(board, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"}, 3);
    // The same group made by a tap: 3 - 1 = 2 hit points, then the merge gives one back.
    const AddOneBoard::Turn tap = board.tap(1, 0);
    ASSERT_FALSE(tap.merges.empty());
    EXPECT_TRUE(tap.merges[0].hitPointGained);
}

TEST(AddOneNumberChange, aChangeWithoutAGroupCostsNoHitPointAndCountsOnTheMergesOfTheTurnBefore) {
    AddOneTempDir dir;
    AddOneBoard board;
    startOn(board, spreadBoard(), 4);
    // Exactly the price, the lowest amount that buys; the refusal test below tries 39.
    board.setGoldShown(40);
    ASSERT_EQ(board.buyChangeNumber(), AddOneBoard::ITEM_BOUGHT);
    // The middle tile is 130 with 120, 140, 180 and 80 around it, so a 1 matches no neighbour.
    // Without a merge nothing moves, and input stays on with no finishTurn.
    const AddOneBoard::Turn turn = board.changeNumber(2, 2, 1);
    EXPECT_TRUE(turn.taken);
    EXPECT_TRUE(turn.merges.empty());
    EXPECT_EQ(board.getNumber(2, 2), 1);
    EXPECT_EQ(board.getHitPoints(), 4);
    EXPECT_TRUE(board.isInputEnabled());
}

TEST(AddOneNumberChange, refusalsLeaveGoldAndUsesAlone) {
    AddOneTempDir dir;
    AddOneBoard board;
    startOn(board, spreadBoard(), 5);

    board.setGoldShown(39);
    EXPECT_EQ(board.buyChangeNumber(), AddOneBoard::ITEM_NO_GOLD);
    EXPECT_EQ(board.takeGoldChange(), 0);
    EXPECT_EQ(board.getChangeNumberUses(), 0);

    board.setGoldShown(1000);
    // 1000 gold would pay for more, so the fourth refusal comes from the limit. The three payments
    // add up to one pending change of -120.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(board.buyChangeNumber(), AddOneBoard::ITEM_BOUGHT);
    EXPECT_EQ(board.buyChangeNumber(), AddOneBoard::ITEM_REFUSED) << "three uses a game";
    EXPECT_EQ(board.takeGoldChange(), -3 * 40);

    const int before = board.getNumber(0, 0);
    EXPECT_FALSE(board.changeNumber(0, 0, before).taken) << "the tile's own number";
    EXPECT_FALSE(board.changeNumber(0, 0, 6).taken) << "only 1 to 5 are offered";
    EXPECT_FALSE(board.changeNumber(0, 0, 0).taken);
    EXPECT_EQ(board.getNumber(0, 0), before);

    // Gives the spent uses back, as startOn does again below. With the limit still reached, the
    // last two refusals would say nothing about moving tiles or the pause.
    board.initGame(true);
    EXPECT_TRUE(board.canUseChangeNumber()) << "a new game has its uses again";
    startOn(board, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"}, 5);
    ASSERT_FALSE(board.tap(1, 0).merges.empty());
    EXPECT_EQ(board.buyChangeNumber(), AddOneBoard::ITEM_REFUSED) << "not while the turn's tiles are moving";
    // Ends the turn first, so the pause alone is left as the reason for the next refusal.
    board.finishTurn();
    board.setGameState(GAME_STATE_PAUSED);
    EXPECT_EQ(board.buyChangeNumber(), AddOneBoard::ITEM_REFUSED) << "only while playing";
}

}  // namespace
