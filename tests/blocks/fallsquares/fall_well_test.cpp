// The falling colour-squares rules on fixed wells: the clearing pass and its scores, the tip-over
// chain, the stack kept at five rows through the reserve, and the overflow that ends the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/fallsquares/FallWell.h"
#include "common/PUB_Random.h"

namespace {

// Rows written top first, '.' empty, '0' to '5' a colour; the last string is row 0.
void fill(FallWell& well, const std::vector<std::string>& topFirst) {
    // Every cell is emptied first, so the rows above the given strings hold nothing and fill(well,
    // {}) leaves a bare well.
    for (int r = 0; r < FallWell::ROWS; ++r)
        for (int c = 0; c < FallWell::COLUMNS; ++c) well.setCell(r, c, -1);
    for (size_t i = 0; i < topFirst.size(); ++i) {
        // With four strings, index 0 goes to row 3 and index 3 to row 0. Each string must be
        // COLUMNS characters long.
        const int row = static_cast<int>(topFirst.size() - 1 - i);
        for (int c = 0; c < FallWell::COLUMNS; ++c) {
            const char ch = topFirst[i][static_cast<size_t>(c)];
            well.setCell(row, c, ch == '.' ? -1 : ch - '0');
        }
    }
}

std::vector<std::string> rowsOf(const FallWell& well, int rows) {
    std::vector<std::string> out;
    for (int r = rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < FallWell::COLUMNS; ++c) {
            const FallWell::Square& s = well.cell(r, c);
            line += s.empty() ? '.' : static_cast<char>('0' + s.colour);
        }
        out.push_back(line);
    }
    return out;
}

// Runs the landing cycle to its end.
void settle(FallWell& well) {
    // The cap of 500 steps turns a cycle that never ends into a failure: the row would still be
    // pending and the next drop refused.
    for (int i = 0; i < 500 && well.hasPending(); ++i) well.step();
}

}  // namespace

TEST(FallClearing, groupsOfThreeOrMoreClearAndAreScoredOncePerTheirSquares) {
    struct Case {
        const char* what;
        std::vector<std::string> well;
        int score;
        int removed;
        int label;
        int property = 0;  // of the bottom-left square: 1 its row, 2 its column, 3 the block
    };
    // A group of three up the left column, a square on top of it and a row beside its foot.
    const std::vector<std::string> specials = {"2.....", "1.....", "15....", "123454"};
    // Score and label count differently. The score adds up the groups: two groups of three give 2
    // x 45 = 90. The label follows the number of squares removed: 15 for three, 25 for four, 30
    // for five, 35 for six, 45 for eight. A special therefore raises the removal and the label but
    // leaves the score at the group's 45.
    const Case cases[] = {
        {"a pair stays", {"11....", "02...."}, 0, 0, 0},
        {"an L of three: 3 x 15", {"1.....", "11...."}, 45, 3, 15},
        {"a column of four: 4 x 25", {"2.....", "2.....", "2.....", "2....."}, 100, 4, 25},
        {"two groups of three", {"3....4", "33..44"}, 90, 6, 35},
        {"diagonals do not join", {"1.....", "21...."}, 0, 0, 0},
        {"a row special takes its row with the group", specials, 45, 8, 45, 1},
        {"a column special takes its column with the group", specials, 45, 4, 25, 2},
        {"a block special takes the squares around it with the group", specials, 45, 5, 30, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FallWell well;
        fill(well, c.well);
        // The square keeps its colour and gains the property. In specials the row then takes 3 + 5
        // = 8 squares, the column takes its fourth, and the block adds (0, 1) and (1, 1) to the
        // three.
        if (c.property != 0) well.setCell(0, 0, c.well.back()[0] - '0', c.property);
        well.TraversalMatrix();
        EXPECT_EQ(well.getScore(), c.score);
        FallWell::StepResult r;
        well.ArrangeMatrix();  // examine pending
        well.step();           // the pass (scores again on the same well)
        // The removal step comes even when the pass found no group; the pair then gives 0 removed
        // and label 0.
        r = well.step();       // removal
        EXPECT_EQ(r.removed, c.removed);
        EXPECT_EQ(r.label, c.label) << "the label shows one clear's points";
    }
}

TEST(FallTipOver, aColumnTwoHigherThanItsLowerNeighbourSendsItsTopSquareOverLeftFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> well;
        std::vector<std::string> after;  // the same rows once the tip-over settled
        bool tips;
    };
    // Heights decide. In the last case column 0 is 4 high beside 2, so the 4 goes over; on column
    // 1 it would stand 3 high beside an empty column, so it goes on; in column 2 it is 1 high
    // beside 0 and stays.
    const Case cases[] = {
        {"one higher stays", {"1.....", "22...."}, {"1.....", "22...."}, false},
        {"two higher tips right", {"1.....", "2.....", "3....."}, {"......", "2.....", "31...."}, true},
        {"equal neighbours: left", {"..1...", "..2...", "..3..."}, {"......", "..2...", ".13..."}, true},
        {"on across columns", {"4.....", "5.....", "01....", "23...."}, {"......", "5.....", "01....", "234..."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FallWell well;
        fill(well, c.well);
        std::vector<int> path;
        EXPECT_EQ(well.TinkerUpMatrix(&path), c.tips);
        well.ArrangeMatrix();
        const std::vector<std::string> rows = rowsOf(well, static_cast<int>(c.after.size()));
        EXPECT_EQ(rows, c.after);
        if (c.tips && c.after.back() == "234...") {
            EXPECT_EQ(path.size(), 3u) << "the square and the two columns it passed";
        }
    }
}

TEST(FallCycle, aDropOntoAnEmptyWellLandsInRowZeroAndEndsWithoutATipOver) {
    PUB_SeedRandom(3);
    FallWell well;
    // Pairs at most, so no group lands whatever the seed deals.
    const std::vector<int> colours = {0, 0, 1, 1, 2, 2};
    for (int c = 0; c < 6; ++c) well.setCurrent(c, colours[c]);
    // The hidden row is noted before the drop, since the landing cycle moves it up.
    std::vector<int> next;
    for (int c = 0; c < 6; ++c) next.push_back(well.next(c).colour);
    ASSERT_TRUE(well.drop());
    EXPECT_FALSE(well.drop()) << "no second drop while the row lands";
    std::vector<FallWell::StepKind> kinds;
    while (well.hasPending()) kinds.push_back(well.step().kind);
    // Six columns of one square each leave no height difference, so no tip-over step appears; the
    // removal step still runs although nothing joined.
    EXPECT_EQ(kinds, (std::vector<FallWell::StepKind>{FallWell::STEP_EXAMINE, FallWell::STEP_REMOVE}));
    for (int c = 0; c < 6; ++c) EXPECT_EQ(well.cell(0, c).colour, colours[c]);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(well.current(c).colour, next[c]) << "the hidden row comes up";
    EXPECT_EQ(well.fallingIndex(), FallWell::ROWS);
}

TEST(FallCycle, rotationsTurnTheRowsColoursByOnePlace) {
    PUB_SeedRandom(8);
    FallWell well;
    std::vector<int> before;
    for (int c = 0; c < 6; ++c) before.push_back(well.current(c).colour);
    well.LeftTransColorGroup();
    for (int c = 0; c < 6; ++c) EXPECT_EQ(well.current(c).colour, before[(c + 1) % 6]);
    well.RightTransColorGroup();
    well.RightTransColorGroup();
    // The first right turn undoes the left one, so the net result is one place right: column 0
    // shows the old column 5.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(well.current(c).colour, before[(c + 5) % 6]);
}

TEST(FallKeep, theStackStaysAtFiveRowsThroughTheReserveUntilItOverflows) {
    struct Case {
        const char* what;
        int stack;      // full rows of alternating colours
        int reserve;    // rows held below
        int heightAfter;
        int reserveAfter;
        bool over;
    };
    // Five rows is the target. Below it, rows come back until five stand or the reserve is empty,
    // so 1 + 3 gives 4. Above it, the bottom row goes down, unless 11 rows are held already, which
    // ends the game with both counts unchanged.
    const Case cases[] = {
        {"five rows: nothing", 5, 2, 5, 2, false},
        {"two rows and an empty reserve: nothing comes back", 2, 0, 2, 0, false},
        {"four rows and three below: one comes back", 4, 3, 5, 2, false},
        {"one row and three below: all three come back", 1, 3, 4, 0, false},
        {"six rows: the bottom one goes down", 6, 4, 5, 5, false},
        {"six rows over a full reserve: the end", 6, 11, 6, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FallWell well;
        fill(well, {});
        // The stack uses colours 0 and 1 and the reserve 2 and 3, so a row that changed sides
        // shows by its colour.
        for (int r = 0; r < c.stack; ++r)
            for (int col = 0; col < 6; ++col) well.setCell(r, col, (r + col) % 2);
        for (int r = 0; r < c.reserve; ++r)
            for (int col = 0; col < 6; ++col) well.setReserveCell(r, col, 2 + (r + col) % 2);
        // Taken before KeepMatrix moves the row. The highest reserve index is the row next to the
        // stack.
        const int bottomColour = well.reserveRows() > 0 ? well.reserveCell(c.reserve - 1, 0).colour : -1;
        EXPECT_EQ(well.KeepMatrix(), c.over);
        EXPECT_EQ(well.height(), c.heightAfter);
        EXPECT_EQ(well.reserveRows(), c.reserveAfter);
        EXPECT_EQ(well.isGameOver(), c.over);
        if (c.stack == 4 && c.reserve == 3) {
            EXPECT_EQ(well.cell(0, 0).colour, bottomColour) << "the reserve's top row comes back at the bottom";
            EXPECT_EQ(well.cell(1, 0).colour, 0) << "the stack moved up";
        }
    }
}

TEST(FallGame, seededDropsPlayToTheReserveOverflowPayingScoreOverAThousand) {
    PUB_SeedRandom(2026);
    FallWell well;
    int drops = 0;
    // The cap keeps the loop finite; the assertion after it tells a finished game from one that
    // ran out of drops.
    while (!well.isGameOver() && drops < 3000) {
        ASSERT_TRUE(well.drop());
        settle(well);
        ++drops;
        EXPECT_LE(well.height(), 6);
        if (!well.isGameOver()) {
            EXPECT_LE(well.height(), 5) << "the stack is kept at five rows";
        }
    }
    ASSERT_TRUE(well.isGameOver());
    EXPECT_EQ(well.reserveRows(), FallWell::RESERVE_ROWS);
    EXPECT_FALSE(well.drop()) << "a finished game takes no drop";
    // Only whole thousands count: 999 pays 0, and 2500 would pay 2.
    EXPECT_EQ(FallWell::AddCoin(999), 0);
    EXPECT_EQ(FallWell::AddCoin(well.getScore()), well.getScore() / 1000);
}
