/*
 * Checks the rules of the falling-block well: drawing, scoring, levels, falling, turning, landing,
 * held buttons and the shadow row. Most tests restore a prepared position through resumeFrom and
 * then drive the well with moves, button presses or single update() frames; the draw and script
 * tests need no record. Board rows are written as text with the highest row first and the floor
 * last, while row numbers count up from 0 at the floor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tetris_support.h"

using tetris_test::dropAt;
using tetris_test::recordOf;
using tetris_test::rowsOf;
using tetris_test::shapesInOrder;
using tetris_test::stepUntilLanded;

namespace {

// A well resumed from a record and running, as after "continue".
void resumeFrom(TetrisWell& well, const TetrisSaveRecord& record) {
    // The events are taken after the record is in place, so that a test reading them later, such
    // as the one for the shake, looks at its own. resume() is needed because the tests count
    // frames of a running well.
    well.fromRecord(record);
    well.takeEvents();
    well.resume();
}

}  // namespace

TEST(TetrisDraw, theRunningSumOfTheWeightsPicksTheShape) {
    const TetrisWell well;
    EXPECT_EQ(well.getTotalWeight(), 132);
    struct Case {
        int r;
        int shape;
    } cases[] = {{0, 10}, {19, 10}, {20, 11}, {31, 11}, {32, 13}, {111, 22}, {112, 27}, {131, 27}};
    // Both ends of a shape's span are tried: draws 0 to 19 give shape 10 (weight 20), 20 to 31
    // give shape 11 (weight 12), and 112 to 131 give shape 27 (weight 20), ending exactly at the
    // total of 132.
    for (const Case& c : cases) EXPECT_EQ(well.shapeForDraw(c.r), c.shape) << "r = " << c.r;
}

TEST(TetrisDraw, aNewPieceEntersCentredWithItsUpperRowsAboveTheWell) {
    // The first listed shape becomes the current piece and the second the preview.
    TetrisWell well(shapesInOrder({11, 10}));
    well.newGame();
    EXPECT_EQ(well.getState(), TetrisWell::STATE_RUNNING);
    EXPECT_EQ(well.getCurrent().width, 4);
    EXPECT_EQ(well.getX(), 3) << "10/2 - 4/2";
    EXPECT_EQ(well.getY(), 19);
    EXPECT_EQ(well.getNext().width, 2) << "the square waits in the preview";
}

// A seeded script of button taps: five squares side by side fill two rows at once, then two bars
// and a square fill the bottom row again, leaving the square's upper half behind.
TEST(TetrisScript, aScriptedGameEndsWithTheWellScoreLinesAndLevelItPlayed) {
    TetrisWell well(shapesInOrder({10, 10, 10, 10, 10, 11, 11, 10, 13}));
    well.newGame();
    for (int x : {0, 2, 4, 6, 8}) ASSERT_TRUE(dropAt(well, x));
    EXPECT_EQ(well.getLines(), 2);
    EXPECT_EQ(well.getScore(), 50) << "two rows at once";
    // The bars cover columns 0-3 and 4-7 and the square 8-9, so one more row goes: 2 + 1 lines and
    // 50 + 20 points.
    for (int x : {0, 4, 8}) ASSERT_TRUE(dropAt(well, x));
    EXPECT_EQ(rowsOf(well, 2), (std::vector<std::string>{"..........", "........44"}));
    EXPECT_EQ(well.getLines(), 3);
    EXPECT_EQ(well.getScore(), 70);
    EXPECT_EQ(well.getLevel(), 1);
    EXPECT_FALSE(well.isGameOver());
}

TEST(TetrisClears, eachNumberOfRowsClearedAtOnceScoresItsPoints) {
    struct Case {
        const char* row;  // every one of the rows; an upright bar of four drops into column 0
        int rows;
        int lines;
        int points;
    } cases[] = {
        {".111111111", 1, 1, 20},
        {".111111111", 2, 2, 50},
        {".111111111", 3, 3, 90},
        {".111111111", 4, 4, 140},
        {".11111111.", 4, 0, 0},  // still open in the last column: no row is full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " x " + std::to_string(c.rows));
        // A new well for each case keeps lines and points from adding up across the table. The bar
        // fills column 0 of rows 0 to 3, so over two prepared rows it completes just those two.
        TetrisWell well;
        resumeFrom(well, recordOf(std::vector<std::string>(c.rows, c.row), 0, 19, {"3", "3", "3", "3"}));
        ASSERT_TRUE(dropAt(well, 0));
        EXPECT_EQ(well.getLines(), c.lines);
        EXPECT_EQ(well.getScore(), c.points);
    }
}

TEST(TetrisClears, twoLandingsOfTwoRowsScoreLessThanFourAtOnce) {
    TetrisWell well;
    resumeFrom(well, recordOf({".111111111", ".111111111", ".111111111", ".111111111"}, 0, 19, {"3", "3"}));
    // The upright pair closes column 0 of two rows at a time, so the four rows bring 50 + 50 = 100
    // instead of the 140 for a single landing.
    ASSERT_TRUE(dropAt(well, 0));
    EXPECT_EQ(well.getScore(), 50);
    // The next piece is the same upright pair (the record's preview).
    ASSERT_TRUE(dropAt(well, 0));
    EXPECT_EQ(well.getScore(), 100);
    EXPECT_EQ(rowsOf(well, 1), std::vector<std::string>{".........."});
}

TEST(TetrisLevels, linesRaiseTheLevelAndShortenTheFallUpToLevelTen) {
    struct Case {
        int linesBefore;
        int level;
        int drop;
        int repeat;
    } cases[] = {{18, 1, 43, 8}, {19, 2, 39, 8}, {139, 8, 15, 7}, {159, 9, 11, 5}, {179, 10, 7, 3}, {400, 10, 7, 3}};
    for (const Case& c : cases) {
        TetrisWell well;
        // The record says level 1 in each case, so the expected level must come from the line
        // count after this clear. The table fits lines / 20 + 1 with a cap of 10: 19 lines give 1,
        // 20 give 2, 140 give 8 and 401 still give 10.
        resumeFrom(well, recordOf({".111111111"}, 0, 19, {"3"}, c.linesBefore, 0, 1));
        ASSERT_TRUE(dropAt(well, 0));
        EXPECT_EQ(well.getLevel(), c.level) << c.linesBefore + 1 << " lines";
        EXPECT_EQ(well.getDropInterval(), c.drop);
        EXPECT_EQ(well.getRepeatInterval(), c.repeat);
    }
}

TEST(TetrisFall, aRowFallsEveryDropIntervalFrames) {
    TetrisWell well;
    resumeFrom(well, recordOf({}, 4, 10, {"44", "44"}, 20, 0, 2));
    // One frame short of the interval, which pins the fall to exactly the 39th frame.
    for (int i = 0; i < 38; ++i) well.update();
    EXPECT_EQ(well.getY(), 10);
    well.update();
    EXPECT_EQ(well.getY(), 9) << "level 2 falls every 39 frames";
}

TEST(TetrisRotation, aRotationStaysInsideTheWallsAndIsRefusedOnSettledCells) {
    struct Case {
        const char* what;
        std::vector<std::string> well;
        int x;
        int y;
        std::vector<std::string> piece;  // top first
        int wantX;
        int wantWidth;
    } cases[] = {
        {"upright bar at the right wall moves left", {}, 9, 10, {"3", "3", "3", "3"}, 6, 4},
        {"upright bar at the left wall stays at 0", {}, 0, 10, {"3", "3", "3", "3"}, 0, 4},
        {"flat bar turns about its middle", {}, 0, 10, {"3333"}, 2, 1},
        {"a turn into settled cells is refused",
         {"..1.......", "..1.......", "..1.......", ".........."}, 0, 0, {"3333"}, 0, 4},
    };
    for (const Case& c : cases) {
        TetrisWell well;
        resumeFrom(well, recordOf(c.well, c.x, c.y, c.piece));
        // The expected columns keep the middle in place, x + width / 2 - new width / 2 in whole
        // numbers, and then stay inside the walls: 9 + 0 - 2 = 7, but four columns from 7 would
        // pass the wall, hence 6. In the refused case the upright bar would stand in column 2,
        // where rows 1 to 3 are taken.
        well.MoveRorate();
        EXPECT_EQ(well.getX(), c.wantX) << c.what;
        EXPECT_EQ(well.getCurrent().width, c.wantWidth) << c.what;
        EXPECT_LE(well.getX() + well.getCurrent().width, 10) << c.what;
    }
}

TEST(TetrisRotation, clockwiseTurnOfAnLPiece) {
    TetrisWell well;
    // Shape 18 as drawn: rows 0-2 in column 0 and (2, 1) — an L with its foot at the top right.
    resumeFrom(well, recordOf({}, 4, 5, {"11", "1.", "1."}));
    well.MoveRorate();
    EXPECT_EQ(well.getCurrent().width, 3);
    EXPECT_EQ(well.getCurrent().height, 2);
    // n[w - 1 - c][r] = m[r][c] with w = 2: the column turns into the top row, the foot drops right.
    const TetrisWell::Piece& p = well.getCurrent();
    // Cells (0, 0), (1, 0) and (2, 0) go to (1, 0), (1, 1) and (1, 2), and (2, 1) goes to (0, 2);
    // row 0 is the lowest.
    EXPECT_EQ(p.cells[1][0] && p.cells[1][1] && p.cells[1][2] && p.cells[0][2], true);
    EXPECT_EQ(p.cells[0][0] || p.cells[0][1], false);
}

TEST(TetrisLanding, theHeightOfTheLandingDecidesTheEndOfTheGame) {
    struct Case {
        const char* what;
        std::vector<std::string> well;  // 19 rows under the piece, or fewer
        int y;
        bool over;
    } cases[] = {
        {"top row on row 19", std::vector<std::string>(18, "1.1.1.1.1."), 18, true},
        {"landing one row lower", std::vector<std::string>(17, "1.1.1.1.1."), 17, false},
        {"landing on the floor", {}, 0, false},
    };
    for (const Case& c : cases) {
        TetrisWell well;
        // A square over columns 4 and 5 rests on the stack (or the floor) at once.
        resumeFrom(well, recordOf(c.well, 4, c.y, {"44", "44"}));
        ASSERT_TRUE(stepUntilLanded(well)) << c.what;
        EXPECT_EQ(well.isGameOver(), c.over) << c.what;
        EXPECT_EQ(well.isUpdating(), !c.over) << c.what;
    }
}

TEST(TetrisLanding, aPieceThatCannotFallSettlesAtTheNextTickEvenWhenASideMoveWouldFreeIt) {
    TetrisWell well;
    resumeFrom(well, recordOf({"....1....."}, 4, 1, {"44", "44"}));
    for (int i = 0; i < well.getDropInterval(); ++i) well.update();
    // getCell takes the row first. The square rests on the single cell at row 0, column 4,
    // although column 5 beneath it is open.
    EXPECT_EQ(well.getCell(1, 4), 4) << "settled on the cell below, no lock delay";
    EXPECT_EQ(well.getCell(2, 5), 4);
}

TEST(TetrisButtons, aHeldSideButtonRepeatsAfterTheIntervalThenEveryThreeFramesUntilTheFingerLeaves) {
    TetrisWell well;
    resumeFrom(well, recordOf({}, 0, 10, {"44", "44"}));
    well.pressButton(TetrisWell::ACTION_RIGHT);
    EXPECT_EQ(well.getX(), 1) << "at once";
    const int interval = well.getRepeatInterval();
    for (int i = 0; i < interval; ++i) well.update();
    EXPECT_EQ(well.getX(), 1);
    well.update();
    EXPECT_EQ(well.getX(), 2) << "after repeat interval + 1 frames";
    for (int i = 0; i < 3; ++i) well.update();
    EXPECT_EQ(well.getX(), 3) << "then every 3 frames";
    well.leaveButton(TetrisWell::ACTION_RIGHT);
    // Ten frames would hold three more repeats, so an unchanged column shows that the hold has
    // ended.
    for (int i = 0; i < 10; ++i) well.update();
    EXPECT_EQ(well.getX(), 3) << "sliding off the button stops it";
}

TEST(TetrisButtons, theDownButtonDropsARowEachFrameUntilTheLandingThenTheNormalPaceReturns) {
    TetrisWell well(shapesInOrder({10}));
    resumeFrom(well, recordOf({}, 4, 15, {"44", "44"}));
    well.pressButton(TetrisWell::ACTION_DOWN);
    well.update();
    EXPECT_EQ(well.getY(), 14);
    well.update();
    EXPECT_EQ(well.getY(), 13);
    bool shook = false;
    // The floor is 13 rows below, so 20 frames cover the landing, and the loop still ends if no
    // shake is reported.
    for (int i = 0; i < 20 && !shook; ++i) {
        well.update();
        shook = well.takeEvents().shake;
    }
    EXPECT_TRUE(shook) << "a fast drop coming to rest shakes the well";
    well.update();
    EXPECT_EQ(well.getFrameCounter(), 0) << "landed";
    well.releaseButton(TetrisWell::ACTION_DOWN);
    const int y = well.getY();
    well.update();
    EXPECT_EQ(well.getY(), y) << "the next piece falls at the normal pace";
}

TEST(TetrisShadow, theShadowRowIsWherethePieceWouldComeToRest) {
    TetrisWell well;
    resumeFrom(well, recordOf({"....1.....", "....1.....", ".........."}, 4, 12, {"44", "44"}));
    EXPECT_EQ(well.shadowRow(), 3);
    // One step would leave the square over columns 3 and 4, still above the stack; after two it is
    // over 2 and 3, with a free way to the floor.
    well.MoveLeft(1);
    well.MoveLeft(1);
    EXPECT_EQ(well.shadowRow(), 0);
}
