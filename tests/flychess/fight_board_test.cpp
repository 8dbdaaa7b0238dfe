// The fight rules without a screen: moves round the ring with bounces, jumps and shortcuts, what a
// move shoots at, the hit counts and the end of the game, the computer's choice, turns and the
// save record with its checks.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/PUB_Random.h"
#include "flychess/FightBoard.h"
#include "flychess/FlyChessSetting.h"

namespace {

// A plane standing on a ring index.
FightPlane* OnRing(FightBoard& board, int colour, int index, int hits = 0) {
    // Tests hold on to this pointer while they add more planes, so AddPlane must not relocate
    // planes that are already on the board.
    return board.AddPlane(colour, FLY_SEAT_COMPUTER, FightRingPoint(index), hits);
}

// Reduces a path to its cell ids, so that a mismatch compares and prints as two plain number
// lists.
std::vector<int> Ids(const std::vector<PathPoint>& path) {
    std::vector<int> out;
    for (const PathPoint& p : path) out.push_back(p.id);
    return out;
}

// The stop flags run parallel to Ids(): entry k tells whether the plane halts on path cell k (1)
// or only passes it (0).
std::vector<int> Stops(const std::vector<PathPoint>& path) {
    std::vector<int> out;
    for (const PathPoint& p : path) out.push_back(p.stop);
    return out;
}

// Ids count down while ring indices count up, so index 0 is id 323 and index 11 is id 312.
int Id(int ringIndex) { return FightRingPoint(ringIndex).id; }

// The other tests hard-code cells by ring index and id, so a change to the table breaks their
// expectations too. This test pins the layout directly and shows such a change at its source.
TEST(FightTable, RingIdsShortcutsAndStartPointsAreWhereTheRulesExpectThem) {
    for (int i = 0; i < FIGHT_RING_CELLS; ++i) {
        // Checks the lookup in both directions: the table maps index to id, and FightRingIndexOf
        // must be its exact inverse for every ring cell.
        EXPECT_EQ(g_arrFightPath[i].id, 323 - i);
        EXPECT_EQ(FightRingIndexOf(323 - i), i);
    }
    // Each colour owns six ring cells and its shortcut runs four cells on.
    const int entries[4] = {7, 13, 19, 1};
    for (int c = 0; c < 4; ++c) {
        int owned = 0;
        for (int i = 0; i < FIGHT_RING_CELLS; ++i) owned += g_arrFightPath[i].colour == c;
        EXPECT_EQ(owned, 6) << c;
        EXPECT_EQ(FightRingPoint(entries[c]).special, FIGHT_SPECIAL_ENTRY) << c;
        // The largest entry is 19, so the exit at entry + 4 is at most 23 and needs no wrap round
        // the ring.
        EXPECT_EQ(FightRingPoint(entries[c] + 4).special, FIGHT_SPECIAL_EXIT) << c;
        EXPECT_EQ(FightRingPoint(entries[c] + 4).colour, c);
        EXPECT_EQ(FightStartPoint(c).id, 200 + c);
        // Each colour has three consecutive hangar ids, slots 0 to 2, so red starts at 100, yellow
        // at 103, blue at 106 and green at 109.
        EXPECT_EQ(FightHangarPoint(c, 0).id, 100 + 3 * c);
    }
    // Id 100 is a real cell, but a hangar slot. The answer -2 means "not on the ring", while an id
    // in no table at all gives a null point on the next line.
    EXPECT_EQ(FightRingIndexOf(100), -2);
    EXPECT_EQ(FindFightPoint(999), nullptr);
}

TEST(FightTable, PlanePicturesFollowTheCellAndTheOrientation) {
    const struct {
        int id, orientation, index;
    } cases[] = {
        {100, 0, 2}, {321, 1, 0}, {103, 0, 3}, {310, 2, 0}, {202, 3, 0}, {304, 0, 1}, {323, 0, 0}, {302, 2, 3},
        {999, 0, 2},  // an unknown id takes the first pattern
    };
    // The picture depends on both arguments: with orientation 0, cells 323, 304, 100 and 103 give
    // the four different indices 0, 1, 2 and 3.
    for (const auto& c : cases) EXPECT_EQ(FightPictureIndex(c.id, c.orientation), c.index) << c.id;
    // File numbers are one above the picture index, so index 1 is r2.
    EXPECT_STREQ(FightPlanePicture(0, 1), "fightfly_all/r2.png");
    EXPECT_STREQ(FightFlightPicture(0, 1), "fightfly_all/jump_r2.png");
    // Index 0 is the exception among the flight pictures: it takes the plain name without the
    // jump_ prefix.
    EXPECT_STREQ(FightFlightPicture(0, 0), "fightfly_all/r1.png");
    EXPECT_STREQ(FightFlightPicture(3, 2), "fightfly_all/jump_g3.png");
    EXPECT_STREQ(FightJumpPicture(2, 3), "fightfly_all/jump/jmp_b4.png");
}

// ---------------------------------------------------------------- moves

struct PathCase {
    const char* what;
    // The starting cell is a ring index, and steps is the die value before any jump or shortcut is
    // added.
    int colour, from, steps;
    std::vector<std::pair<int, int>> others;  // (colour, ring index) of the other planes
    std::vector<int> ids;                    // ring indices of the path
    // One flag for each entry of ids. Several can be set in one move, because a landing, the jump
    // after it and the shortcut after that each end on a stop.
    std::vector<int> stops;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's description
// instead of its raw bytes when a case fails.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.what; }

class FightPath : public ::testing::TestWithParam<PathCase> {};

// The other planes are added after the moving one and stay still. CalcPath only works out the
// route here, and the test compares cells and stop flags separately, so a right route with a wrong
// stop still fails.
TEST_P(FightPath, WalksBouncesJumpsAndFliesAsTheRulesSay) {
    const PathCase& c = GetParam();
    FightBoard board;
    // The turn colour is set before the path is worked out, because the board reads a start
    // point's ring index from the turn colour and not from the plane.
    board.SetCurColour(c.colour);
    FightPlane* plane = OnRing(board, c.colour, c.from);
    for (const auto& o : c.others) OnRing(board, o.first, o.second);
    std::vector<PathPoint> path;
    board.CalcPath(plane, c.steps, path);
    std::vector<int> want;
    for (int i : c.ids) want.push_back(Id(i));
    EXPECT_EQ(Ids(path), want);
    EXPECT_EQ(Stops(path), c.stops);
}

// A barrier is two or more planes on one cell, none of the mover's colour; they may be of
// different colours. Steps left over at a barrier are walked backwards: from 14 with 5 steps and a
// barrier on 16, two steps reach 16 and the other three go back over 15 and 14 to 13. Jumps and
// shortcuts come after the die steps: red from 0 with 2 lands on its cell 2, jumps to 7, its
// shortcut entry, and flies to 11. The exit reached by flying ends the move, but walking onto 11
// jumps on to 16.
INSTANTIATE_TEST_SUITE_P(
    Moves, FightPath,
    ::testing::Values(
        // Yellow lands on red's cell 2: no jump.
        PathCase{"a move wraps from 23 to 0", 1, 22, 4, {}, {23, 0, 1, 2}, {0, 0, 0, 1}},
        PathCase{"a two-plane barrier turns the plane back", 2, 14, 5, {{0, 16}, {0, 16}}, {15, 16, 15, 14, 13},
                 {0, 0, 0, 0, 1}},
        PathCase{"two planes of two enemy colours are a barrier", 2, 14, 5, {{0, 16}, {3, 16}},
                 {15, 16, 15, 14, 13}, {0, 0, 0, 0, 1}},
        PathCase{"one enemy is no barrier", 2, 14, 5, {{0, 16}}, {15, 16, 17, 18, 19, 23}, {0, 0, 0, 0, 1, 1}},
        PathCase{"the plane's own planes are no barrier", 0, 14, 2, {{0, 16}, {0, 16}}, {15, 16, 18}, {0, 1, 1}},
        PathCase{"the last step onto a barrier stops there", 2, 14, 2, {{0, 16}, {0, 16}}, {15, 16}, {0, 1}},
        PathCase{"a barrier crossed backwards bounces again", 2, 14, 6, {{0, 16}, {0, 16}, {1, 13}, {3, 13}},
                 {15, 16, 15, 14, 13, 14}, {0, 0, 0, 0, 0, 1}},
        PathCase{"landing on an own plain cell jumps, then takes the shortcut", 0, 0, 2, {}, {1, 2, 7, 11},
                 {0, 1, 1, 1}},
        PathCase{"landing on the own shortcut entry flies it", 0, 5, 2, {}, {6, 7, 11}, {0, 1, 1}},
        PathCase{"a barrier on the entry keeps the plane there", 0, 5, 2, {{1, 7}, {2, 7}}, {6, 7}, {0, 1}},
        PathCase{"a barrier on the jump target stops the flight there", 0, 0, 2, {{1, 7}, {2, 7}}, {1, 2, 7},
                 {0, 1, 1}},
        PathCase{"landing on the own shortcut exit jumps to the next own cell", 0, 9, 2, {}, {10, 11, 16},
                 {0, 1, 1}},
        PathCase{"a barrier before the next own cell refuses the jump", 0, 0, 2, {{1, 4}, {3, 4}}, {1, 2}, {0, 1}},
        PathCase{"a barrier across the wrap refuses the jump", 0, 18, 3, {{1, 23}, {2, 23}}, {19, 20, 21},
                 {0, 0, 1}},
        PathCase{"a jump across the wrap", 0, 18, 3, {}, {19, 20, 21, 2}, {0, 0, 1, 1}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return "case" + std::to_string(info.index); });

// Yellow's start point stands for ring index 6, so a die value of 1 leads to index 7. That is
// red's cell, so the yellow plane does not jump on.
TEST(FightMoves, AStartPointCountsAsTheTurnColoursRingIndex) {
    FightBoard board;
    board.SetCurColour(1);
    FightPlane* plane = board.AddPlane(1, FLY_SEAT_HUMAN, FightStartPoint(1));
    EXPECT_EQ(board.GetPathIndexBy(plane->pos), 6);
    std::vector<PathPoint> path;
    board.CalcPath(plane, 1, path);
    EXPECT_EQ(Ids(path), (std::vector<int>{Id(7)}));
    // A hangar plane has no ring index and no path.
    FightPlane* parked = board.AddPlane(1, FLY_SEAT_HUMAN, FightHangarPoint(1, 1));
    EXPECT_EQ(board.GetPathIndexBy(parked->pos), -2);
    // The vector still holds the first walk, so it is emptied before the check that a parked plane
    // adds nothing.
    path.clear();
    board.CalcPath(parked, 3, path);
    EXPECT_TRUE(path.empty());
}

// What a move's stops shoot at, and what the shots score.
class FightTargets : public ::testing::Test {
protected:
    // Puts a plane on the ring and works out its move into the board's own path. FindTarget,
    // ApplyShot and ApplyBomb are not given a path, so the board's path must be filled before they
    // are called. Enemies may be added before or after this as long as none of them changes the
    // route.
    FightPlane* plan(int colour, int from, int steps) {
        board.SetCurColour(colour);
        FightPlane* p = OnRing(board, colour, from);
        // Cells left from an earlier move would shift the indices that FindTarget reports.
        board.GetPath().clear();
        board.CalcPath(p, steps, board.GetPath());
        return p;
    }
    FightBoard board;
};

// Blue walks 15, 16, 17 and stops only on the last. Yellow on 15 is passed without harm, and green
// on 17, at path index 2, is the target.
TEST_F(FightTargets, ALoneEnemyPassedOverIsNotShotButOneAtAStopIs) {
    OnRing(board, 1, 15);
    FightPlane* lone = OnRing(board, 3, 17);
    FightPlane* blue = plan(2, 14, 3);
    // No path here has an index 99, so the expected 2 can only come from FindTarget writing it.
    size_t at = 99;
    std::vector<FightPlane*> enemies;
    ASSERT_EQ(board.FindTarget(blue, 0, &at, &enemies), FightBoard::TARGET_SHOT);
    EXPECT_EQ(at, 2u);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies.front(), lone);

    // Scoring and sending home are separate steps: ApplyShot gives the shooter its hit and marks
    // the move as having shot, while the enemy leaves its cell only through SendHome.
    board.ApplyShot(blue);
    EXPECT_EQ(blue->hits, 1);
    EXPECT_TRUE(board.GetShotThisMove());
    EXPECT_EQ(board.SendHome(lone).id, FightHangarPoint(3, 0).id);
    EXPECT_EQ(lone->pos.id, 109);
    // Nothing is left to shoot after the stop.
    EXPECT_EQ(board.FindTarget(blue, at + 1, &at, &enemies), FightBoard::TARGET_NONE);
}

// Two enemies on the stop cell make the result a bomb instead of a shot. The bomber scores one hit
// for each plane in the barrier, here 2, and the barrier answers with a single hit that goes to
// the first plane in the list.
TEST_F(FightTargets, ABombOnABarrierScoresTheBarrierAndSendsEveryoneHome) {
    FightPlane* first = OnRing(board, 0, 16);
    FightPlane* second = OnRing(board, 3, 16);
    // Green's first hangar slot is taken: the bombed green plane takes the next one.
    board.AddPlane(3, FLY_SEAT_COMPUTER, FightHangarPoint(3, 0));
    FightPlane* blue = plan(2, 14, 2);
    size_t at = 0;
    std::vector<FightPlane*> enemies;
    ASSERT_EQ(board.FindTarget(blue, 0, &at, &enemies), FightBoard::TARGET_BOMB);
    EXPECT_EQ(at, 1u);
    ASSERT_EQ(enemies, (std::vector<FightPlane*>{first, second}));

    board.ApplyBomb(blue, enemies);
    EXPECT_EQ(blue->hits, 2);
    EXPECT_EQ(first->hits, 1) << "the barrier shoots back";
    EXPECT_EQ(second->hits, 0);
    // SendHome picks the first free slot of the plane's own colour: red gets 100, and green gets
    // 110 because 109 is taken.
    for (FightPlane* e : enemies) board.SendHome(e);
    board.SendHome(blue);
    EXPECT_EQ(first->pos.id, 100);
    EXPECT_EQ(second->pos.id, 110);
    EXPECT_EQ(blue->pos.id, 106);
    // A bombing plane stays where it was: its cell is not the path's end.
    board.SetDicePoint(2);
    // The flag tells FinishMove that the move ended in a bomb. Without it the plane would be put
    // on the last path cell, as an ordinary move does, and would leave the hangar again.
    board.FinishMove(blue, true);
    EXPECT_EQ(blue->pos.id, 106);
}

// Red's path begins 1, 2, 7, with stops at indices 1 and 2. One move can therefore shoot twice,
// and the caller resumes the search one index after the last target. Searching again from the same
// index could find the same stop a second time.
TEST_F(FightTargets, AShotBeforeAJumpLeavesTheJumpTargetForTheRestOfTheMove) {
    FightPlane* atLanding = OnRing(board, 1, 2);
    FightPlane* atJump = OnRing(board, 2, 7);
    FightPlane* red = plan(0, 0, 2);
    size_t at = 0;
    std::vector<FightPlane*> enemies;
    ASSERT_EQ(board.FindTarget(red, 0, &at, &enemies), FightBoard::TARGET_SHOT);
    EXPECT_EQ(enemies.front(), atLanding);
    ASSERT_EQ(board.FindTarget(red, at + 1, &at, &enemies), FightBoard::TARGET_SHOT);
    EXPECT_EQ(enemies.front(), atJump);
    EXPECT_EQ(at, 2u);
}

// ---------------------------------------------------------------- the end of the game

TEST(FightGameOver, ThreeHitsWinAndTheOthersRankByTheirHits) {
    const struct {
        const char* what;
        int kinds[4];
        int hits[4];
        // The mover is the colour that played, and shot is the colour it shot at, or -1 when the
        // move shot at nobody.
        int mover, shot;
        bool over;
        std::vector<int> order;  // colours, winner first
    } cases[] = {
        {"no shot in the move", {1, 1, 1, 1}, {3, 0, 0, 0}, 0, -1, false, {}},
        {"nobody at three", {1, 1, 1, 1}, {2, 2, 2, 2}, 0, 1, false, {}},
        {"the mover at three", {1, 1, 1, 1}, {3, 1, 2, 1}, 0, 1, true, {0, 2, 1, 3}},
        {"the colour shot at reaches three (the barrier shot back)", {1, 1, 1, 1}, {1, 0, 0, 3}, 1, 3, true,
         {3, 0, 1, 2}},
        {"both at three: the mover wins", {1, 1, 1, 1}, {0, 3, 4, 0}, 1, 2, true, {1, 2, 0, 3}},
        {"empty seats are not ranked", {0, 2, 1, 2}, {0, 0, 3, 0}, 2, 0, true, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FightBoard board;
        for (int colour = 0; colour < 4; ++colour) {
            board.SetSeatKind(colour, c.kinds[colour]);
            // Each colour has a single plane, on cells 2, 8, 14 and 20, so that plane's hits are
            // the colour's total.
            if (c.kinds[colour] != FLY_SEAT_EMPTY) OnRing(board, colour, 6 * colour + 2, c.hits[colour]);
        }
        EXPECT_EQ(board.IsGameOver(c.mover, c.shot), c.over);
        EXPECT_EQ(board.IsFinished(), c.over);
        std::vector<int> order;
        for (const PaiMing& row : board.GetRankList()) order.push_back(row.colour);
        EXPECT_EQ(order, c.order);
        // An unfinished game has an empty rank list, so there are no ranks to compare.
        if (!c.over) continue;
        int ranks[4];
        board.GetRanks(ranks);
        // GetRanks is indexed by colour and holds places counted from 1, the inverse of the rank
        // list's order.
        for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(ranks[c.order[i]], static_cast<int>(i) + 1);
    }
}

TEST(FightGameOver, AColoursHitsAreTheSumOverItsPlanes) {
    FightBoard board;
    OnRing(board, 2, 1, 1);
    // A plane in the hangar still counts: blue has 1 on the ring and 1 here, which makes 2 and is
    // one short of winning.
    board.AddPlane(2, FLY_SEAT_COMPUTER, FightHangarPoint(2, 0), 1);
    OnRing(board, 1, 3, 1);
    EXPECT_EQ(board.CalcHitCountBy(2), 2);
    EXPECT_FALSE(board.IsGameOver(1, 2));
    // Raises the first blue plane to 2, so blue's sum is 3 although no single plane has three
    // hits. Blue wins as the colour shot at, not as the mover.
    board.GetPlanes().front()->hits = 2;
    EXPECT_TRUE(board.IsGameOver(1, 2));
    EXPECT_EQ(board.GetRankList().front().colour, 2);
}

// ---------------------------------------------------------------- turns and the computer

TEST(FightTurns, TheTurnPassesToTheNextSeatThatPlaysAndSixesAndAWonGameKeepIt) {
    FightBoard board;
    const int kinds[4] = {FLY_SEAT_HUMAN, FLY_SEAT_EMPTY, FLY_SEAT_EMPTY, FLY_SEAT_COMPUTER};
    for (int c = 0; c < 4; ++c) board.SetSeatKind(c, kinds[c]);
    // Returns the colour that plays first. A human seat comes before computer seats, so red starts
    // here.
    EXPECT_EQ(board.ResetSomeData(), 0);
    board.CutPlayer();
    // Empty seats 1 and 2 are skipped, and the next pass wraps from 3 back to 0.
    EXPECT_EQ(board.GetCurColour(), 3);
    board.CutPlayer();
    EXPECT_EQ(board.GetCurColour(), 0);

    FightPlane* plane = OnRing(board, 0, 4);
    // The path is filled by hand because FinishMove only needs its last cell, where it puts the
    // plane.
    board.GetPath().push_back(FightRingPoint(9));
    board.SetDicePoint(6);
    // FinishMove returns whether the turn passed. A six lets the same colour throw again.
    EXPECT_FALSE(board.FinishMove(plane, false));
    EXPECT_EQ(board.GetCurColour(), 0);
    EXPECT_EQ(plane->pos.id, Id(9));
    board.SetDicePoint(-1);  // a shot's returning plane cleared the die
    EXPECT_TRUE(board.FinishMove(plane, false));
    EXPECT_EQ(board.GetCurColour(), 3);

    plane->hits = 3;
    // IsGameOver also records the result on the board, and FinishMove relies on that below. A die
    // value of 2 would otherwise pass the turn.
    ASSERT_TRUE(board.IsGameOver(3, 0));
    board.SetDicePoint(2);
    EXPECT_FALSE(board.FinishMove(plane, true)) << "a won game must not pass the turn";
    EXPECT_EQ(board.GetCurColour(), 3);

    // With no human seat the first computer seat plays first.
    FightBoard computers;
    const int others[4] = {FLY_SEAT_EMPTY, FLY_SEAT_EMPTY, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER};
    for (int c = 0; c < 4; ++c) computers.SetSeatKind(c, others[c]);
    EXPECT_EQ(computers.ResetSomeData(), 2);
}

TEST(FightTurns, HangarPlanesMoveOnlyOnATakeOffValue) {
    FightBoard board;
    board.SetTakeOffRule(FLY_TAKEOFF_56);
    board.SetCurColour(0);
    FightPlane* parked = board.AddPlane(0, FLY_SEAT_HUMAN, FightHangarPoint(0, 0));
    // A plane of another colour on the ring must count neither as movable for red nor as red's
    // plane being out.
    board.AddPlane(1, FLY_SEAT_COMPUTER, FightRingPoint(3));
    board.SetDicePoint(4);
    EXPECT_TRUE(board.MovablePlanes().empty());
    EXPECT_FALSE(board.canGo(parked));
    EXPECT_FALSE(board.HasPlaneOut(0));
    board.SetDicePoint(5);
    EXPECT_EQ(board.MovablePlanes(), (std::vector<FightPlane*>{parked}));
    EXPECT_TRUE(board.canGo(parked));
    // TakeOff moves the plane only to its start point, id 200 for red, and not yet onto a ring
    // cell.
    board.TakeOff(parked);
    EXPECT_EQ(parked->pos.id, 200);
    EXPECT_TRUE(board.HasPlaneOut(0));
    board.SetDicePoint(-1);
    EXPECT_FALSE(board.canGo(parked)) << "no die value, no move";
}

TEST(FightComputer, PrefersAShotThenATakeOffThenAnyPlane) {
    // A fixed seed makes the random choices below repeat from run to run.
    PUB_SeedRandom(5);
    struct Case {
        const char* what;
        int value;
        bool enemyAhead;  // a lone blue plane where the ring plane would stop
        int chosen;       // 0 the ring plane, 1 the hangar plane, -1 none, 2 either
    } cases[] = {
        {"a shot beats a take-off", 5, true, 0},
        {"a take-off without a shot", 5, false, 1},
        {"no take-off value: the ring plane", 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FightBoard board;
        board.SetCurColour(1);
        FightPlane* hangar = board.AddPlane(1, FLY_SEAT_COMPUTER, FightHangarPoint(1, 0));
        FightPlane* ring = board.AddPlane(1, FLY_SEAT_COMPUTER, FightRingPoint(9));
        // Yellow moves from 9, so with a 5 the enemy stands on 14, exactly at the stop. One cell
        // short of it would be passed over and not shot.
        if (c.enemyAhead) OnRing(board, 2, 9 + c.value);
        board.SetDicePoint(c.value);
        FightPlane* got = board.AI_SelectFeijiBy(1, c.value);
        EXPECT_EQ(got, c.chosen == 0 ? ring : hangar);
    }
    FightBoard none;
    none.SetCurColour(0);
    none.AddPlane(0, FLY_SEAT_COMPUTER, FightHangarPoint(0, 0));
    none.SetDicePoint(2);
    // With no plane able to move the choice is null, so callers must check it before using it.
    EXPECT_EQ(none.AI_SelectFeijiBy(0, 2), nullptr);

    // Without a shot or a take-off the choice is a draw among the planes that may move.
    FightBoard many;
    many.SetCurColour(3);
    std::vector<FightPlane*> ring = {OnRing(many, 3, 0), OnRing(many, 3, 8), OnRing(many, 3, 16)};
    many.SetDicePoint(3);
    bool seen[3] = {};
    // If the draw is fair, the chance that 60 draws miss one of the three planes is below one in a
    // billion.
    for (int i = 0; i < 60; ++i) {
        FightPlane* got = many.AI_SelectFeijiBy(3, 3);
        for (int k = 0; k < 3; ++k) seen[k] |= got == ring[static_cast<size_t>(k)];
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(FightComputer, ATakeOffValueWithoutAShotAlwaysTakesOffTheFirstHangarPlane) {
    // Three planes on the ring with nothing to shoot would win a fair draw three times in four.
    FightBoard board;
    board.SetCurColour(2);
    for (int index : {1, 5, 20}) OnRing(board, 2, index);
    // Slots 1 and 2 are used and slot 0 is free, so "first" means the first hangar plane in board
    // order and not a particular slot.
    FightPlane* first = board.AddPlane(2, FLY_SEAT_COMPUTER, FightHangarPoint(2, 1));
    board.AddPlane(2, FLY_SEAT_COMPUTER, FightHangarPoint(2, 2));
    for (int value : {5, 6}) {
        board.SetDicePoint(value);
        // Choosing a plane does not change the board, so the same position can be asked again with
        // every seed.
        for (long seed = 1; seed <= 20; ++seed) {
            PUB_SeedRandom(seed);
            EXPECT_EQ(board.AI_SelectFeijiBy(2, value), first) << "value " << value << " seed " << seed;
        }
    }
}

// ---------------------------------------------------------------- the save record

int32_t WordAt(const unsigned char* bytes, int offset) {
    // The top byte is made unsigned before the shift, since a byte of 0x80 or more would otherwise
    // be shifted into the sign bit of an int. The bytes 38 01 00 00 give 0x138, which is 312.
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// The record opens with two words, the state and the colour to play, and then has ten words for
// each plane. The first plane starts at byte 8 and the second at byte 48, in the order they were
// added.
TEST(FightSave, TheRecordIsLittleEndianWordsInBoardOrder) {
    FightBoard board;
    board.SetCurColour(2);
    board.AddPlane(0, FLY_SEAT_HUMAN, FightHangarPoint(0, 1));
    PathPoint stopped = FightRingPoint(11);
    stopped.stop = 1;
    board.AddPlane(2, FLY_SEAT_COMPUTER, stopped, 2);
    const FightFlyData data = board.ToRecord(FIGHT_SAVE_PLAYING);
    unsigned char bytes[FIGHT_SAVE_BYTES];
    data.Encode(bytes);
    EXPECT_EQ(WordAt(bytes, 0), 0);
    EXPECT_EQ(WordAt(bytes, 4), 2);
    const int second = 8 + 40;
    const int want[10] = {1, 2, 1, 312, 0, 2, 2, 1, 1, 2};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(WordAt(bytes, second + 4 * k), want[k]) << k;
    // The cell id is a plane's fourth word, 12 bytes into its entry.
    EXPECT_EQ(WordAt(bytes, 8 + 12), 101);
    // Unused plane entries must be written as zeros, not left with whatever the buffer held.
    for (int offset = 8 + 80; offset < FIGHT_SAVE_BYTES; offset += 4) ASSERT_EQ(WordAt(bytes, offset), 0) << offset;
    EXPECT_TRUE(data.IsValid());

    FightFlyData back;
    back.Decode(bytes, FIGHT_SAVE_BYTES);
    // Compares the whole object, so a field that Encode or Decode skips shows up even if no check
    // names it.
    EXPECT_EQ(memcmp(&back, &data, sizeof data), 0);
    FightBoard restored;
    restored.FromRecord(back);
    ASSERT_EQ(restored.GetPlanes().size(), 2u);
    EXPECT_EQ(restored.GetCurColour(), 2);
    EXPECT_EQ(restored.GetPlanes()[1]->pos.stop, 1);
    EXPECT_EQ(restored.GetPlanes()[1]->hits, 2);

    // A shorter record leaves the rest zero.
    FightFlyData cut;
    // 48 bytes hold the two leading words and exactly one plane, so the second plane must read as
    // unused.
    cut.Decode(bytes, 8 + 40);
    EXPECT_EQ(cut.planes[0].used, 1);
    EXPECT_EQ(cut.planes[1].used, 0);
}

TEST(FightSave, ARecordOutOfRangeIsRefused) {
    const struct {
        const char* what;
        // Each lambda captures nothing and so converts to a plain function pointer. It spoils one
        // rule in an otherwise valid record.
        void (*damage)(FightFlyData&);
    } cases[] = {
        {"a finished game", [](FightFlyData& d) { d.state = 1; }},
        {"an unknown state", [](FightFlyData& d) { d.state = 7; }},
        {"no such colour to play", [](FightFlyData& d) { d.curColour = 4; }},
        {"a negative colour to play", [](FightFlyData& d) { d.curColour = -1; }},
        {"a plane of no colour", [](FightFlyData& d) { d.planes[0].colour = 5; }},
        {"a plane of an unknown seat kind", [](FightFlyData& d) { d.planes[1].kind = 2; }},
        {"a used word other than 0 or 1", [](FightFlyData& d) { d.planes[0].used = 3; }},
        {"a cell not on the board", [](FightFlyData& d) { d.planes[0].pos.id = 150; }},
        {"a cell whose words differ from the table", [](FightFlyData& d) { d.planes[1].pos.special = 1; }},
        {"a stop word other than 0 or 1", [](FightFlyData& d) { d.planes[1].pos.stop = 9; }},
        {"a hangar slot of another colour", [](FightFlyData& d) { d.planes[0].pos = FightHangarPoint(2, 0); }},
        {"a start point of another colour", [](FightFlyData& d) { d.planes[0].pos = FightStartPoint(1); }},
        {"negative hits", [](FightFlyData& d) { d.planes[1].hits = -1; }},
        {"a colour that has already won", [](FightFlyData& d) { d.planes[2].hits = 2; }},
        {"four planes of one colour",
         [](FightFlyData& d) {
             // The copies get ring cells of their own and carry no hits, so the number of planes
             // of one colour is what must be refused.
             for (int i = 3; i < 7; ++i) {
                 d.planes[i] = d.planes[0];
                 d.planes[i].pos = FightRingPoint(i);
             }
         }},
    };
    FightBoard board;
    board.AddPlane(0, FLY_SEAT_HUMAN, FightHangarPoint(0, 0));
    board.AddPlane(1, FLY_SEAT_COMPUTER, FightRingPoint(5), 1);
    board.AddPlane(1, FLY_SEAT_COMPUTER, FightStartPoint(1));
    const FightFlyData good = board.ToRecord(FIGHT_SAVE_PLAYING);
    // Without this check a record that was invalid from the start would make every case below pass
    // for the wrong reason.
    ASSERT_TRUE(good.IsValid());
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's damage from hiding whether the next is
        // noticed.
        FightFlyData bad = good;
        c.damage(bad);
        EXPECT_FALSE(bad.IsValid()) << c.what;
    }
}

}  // namespace
