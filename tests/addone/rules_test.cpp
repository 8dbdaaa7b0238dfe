// The tap, the group search, the merge with its movers, points and hit points, the fall, the
// refill and the chain, on boards set up by hand and on seeded games.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "addone/AddOneBoard.h"
#include "addone_support.h"
#include "common/PUB_Random.h"

using addone_test::AddOneTempDir;
using addone_test::rowsOf;
using addone_test::spreadBoard;
using addone_test::startOn;

namespace {

// Asks checkBlock about the 25 cells and stops at the first yes. The tests use it to show that a
// settled board has no merge waiting.
bool holdsGroup(AddOneBoard& board) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            if (board.checkBlock(c, r)) return true;
    return false;
}

TEST(AddOneRules, aNewBoardNeverHoldsAGroupOfThreeAndOnlyNumbersOneToFive) {
    AddOneTempDir dir;
    AddOneBoard board;
    // Each seed deals a different start, so the rule is tried on 400 boards and not on one lucky
    // deal. A failure names its seed and prints the rows.
    for (long seed = 1; seed <= 400; ++seed) {
        PUB_SeedRandom(seed);
        board.initGame(true);
        SCOPED_TRACE(seed);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) {
                ASSERT_GE(board.getNumber(c, r), 1);
                ASSERT_LE(board.getNumber(c, r), 5);
            }
        ASSERT_FALSE(holdsGroup(board)) << ::testing::PrintToString(rowsOf(board));
    }
}

// The cells are 132 wide and high, starting at x 30 and y 151, so the board ends at 30 + 5 x 132 =
// 690 and 151 + 5 x 132 = 811. The near border lines belong to the board, the far ones don't.
// Between cells the same holds: x 162 is column 1, while 161.9 is still column 0.
TEST(AddOneRules, theBoardEdgesAreOutsideOnTheFarBorderLines) {
    struct Case {
        float x, y;
        bool on;
        int col, row;
    } cases[] = {
        {30.f, 151.f, true, 0, 0},         {689.9f, 810.9f, true, 4, 4}, {690.f, 400.f, false, 0, 0},
        {400.f, 811.f, false, 0, 0},       {29.9f, 400.f, false, 0, 0},  {400.f, 150.9f, false, 0, 0},
        {30.f + 132.f, 151.f, true, 1, 0}, {161.9f, 282.9f, true, 0, 0},
    };
    for (const Case& c : cases) {
        // No cell has the index -1, so a hit that left an output unset would fail. After a miss
        // the outputs aren't compared, and the zeros in those cases are mere filler.
        int col = -1, row = -1;
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(AddOneBoard::cellAt(c.x, c.y, col, row), c.on);
        if (c.on) {
            EXPECT_EQ(col, c.col);
            EXPECT_EQ(row, c.row);
        }
    }
}

// One tap on a board set up by hand and what its first merge must be.
struct TapCase {
    const char* name;
    // Written top row first, so the last string is row 0, the one most cases tap.
    std::vector<std::string> board;
    int hitPoints;
    int col, row;
    // The tap's cost is already taken here, but no merge has paid anything back yet.
    int hitPointsAfterTap;
    bool merges;
    // These describe the first merge and aren't read when merges is false, which is why those
    // cases hold zeros.
    int groupSize, points, numberAfter, hitPointsAfterMerge;
    // Cells as (column, row), with the tapped tile included.
    std::set<std::pair<int, int>> group;
};

// The first case traced: tapping (1, 0) turns 3 2 3 into 3 3 3 and takes the hit points from 5 to
// 4. Three 3s score 9, the tapped tile becomes 4 and the merge brings the hit points back to 5. In
// the L case the 5 becomes the sixth 6: 6 x 6 = 36 points, a 7 on the tapped cell, and still one
// hit point gained, 2 - 1 + 1 = 2, however large the group.
TEST(AddOneRules, aTapAddsOneAndMergesOnlyAGroupOfThreeOrMoreHoldingTheTappedTile) {
    const TapCase cases[] = {
        {"a 2 between two 3s: three 3s score 9 and the tile becomes 4",
         {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"},
         5,
         1,
         0,
         4,
         true,
         3,
         9,
         4,
         5,
         {{1, 0}, {0, 0}, {2, 0}}},
        {"a pair costs a hit point and merges nothing",
         {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "2 1 2 1 2", "3 2 1 2 1"},
         5,
         1,
         0,
         4,
         false,
         0,
         0,
         0,
         0,
         {}},
        {"one hit point and a merge: -1 for the tap, +1 for the merge",
         {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"},
         1,
         1,
         0,
         0,
         true,
         3,
         9,
         4,
         1,
         {{1, 0}, {0, 0}, {2, 0}}},
        {"a merge never lifts hit points above 5",
         {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"},
         5,
         1,
         0,
         4,
         true,
         3,
         9,
         4,
         5,
         {{1, 0}, {0, 0}, {2, 0}}},
        {"a line of four tapped at its end: 3 x 4 = 12",
         {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "4 5 4 5 4", "2 3 3 3 1"},
         3,
         0,
         0,
         2,
         true,
         4,
         12,
         4,
         3,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"equal tiles joined only by a corner are no group",
         {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "4 3 4 5 4", "2 4 3 5 1"},
         5,
         0,
         0,
         4,
         false,
         0,
         0,
         0,
         0,
         {}},
        {"a group of six in an L",
         {"1 2 1 2 1", "2 1 2 1 2", "6 2 1 2 1", "6 1 2 1 2", "5 6 6 6 1"},
         2,
         0,
         0,
         1,
         true,
         6,
         36,
         7,
         2,
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddOneTempDir dir;
        // The refills are drawn at random, so the seed makes each case repeatable. What follows
        // the first merge still depends on the draw, so the checks below keep to that merge.
        PUB_SeedRandom(11);
        AddOneBoard board;
        startOn(board, c.board, c.hitPoints);
        const AddOneBoard::Turn turn = board.tap(c.col, c.row);
        ASSERT_TRUE(turn.taken);
        EXPECT_EQ(turn.hitPointsAfterTap, c.hitPointsAfterTap);
        // An assertion and not an expectation, since front() below needs a list that isn't empty.
        ASSERT_EQ(!turn.merges.empty(), c.merges);
        if (!c.merges) {
            EXPECT_EQ(board.getHitPoints(), c.hitPointsAfterTap);
            EXPECT_EQ(board.getScore(), 0);
            // With no tiles moving there is no turn to finish, so the next tap may come at once.
            EXPECT_TRUE(board.isInputEnabled());
            continue;
        }
        const AddOneBoard::Merge& m = turn.merges.front();
        EXPECT_EQ(m.targetCol, c.col);
        EXPECT_EQ(m.targetRow, c.row);
        EXPECT_EQ(m.groupSize, c.groupSize);
        EXPECT_EQ(m.points, c.points);
        EXPECT_EQ(m.numberAfter, c.numberAfter);
        EXPECT_EQ(m.hitPointsAfter, c.hitPointsAfterMerge);
        // The movers leave out the target, which stays where it is, so it is put in by hand. A set
        // compares which cells joined and ignores their order; the next test checks the order.
        std::set<std::pair<int, int>> group = {{m.targetCol, m.targetRow}};
        for (const AddOneBoard::Mover& mv : m.movers) group.insert({mv.col, mv.row});
        EXPECT_EQ(group, c.group);
        EXPECT_FALSE(board.isInputEnabled()) << "taps wait for the end of the turn";
    }
}

TEST(AddOneRules, groupLayersSlideOneCellTowardTheTargetOutermostFirst) {
    AddOneTempDir dir;
    AddOneBoard board;
    // Tapping the 2 at the left end of a row of 3s: a line of depth 3.
    startOn(board, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "4 5 4 5 4", "2 3 3 3 1"}, 5);
    const AddOneBoard::Turn turn = board.tap(0, 0);
    ASSERT_FALSE(turn.merges.empty());
    const AddOneBoard::Merge& m = turn.merges.front();
    EXPECT_EQ(m.groupDepth, 3);
    ASSERT_EQ(m.movers.size(), 3u);
    // Column, row, depth, target column, target row and delay of each mover. Depth counts the
    // steps from the tapped tile, and the delay is groupDepth - depth: the tile at depth 3 starts
    // at 3 - 3 = 0, the one at depth 1 waits 3 - 1 = 2. Each goes just one cell, onto the place of
    // the next tile inward.
    const int expected[3][6] = {{3, 0, 3, 2, 0, 0}, {2, 0, 2, 1, 0, 1}, {1, 0, 1, 0, 0, 2}};
    for (int i = 0; i < 3; ++i) {
        const AddOneBoard::Mover& mv = m.movers[static_cast<size_t>(i)];
        // The outer parentheses keep the commas of the braced list from splitting the macro's
        // arguments. Comparing whole vectors shows all six values when one is wrong.
        EXPECT_EQ((std::vector<int>{mv.col, mv.row, mv.depth, mv.toCol, mv.toRow, mv.delaySteps}),
                  (std::vector<int>(expected[i], expected[i] + 6)));
    }
}

TEST(AddOneRules, theFallDropsEveryTileByTheEmptyCellsUnderItAndRefillsFromTheTop) {
    AddOneTempDir dir;
    PUB_SeedRandom(5);
    AddOneBoard board;
    // The 3s of column 0 rows 0 and 1 join the tapped 2 at (1, 0): column 0 loses two tiles.
    startOn(board, {"5 2 1 2 1", "4 1 2 1 2", "1 5 1 2 1", "3 4 5 4 5", "3 2 1 2 1"}, 5);
    const AddOneBoard::Turn turn = board.tap(1, 0);
    ASSERT_FALSE(turn.merges.empty());
    const AddOneBoard::Merge& m = turn.merges.front();
    EXPECT_EQ(m.groupSize, 3);
    // Column, starting row and distance, listed from the bottom up. The tapped tile stays on (1,
    // 0), so column 1 has no gap; the tiles on rows 2, 3 and 4 of column 0 each have two empty
    // cells below and drop by 2.
    const std::vector<std::vector<int>> drops = {{0, 2, 2}, {0, 3, 2}, {0, 4, 2}};
    std::vector<std::vector<int>> got;
    for (const AddOneBoard::Drop& d : m.drops) got.push_back({d.col, d.fromRow, d.distance});
    EXPECT_EQ(got, drops);
    // Two tiles left column 0, so its two top cells are free after the fall.
    ASSERT_EQ(m.refills.size(), 2u);
    EXPECT_EQ(m.refills[0].row, 4) << "the higher new tile is drawn first";
    EXPECT_EQ(m.refills[1].row, 3);
    for (const AddOneBoard::Refill& r : m.refills) {
        EXPECT_EQ(r.col, 0);
        EXPECT_GE(r.number, 1);
        // A refill may be a 6, one more than a starting board may hold.
        EXPECT_LE(r.number, 6);
    }
    // The board shows the state after the whole turn. A chain step would have changed it beyond
    // what this merge left, so the rows are compared just for a single merge.
    if (turn.merges.size() == 1) {
        EXPECT_EQ(rowsOf(board)[4], "1 4 1 2 1") << "the old rows 2 to 4 of column 0 stand on rows 0 to 2";
        EXPECT_EQ(board.getNumber(0, 1), 4);
        EXPECT_EQ(board.getNumber(0, 2), 5);
    }
}

// An ordinary merge earns no picture; praise begins with the first chain step. From four merges on
// the picture stays the same, which the 9 checks well past the last change.
TEST(AddOneRules, praiseFollowsTheMergeCountOfTheTurn) {
    const std::pair<int, const char*> cases[] = {
        {0, nullptr},
        {1, nullptr},
        {2, "click+1/good.png"},
        {3, "click+1/Perfect.png"},
        {4, "click+1/Surprise.png"},
        {9, "click+1/Surprise.png"},
    };
    for (const auto& c : cases) {
        const char* got = AddOneBoard::praisePicture(c.first);
        EXPECT_STREQ(got ? got : "", c.second ? c.second : "") << c.first;
    }
}

TEST(AddOneRules, aTapWhileATurnRunsAndATapOffTheBoardChangeNothing) {
    AddOneTempDir dir;
    AddOneBoard board;
    startOn(board, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"}, 5);
    ASSERT_FALSE(board.tap(1, 0).merges.empty());
    const std::vector<std::string> during = rowsOf(board);
    const int hp = board.getHitPoints();
    // The point lies on cell (0, 0), since 100 - 30 = 70 and 200 - 151 = 49 are both below 132.
    // The touch is therefore refused for the running turn and not for its place.
    const AddOneBoard::Turn ignored = board.onTouchBegan(100.f, 200.f);
    EXPECT_FALSE(ignored.claimed);
    EXPECT_FALSE(board.tap(2, 2).taken);
    EXPECT_EQ(rowsOf(board), during);
    EXPECT_EQ(board.getHitPoints(), hp);

    // Input is on again from here, so the refusals below come from the position alone.
    board.finishTurn();
    // One past the right edge, one before the left and one past the top.
    for (auto cell : {std::make_pair(5, 0), std::make_pair(-1, 2), std::make_pair(2, 5)})
        EXPECT_FALSE(board.tap(cell.first, cell.second).taken);
    // 700 is beyond the right border at 690. Claiming the touch and taking a tap are separate
    // answers: this touch is claimed, yet costs no hit point.
    const AddOneBoard::Turn outside = board.onTouchBegan(700.f, 200.f);
    EXPECT_TRUE(outside.claimed) << "the touch is claimed whenever input is on";
    EXPECT_FALSE(outside.taken);
    EXPECT_EQ(board.getHitPoints(), hp);
}

// A seeded game played tap by tap: every merge follows the rules and the board at the end of each
// turn holds no group left to merge.
TEST(AddOneRules, seededGamesKeepEveryRuleTurnByTurn) {
    int chains = 0;
    for (long seed : {3L, 17L, 99L, 2024L}) {
        SCOPED_TRACE(seed);
        AddOneTempDir dir;
        PUB_SeedRandom(seed);
        AddOneBoard board;
        board.initGame(true);
        int score = 0, taps = 0;
        // The limit of 400 taps keeps a game that never ends from hanging the test; the check for
        // GAME_STATE_OVER after the loop would then fail.
        while (board.getGameState() == GAME_STATE_PLAYING && taps < 400) {
            // Taps walk the board so groups do form.
            const int col = (taps * 3) % 5, row = (taps * 7 / 5) % 5;
            const int before = board.getNumber(col, row);
            const int hpBefore = board.getHitPoints();
            const AddOneBoard::Turn turn = board.tap(col, row);
            ++taps;
            ASSERT_TRUE(turn.taken);
            EXPECT_EQ(turn.numberAfterTap, before + 1);
            EXPECT_EQ(turn.hitPointsAfterTap, std::max(hpBefore - 1, 0));
            // Replays the hit points beside the board: from the value after the tap, one more for
            // each merge, held at 5. From 4, two merges give 5 and 5 again.
            int hp = turn.hitPointsAfterTap;
            for (const AddOneBoard::Merge& m : turn.merges) {
                EXPECT_EQ(m.points, m.groupNumber * m.groupSize);
                EXPECT_GE(m.groupSize, 3);
                EXPECT_EQ(m.numberAfter, m.groupNumber + 1);
                hp = std::min(hp + 1, 5);
                EXPECT_EQ(m.hitPointsAfter, hp);
                score += m.points;
                EXPECT_EQ(m.scoreAfter, score);
                int refills = 0;
                // Counts just the refills numbered 1 to 6, so one out of range makes the total
                // fall short as surely as a missing tile. A group of four needs three, as the
                // target keeps its cell.
                for (const AddOneBoard::Refill& r : m.refills) refills += r.number >= 1 && r.number <= 6;
                EXPECT_EQ(refills, m.groupSize - 1) << "one new tile for every tile taken in";
            }
            if (turn.merges.size() > 1) ++chains;
            if (!turn.merges.empty()) {
                // Has to run before the next tap, which would otherwise not be taken. It returns
                // the number of merges in the turn.
                EXPECT_EQ(board.finishTurn(), static_cast<int>(turn.merges.size()));
                EXPECT_FALSE(holdsGroup(board));
            }
            EXPECT_EQ(board.getScore(), score);
            // The global total must keep step with the board's own score after each turn.
            EXPECT_EQ(Cur_TotalScore, score);
            // Accepts the offer as if a video had been watched, so the game runs on to a second
            // loss of its hit points, which ends it.
            if (turn.over == AddOneBoard::OVER_CONTINUE_OFFERED) board.continueAfterVideo();
        }
        EXPECT_EQ(board.getGameState(), GAME_STATE_OVER) << "hit points ran out";
        EXPECT_GT(score, 0);
        EXPECT_GE(board.getBestScore(), score);
    }
    // Watches over the test itself: without a turn of two merges, the chain rules above would have
    // passed untried.
    EXPECT_GT(chains, 0) << "the seeds must reach chain steps";
}

}  // namespace
