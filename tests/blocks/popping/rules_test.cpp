// The block-popping rules on text grids: group search order and points, the fall, the closing
// of empty columns, the end-of-moves test, the bonus and clear-out, the target, snapshots and
// the item effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/PUB_Random.h"
#include "popping_support.h"

namespace {

using popping_test::fill;
using popping_test::rows;

// Ten rows of ten empty cells, used to show that a board without blocks has no moves.
const std::vector<std::string> kEmpty(10, "..........");

// Places the given lines at the foot of the grid, with empty rows above and empty cells to the
// right. At most ten lines of ten characters fit, since the unsigned subtractions would wrap
// beyond that.
std::vector<std::string> bottom(const std::vector<std::string>& lines) {
    std::vector<std::string> out(10 - lines.size(), "..........");
    for (const std::string& line : lines) out.push_back(line + std::string(10 - line.size(), '.'));
    return out;
}

TEST(PopRules, theGroupIsTheTappedBlockThenBreadthFirstAboveBelowLeftRight) {
    PopBoard board;
    fill(board, bottom({"b.........", "bbr.......", "gbb......."}));
    const std::vector<PopBoard::Cell> group = board.findGroup(1, 1);
    // From (1, 1) the cell above is empty, (1, 0) below and (0, 1) on the left match, and the r on
    // the right does not. Then (1, 0) adds (2, 0), and (0, 1) adds (0, 2) above it. The order
    // matters because a block's place in the group sets its points.
    const std::vector<PopBoard::Cell> expected = {{1, 1}, {1, 0}, {0, 1}, {2, 0}, {0, 2}};
    EXPECT_EQ(group, expected);
    EXPECT_TRUE(board.findGroup(2, 1).size() == 1) << "a lone block is a group of one";
    // An empty cell gives no group at all, which tells it apart from a lone block.
    EXPECT_TRUE(board.findGroup(5, 5).empty());
}

TEST(PopRules, pointsAreTenIPlusFivePerBlockSoFiveNSquaredPerGroup) {
    const struct {
        int n, points;
    } cases[] = {{1, 5}, {2, 20}, {3, 45}, {10, 500}, {100, 50000}};
    // Adds up the points block by block and compares them with the closed form. Three blocks give
    // 5 + 15 + 25 = 45, which is 5 * 3 * 3.
    for (const auto& c : cases) {
        int sum = 0;
        for (int i = 0; i < c.n; ++i) sum += PopBoard::blockPoints(i);
        EXPECT_EQ(sum, c.points) << c.n;
        EXPECT_EQ(PopBoard::groupPoints(c.n), c.points) << c.n;
    }
}

TEST(PopRules, blocksFallIntoGapsAndEmptyColumnsCloseToTheLeft) {
    const struct {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {"gaps in a column close from the bottom", bottom({"g..", "...", "r..", "..."}), bottom({"g..", "r.."})},
        {"an emptied column 0 moves every other column one to the left", bottom({".gb", ".rp"}),
         bottom({"gb.", "rp."})},
        {"two empty columns side by side close in one pass", bottom({"b..g.p", "r..y.g"}),
         bottom({"bgp...", "ryg..."})},
        {"the right part beyond a wide gap moves by the whole gap", bottom({"b...yg", "r...pb"}),
         bottom({"byg...", "rpb..."})},
        {"an empty rightmost column stays", bottom({"bg.", "rp."}), bottom({"bg.", "rp."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopBoard board;
        fill(board, c.before);
        // Blocks drop within their columns first, then the columns move. In the wide-gap case
        // columns 4 and 5 pass over three empty ones and end at 1 and 2.
        board.fall();
        board.closeColumns();
        EXPECT_EQ(rows(board), c.after);
    }
}

TEST(PopRules, fallAndCloseReportEveryMoveTheScreenAnimates) {
    PopBoard board;
    fill(board, bottom({"g.b", "..r", ".b.", "..."}));
    const std::vector<PopBoard::Move> fall = board.fall();
    // The moves are g from row 3 to 0, b in column 1 from row 1 to 0, and in column 2 r from row 2
    // to 0 and b from row 3 to 1. Column 0 comes first in the list.
    ASSERT_EQ(fall.size(), 4u);
    EXPECT_EQ(fall[0].fromRow, 3);
    EXPECT_EQ(fall[0].toRow, 0);
    const std::vector<PopBoard::Move> close = board.closeColumns();
    for (const PopBoard::Move& m : close) {
        EXPECT_EQ(m.fromRow, m.toRow) << "a closing column keeps its rows";
        EXPECT_LT(m.toCol, m.fromCol);
        EXPECT_NE(board.colourAt(m.toCol, m.toRow), PopBoard::EMPTY);
        EXPECT_EQ(board.colourAt(m.fromCol, m.fromRow), PopBoard::EMPTY);
    }
    // Colour totals are kept by the board as blocks move, so a move that counted a block twice or
    // lost it would show here.
    int counted = 0;
    for (int colour = 0; colour < 5; ++colour) counted += board.colourCount(colour);
    EXPECT_EQ(counted, 4) << "the colour counts follow the moves";
}

TEST(PopRules, theLevelEndsWithNoPairAndTheBonusPaysForFewerThanTenBlocks) {
    const struct {
        int remaining, bonus;
    } cases[] = {{0, 1000}, {1, 900}, {9, 100}, {10, 0}, {57, 0}};
    // The bonus is 1000 less 100 for each block left: one block gives 900 and nine give 100. From
    // ten blocks on it is 0 and does not go negative.
    for (const auto& c : cases) EXPECT_EQ(PopBoard::levelBonus(c.remaining), c.bonus) << c.remaining;

    PopBoard board;
    fill(board, popping_test::noPairs());
    EXPECT_FALSE(board.hasMoves());
    // Copying the colour of (0, 0) to the cell above it makes a single vertical pair, which is
    // enough for a move.
    board.setBlock(0, 1, board.colourAt(0, 0));
    EXPECT_TRUE(board.hasMoves());
    fill(board, kEmpty);
    EXPECT_FALSE(board.hasMoves());
}

TEST(PopRules, theClearOutGoesRightToLeftBottomUpWithDelaysByRowAndColumn) {
    PopBoard board;
    fill(board, popping_test::noPairs());
    const std::vector<PopBoard::ClearOut> out = board.clearOut();
    ASSERT_EQ(out.size(), 100u);
    EXPECT_EQ(out.front().col, 9);
    EXPECT_EQ(out.front().row, 0);
    // The first block goes after 1.1 seconds and the last after 2.9, so 1.8 seconds are spread
    // over nine steps in columns and nine in rows. The delays are floats, hence the small
    // tolerance.
    EXPECT_NEAR(out.front().delay, 1.1f, 1e-5);
    EXPECT_EQ(out.back().col, 0);
    EXPECT_EQ(out.back().row, 9);
    EXPECT_NEAR(out.back().delay, 2.9f, 1e-5);
    // clearOut() also empties the board; the returned list is what remains of the blocks.
    EXPECT_EQ(board.blockCount(), 0);
}

TEST(PopRules, theBestFollowsTheTotalAndTheTargetPassesOnce) {
    PopBoard board;
    board.setBestScore(30);
    board.setTargetScore(40);
    // A total of 20 is below both the best and the target. The next 20 gives 40, which beats 30
    // and meets the target exactly, and that already counts as passing.
    EXPECT_FALSE(board.addTotalScore(20));
    EXPECT_FALSE(board.checkPassLevel());
    EXPECT_TRUE(board.addTotalScore(20)) << "40 passes the best of 30";
    EXPECT_EQ(board.getBestScore(), 40);
    EXPECT_TRUE(board.checkPassLevel());
    EXPECT_FALSE(board.checkPassLevel()) << "the level is passed only once";
    // checkPassLevel() reports the passing once, while this state stays true afterwards.
    EXPECT_TRUE(board.isLevelPassed());
}

// A seeded level played by tapping the first pair found: the points of each removal add up to
// the total, and the level ends with its bonus.
TEST(PopRules, aSeededLevelTappedToItsEndScoresEveryGroupAndItsBonus) {
    PUB_SeedRandom(11);
    PopBoard board;
    board.fillRandom();
    ASSERT_EQ(board.blockCount(), 100);
    int expected = 0;
    int taps = 0;
    // Each round pops one group and lets the board settle. The search goes up the columns from the
    // left and stops at the first group of two or more.
    while (board.hasMoves()) {
        bool tapped = false;
        for (int c = 0; c < PopBoard::COLUMNS && !tapped; ++c)
            for (int r = 0; r < PopBoard::ROWS && !tapped; ++r) {
                const std::vector<PopBoard::Cell> group = board.findGroup(c, r);
                if (group.size() < 2) continue;
                // Must come before the removal, because it remembers the score that the check
                // after the loop builds on.
                board.markBeforePop();
                for (size_t i = 0; i < group.size(); ++i) {
                    board.removeBlock(group[i].col, group[i].row);
                    // The index in the group sets the points, so a group of two adds 5 and then
                    // 15.
                    board.addTotalScore(PopBoard::blockPoints(static_cast<int>(i)));
                }
                expected += PopBoard::groupPoints(static_cast<int>(group.size()));
                EXPECT_EQ(board.getScoreBeforePop() + PopBoard::groupPoints(static_cast<int>(group.size())),
                          board.getTotalScore());
                board.fall();
                board.closeColumns();
                tapped = true;
            }
        // Fails if hasMoves() promises a pair that findGroup() cannot find; without this the loop
        // would never end.
        ASSERT_TRUE(tapped);
        // A tap removes at least two of the 100 blocks, so 50 taps are the most there can be and
        // 100 is a generous stop.
        ASSERT_LT(++taps, 100);
    }
    EXPECT_EQ(board.getTotalScore(), expected);
    for (int c = 0; c + 1 < PopBoard::COLUMNS; ++c) {
        // After the fall a column without a bottom block is empty, so looking at row 0 is enough.
        if (board.colourAt(c, 0) == PopBoard::EMPTY) {
            EXPECT_EQ(board.colourAt(c + 1, 0), PopBoard::EMPTY) << "no empty column stands left of a full one";
        }
    }
    const int remaining = board.blockCount();
    board.addTotalScore(PopBoard::levelBonus(remaining));
    EXPECT_EQ(board.getTotalScore(), expected + PopBoard::levelBonus(remaining));
}

TEST(PopSnapshots, theTextListsEveryCellInCellOrderAndRebuildsTheSameGrid) {
    PopBoard board;
    fill(board, bottom({"g.", "br"}));
    const std::string text = board.snapshotText();
    // Cells are written column by column from the bottom up: b is 0, the g above it is 1, and the
    // empty cells of column 0 follow as -1.
    EXPECT_EQ(text.substr(0, 12), "0,1,-1,-1,-1") << text;
    // A hundred cells are separated by 99 commas, with none at the end.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 99);
    PopBoard again;
    again.loadSnapshot(text);
    EXPECT_EQ(rows(again), rows(board));
    EXPECT_EQ(again.colourCount(0), 1);
}

TEST(PopSnapshots, aDamagedSnapshotNeverReadsPastItsListNorBuildsAnUnknownColour) {
    const struct {
        const char* name;
        std::string text;
        int blocks;
        int bottomLeft;
    } cases[] = {
        {"0, -1 and a word: a blue block, two empty cells", "0,-1,word" + std::string(",-1") + std::string(97 * 3, ' '), 1, 0},
        {"a short list fills what it names", "3,3,3", 3, 3},
        {"colours past those in use leave the cell empty", "5,7,100,2", 1, PopBoard::EMPTY},
        {"a lone comma", ",", 0, PopBoard::EMPTY},
        {"numbers with signs or spaces are not numbers", "+1, 2,2 ,0x1", 0, PopBoard::EMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopBoard board;
        // Text that is not a plain number in use leaves its cell empty but still takes up a place
        // in the order. In "5,7,100,2" the first three are no colours, so the 2 lands in row 3 of
        // column 0 and the bottom cell stays empty.
        board.loadSnapshot(c.text);
        EXPECT_EQ(board.blockCount(), c.blocks);
        EXPECT_EQ(board.colourAt(0, 0), c.bottomLeft);
    }
    PopBoard board;
    board.loadSnapshot("0,-1,word");
    EXPECT_EQ(board.colourAt(0, 0), 0);
    EXPECT_EQ(board.colourAt(0, 1), PopBoard::EMPTY);
    EXPECT_EQ(board.colourAt(0, 2), PopBoard::EMPTY);
    board.loadSnapshot("");
    EXPECT_EQ(board.blockCount(), 100) << "no snapshot: a new random grid";
}

TEST(PopSnapshots, saveAndPreviousMoveOnAtEverySavePointAndEmptyWhenTheGameEnds) {
    PopBoard board;
    fill(board, bottom({"bb"}));
    // Each save point shifts the current snapshot to the previous one and then writes the board
    // anew. At the first one there is no earlier board to shift.
    board.recordSnapshots(false);
    EXPECT_EQ(board.getPreviousSnapshot(), "");
    const std::string first = board.getCurrentSnapshot();
    board.removeBlock(0, 0);
    board.recordSnapshots(false);
    EXPECT_EQ(board.getPreviousSnapshot(), first);
    EXPECT_EQ(board.getCurrentSnapshot(), board.snapshotText());
    // Passing true marks the end of the game, which clears both snapshots so that nothing is left
    // to resume or undo.
    board.recordSnapshots(true);
    EXPECT_EQ(board.getPreviousSnapshot(), "");
    EXPECT_EQ(board.getCurrentSnapshot(), "");
}

TEST(PopItems, luckyTurnsFiveOtherBlocksToTheMostCommonColourAndEndsWithFewerThanFive) {
    const struct {
        const char* name;
        int others;
        size_t changes;
    } cases[] = {{"plenty of others", 40, 5}, {"three others on a full board", 3, 3}, {"none", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PUB_SeedRandom(5);
        PopBoard board;
        // Fills column by column: the first c.others blocks take colours 1 to 4 in turn and the
        // rest take 0. With 40 others there are ten of each and 60 of colour 0, so 0 is the most
        // common.
        for (int i = 0; i < 100; ++i) board.setBlock(i / 10, i % 10, i < c.others ? 1 + i % 4 : 0);
        const std::vector<PopBoard::Recolour> changes = board.luckyDraw();
        EXPECT_EQ(changes.size(), c.changes);
        std::set<std::pair<int, int>> cells;
        for (const auto& change : changes) {
            EXPECT_EQ(change.colour, 0);
            // A set drops duplicates, so its size shows whether a cell was drawn twice.
            cells.insert({change.col, change.row});
        }
        EXPECT_EQ(cells.size(), changes.size()) << "five different blocks";
        // For the three cases this comes to 60 + 5, 97 + 3 and 100 + 0.
        EXPECT_EQ(board.colourCount(0), 100 - c.others + static_cast<int>(c.changes));
    }
}

TEST(PopItems, mostCommonColourTakesTheLowestIndexOnATie) {
    PopBoard board;
    fill(board, bottom({"ypyp"}));
    // Two y and two p tie; p has index 2 and y has 4, so p wins wherever the blocks stand.
    EXPECT_EQ(board.mostCommonColour(), 2);
}

TEST(PopItems, refreshLeavesThePairAtTheStartAndKeepsTheColourCounts) {
    const struct {
        const char* name;
        std::vector<std::string> grid;
    } cases[] = {{"a full grid", popping_test::noPairs()},
                 {"a leftmost column of one block", bottom({"gy.", "bpg"})},
                 {"two blocks", bottom({"r.", "r."})}};
    for (long seed = 1; seed <= 6; ++seed) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            PUB_SeedRandom(seed);
            PopBoard board;
            fill(board, c.grid);
            // The counts are taken before the shuffle, as reform() changes the board in place.
            int counts[5];
            for (int i = 0; i < 5; ++i) counts[i] = board.colourCount(i);
            EXPECT_FALSE(board.reform().empty());
            std::vector<PopBoard::Cell> order;
            // Collects the filled cells column by column from the bottom, the same order the
            // snapshots use. The first two may lie in one column or in two, depending on how high
            // the first column stands.
            for (int col = 0; col < 10; ++col)
                for (int row = 0; row < 10; ++row)
                    if (board.colourAt(col, row) != PopBoard::EMPTY) order.push_back({col, row});
            ASSERT_GE(order.size(), 2u);
            EXPECT_EQ(board.colourAt(order[0].col, order[0].row), board.colourAt(order[1].col, order[1].row));
            for (int i = 0; i < 5; ++i) EXPECT_EQ(board.colourCount(i), counts[i]) << "colours only move";
        }
    }
    PopBoard lone;
    // Five blocks with no colour twice cannot give a pair, so the list of changes is empty and the
    // grid must stay as it was.
    fill(lone, bottom({"bgpry"}));
    EXPECT_TRUE(lone.reform().empty()) << "no colour with two blocks: nothing changes";
    EXPECT_EQ(rows(lone), bottom({"bgpry"}));
}

}  // namespace
