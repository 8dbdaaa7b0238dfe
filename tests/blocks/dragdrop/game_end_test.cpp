/*
 * Checks when a drag-and-drop game counts as over and what ending it does. Boards are handed to
 * FreeBoard as records that are full except for chosen holes, so it is known beforehand which
 * shapes fit and where. initData and isEffectiveMove report a position where no tray shape fits,
 * which leaves the end pending; gameover() then settles it, or takes it back if something fits
 * again.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "blocks/blocks_tempdir.h"
#include "blocks/common/PropConfig.h"
#include "free_board_support.h"

using blocks_test::BlocksTempDir;
using free_test::Cell;
using free_test::isolatedHoles;
using free_test::recordWithHoles;

namespace {

// The id must have a row in the table, because the shape is used without a null check.
engine::RefPtr<Shapes> shape(int id) {
    engine::RefPtr<Shapes> s(Shapes::initShape(id));
    s->release();
    return s;
}

}  // namespace

TEST(FreeGameEnd, shapesThatFitNowhereEndTheGameButOneSingleCellKeepsItGoing) {
    BlocksTempDir dir;
    FreeBoard board;
    // Dominoes and squares need two empty cells side by side or above each other, and
    // isolatedHoles has none.
    EXPECT_TRUE(board.initData(recordWithHoles(isolatedHoles(), {2, 3, 10}), false));
    EXPECT_TRUE(board.isGameOverPending());
    EXPECT_FALSE(board.initData(recordWithHoles(isolatedHoles(), {2, 1, 10}), false))
        << "one shape that fits is enough, whatever the other two";
    EXPECT_FALSE(board.isGameOverPending());
}

TEST(FreeGameEnd, aShapeThatFitsInOnlyOnePlaceIsFoundThere) {
    BlocksTempDir dir;
    // In row 5 the isolated hole is at 3 * 5 % 10 = 5. After the domino lands, row 5 still has its
    // hole at column 9, column 5 the one at row 0 and column 6 the one at row 2, so no line clears
    // and no new room appears.
    std::set<Cell> holes = isolatedHoles();
    holes.insert({5, 6});  // beside the hole (5, 5): one place for a flat domino
    holes.insert({5, 9});  // so that neither row 5 nor column 5 fills when it lands
    holes.insert({0, 5});
    FreeBoard board;
    ASSERT_FALSE(board.initData(recordWithHoles(holes, {3, 2, 3}), false));
    EXPECT_FALSE(board.checkShapsIntoGame(shape(3).get())) << "no two holes above each other";
    EXPECT_TRUE(board.checkShapsIntoGame(shape(2).get()));
    // Tries each cell as the origin, including column 9, where the domino would stick out and must
    // be refused.
    int places = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) places += board.moveIsSuccess(r, c, shape(2).get()) ? 1 : 0;
    EXPECT_EQ(places, 1);

    // (5,4) is filled, so the move is refused, and the same slot can still be played at (5,5).
    EXPECT_FALSE(board.isEffectiveMove(2, 5, 4).placed);
    const FreeBoard::MoveResult move = board.isEffectiveMove(2, 5, 5);
    ASSERT_TRUE(move.placed);
    EXPECT_TRUE(move.gameOver) << "the two upright dominoes left fit nowhere";
    EXPECT_TRUE(board.isGameOverPending());
}

TEST(FreeGameEnd, shapeWhoseFirstCellIsNotItsCornerIsStillFoundInItsOnlyPlace) {
    BlocksTempDir dir;
    std::set<Cell> holes = isolatedHoles();
    // Leaves (0,1), (1,0) and (1,1) open around the filled (0,0). Shape 8 fits with its origin on
    // that filled cell, so a search that skips filled origins would miss it. The other three turns
    // of the shape need (0,0) itself.
    holes.erase({0, 0});
    holes.insert({0, 1});
    holes.insert({1, 0});
    holes.insert({1, 1});
    FreeBoard board;
    // Shape 8 is "0_1,1_0,1_1": its first cell stands one column in from its origin.
    ASSERT_FALSE(board.initData(recordWithHoles(holes, {8, 8, 8}), false));
    EXPECT_TRUE(board.checkShapsIntoGame(shape(8).get()));
    EXPECT_FALSE(board.checkShapsIntoGame(shape(6).get()));
    EXPECT_FALSE(board.checkShapsIntoGame(shape(7).get()));
    EXPECT_FALSE(board.checkShapsIntoGame(shape(9).get()));
    EXPECT_TRUE(board.isEffectiveMove(1, 0, 0).placed);
}

TEST(FreeGameEnd, gameOverPaysTheRewardSavesAFinishedGameAndResetsTheCellProps) {
    BlocksTempDir dir;
    PropConfig::instance()->setAddCell(2);
    PropConfig::instance()->setDelCell(1);
    {
        // The inner block destroys this board before the next one opens, so the later checks read
        // the stored file and not values held in memory.
        FreeBoard board;
        SAVE_DATA_VALUE r = recordWithHoles(isolatedHoles(), {2, 3, 10});
        r.score = 1234;
        r.best = 2000;
        ASSERT_TRUE(board.initData(r, false));
        EXPECT_TRUE(board.gameover());
        EXPECT_TRUE(board.isGameOver());
        EXPECT_TRUE(board.isBusy());
        // Whole-number division: 1234 / 100 pays 12 gold and the remaining 34 points pay nothing.
        EXPECT_EQ(board.takeGoldChange(), 12) << "score / 100";
        EXPECT_EQ(PropConfig::instance()->getAddCell(), 0);
        EXPECT_EQ(PropConfig::instance()->getDelCell(), 0);
    }
    FreeBoard reopened;
    const SAVE_DATA_VALUE stored = reopened.getLocalData();
    EXPECT_EQ(stored.saved, 0);
    EXPECT_EQ(stored.best, 2000);
    reopened.initData(false);
    EXPECT_EQ(reopened.getScore(), 0) << "a finished game opens as a new one";
    EXPECT_EQ(reopened.getBestScore(), 2000);
    EXPECT_EQ(reopened.getTrayCount(), 3);
    EXPECT_FALSE(reopened.hasFilledCell());
}

TEST(FreeGameEnd, gameOverGoesBackWhenATrayShapeFitsAgain) {
    BlocksTempDir dir;
    FreeBoard board;
    ASSERT_TRUE(board.initData(recordWithHoles(isolatedHoles(), {2, 3, 10}), false));
    // The revive happens while the end is still pending. The tray now holds shapes that fit the
    // single holes, so gameover() returns false, frees the board for play and pays no reward.
    board.AliveFree();
    EXPECT_FALSE(board.gameover());
    EXPECT_FALSE(board.isGameOver());
    EXPECT_FALSE(board.isBusy());
    EXPECT_EQ(board.takeGoldChange(), 0);
}
