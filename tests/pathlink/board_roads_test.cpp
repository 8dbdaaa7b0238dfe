// The colour-path board: screen geometry, drawing roads by touch, cutting and giving back
// crossed roads, cancelled drags, the solver and its budget, counts, the win and the hint.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "engine/testing/TestDriver.h"
#include "pathlink_support.h"

namespace {

using pathlink_test::at;
using pathlink_test::dragThrough;
using pathlink_test::entryFromRows;

// The first-play board: four colours, every path known.
GlimVaneLevelEntry practiceBoard() {
    return entryFromRows({{1, 2, 0, 0, 3}, {0, 0, 0, 0, 0}, {0, 0, 4, 0, 0}, {0, 0, 3, 2, 0}, {1, 4, 0, 0, 0}},
                         {{1, 2, 2, 2, 3}, {1, 4, 4, 2, 3}, {1, 4, 4, 2, 3}, {1, 4, 3, 2, 3}, {1, 4, 3, 3, 3}});
}

class PathBoard : public ::testing::Test {
protected:
    void SetUp() override { pathlink_test::load(board, practiceBoard()); }
    int kind(int x, int y) const { return GlimVaneBoard::kindOf(board.getCell(x, y)); }
    int colour(int x, int y) const { return GlimVaneBoard::colourOf(board.getCell(x, y)); }
    void move(int x, int y) {
        const pathlink_test::Point p = at(board, x, y);
        board.onTouchMoved(p.x, p.y);
    }
    bool begin(int x, int y) {
        const pathlink_test::Point p = at(board, x, y);
        return board.onTouchBegan(p.x, p.y) == GlimVaneBoard::TOUCH_CLAIMED;
    }
    // Colour 1 settled along its solution: (1,4) (2,4) (3,4) (3,3) (3,2) (3,1).
    void drawColourOne() { dragThrough(board, {{1, 4}, {3, 4}, {3, 1}}); }
    std::vector<st_star_pos> roadCells(int c) const {
        std::vector<st_star_pos> out;
        for (const st_star_road& e : board.getRoad(c)) out.push_back({e.x, e.y});
        return out;
    }
    static bool same(const std::vector<st_star_pos>& a, const std::vector<st_star_pos>& b) {
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k].x != b[k].x || a[k].y != b[k].y) return false;
        return true;
    }
    GlimVaneBoard board;
};

TEST(PathBoardGeometry, CellSizePitchAndOriginFollowTheSide) {
    const struct {
        int side;
        float scale, cell, pitch, ox, oy;
    } cases[] = {{5, 1.f, 136.f, 139.f, 82.f, 250.f}, {10, 0.5f, 68.f, 71.f, 40.5f, 216.f}};
    for (const auto& c : cases) {
        GlimVaneBoard b;
        b.setSize(c.side);
        EXPECT_FLOAT_EQ(b.getScale(), c.scale) << c.side;
        EXPECT_FLOAT_EQ(b.getCellSize(), c.cell) << c.side;
        EXPECT_FLOAT_EQ(b.getPitch(), c.pitch) << c.side;
        EXPECT_FLOAT_EQ(b.getOriginX(), c.ox) << c.side;
        EXPECT_FLOAT_EQ(b.getOriginY(), c.oy) << c.side;
    }
}

TEST(PathBoardGeometry, PointsMapToCellsWithTheEdgeBands) {
    GlimVaneBoard b;
    b.setSize(5);  // cells 136 at a pitch of 139 from (82, 250)
    const struct {
        float px, py;
        int x, y;
    } cases[] = {
        {82, 250, 0, 0},     {82 + 4 * 139, 250 + 4 * 139, 4, 4},
        {5, 250, 0, 0},      // left of the board: the edge column
        {715, 389, 4, 1},    // right of the board: the edge column
        {82, 120, 0, 0},     // the band under the bottom row
        {82, 250 + 4 * 139 + 130, 0, 4},  // the band over the top row
        {82, 250 + 5 * 139 + 60, -1, -1},  // above the board
        {82, 60, 0, 0},      // a pitch under the bottom row still truncates into it
        {82, 0, -1, -1},     // further down it is off the board
    };
    for (const auto& c : cases) {
        int x = 9, y = 9;
        const bool hit = b.getXYByPos(c.px, c.py, &x, &y);
        EXPECT_EQ(hit, c.x >= 0) << c.px << "," << c.py;
        EXPECT_EQ(x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py;
    }
}

TEST(PathBoardCodes, TheEmptyCodeHasNoColour) {
    EXPECT_EQ(GlimVaneBoard::colourOf(-1), -1);
    EXPECT_EQ(GlimVaneBoard::kindOf(-1), -1);
    EXPECT_EQ(GlimVaneBoard::colourOf(9 * 3 + 2), 9);
    EXPECT_EQ(GlimVaneBoard::kindOf(9 * 3 + 2), 2);
}

TEST_F(PathBoard, SetUpOrdersEverySolutionPathAndCountsTheColours) {
    EXPECT_EQ(board.getColourCount(), 4);
    EXPECT_TRUE(board.hasNullPlates());
    const int lengths[] = {5, 6, 8, 6};
    for (int c = 0; c < 4; ++c) {
        const auto& path = board.getSolutionPath(c);
        ASSERT_EQ(static_cast<int>(path.size()), lengths[c]) << c;
        EXPECT_EQ(path.front().dir, -1);
        for (size_t k = 1; k < path.size(); ++k) {
            const int d = path[k].dir;
            EXPECT_EQ(path[k].x + GlimVaneBoard::kDir[d][0], path[k - 1].x);
            EXPECT_EQ(path[k].y + GlimVaneBoard::kDir[d][1], path[k - 1].y);
        }
    }
    // The first star met scanning columns from the left, rows from the bottom, starts a path.
    EXPECT_EQ(board.getSolutionPath(0).front().y, 0);
    EXPECT_TRUE(board.hasStarPicture(2, 2));
    EXPECT_FALSE(board.hasStarPicture(3, 3));
}

TEST_F(PathBoard, AStraightMoveDrawsEveryCellOnTheWayAndADiagonalDrawsNothing) {
    ASSERT_TRUE(begin(0, 0));
    move(1, 1);
    EXPECT_EQ(board.getRoad(0).size(), 1u) << "diagonal";
    move(0, 3);
    for (int y = 1; y <= 3; ++y) {
        EXPECT_EQ(colour(0, y), 0) << y;
        EXPECT_EQ(kind(0, y), GlimVaneBoard::KIND_DRAWING) << y;
        EXPECT_EQ(board.getSegment(0, y).colour, 0) << y;
        EXPECT_EQ(board.getSegment(0, y).dir, 2) << "back toward the cell below";
    }
    EXPECT_EQ(board.getRoad(0).size(), 4u);
    board.onTouchEnded();
    for (int y = 1; y <= 3; ++y) {
        EXPECT_EQ(kind(0, y), GlimVaneBoard::KIND_SETTLED) << y;
        EXPECT_EQ(board.getPlate(0, y), 0) << y;
    }
    EXPECT_FLOAT_EQ(board.getCoverPercent(), 16.f);
}

TEST_F(PathBoard, StarsOfOtherColoursAndTheStartStarBlockAndTheOtherStarFinishes) {
    ASSERT_TRUE(begin(1, 0));  // colour 3
    move(4, 0);                // (2,0) is free, but the walk stops nowhere before the edge
    EXPECT_EQ(board.getRoad(3).size(), 4u);
    board.onTouchEnded();
    ASSERT_TRUE(begin(0, 4));  // colour 0 from its top star
    move(4, 4);                // (1,4) is colour 1's star
    EXPECT_EQ(board.getRoad(0).size(), 1u);
    move(0, 0);  // down the column to its other star
    EXPECT_TRUE(board.isFinished(0));
    move(0, 2);  // back up: a retreat onto its own road
    EXPECT_FALSE(board.isFinished(0));
    EXPECT_EQ(board.getRoad(0).size(), 3u);
    board.onTouchEnded();
}

TEST_F(PathBoard, CrossingARoadCutsItBackingOffGivesItBackAndLiftingTruncatesIt) {
    drawColourOne();
    ASSERT_TRUE(board.isFinished(1));
    ASSERT_TRUE(begin(2, 2));  // colour 3
    move(3, 2);                // cuts colour 1 at (3,2)
    EXPECT_EQ(colour(3, 2), 3);
    move(3, 3);  // and again, earlier on its road
    EXPECT_EQ(colour(3, 3), 3);
    EXPECT_EQ(board.getCutList(1).size(), 2u);
    move(3, 2);  // backing off (3,3) gives it back up to the first cut
    EXPECT_EQ(colour(3, 3), 1);
    EXPECT_EQ(kind(3, 3), GlimVaneBoard::KIND_SETTLED);
    EXPECT_EQ(colour(3, 2), 3);
    EXPECT_EQ(board.getCutList(1).size(), 1u);
    board.onTouchEnded();
    EXPECT_TRUE(same(roadCells(1), {{1, 4}, {2, 4}, {3, 4}, {3, 3}}));
    EXPECT_TRUE(same(roadCells(3), {{2, 2}, {3, 2}}));
    EXPECT_FALSE(board.isFinished(1));
    EXPECT_EQ(board.getLinkedCount(), 0);
    EXPECT_EQ(board.getSegment(3, 1).colour, -1) << "the cut road's last segment went with it";
    EXPECT_EQ(board.getPlate(3, 1), -1);
    EXPECT_EQ(board.getPlate(3, 2), 3);
}

TEST_F(PathBoard, BackingOffTheOnlyCutRestoresTheWholeRoad) {
    drawColourOne();
    ASSERT_TRUE(begin(2, 2));
    move(3, 2);
    ASSERT_EQ(colour(3, 2), 3);
    move(2, 2);  // back onto the start star
    board.onTouchEnded();
    EXPECT_TRUE(same(roadCells(1), {{1, 4}, {2, 4}, {3, 4}, {3, 3}, {3, 2}, {3, 1}}));
    EXPECT_TRUE(board.isFinished(1));
    EXPECT_EQ(board.getSegment(3, 1).colour, 1);
}

TEST_F(PathBoard, TouchingASettledRoadCutsItBackAndTouchingAStarRestartsIt) {
    drawColourOne();
    ASSERT_TRUE(begin(3, 3));
    board.onTouchEnded();
    EXPECT_TRUE(same(roadCells(1), {{1, 4}, {2, 4}, {3, 4}, {3, 3}}));
    EXPECT_EQ(colour(3, 2), -1);
    EXPECT_EQ(board.getPlate(3, 2), -1);
    ASSERT_TRUE(begin(3, 1));  // the other star: the road starts again from there
    board.onTouchEnded();
    EXPECT_TRUE(same(roadCells(1), {{3, 1}}));
    EXPECT_EQ(colour(2, 4), -1);
}

TEST_F(PathBoard, ACancelledDragIsSettledLikeAnEndedOne) {
    drawColourOne();
    ASSERT_TRUE(begin(2, 2));
    move(3, 2);  // cuts colour 1
    move(3, 3);
    board.onTouchCancelled();
    EXPECT_FALSE(board.isTouchActive());
    EXPECT_EQ(kind(3, 2), GlimVaneBoard::KIND_SETTLED);
    EXPECT_EQ(kind(3, 3), GlimVaneBoard::KIND_SETTLED);
    EXPECT_TRUE(same(roadCells(1), {{1, 4}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(board.getCutList(1).empty());
    // Three cells of colour 1 and three of colour 3.
    EXPECT_FLOAT_EQ(board.getCoverPercent(), 6.f / 25.f * 100.f);
    ASSERT_TRUE(begin(1, 4));  // the next touch works on settled roads
    board.onTouchEnded();
}

TEST_F(PathBoard, EveryRoadDrawnWinsOnTheLastLiftOnly) {
    const std::vector<std::vector<st_star_pos>> roads = {
        {{0, 0}, {0, 4}}, {{1, 4}, {3, 4}, {3, 1}}, {{2, 1}, {2, 0}, {4, 0}, {4, 4}}, {{2, 2}, {2, 3}, {1, 3}, {1, 0}}};
    for (size_t k = 0; k < roads.size(); ++k) {
        const GlimVaneBoard::EndResult r = dragThrough(board, roads[k]);
        EXPECT_EQ(r == GlimVaneBoard::END_FULL_COVER, k + 1 == roads.size()) << k;
    }
    EXPECT_EQ(board.getLinkedCount(), 4);
    EXPECT_FLOAT_EQ(board.getCoverPercent(), 100.f);
    // Colour 3 was drawn from its other end: it still matches its solution, so no hint is left.
    EXPECT_FALSE(board.hintOnce());
    board.setGameOver(true);
    EXPECT_FALSE(begin(0, 0)) << "touches are refused after game over";
}

TEST_F(PathBoard, AHintDrawsTheLowestUnmatchedColourAndCutsWhatLiesOnItsWay) {
    dragThrough(board, {{0, 0}, {0, 4}});                  // colour 0 as solved
    dragThrough(board, {{2, 2}, {2, 4}, {3, 4}});          // colour 3 over colour 1's cells
    ASSERT_EQ(colour(2, 4), 3);
    ASSERT_TRUE(board.hintOnce());
    EXPECT_EQ(board.getHintColour(), 1);
    EXPECT_TRUE(board.isHintRunning());
    EXPECT_FALSE(begin(0, 0)) << "no touch while the hint runs";
    int steps = 0;
    while (board.delayHintDrawRoad()) {
        board.setHintDelayRoad();
        board.delayDrawHintBottom();
        ++steps;
    }
    board.setHintDelayRoad();
    board.delayDrawHintBottom();
    board.delaySetHintFinish();
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(board.checkColorIsLinkHint(1));
    EXPECT_TRUE(board.isFinished(1));
    EXPECT_TRUE(board.getRightMarks(1).shown);
    EXPECT_TRUE(same(roadCells(3), {{2, 2}, {2, 3}})) << "cut at the first cell the hint took";
    EXPECT_EQ(board.getPlate(2, 4), 1);
    EXPECT_EQ(board.getHintBar(3, 1).colour, -1) << "every growing bar became a road";
    EXPECT_FALSE(board.hintWon());
    EXPECT_FALSE(board.isHintRunning());
}

TEST(PathBoardSolver, AColourWithNoPathOfItsLengthStopsAtTheBudgetAndTheNextColourIsStillSolved) {
    // Colour 0 over the first fourteen columns between two stars of one square colour of the
    // chequerboard: 210 cells, so no path covers them all. Colour 1 is the last column.
    GlimVaneLevelEntry e;
    e.side = 15;
    e.stars.assign(225, 0);
    e.solution.assign(225, 1);
    for (int y = 0; y < 15; ++y) e.solution[static_cast<size_t>(y * 15 + 14)] = 2;
    e.stars[0] = e.stars[2] = 1;
    e.stars[14] = e.stars[14 * 15 + 14] = 2;
    GlimVaneBoard b;
    pathlink_test::load(b, e);
    EXPECT_LE(b.getSolverSteps(), GlimVaneBoard::SOLVER_STEP_BUDGET + 1);
    ASSERT_EQ(b.getSolutionPath(0).size(), 1u);
    EXPECT_EQ(b.getSolutionPath(0).front().dir, -1);
    EXPECT_EQ(b.getSolutionPath(1).size(), 15u);
}

}  // namespace

namespace {

// A play layer is allocated, not zeroed by a constructor of its own: every picture grid must
// start empty however the memory looked (zero reads as colour 0).
TEST(PathBoardPictures, ANewBoardShowsNoPlatesSegmentsOrStarsWhateverTheMemoryHeld) {
    alignas(GlimVaneBoard) unsigned char memory[sizeof(GlimVaneBoard)];
    std::memset(memory, 0, sizeof memory);
    GlimVaneBoard* b = new (memory) GlimVaneBoard();
    b->setSize(5);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(b->getPlate(x, y), -1) << x << "," << y;
            EXPECT_EQ(b->getSegment(x, y).colour, -1) << x << "," << y;
            EXPECT_EQ(b->getHintBar(x, y).colour, -1) << x << "," << y;
            EXPECT_FALSE(b->hasStarPicture(x, y)) << x << "," << y;
        }
    b->~GlimVaneBoard();
}

}  // namespace
