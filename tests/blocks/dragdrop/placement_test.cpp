/*
 * Checks how FreeBoard accepts or refuses a drop on a ten by ten board, what the drop scores and
 * clears, and how new shapes are drawn and dealt. A placement test builds a record with recordOf,
 * loads it through initData, drops with isEffectiveMove(slot, row, column), then reads the
 * MoveResult and the board back. Rows count from the bottom, and the drop cell is where the
 * shape's 0_0 cell lands. Loading comes before the drop, and a second initData on the same board
 * starts over from the new record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/blocks_tempdir.h"
#include "free_board_support.h"

using blocks_test::BlocksTempDir;
using free_test::recordOf;

namespace {

const std::string E = "..........";

struct PlacementCase {
    const char* what;
    // The last string is row 0 and the first is row 9, so "444444444." at the end of a full list
    // is the bottom row, open at column 9. An empty list gives an empty board.
    std::vector<std::string> board;  // top row first
    int shapeId;
    int row, column;
    bool placed;
    // Rows and columns added together; a row and a column that cross count as two.
    int lines;
    // One point for each cell of the shape plus 5 * n * (n + 1) for n lines: 10 for one, 30 for
    // two, 60 for three, 210 for six. The 3x3 square that clears six lines gains 9 + 210 = 219.
    int gained;
};

}  // namespace

TEST(FreePlacement, placementTableFitsOverlapsEdgesAndClearedLines) {
    const PlacementCase cases[] = {
        {"square on an empty board", {}, 10, 0, 0, true, 0, 4},
        {"square in the top-right corner", {}, 10, 8, 8, true, 0, 4},
        {"square over a filled cell",
         {E, E, E, E, E, E, E, E, ".3........", E}, 10, 0, 0, false, 0, 0},
        {"square sticking out at the top", {}, 10, 9, 0, false, 0, 0},
        {"five-long bar from row 6 of 10", {}, 30, 6, 0, false, 0, 0},
        {"five-long bar from row 5", {}, 30, 5, 0, true, 0, 5},
        {"five-wide bar from column 6", {}, 29, 0, 6, false, 0, 0},
        {"drop cell off the board", {}, 1, -1, 3, false, 0, 0},
        {"one row cleared", {E, E, E, E, E, E, E, E, E, "444444444."}, 1, 0, 9, true, 1, 1 + 10},
        {"a row and a column crossing in one move",
         {"........2.", "........2.", "........2.", "........2.", "........2.", "........2.", "........2.",
          "........2.", E, "11111111.."},
         6, 0, 8, true, 2, 3 + 30},
        {"three rows at once",
         {E, E, E, E, E, E, E, "333333333.", "333333333.", "333333333."}, 5, 0, 9, true, 3, 3 + 60},
        {"three rows and three columns at once",
         {".......555", ".......555", ".......555", ".......555", ".......555", ".......555", ".......555",
          "1111111...", "1111111...", "1111111..."},
         35, 0, 7, true, 6, 9 + 5 * 6 * 7},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the board so that it is destroyed after it: a board finishes its
        // deferred save when it goes, and the directory must still be there.
        BlocksTempDir dir;
        FreeBoard board;
        // The tested shape sits in slot 1, with single cells in slots 2 and 3. The score starts at
        // 100 and the best at 500, so a gain shows as a difference from 100.
        ASSERT_FALSE(board.initData(recordOf(c.board, {c.shapeId, 1, 1}, 100, 500), false));
        const std::vector<int> before = free_test::cellsOf(board);

        const FreeBoard::MoveResult result = board.isEffectiveMove(1, c.row, c.column);
        EXPECT_EQ(result.placed, c.placed);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_EQ(result.gained, c.gained);
        EXPECT_EQ(board.getScore(), 100 + c.gained);
        if (!c.placed) {
            EXPECT_EQ(free_test::cellsOf(board), before) << "a refused drop leaves the board";
            EXPECT_EQ(board.getTrayShape(1)->id, c.shapeId) << "the shape stays in its slot";
            continue;
        }
        // Slots 2 and 3 still hold shapes, so the tray is not empty and no new deal refills slot
        // 1.
        EXPECT_EQ(board.getTrayShape(1), nullptr);
        // Scans the whole board, not just the lines the move touched, so a full line left anywhere
        // fails the case.
        for (int r = 0; r < 10; ++r) {
            bool rowFull = true;
            for (int col = 0; col < 10; ++col) rowFull = rowFull && board.getCell(r, col) != 0;
            EXPECT_FALSE(rowFull) << "row " << r << " left full";
        }
        for (int col = 0; col < 10; ++col) {
            bool columnFull = true;
            for (int r = 0; r < 10; ++r) columnFull = columnFull && board.getCell(r, col) != 0;
            EXPECT_FALSE(columnFull) << "column " << col << " left full";
        }
        EXPECT_EQ(static_cast<int>(board.getClearedRows().size() + board.getClearedColumns().size()), c.lines);
    }
}

TEST(FreePlacement, placedCellsTakeTheShapesColourAndCrossingCellsClearForBoth) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordOf({}, {25, 1, 1}), false);  // T: "0_0,0_1,0_2,1_1", colour 4
    ASSERT_TRUE(board.isEffectiveMove(1, 2, 3).placed);
    // The cells of the T are written row_column and added to the drop cell (2, 3): 1_1 lands on
    // (3, 4), while (3, 3) beside it stays empty.
    EXPECT_EQ(board.getCell(2, 3), 4);
    EXPECT_EQ(board.getCell(2, 4), 4);
    EXPECT_EQ(board.getCell(2, 5), 4);
    EXPECT_EQ(board.getCell(3, 4), 4);
    EXPECT_EQ(board.getCell(3, 3), 0);

    const std::string E = "..........";
    // Column 8 is filled in rows 2 to 9 and row 0 in columns 0 to 7. Shape 6 at (0, 8) adds (0,
    // 8), (0, 9) and (1, 8), which completes both lines, and (0, 8) belongs to both.
    board.initData(recordOf({"........2.", "........2.", "........2.", "........2.", "........2.", "........2.",
                             "........2.", "........2.", E, "11111111.."},
                            {6, 1, 1}),
                   false);
    ASSERT_TRUE(board.isEffectiveMove(1, 0, 8).placed);
    EXPECT_EQ(board.getClearedRows(), std::vector<int>({0}));
    EXPECT_EQ(board.getClearedColumns(), std::vector<int>({8}));
    EXPECT_EQ(board.getCell(0, 8), 0);
    EXPECT_EQ(board.getCell(1, 8), 0);
    EXPECT_EQ(board.getCell(0, 9), 0) << "the rest of the cleared row goes too";
}

TEST(FreePlacement, scorePassingTheBestRaisesItAndMarksANewRecord) {
    BlocksTempDir dir;
    FreeBoard board;
    // The square adds 4 to 98, and 102 passes the best of 100.
    board.initData(recordOf({}, {10, 1, 1}, 98, 100), false);
    ASSERT_TRUE(board.isEffectiveMove(1, 0, 0).placed);
    EXPECT_EQ(board.getScore(), 102);
    EXPECT_EQ(board.getBestScore(), 102);
    EXPECT_TRUE(board.isNewRecord());

    // The same board is loaded again: 10 + 1 stays under 100, and the record mark from the first
    // game must not carry over.
    board.initData(recordOf({}, {1, 1, 1}, 10, 100), false);
    ASSERT_TRUE(board.isEffectiveMove(1, 0, 0).placed);
    EXPECT_EQ(board.getBestScore(), 100);
    EXPECT_FALSE(board.isNewRecord());
}

TEST(FreePlacement, noSlotNoShapeAndTheGuideTargetGuardTheDrop) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordOf({}, {1, 0, 1}), false);
    // Slots run from 1 to 3, so 0 and 4 lie just outside either end; slot 2 holds id 0, which
    // means empty.
    EXPECT_FALSE(board.isEffectiveMove(0, 0, 0).placed);
    EXPECT_FALSE(board.isEffectiveMove(2, 0, 0).placed) << "an empty slot";
    EXPECT_FALSE(board.isEffectiveMove(4, 0, 0).placed);

    board.setGuide(true, 4, 4);
    EXPECT_FALSE(board.isEffectiveMove(1, 0, 0).placed) << "during the guide only the target takes it";
    const FreeBoard::MoveResult guided = board.isEffectiveMove(1, 4, 4);
    EXPECT_TRUE(guided.placed);
    EXPECT_EQ(guided.gained, 0) << "the guide shows no gain";
    EXPECT_EQ(board.getScore(), 1) << "but the score still grows";
}

TEST(FreeDraw, weightsOfTheDragAndDropRecordPickTheShapeByRunningSum) {
    BlocksTempDir dir;
    FreeBoard board;
    // The sampled ranges are ten wide, and 190 makes room for nineteen of them: ids 1 to 12 take 0
    // to 119, then ids 29 to 35 take 120 to 189. The table is ready without initData.
    EXPECT_EQ(board.getTotalWeight(), 190);
    struct Case {
        int from, to, id;
    } cases[] = {{0, 9, 1}, {10, 19, 2}, {110, 119, 12}, {120, 129, 29}, {180, 189, 35}};
    for (const Case& c : cases) {
        for (int r = c.from; r <= c.to; ++r) EXPECT_EQ(board.getRandom_shapeId(r), c.id) << r;
    }
    // Outside the total the draw falls back to a uniform pick from the list.
    const int fallback = board.getRandom_shapeId(190);
    bool listed = false;
    for (const auto& s : board.getDrawList()) listed = listed || s->id == fallback;
    EXPECT_TRUE(listed);
}

TEST(FreeDraw, dealingFillsAllThreeSlotsOnlyWhenTheTrayIsEmpty) {
    BlocksTempDir dir;
    FreeBoard board;
    board.initData(recordOf({}, {0, 7, 0}), false);
    // Slot 2 still holds shape 7, so this call must leave the two empty slots alone; only after
    // cleanShape(2) does it deal.
    board.resetControlShape();
    EXPECT_EQ(free_test::trayIds(board), std::vector<int>({0, 7, 0}));
    board.cleanShape(2);
    board.resetControlShape();
    EXPECT_EQ(board.getTrayCount(), 3);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(board.getTrayShape(slot)->slot, slot);
}
