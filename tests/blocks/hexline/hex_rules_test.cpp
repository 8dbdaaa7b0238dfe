/*
 * Checks the hexagon board's rules in layers: cell positions and the 27 lines, then clearing and
 * landing, then refused drops, dealing and piece masks. Fixed positions reach a HexBoard through
 * ContinueGame, with a record that names the cells, the tray and the score. A drop follows one
 * path: originFor turns a piece id and the cell for its first cell into a point, landing turns the
 * point into target cells, and drop places them and reports the clear. Each test with a board
 * creates its BlocksTempDir first, so the directory outlives the board and whatever it writes on
 * leaving.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "blocks/blocks_tempdir.h"
#include "common/PUB_Random.h"
#include "hex_support.h"

using blocks_test::BlocksTempDir;
using hex_test::Placed;
using hexline::Cell;

namespace {

// Measures between drawn centres and not between indexes, since rows of different lengths shift
// their columns against each other.
double distance(Cell a, Cell b) {
    const hexline::Point p = hexline::CalcPosBy(9, a.row, a.column);
    const hexline::Point q = hexline::CalcPosBy(9, b.row, b.column);
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Lengths 5 to 8 occur twice in each direction; the first in the order of AllLines is returned.
// The front line is a fallback for a length that no line has, which keeps the reference valid.
const HexBoard::Line& lineOf(HexBoard::LineKind kind, size_t length) {
    for (const HexBoard::Line& l : HexBoard::AllLines())
        if (l.kind == kind && l.cells.size() == length) return l;
    return HexBoard::AllLines().front();
}

}  // namespace

TEST(HexGeometry, rowsHoldTheirCellsAndStandWhereTheBoardAndPiecesDrawThem) {
    const int boardRows[] = {5, 6, 7, 8, 9, 8, 7, 6, 5};
    const int pieceRows[] = {4, 5, 6, 7, 6, 5, 4};
    for (int r = 0; r < 9; ++r) EXPECT_EQ(hexline::RowLength(9, r), boardRows[r]) << r;
    for (int r = 0; r < 7; ++r) EXPECT_EQ(hexline::RowLength(7, r), pieceRows[r]) << r;
    for (int r = 0; r < 9; ++r) {
        EXPECT_DOUBLE_EQ(hexline::CalcPosBy(9, r, 0).y, 67.5 * r - 270) << "board row " << r;
        const hexline::Point last = hexline::CalcPosBy(9, r, boardRows[r] - 1);
        EXPECT_NEAR(hexline::CalcPosBy(9, r, 0).x, -last.x, 1e-9) << "board row " << r << " is centred";
    }
    // The piece grid keeps the row step of 67.5 but is not centred on 0: its middle row 3 stands
    // at 202.5 - 180 = 22.5.
    for (int r = 0; r < 7; ++r) EXPECT_DOUBLE_EQ(hexline::CalcPosBy(7, r, 0).y, 67.5 * r - 180) << "piece row " << r;
}

TEST(HexLines, theTwentySevenLinesRunStraightOverNeighboursAndCrossEveryCellOncePerDirection) {
    const std::vector<HexBoard::Line>& lines = HexBoard::AllLines();
    ASSERT_EQ(lines.size(), 27u);
    std::map<HexBoard::LineKind, std::vector<size_t>> lengths;
    std::map<HexBoard::LineKind, std::map<Cell, int>> crossings;
    for (const HexBoard::Line& line : lines) {
        lengths[line.kind].push_back(line.cells.size());
        for (size_t i = 0; i < line.cells.size(); ++i) {
            ASSERT_TRUE(hexline::InGrid(9, line.cells[i].row, line.cells[i].column));
            ++crossings[line.kind][line.cells[i]];
            if (i == 0) continue;
            // One distance holds for all three directions, so a diagonal that skipped a cell or
            // slid a column would fail.
            EXPECT_NEAR(distance(line.cells[i - 1], line.cells[i]), hexline::COLUMN_STEP, 1e-6) << "neighbours";
            if (i >= 2) {
                // Straight: the step from one cell to the next never turns.
                const hexline::Point a = hexline::CalcPosBy(9, line.cells[i - 2].row, line.cells[i - 2].column);
                const hexline::Point b = hexline::CalcPosBy(9, line.cells[i - 1].row, line.cells[i - 1].column);
                const hexline::Point c = hexline::CalcPosBy(9, line.cells[i].row, line.cells[i].column);
                EXPECT_NEAR(b.x - a.x, c.x - b.x, 1e-6);
                EXPECT_NEAR(b.y - a.y, c.y - b.y, 1e-6);
            }
        }
    }
    // The order counts as well as the lengths: the clearing test takes the bottom and the middle
    // row by their indexes 0 and 4.
    const std::vector<size_t> expected = {5, 6, 7, 8, 9, 8, 7, 6, 5};
    EXPECT_EQ(lengths[HexBoard::LINE_ROW], expected);
    EXPECT_EQ(lengths[HexBoard::LINE_FALLING], expected);
    EXPECT_EQ(lengths[HexBoard::LINE_RISING], expected);
    for (auto& kind : crossings) {
        // 61 different cells, each counted once, means that no cell lacks a line in this direction
        // and none has two.
        EXPECT_EQ(kind.second.size(), 61u) << "direction " << kind.first << " covers the board";
        for (auto& cell : kind.second) EXPECT_EQ(cell.second, 1);
    }
    // Sweeps: falling diagonals from their top cell down, rising ones from the bottom up.
    for (const HexBoard::Line& line : lines) {
        // Rows count from the bottom, so the top cell has the larger row.
        if (line.kind == HexBoard::LINE_FALLING) {
            EXPECT_GT(line.cells.front().row, line.cells.back().row);
        }
        if (line.kind == HexBoard::LINE_RISING) {
            EXPECT_LT(line.cells.front().row, line.cells.back().row);
        }
    }
}

TEST(HexClearing, scoresPlacedCellsPlusLinesAndTheLongestLineRemovingSharedCellsOnce) {
    const HexBoard::Line& bottomRow = HexBoard::AllLines()[0];
    const HexBoard::Line& middleRow = HexBoard::AllLines()[4];
    const HexBoard::Line& leftFalling = lineOf(HexBoard::LINE_FALLING, 5);  // meets the middle row at (4, 0)
    struct Case {
        const char* what;
        std::vector<Placed> board;
        int id;
        Cell first;  // where the piece's first cell goes
        int points, lines, removed;
    };
    // Points are the cells placed, a part for the number of lines (10 for one, 30 for two) and the
    // number of lines times the longest length. The last case gives 1 + 30 + 2 x 9 = 49; the
    // diagonal's own 5 does not enter. It removes 9 + 5 - 1 = 13 cells, as (4, 0) lies on both
    // lines.
    const Case cases[] = {
        {"four cells filling nothing", {}, 4, {4, 2}, 4, 0, 0},
        {"one cell closing a row of five", hex_test::lineBut(bottomRow, {{0, 4}}), 0, {0, 4}, 1 + 10 + 5, 1, 5},
        {"a bar of four closing the middle row",
         hex_test::lineBut(middleRow, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}), 4, {4, 2}, 4 + 10 + 9, 1, 9},
        {"one cell closing the middle row and a diagonal of five",
         hex_test::join(hex_test::lineBut(middleRow, {{4, 0}}), hex_test::lineBut(leftFalling, {{4, 0}})), 0, {4, 0},
         1 + 30 + 18, 2, 9 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlocksTempDir dir;
        HexBoard board;
        board.ContinueGame(hex_test::recordOf(c.board, {{c.id, 0}}, 50));
        const hexline::Point o = HexBoard::originFor(c.id, c.first);
        std::vector<Cell> targets;
        ASSERT_TRUE(board.landing(c.id, o.x, o.y, &targets));
        const HexBoard::DropResult r = board.drop(0, targets);
        ASSERT_TRUE(r.placed);
        EXPECT_EQ(r.clear.points, c.points);
        EXPECT_EQ(r.clear.lines, c.lines);
        EXPECT_EQ(static_cast<int>(r.clear.removed.size()), c.removed) << "a crossing cell is removed once";
        EXPECT_EQ(board.getScore(), 50 + c.points);
        for (const HexBoard::Line* line : r.clear.full)
            for (const Cell& cell : line->cells) EXPECT_EQ(board.getCell(cell.row, cell.column), 0);
    }
}

TEST(HexFit, landingTakesTheFirstFreeCellWithinHalfAStepAndNothingBeyond) {
    BlocksTempDir dir;
    HexBoard board;
    board.ContinueGame(hex_test::recordOf({{4, 4, 3}}, {{0, 0}}));
    const hexline::Point middle = hexline::CalcPosBy(9, 4, 4);
    const hexline::Point left = hexline::CalcPosBy(9, 4, 3);
    struct Case {
        const char* what;
        double x, y;
        bool lands;
        Cell at;
    };
    // The reach includes its limit. Half a step left of (4, 3) is as far from (4, 2), and with
    // both free the lower column wins; half a step right the tie is with the occupied (4, 4), so
    // (4, 3) takes it. An occupied centre lands nowhere, because its neighbours are a whole step
    // away.
    const Case cases[] = {
        {"on a free centre", left.x, left.y, true, {4, 3}},
        {"exactly half a step off", left.x - hexline::HALF_STEP, left.y, true, {4, 2}},
        {"half way to an occupied neighbour: the free one takes it", left.x + hexline::HALF_STEP, left.y, true, {4, 3}},
        {"on an occupied centre", middle.x, middle.y, false, {}},
        {"beyond the left edge", hexline::CalcPosBy(9, 4, 0).x - hexline::HALF_STEP - 0.01, 0, false, {}},
        {"below the bottom row", hexline::CalcPosBy(9, 0, 2).x, -270 - 45, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cell at{-1, -1};
        EXPECT_EQ(board.IsInMap(c.x, c.y, &at), c.lands);
        if (c.lands) {
            EXPECT_EQ(at, c.at);
        }
    }
}

TEST(HexFit, fitAnywhereAgreesWithLandingAtTheEdgesOfSeededBoards) {
    BlocksTempDir dir;
    HexBoard board;
    for (int id = 0; id < hexline::PIECE_COUNT; ++id) {
        board.ContinueGame(hex_test::recordOf({}, {{0, 0}}));
        EXPECT_TRUE(board.IsPadding(id)) << "an empty board takes piece " << id;
    }
    PUB_SeedRandom(11);
    for (int round = 0; round < 40; ++round) {
        std::vector<Placed> cells;
        const int keep = 40 + round % 20;  // from roomy to nearly full
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < hexline::RowLength(9, r); ++c)
                if (PUB_GetRandWithRange(0, 60) < keep) cells.push_back({r, c, 1 + (r + c) % 7});
        board.ContinueGame(hex_test::recordOf(cells, {{0, 0}}));
        for (int id = 0; id < hexline::PIECE_COUNT; ++id) {
            // The slow answer to compare with: the piece's first cell is tried on every board cell
            // through landing, which needs no target list here.
            bool lands = false;
            for (int r = 0; r < 9 && !lands; ++r)
                for (int c = 0; c < hexline::RowLength(9, r) && !lands; ++c) {
                    const hexline::Point o = HexBoard::originFor(id, {r, c});
                    lands = board.landing(id, o.x, o.y, nullptr);
                }
            const hexline::HexPieceDef* piece = hexline::HexPieceOf(id);
            bool anchored = false;  // the mask's (0, 0) is one of its cells
            for (int i = 0; i < piece->count; ++i) anchored = anchored || (piece->mask[i] == Cell{0, 0});
            // With (0, 0) in the mask the two answers must agree both ways. For the other masks
            // one way is asked: a fit that IsPadding reports must land somewhere.
            if (anchored) {
                EXPECT_EQ(board.IsPadding(id), lands) << "piece " << id << " round " << round;
            } else if (board.IsPadding(id)) {
                EXPECT_TRUE(lands) << "piece " << id << " round " << round;
            }
        }
    }
}

TEST(HexDrops, refusedDropsLeaveBoardTrayAndSaveAlone) {
    BlocksTempDir dir;
    HexBoard board;
    board.ContinueGame(hex_test::recordOf({{4, 4, 3}}, {{1, 0}, {0, 2}}, 7));
    const std::vector<Placed> before = hex_test::cellsOf(board);
    // A refusal has to come before anything changes, since a drop that had placed some of its
    // cells would show in the comparison below.
    const std::vector<std::vector<Cell>> refused = {
        {{4, 4}, {4, 5}, {5, 3}, {5, 4}},   // over the occupied cell
        {{4, 2}, {4, 3}},                   // too few cells
        {{0, 0}, {0, 0}, {0, 1}, {0, 2}},   // one cell twice
        {{9, 0}, {0, 1}, {0, 2}, {0, 3}},   // off the board
    };
    for (const std::vector<Cell>& targets : refused) {
        EXPECT_FALSE(board.drop(0, targets).placed);
        EXPECT_TRUE(hex_test::sameCells(hex_test::cellsOf(board), before));
        EXPECT_EQ(board.tray().size(), 2u);
    }
    // drop takes a slot number and not an index: the tray has two pieces, in slots 0 and 2.
    EXPECT_FALSE(board.drop(1, {{0, 0}}).placed) << "slot 1 holds nothing";
    EXPECT_LT(dir.readRaw("hex.data").size(), 764u) << "nothing is saved";
}

TEST(HexDrops, theLastTrayPieceDealsThreeBeforeTheFitTest) {
    BlocksTempDir dir;
    PUB_SeedRandom(3);
    HexBoard board;
    board.ContinueGame(hex_test::recordOf({}, {{0, 1}}));
    HexBoard::DropResult r;
    ASSERT_TRUE(hex_test::playFirstFit(board, &r));
    EXPECT_TRUE(r.dealt);
    ASSERT_EQ(board.tray().size(), 3u);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(board.tray()[slot].slot, slot);
    // The fit test sees the three new pieces on a board with a single cell taken, so the game goes
    // on.
    EXPECT_FALSE(r.gameOver);
}

TEST(HexDeal, everyFamilyComesAFifthOfTheTimeAndEveryPieceOfItCanCome) {
    PUB_SeedRandom(5);
    int family[5] = {};
    std::set<int> seen;
    const int draws = 5000;
    for (int i = 0; i < draws; ++i) {
        const int id = HexBoard::CreateIndexBy();
        ASSERT_TRUE(hexline::HexPieceOf(id)) << id;
        seen.insert(id);
        // The families are ids 0, 1 to 3, 4 to 6, 7 to 18 and 19 to 24. Equal shares per family
        // make id 0 come far more often than a single id out of the twelve.
        family[id == 0 ? 0 : id <= 3 ? 1 : id <= 6 ? 2 : id <= 18 ? 3 : 4]++;
    }
    EXPECT_EQ(seen.size(), 25u);
    // 5000 draws give about 1000 for each family, with 250 either way allowed.
    for (int f = 0; f < 5; ++f) EXPECT_NEAR(family[f], draws / 5, draws / 20) << "family " << f;
}

TEST(HexPieces, masksAreTheCellsInTheShearedFrame) {
    for (int id = 0; id < hexline::PIECE_COUNT; ++id) {
        const hexline::HexPieceDef* p = hexline::HexPieceOf(id);
        int shift = 99;
        for (int i = 0; i < p->count; ++i) shift = std::min(shift, p->cells[i].column + p->cells[i].row - 6);
        for (int i = 0; i < p->count; ++i) {
            const Cell c = p->cells[i];
            // The middle row 3 becomes mask row 0, and shift moves the smallest sheared column to
            // 0. A piece of the cells (3, 3) and (4, 3) would have the values 0 and 1, so shift 0
            // and the mask cells (0, 0) and (1, 1).
            EXPECT_EQ(p->mask[i], (Cell{c.row - 3, c.column + c.row - 6 - shift})) << "piece " << id << " cell " << i;
        }
    }
    // Ids run from 0 to 24. Other tests rely on the null pointer outside that range when they
    // check that a dealt or loaded id is valid.
    EXPECT_EQ(hexline::HexPieceOf(25), nullptr);
    EXPECT_EQ(hexline::HexPieceOf(-1), nullptr);
}
