// The online board model apart from the roads: map cells, single plane movements, the turn
// hand-over and a new match.
#include <gtest/gtest.h>

#include "netfly/NetFlyGameLogic.h"
#include "netfly_support.h"

namespace {

using namespace netfly_test;

// Checks the board model with tables of cases and small boards whose planes are set straight to a
// position. MapPosOf turns a colour's own position into a cell the colours share, while
// single-plane moves work in own positions. In the game logic, planeAction moves planes and fills
// the road, and nextPlayer reads the die and the planes to pick who goes on. Board, die and
// current colour are set before a hand-over is asked for.
TEST(OnlineMapCells, EveryColourFindsTheSharedCell) {
    const struct {
        int model;
        int colour;
        int pos;
        int cell;
    } cases[] = {
        {FLY_GAME_CLASSIC, 0, 0, -7},  {FLY_GAME_CLASSIC, 2, 1, -10}, {FLY_GAME_CLASSIC, 1, 2, 15},
        {FLY_GAME_CLASSIC, 3, 51, 38}, {FLY_GAME_CLASSIC, 1, 39, 0},  {FLY_GAME_CLASSIC, 1, 52, 58},
        {FLY_GAME_CLASSIC, 3, 57, 75}, {FLY_GAME_LUDO, 1, 1, 14},     {FLY_GAME_LUDO, 3, 0, -7},
        {FLY_GAME_FIGHT, 0, 1, -8},    {FLY_GAME_FIGHT, 3, 1, -11},   {FLY_GAME_FIGHT, 3, 25, 19},
        {FLY_GAME_FIGHT, 1, 20, 2},    {FLY_GAME_FIGHT, 2, 13, 25},
    };
    // The classic rows fit a ring of 52 with 13 cells between colours: colour 3 at 51 gives 51 +
    // 39 - 52 = 38. From 52 on a colour has its own lane of six, so colour 1 gives 52 + 6 = 58.
    // The fight rows use cells 2 to 25 and a shift of 6: 20 + 6 = 26 wraps to 2.
    for (const auto& c : cases)
        EXPECT_EQ(flyPlane::MapPosOf(c.colour, c.pos, c.model), c.cell)
            << "model " << c.model << " colour " << c.colour << " position " << c.pos;
}

// Fight positions 2 to 25 form a ring of 24, so 22 + 5 = 27 becomes 3 and a step back from 2 gives
// 25. A ludo move past 57 is refused whole: the plane stays on 55.
TEST(OnlinePlaneMoves, WrapRoundTheFightRingAndStopAtTheLudoGoal) {
    enum Op { MOVE, JUMP, FLY };
    const struct {
        int model;
        int from;
        Op op;
        int n;
        int to;
    } cases[] = {
        {FLY_GAME_FIGHT, 22, MOVE, 5, 3},  {FLY_GAME_FIGHT, 2, MOVE, -1, 25}, {FLY_GAME_FIGHT, 1, MOVE, 3, 4},
        {FLY_GAME_FIGHT, 24, JUMP, 0, 4},  {FLY_GAME_FIGHT, 20, FLY, 0, 8},   {FLY_GAME_LUDO, 55, MOVE, 3, 55},
        {FLY_GAME_LUDO, 55, MOVE, 2, 57},  {FLY_GAME_CLASSIC, 15, JUMP, 0, 19}, {FLY_GAME_CLASSIC, 19, FLY, 0, 31},
    };
    for (const auto& c : cases) {
        flyPlane p(1, 2, c.model);
        p.setPos(c.from);
        // Only a move reads n; a jump adds 4 and a flight 12, with the same wrap: in fight 20 + 12
        // = 32 becomes 8.
        if (c.op == MOVE) p.move(c.n);
        else if (c.op == JUMP) p.jump();
        else p.flyQuick();
        EXPECT_EQ(p.getPos(), c.to) << "model " << c.model << " from " << c.from << " op " << c.op;
    }
}

// The answer and the next colour are separate results: with three players the answer is NEXT_OTHER
// though the colour stays 0. The goal outranks the die, as the 3 that passes the turn on from 20
// keeps it at 57.
TEST(OnlineTurns, HandOverByDieSeatsAndGoal) {
    const struct {
        const char* name;
        int players;
        int die;
        bool keep;
        int moverPos;  // red plane 0 after its move
        bool allHome;  // every red plane on the goal
        int answer;
        int next;
    } cases[] = {
        {"four players pass on to the next colour", 4, 3, false, 20, false, NetFlyGameLogic::NEXT_OTHER, 1},
        {"two players pass to the opposite colour", 2, 3, false, 20, false, NetFlyGameLogic::NEXT_OTHER, 2},
        {"three players keep the colour", 3, 3, false, 20, false, NetFlyGameLogic::NEXT_OTHER, 0},
        {"a six plays again", 4, 6, false, 20, false, NetFlyGameLogic::NEXT_AGAIN, 0},
        {"a kept turn plays again", 4, 3, true, 20, false, NetFlyGameLogic::NEXT_AGAIN, 0},
        {"a plane on the goal plays again", 4, 3, false, 57, false, NetFlyGameLogic::NEXT_AGAIN, 0},
        {"all planes on the goal end the game", 4, 3, false, 57, true, NetFlyGameLogic::NEXT_GAME_OVER, 0},
    };
    for (const auto& c : cases) {
        NetFlyGameLogic logic;
        setBoard(logic, FLY_GAME_CLASSIC, {{0, 0, c.moverPos}});
        if (c.allHome)
            for (int k = 0; k < 4; ++k) logic.getPlane(0, k)->setPos(NET_FLY_POS_GOAL);
        logic.setPlayerNum(c.players);
        logic.setCurPlayer(0);
        logic.setDiceCount(c.die);
        logic.planeAction(3, 0, NetFlyGameLogic::ACTION_TAKEOFF);  // a road to be emptied
        EXPECT_EQ(logic.nextPlayer(0, c.keep), c.answer) << c.name;
        EXPECT_EQ(logic.getCurPlayer(), c.next) << c.name;
        EXPECT_TRUE(logic.getActionRoad().empty()) << c.name;
    }
}

TEST(OnlineMatch, ResetSendsEveryPlaneHomeAndClearsTheStrikes) {
    NetFlyGameLogic logic;
    setBoard(logic, FLY_GAME_FIGHT, {{0, 0, 7}, {1, 0, 4}});
    EXPECT_EQ(logic.getPlaneNum(), 3);
    logic.setCurPlayer(0);
    logic.setDiceCount(3);
    // Red goes 7 + 3 = 10 and yellow's 4 is 4 + 6 = 10, the same cell, hence the strike that the
    // reset must clear.
    ASSERT_EQ(logic.planeAction(0, 0, NetFlyGameLogic::ACTION_MOVE).size(), 1u);
    ASSERT_EQ(logic.getStrikeNum(0), 1);

    logic.gameReset();
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        EXPECT_EQ(logic.getStrikeNum(c), 0);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(logic.getPlane(c, k)->getPos(), 0);
    }
    EXPECT_EQ(logic.getCurPlayer(), 0);
    EXPECT_EQ(logic.getDiceCount(), 0);
    EXPECT_TRUE(logic.getActionRoad().empty());
}

TEST(OnlineMatch, LastPositionsAreKeptForSeatedColoursOnly) {
    NetFlyGameLogic logic;
    setBoard(logic, FLY_GAME_CLASSIC, {{0, 1, 12}, {1, 2, 30}});
    const int seats[FLY_COLOR_COUNT] = {0, 2, -1, -1};
    logic.setPlayerColor(seats);
    logic.saveLastPos();
    EXPECT_EQ(logic.getLastPlanePos(0, 1), 12);
    EXPECT_EQ(logic.getLastPlanePos(1, 2), 0);  // yellow has no seat
    // Nor is an unseated colour an enemy.
    EXPECT_TRUE(logic.isStrikePlane(0, flyPlane::MapPosOf(1, 30, FLY_GAME_CLASSIC)).empty());
}

TEST(OnlineMoves, OutOfRangePlanesAndActionsDoNothing) {
    NetFlyGameLogic logic;
    setBoard(logic, FLY_GAME_CLASSIC, {{0, 0, 10}});
    logic.setDiceCount(3);
    const struct {
        int colour;
        int plane;
        int action;
    } cases[] = {{0, -1, 1}, {4, 0, 1}, {-1, 0, 1}, {0, 4, 1}, {0, 0, 7}};
    for (const auto& c : cases) {
        // Emptied in each round, so the check below sees what this call added and nothing older.
        logic.initActionRoad();
        EXPECT_TRUE(logic.planeAction(c.colour, c.plane, c.action).empty());
        EXPECT_TRUE(logic.getActionRoad().empty());
        EXPECT_EQ(logic.getPlane(0, 0)->getPos(), 10);
    }
    EXPECT_EQ(logic.getPlane(4, 0), nullptr);
}

}  // namespace
