/*
 * Exercises the rules of MarioBottle directly, with no scene around it: hurdle tables, seeding,
 * clearing, falling, moves and the frame-driven machine. Bottles get their contents from fill's
 * text rows or from a scripted draw, so the outcome of a test can be worked out by hand. The rule
 * tests call the steps themselves, with TravalBroad finding the runs before RemoveNodeVct clears
 * them and ArrangeBroadBy then dropping what is loose. The machine tests use buttons and update,
 * and read the results from takeEvents. Row 0 is the bottom of the bottle.
 */
#include <gtest/gtest.h>

#include "common/PUB_Random.h"
#include "capsule_support.h"

using capsule_test::fill;
using capsule_test::numbersInOrder;
using capsule_test::playUntilSettled;
using capsule_test::rowsOf;

namespace {

// Looking only right and up is enough, because the leftmost or lowest cell of a run is visited too
// and counts the whole run from there. The scan steps past the walls, for example to column 10
// from column 9, and relies on cellAt giving null there to end the run.
bool hasRunOfFour(const MarioBottle& bottle) {
    for (int r = 0; r < MarioBottle::ROWS; ++r)
        for (int c = 0; c < MarioBottle::COLUMNS; ++c) {
            const MarioBottle::Cell* a = bottle.cellAt(r, c);
            if (!a) continue;
            for (auto d : {std::make_pair(0, 1), std::make_pair(1, 0)}) {
                int n = 1;
                while (n < 4) {
                    const MarioBottle::Cell* b = bottle.cellAt(r + d.first * n, c + d.second * n);
                    if (!b || b->colour != a->colour) break;
                    ++n;
                }
                if (n >= 4) return true;
            }
        }
    return false;
}

// Gives -1 for a bottle without viruses, which passes an upper-bound check.
int highestVirusRow(const MarioBottle& bottle) {
    int top = -1;
    for (const auto& entry : bottle.getPieces())
        if (entry.second.virus && entry.second.row > top) top = entry.second.row;
    return top;
}

}  // namespace

TEST(CapsuleHurdles, virusCountsRewardsAndSpeedsFollowTheHurdleTables) {
    struct Case {
        int h, viruses, reward, speed;
    } cases[] = {{1, 3, 33, 0}, {2, 5, 41, 1}, {3, 10, 49, 1}, {6, 25, 70, 3}, {7, 33, 80, 3},
                 {10, 57, 111, 5}, {11, 60, 124, 5}, {14, 90, 163, 5}, {15, 98, 176, 5}, {19, 150, 228, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(MarioBottle::CalcVirusCountByHurdle(c.h), c.viruses) << c.h;
        EXPECT_EQ(MarioBottle::CalcRewardByHurdle(c.h), c.reward) << c.h;
        EXPECT_EQ(MarioBottle::CalcSpeedByHurdle(c.h), c.speed) << c.h;
    }
    EXPECT_FLOAT_EQ(MarioBottle::SpeedSeconds(1), 0.65f);
    EXPECT_FLOAT_EQ(MarioBottle::SpeedSeconds(19), 0.42f);
    // A stored hurdle outside 1 to 19 falls back to 1 and is not clamped to the nearest end: 20
    // plays as 1, not as 19.
    struct Stored {
        int stored, played;
    } stored[] = {{1, 1}, {19, 19}, {20, 1}, {0, 1}, {-5, 1}, {1000, 1}};
    for (const Stored& s : stored) EXPECT_EQ(MarioBottle::PlayableHurdle(s.stored), s.played) << s.stored;
}

TEST(CapsuleSeeding, theStartingBottleNeverHoldsARunOfFourAndKeepsItsVirusesLow) {
    for (int hurdle : {1, 7, 14, 19}) {
        for (long seed = 1; seed <= 60; ++seed) {
            // Seeding before the bottle is built makes a failure repeatable from the hurdle and
            // seed printed with it.
            PUB_SeedRandom(seed);
            MarioBottle bottle;
            bottle.NewStart(hurdle);
            EXPECT_EQ(bottle.virusCount(), MarioBottle::CalcVirusCountByHurdle(hurdle)) << hurdle << "/" << seed;
            // The limit grows with the hurdle up to row 17: hurdle 1 allows row 4, hurdle 7 row
            // 10, hurdle 14 row 17, and hurdle 19 would give 22 but stays at 17.
            EXPECT_LE(highestVirusRow(bottle), std::min(hurdle + 3, 17)) << hurdle << "/" << seed;
            EXPECT_FALSE(hasRunOfFour(bottle)) << "hurdle " << hurdle << " seed " << seed;
        }
    }
}

TEST(CapsuleRuns, aRunOfFiveMixingVirusesAndHalvesVanishesAndScoresEach) {
    MarioBottle bottle;
    // Lower-case letters are viruses and the upper-case pair is one capsule, so this row is a
    // single red run of three viruses and two halves. It scores 3 * 30 + 2 * 10 = 110.
    fill(bottle, {"rrRRr....."});
    ASSERT_TRUE(bottle.TravalBroad());
    const int stock = bottle.getStock();
    EXPECT_EQ(bottle.RemoveNodeVct(), 3 * 30 + 2 * 10);
    EXPECT_EQ(bottle.getStock(), stock + 3) << "one capsule back per virus";
    EXPECT_EQ(rowsOf(bottle, 1), std::vector<std::string>{".........."});
}

TEST(CapsuleRuns, aClearedHalfLeavesASingleThatFallsOnItsOwn) {
    MarioBottle bottle;
    // A capsule lying over a blue virus and a gap; the red run under it clears the left half's row?
    // No: the vertical run of red through the left half clears it, leaving the green half alone.
    fill(bottle, {"RG........", "r.........", "r.........", "r........."});
    ASSERT_TRUE(bottle.TravalBroad());
    bottle.RemoveNodeVct();
    ASSERT_NE(bottle.cellAt(3, 1), nullptr);
    EXPECT_EQ(bottle.cellAt(3, 1)->part, 0) << "the half left over is a single";
    // One call covers the whole drop: the green half goes from row 3 to row 0. The true result
    // says that something moved.
    EXPECT_TRUE(bottle.ArrangeBroadBy());
    EXPECT_EQ(rowsOf(bottle, 4), (std::vector<std::string>{"..........", "..........", "..........", ".G........"}));
}

TEST(CapsuleRuns, aLyingCapsuleWithOneHalfOnAVirusDoesNotFall) {
    MarioBottle bottle;
    fill(bottle, {"RG........", "b........."});
    // The left half rests on the virus at (0, 0) while the right half hangs over a gap. The halves
    // of a whole capsule move only together, so nothing falls and the call returns false.
    EXPECT_FALSE(bottle.ArrangeBroadBy());
    EXPECT_EQ(rowsOf(bottle, 2), (std::vector<std::string>{"RG........", "b........."}));
}

TEST(CapsuleMoves, turnsAtTheWallsShiftOnlyWhereTheBlockFits) {
    struct Case {
        const char* what;
        std::vector<std::string> bottle;  // rows 0-3 top first
        int turnsFirst;                   // at row 19, before the moves
        int leftMoves;
        int rightMoves;
        int downMoves;  // after the side moves
        bool turns;
        int wantColumn;  // of the capsule after the tested turn
    } cases[] = {
        {"lying at the left wall", {}, 0, 4, 0, 0, true, 0},
        {"upright against the left wall shifts right", {}, 1, 5, 0, 0, true, 0},
        {"upright against the right wall turns into column 8", {}, 1, 0, 4, 0, true, 8},
        {"upright against the right wall with column 8 taken", {"........r.", "........g.", "........b.", "........r."},
         1, 0, 4, 19, false, 8},
    };
    for (const Case& c : cases) {
        MarioBottle bottle(numbersInOrder({}));
        // The cells go in before NewStart and have to survive it, since the last case needs column
        // 8 still taken when the capsule comes down beside it.
        fill(bottle, c.bottle);
        bottle.NewStart(0);  // one virus, at (0, 0)
        // Brings the capsule from the entry row, 20, to row 19, where the turns and side moves
        // begin.
        bottle.moveDown();
        for (int i = 0; i < c.turnsFirst; ++i) ASSERT_TRUE(bottle.rotate()) << c.what;
        for (int i = 0; i < c.leftMoves; ++i) bottle.moveLeft();
        for (int i = 0; i < c.rightMoves; ++i) bottle.moveRight();
        // In the last case 19 steps take the capsule from row 19 to row 0, next to the four taken
        // cells of column 8, so the turn has no room.
        for (int i = 0; i < c.downMoves; ++i) bottle.moveDown();
        // This is a copy, taken before the turn, so that a refused turn can be checked against the
        // old column.
        const MarioBottle::Piece before = *bottle.getFalling();
        EXPECT_EQ(bottle.rotate(), c.turns) << c.what;
        const MarioBottle::Piece* after = bottle.getFalling();
        EXPECT_EQ(after->column, c.turns ? c.wantColumn : before.column) << c.what;
        // A piece's column is the left edge of its 2 by 2 matrix, and a cell stands at column + k.
        // The walls are therefore checked for the used cells and not for the piece's own column.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k)
                if (after->cells[r][k].used) {
                    EXPECT_GE(after->column + k, 0) << c.what;
                    EXPECT_LE(after->column + k, 9) << c.what;
                }
    }
}

TEST(CapsuleMoves, theShadowRowLiesOnTheHighestCellBelowTheCapsule) {
    MarioBottle bottle(numbersInOrder({}));
    fill(bottle, {"....r.....", "....g.....", ".....b...."});
    bottle.NewStart(0);
    int row = -1, column = -1;
    // The capsule lies over columns 4 and 5. Column 4 is filled up to row 2 and column 5 only up
    // to row 0, so the higher stack decides and the shadow lies on row 3.
    bottle.ForeShow(bottle.getFalling(), row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 4);
}

TEST(CapsuleMachine, aScriptedGameWinsHurdleOneAndStartsHurdleTwo) {
    // Three red viruses at (0, 0), (0, 1), (0, 2); then a red-red capsule and blue ones.
    MarioBottle bottle(numbersInOrder({0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 2, 2, 2, 2}));
    bottle.NewStart(1);
    ASSERT_EQ(rowsOf(bottle, 1), std::vector<std::string>{"rrr......."});
    const int stock = bottle.getStock();
    // The release makes one step, from column 4 to 3. The red halves then land in columns 3 and 4
    // beside the viruses in 0 to 2, which completes a run of five.
    bottle.pressButton(MarioBottle::BTN_LEFT);
    bottle.releaseButton(MarioBottle::BTN_LEFT);
    bottle.pressButton(MarioBottle::BTN_DOWN);
    bool won = false;
    for (int i = 0; i < 600 && !won; ++i) {
        bottle.update(1.f / 60);
        won = bottle.takeEvents().success;
    }
    ASSERT_TRUE(won);
    EXPECT_EQ(bottle.getStock(), stock - 1 + 3) << "one capsule used, three viruses back";
    EXPECT_FALSE(bottle.isRunning());
    EXPECT_EQ(bottle.winHurdle(), 2);
    // winHurdle moves on to hurdle 2 and pays that hurdle's reward, 41, so the stock ends at stock
    // + 2 + 41.
    EXPECT_EQ(bottle.getStock(), stock + 2 + MarioBottle::CalcRewardByHurdle(2));
    bottle.NewStart(2);
    EXPECT_EQ(bottle.virusCount(), 5);
    EXPECT_TRUE(bottle.isRunning());
}

TEST(CapsuleMachine, aHeldSideButtonMovesEveryNineFramesAndOnceMoreOnRelease) {
    MarioBottle bottle(numbersInOrder({}));
    bottle.NewStart(0);
    const int column = bottle.getFalling()->column;
    bottle.pressButton(MarioBottle::BTN_RIGHT);
    // A time step of 0 keeps the timed fall out of the test, so only the number of frames counts:
    // 9 frames give one step, 18 give two, and the release adds a third.
    for (int i = 0; i < 8; ++i) bottle.update(0.f);
    EXPECT_EQ(bottle.getFalling()->column, column);
    bottle.update(0.f);
    EXPECT_EQ(bottle.getFalling()->column, column + 1) << "the ninth frame";
    for (int i = 0; i < 9; ++i) bottle.update(0.f);
    EXPECT_EQ(bottle.getFalling()->column, column + 2);
    bottle.releaseButton(MarioBottle::BTN_RIGHT);
    EXPECT_EQ(bottle.getFalling()->column, column + 3) << "and once more on release";
}

TEST(CapsuleMachine, aBlockedEntryOrAnEmptyStockEndsTheGame) {
    {
        MarioBottle bottle(numbersInOrder({}));
        // Twenty rows fill columns 4 and 5 up to row 19, directly under the entry row, so the new
        // capsule has no way down.
        fill(bottle, std::vector<std::string>(20, "....GB...."));
        bottle.NewStart(0);
        bool blocked = false;
        for (int i = 0; i < 100 && !blocked; ++i) {
            bottle.update(1.f / 60);
            blocked = bottle.takeEvents().blockedEntry;
        }
        EXPECT_TRUE(blocked) << "a capsule that cannot enter";
        EXPECT_FALSE(bottle.isRunning());
    }
    {
        // The last capsule lands and clears nothing: the stock is 0 and the next frame ends it.
        MarioBottle bottle(numbersInOrder({9, 9, 1}));
        bottle.NewStart(0);
        bottle.setStock(1);
        ASSERT_TRUE(playUntilSettled(bottle));
        EXPECT_EQ(bottle.getStock(), 0);
        bottle.update(1.f / 60);
        EXPECT_TRUE(bottle.takeEvents().usedUp);
        EXPECT_FALSE(bottle.isRunning());
    }
}
