/*
 * Checks what FreeBoard's paid helpers and revives cost, how often they can be used and what
 * survives a replay or a reopened screen. Gold is set with setGoldShown; a successful paid action
 * takes 100 from it and adds to a change that takeGoldChange hands over and resets. A redeal acts
 * at once, while filling or emptying a cell takes two calls: propAddCell or propDelCell arms the
 * mode, then applyPropCell acts on the tapped cell. Redeals, fills and empties have separate
 * limits of three in a game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/blocks_tempdir.h"
#include "blocks/common/PropConfig.h"
#include "blocks/common/TetrisTexts.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "free_board_support.h"

using blocks_test::BlocksTempDir;
using free_test::isolatedHoles;
using free_test::recordOf;
using free_test::recordWithHoles;
using free_test::trayIds;

namespace {

// A missing key reads as 0, the same as a counter that replay has reset.
int storedRefreshCount() { return engine::UserDefault::getInstance()->getIntegerForKey("drag_refresh_cell", 0); }

}  // namespace

TEST(FreeRevive, goldReviveNeedsAHundredAndDealsThreeSingleCells) {
    BlocksTempDir dir;
    FreeBoard board;
    // initData returns true here because the board is stuck from the start: the isolated holes
    // take none of shapes 2, 3 and 10.
    ASSERT_TRUE(board.initData(recordWithHoles(isolatedHoles(), {2, 3, 10}), false));
    // One short of the price: a refused revive must leave both the count and the tray as they
    // were.
    board.setGoldShown(99);
    EXPECT_FALSE(board.AliveAgain());
    EXPECT_EQ(board.getReviveCount(), 0);
    EXPECT_EQ(trayIds(board), std::vector<int>({2, 3, 10}));

    board.setGoldShown(100);
    EXPECT_TRUE(board.AliveAgain());
    EXPECT_EQ(board.getReviveCount(), 1);
    EXPECT_EQ(board.getGoldShown(), 0);
    EXPECT_EQ(board.takeGoldChange(), -100);
    // Three single cells fit the isolated holes, which is why the game-over check now finds a
    // move.
    EXPECT_EQ(trayIds(board), std::vector<int>({1, 1, 1}));
    EXPECT_FALSE(board.cheackGameover());
    EXPECT_TRUE(board.canOfferRevive()) << "the video revive is still offered";
    EXPECT_EQ(board.getLocalData().shapeIds[0], 1) << "the revived game is saved";
}

TEST(FreeRevive, afterBothRevivesTheNextEndGoesStraightToGameOver) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordWithHoles(isolatedHoles(), {2, 3, 10}), false);
    board.setGoldShown(500);
    ASSERT_TRUE(board.AliveAgain());
    board.AliveFree();
    // The gold revive counts 1 and the video revive 2, so the sum tells which were used: 3 means
    // both, and then nothing more is offered.
    EXPECT_EQ(board.getReviveCount(), 3);
    EXPECT_FALSE(board.canOfferRevive());
    EXPECT_EQ(board.takeGoldChange(), -100) << "the video revive is free";

    FreeBoard fresh;
    fresh.initData(recordWithHoles(isolatedHoles(), {2, 3, 10}), false);
    // With the video revive alone the count is 2, and the gold revive is still open.
    fresh.AliveFree();
    EXPECT_EQ(fresh.getReviveCount(), 2);
    EXPECT_TRUE(fresh.canOfferRevive());
}

TEST(FreeProps, redealCostsAHundredAndAFourthInOneGameIsIgnored) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordOf({}, {35, 35, 35}), false);
    // 99 is refused and the counter stays at 0, so a failed try does not use up one of the three
    // redeals.
    board.setGoldShown(99);
    EXPECT_EQ(board.propRefresh(), FreeBoard::PROP_NO_GOLD);
    EXPECT_EQ(board.getRefreshCount(), 0);

    board.setGoldShown(1000);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(board.propRefresh(), FreeBoard::PROP_DONE);
        EXPECT_EQ(board.getRefreshCount(), i);
        EXPECT_EQ(storedRefreshCount(), i) << "stored at once";
        EXPECT_EQ(board.getTrayCount(), 3);
    }
    EXPECT_EQ(board.takeGoldChange(), -300);
    // Taken before the fourth try so that the refusal can be shown to leave the tray alone. 700
    // gold is left at this point, so it is the limit that refuses, not the price.
    const std::vector<int> tray = trayIds(board);
    EXPECT_EQ(board.propRefresh(), FreeBoard::PROP_LIMIT_HIT);
    EXPECT_EQ(trayIds(board), tray);
    // The earlier call already collected the 300, so 0 here shows both the reset and that the
    // refused redeal cost nothing.
    EXPECT_EQ(board.takeGoldChange(), 0);
    EXPECT_EQ(board.getGoldShown(), 700);
}

TEST(FreeProps, fillingACellCompletesItsRowAndScoresTheLine) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordOf({"..........", "..........", "..........", "..........", "..........", "..........",
                             "..........", "..........", "..........", "55555.5555"},
                            {1, 1, 1}, 40),
                   false);
    board.setGoldShown(100);
    ASSERT_EQ(board.propAddCell(), FreeBoard::PROP_WAIT_TAP);
    EXPECT_EQ(board.getPropMode(), FreeBoard::PROP_FILL);
    // A refused tap returns -1 and leaves the prop armed; the next tap works without another
    // propAddCell.
    EXPECT_EQ(board.applyPropCell(0, 4), -1) << "fill takes only an empty cell";
    // An accepted tap returns the number of lines it cleared. Column 5 was the one gap in row 0,
    // so the row completes.
    EXPECT_EQ(board.applyPropCell(0, 5), 1);
    EXPECT_EQ(board.getPropMode(), FreeBoard::PROP_NONE);
    EXPECT_FALSE(board.hasFilledCell());
    // 40 + 10 for one line; the filled cell itself earns no point, unlike a cell placed by a drop.
    EXPECT_EQ(board.getScore(), 50);
    EXPECT_EQ(board.getAddCellCount(), 1);
    // Reads the counter back from disk, which shows that it was written when the prop was used and
    // not just kept in the board.
    EXPECT_EQ(PropConfig(/*fresh read*/ "PropConfig.dat").getAddCell(), 1);
    EXPECT_EQ(board.takeGoldChange(), -100);
}

TEST(FreeProps, fillOrEmptyUsedThreeTimesCannotStartAgain) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordOf({}, {1, 1, 1}), false);
    board.setGoldShown(10000);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(board.propAddCell(), FreeBoard::PROP_WAIT_TAP);
        // 0 means accepted with no line cleared, which differs from the -1 of a refusal. The
        // filled cell takes colour 1.
        ASSERT_EQ(board.applyPropCell(5, i), 0);
        ASSERT_EQ(board.getCell(5, i), 1);
        EXPECT_EQ(board.getScore(), 0) << "a prop that clears nothing scores nothing";
    }
    EXPECT_EQ(board.propAddCell(), FreeBoard::PROP_LIMIT_HIT);
    // Using up the fills does not block emptying. The refused tap on (6, 6) costs no use, so three
    // empties still succeed, and six accepted props come to 600 gold.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(board.propDelCell(), FreeBoard::PROP_WAIT_TAP);
        EXPECT_EQ(board.applyPropCell(6, 6), -1) << "empty takes only a filled cell";
        ASSERT_EQ(board.applyPropCell(5, i), 0);
        EXPECT_EQ(board.getCell(5, i), 0);
    }
    EXPECT_EQ(board.propDelCell(), FreeBoard::PROP_LIMIT_HIT);
    EXPECT_EQ(board.takeGoldChange(), -600);
}

TEST(FreeProps, emptyingNeedsAFilledCellAndEveryCellPropNeedsAHundredGold) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordOf({}, {1, 1, 1}), false);
    Ln_NoGold = "no gold";
    engine::Log::clear();
    board.setGoldShown(100);
    // There is gold enough, but an empty board has nothing to empty, so the mode is not armed.
    EXPECT_EQ(board.propDelCell(), FreeBoard::PROP_NO_TARGET);
    EXPECT_EQ(board.getPropMode(), FreeBoard::PROP_NONE);
    board.setGoldShown(99);
    EXPECT_EQ(board.propAddCell(), FreeBoard::PROP_NO_GOLD);
    // The board is still empty, yet the answer is PROP_NO_GOLD: the price is checked before the
    // target.
    EXPECT_EQ(board.propDelCell(), FreeBoard::PROP_NO_GOLD);
    EXPECT_EQ(board.propRefresh(), FreeBoard::PROP_NO_GOLD);
    int toasts = 0;
    for (const std::string& line : engine::Log::lines()) toasts += line == "showHint=no gold" ? 1 : 0;
    // Equals the number of calls refused since the log was cleared, the PROP_NO_TARGET one
    // included.
    EXPECT_EQ(toasts, 4);
    EXPECT_EQ(board.getPropMode(), FreeBoard::PROP_NONE);
    EXPECT_EQ(board.applyPropCell(0, 0), -1) << "no tap is taken without a prop";
}

TEST(FreeProps, replayZeroesEveryCounterButKeepsTheBestScore) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordOf({"5........."}, {1, 1, 1}, 300, 900), false);
    board.setGoldShown(1000);
    // Raises the redeal, fill and revive counters first, so the zeros after replay show a reset
    // and not just the starting values.
    board.propRefresh();
    board.propAddCell();
    board.applyPropCell(4, 4);
    board.AliveFree();
    board.replay();
    EXPECT_EQ(board.getRefreshCount(), 0);
    EXPECT_EQ(storedRefreshCount(), 0);
    EXPECT_EQ(board.getAddCellCount(), 0);
    EXPECT_EQ(board.getDelCellCount(), 0);
    EXPECT_EQ(board.getReviveCount(), 0);
    EXPECT_EQ(board.getScore(), 0);
    EXPECT_EQ(board.getBestScore(), 900);
    EXPECT_FALSE(board.hasFilledCell());
    EXPECT_EQ(board.getTrayCount(), 3);
}

TEST(FreeProps, propCountersOutliveTheGameScreenButRevivesDoNot) {
    BlocksTempDir dir;
    {
        FreeBoard board;
        board.initData(recordOf({}, {1, 1, 1}), false);
        board.setGoldShown(1000);
        board.propRefresh();
        board.propAddCell();
        board.applyPropCell(2, 2);
        board.AliveFree();
    }
    // A second board reads what the first one stored. The prop counters come back from storage,
    // while the revive count starts at 0 with the new object.
    FreeBoard again;
    again.initData(false);
    EXPECT_EQ(again.getRefreshCount(), 1);
    EXPECT_EQ(again.getAddCellCount(), 1);
    EXPECT_EQ(again.getReviveCount(), 0);
}
