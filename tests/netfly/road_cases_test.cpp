// Roads of single moves in the three online variants: walks, take-offs, jumps and flights, the
// blockades that stop or turn a plane, and the planes each move strikes.
#include <gtest/gtest.h>

#include "netfly/NetFlyGameLogic.h"
#include "netfly_support.h"

namespace {

using namespace netfly_test;

// Short names keep each table row readable; the values come from the game logic, so the rows
// follow if those change.
enum { CLASSIC = FLY_GAME_CLASSIC, FIGHT = FLY_GAME_FIGHT, LUDO = FLY_GAME_LUDO };
enum { W = NetFlyGameLogic::STEP_WALK, T = NetFlyGameLogic::STEP_TAKEOFF, J = NetFlyGameLogic::STEP_JUMP,
       F = NetFlyGameLogic::STEP_FLIGHT };
// TAKEOFF is the action asked for, while T above is the kind of step it leaves on the road.
enum { TAKEOFF = NetFlyGameLogic::ACTION_TAKEOFF, MOVE = NetFlyGameLogic::ACTION_MOVE,
       RETURN = NetFlyGameLogic::ACTION_RETURN };

// One move on a given board. The mover's colour is also the current player, and the mover must not
// be listed again among the others.
struct RoadCase {
    const char* name;
    int model;
    At mover;  // colour, plane and where it starts
    int action;
    int die;
    // Positions count along each colour's own path, so one cell has a different number for each
    // colour. In the classic and Ludo rows neighbouring colours are 13 cells apart on a ring of
    // 52: colour 2 on 39 is 39 + 26 - 52 = 13 for colour 0. In the fight rows it is 6 cells on a
    // ring of 24: colour 1 on 21 is 21 + 6 - 24 = 3. Home column numbers don't convert this way.
    std::vector<At> others;
    // Each step holds the cell, what happens there and the kind of step. In these rows the middle
    // number is 0 for nothing, 1 for sharing the cell with planes that stay, 2 for a strike, 3 for
    // a strike that sends the mover home as well, and 4 for a six that stops on a blockade. A Ludo
    // safe cell shared with an enemy still gives 0.
    std::vector<Step> road;
    // The order counts, since the test compares the list entry by entry with what planeAction
    // returns.
    std::vector<At> struck;  // with the positions they were struck on
    // 0 is the hangar. It can differ from the last cell of the road: after a strike that also
    // sends the mover home, the road ends on 14 but the plane stands on 0.
    int end;                 // where the mover stands afterwards
};

// GoogleTest finds this overload when it prints the parameter, so a failure shows the name of the
// row and not the raw bytes of the struct.
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class Road : public ::testing::TestWithParam<RoadCase> {};

// Sets up the board, plays one move and checks four results against the row: the road, the struck
// planes, where all planes stand and the strike count.
TEST_P(Road, GivesTheStepsAndStrikes) {
    const RoadCase& c = GetParam();
    NetFlyGameLogic logic;
    std::vector<At> all = c.others;
    all.push_back(c.mover);
    setBoard(logic, c.model, all);
    logic.setCurPlayer(c.mover.colour);
    // planeAction is not given the die, so it has to be set on the logic before the move, just
    // like the current player.
    logic.setDiceCount(c.die);

    logic.initActionRoad();
    const std::vector<net_plane_info> struck = logic.planeAction(c.mover.colour, c.mover.plane, c.action);
    EXPECT_EQ(stepsOf(logic.getActionRoad()), c.road);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(struck.size(), c.struck.size());
    for (size_t i = 0; i < struck.size(); ++i) {
        EXPECT_EQ(struck[i].color, c.struck[i].colour) << i;
        EXPECT_EQ(struck[i].plane, c.struck[i].plane) << i;
        EXPECT_EQ(struck[i].position, c.struck[i].pos) << i;
    }
    EXPECT_EQ(logic.getPlane(c.mover.colour, c.mover.plane)->getPos(), c.end);

    // Struck planes are home; every other plane stays put.
    for (const At& o : c.others) {
        // Planes are matched by colour and number. In the row where 1:0 and 2:0 share the landing
        // cell, 1:0 must be home and 2:0 must still stand on 42.
        bool hit = false;
        for (const At& s : c.struck) hit = hit || (s.colour == o.colour && s.plane == o.plane);
        EXPECT_EQ(logic.getPlane(o.colour, o.plane)->getPos(), hit ? 0 : o.pos) << o.colour << ":" << o.plane;
    }
    // Only strikes on the landing cell count for the mover; planes under a flight path do not.
    int counted = 0;
    // The condition covers both comparisons, so only a classic strike on the crossing cell adds 0.
    // The row with the lone plane under the flight path expects 0, while landing on two enemies
    // counts 2 even though the mover goes home too.
    for (const At& s : c.struck) counted += s.pos == NetFlyGameLogic::kClassicCrossing && c.model == CLASSIC ? 0 : 1;
    EXPECT_EQ(logic.getStrikeNum(c.mover.colour), counted);
}

// A blockade is two enemies of one colour on a cell. From 10 with a 5 and a blockade on 13, three
// steps lead there and the other two lead back to 11; a 6 stops on 13. A classic jump covers 4
// cells and a fight jump 5, and a pair on a cell in between stops it. On the fight ring 25 is
// followed by 2, so a jump from 22 runs over 23, 24, 25 and 2 to 3. Ludo planes don't turn back:
// steps left over at the goal repeat 57.
const RoadCase kRoads[] = {
    // classic: jumps and flights
    {"classic 15 + 4 flies from 19 to 31 and jumps to 35", CLASSIC, {0, 0, 15}, MOVE, 4, {},
     {{16, 0, W}, {17, 0, W}, {18, 0, W}, {19, 0, W}, {31, 0, F}, {35, 0, J}}, {}, 35},
    {"classic 11 + 4 jumps onto 19, flies to 31 and jumps no more", CLASSIC, {0, 0, 11}, MOVE, 4, {},
     {{12, 0, W}, {13, 0, W}, {14, 0, W}, {15, 0, W}, {19, 0, J}, {31, 0, F}}, {}, 31},
    {"classic flight blocked by two planes on the crossing cell ends on 19 without a jump", CLASSIC, {0, 0, 15}, MOVE,
     4, {{2, 0, 54}, {2, 1, 54}}, {{16, 0, W}, {17, 0, W}, {18, 0, W}, {19, 0, W}}, {}, 19},
    {"classic lone plane under the flight path is struck, uncounted", CLASSIC, {0, 0, 15}, MOVE, 4, {{2, 0, 54}},
     {{16, 0, W}, {17, 0, W}, {18, 0, W}, {19, 0, W}, {31, 2, F}, {35, 0, J}}, {{2, 0, 54}}, 35},
    {"classic flight onto two enemies sends the plane home and it jumps no further", CLASSIC, {0, 0, 15}, MOVE, 4,
     {{1, 0, 18}, {1, 1, 18}}, {{16, 0, W}, {17, 0, W}, {18, 0, W}, {19, 0, W}, {31, 3, F}},
     {{1, 0, 18}, {1, 1, 18}}, 0},
    {"classic jump blocked by two enemies on a cell it passes over", CLASSIC, {0, 0, 5}, MOVE, 2,
     {{2, 0, 35}, {2, 1, 35}}, {{6, 0, W}, {7, 0, W}}, {}, 7},
    {"classic jump that lands on an enemy strikes it", CLASSIC, {0, 0, 5}, MOVE, 2, {{1, 0, 50}},
     {{6, 0, W}, {7, 0, W}, {11, 2, J}}, {{1, 0, 50}}, 11},
    {"classic jump near the end of the ring is blocked by the ring cell it passes over", CLASSIC, {2, 0, 19}, MOVE, 4,
     {{1, 0, 39}, {1, 1, 39}}, {{20, 0, W}, {21, 0, W}, {22, 0, W}, {23, 0, W}}, {}, 23},
    {"classic jump near the end of the ring is not blocked by a home column", CLASSIC, {2, 0, 19}, MOVE, 4,
     {{0, 0, 52}, {0, 1, 52}}, {{20, 0, W}, {21, 0, W}, {22, 0, W}, {23, 0, W}, {27, 0, J}}, {}, 27},

    // classic: blockades and the goal
    {"classic blockade on the third cell ahead turns a 5 back two cells", CLASSIC, {0, 0, 10}, MOVE, 5,
     {{2, 0, 39}, {2, 1, 39}}, {{11, 0, W}, {12, 0, W}, {13, 0, W}, {12, 0, W}, {11, 0, W}}, {}, 11},
    {"classic six stops on the blockade with nothing struck", CLASSIC, {0, 0, 10}, MOVE, 6, {{2, 0, 39}, {2, 1, 39}},
     {{11, 0, W}, {12, 0, W}, {13, 4, W}}, {}, 13},
    {"classic blockade on the first ring cell sends the plane back to its take-off spot", CLASSIC, {0, 0, 1}, MOVE, 3,
     {{2, 0, 28}, {2, 1, 28}}, {{2, 0, W}, {1, 0, W}}, {}, 1},
    {"classic walk turned back stops on the first ring cell", CLASSIC, {0, 0, 1}, MOVE, 5, {{2, 0, 29}, {2, 1, 29}},
     {{2, 0, W}, {3, 0, W}, {2, 0, W}}, {}, 2},
    {"classic 55 + 4 walks to the goal and back to 55", CLASSIC, {0, 0, 55}, MOVE, 4, {},
     {{56, 0, W}, {57, 0, W}, {56, 0, W}, {55, 0, W}}, {}, 55},
    {"classic plane on the goal does not move", CLASSIC, {0, 0, 57}, MOVE, 3, {}, {}, {}, 57},

    // classic: landings
    {"classic landing on one enemy strikes it", CLASSIC, {0, 0, 10}, MOVE, 4, {{2, 0, 40}},
     {{11, 0, W}, {12, 0, W}, {13, 0, W}, {14, 2, W}}, {{2, 0, 40}}, 14},
    {"classic landing on two enemies sends all three home", CLASSIC, {0, 0, 10}, MOVE, 4, {{2, 0, 40}, {2, 1, 40}},
     {{11, 0, W}, {12, 0, W}, {13, 0, W}, {14, 3, W}}, {{2, 0, 40}, {2, 1, 40}}, 0},
    {"classic landing strikes only the first enemy colour in turn order", CLASSIC, {0, 0, 10}, MOVE, 6,
     {{1, 0, 3}, {2, 0, 42}}, {{11, 0, W}, {12, 0, W}, {13, 0, W}, {14, 0, W}, {15, 0, W}, {16, 2, W}}, {{1, 0, 3}},
     16},
    {"classic landing beside an own plane stacks", CLASSIC, {0, 0, 10}, MOVE, 4, {{0, 1, 14}},
     {{11, 0, W}, {12, 0, W}, {13, 0, W}, {14, 1, W}}, {}, 14},
    {"classic take-off", CLASSIC, {0, 0, 0}, TAKEOFF, 6, {}, {{1, 0, T}}, {}, 1},
    {"classic take-off beside an own plane on the spot stacks", CLASSIC, {0, 0, 0}, TAKEOFF, 6, {{0, 1, 1}},
     {{1, 1, T}}, {}, 1},
    {"back to the hangar has no road", CLASSIC, {0, 0, 20}, RETURN, 3, {}, {}, {}, 0},

    // fight
    {"fight 20 + 2 jumps from 22 round the ring to 3", FIGHT, {0, 0, 20}, MOVE, 2, {},
     {{21, 0, W}, {22, 0, W}, {3, 0, J}}, {}, 3},
    {"fight 4 + 4 flies from 8 to 12 and jumps to 17", FIGHT, {0, 0, 4}, MOVE, 4, {},
     {{5, 0, W}, {6, 0, W}, {7, 0, W}, {8, 0, W}, {12, 0, F}, {17, 0, J}}, {}, 17},
    {"fight jump onto 8 flies on to 12", FIGHT, {0, 0, 1}, MOVE, 2, {}, {{2, 0, W}, {3, 0, W}, {8, 0, J}, {12, 0, F}},
     {}, 12},
    {"fight jump blocked by two enemies on a cell it passes over", FIGHT, {0, 0, 1}, MOVE, 2, {{1, 0, 23}, {1, 1, 23}},
     {{2, 0, W}, {3, 0, W}}, {}, 3},
    {"fight jump round the end of the ring is blocked by the cell it passes over", FIGHT, {0, 0, 20}, MOVE, 2,
     {{1, 0, 20}, {1, 1, 20}}, {{21, 0, W}, {22, 0, W}}, {}, 22},
    {"fight jump after the flight blocked", FIGHT, {0, 0, 4}, MOVE, 4, {{2, 0, 2}, {2, 1, 2}},
     {{5, 0, W}, {6, 0, W}, {7, 0, W}, {8, 0, W}, {12, 0, F}}, {}, 12},
    {"fight flight onto two enemies sends the plane home and it jumps no further", FIGHT, {0, 0, 4}, MOVE, 4,
     {{1, 0, 6}, {1, 1, 6}}, {{5, 0, W}, {6, 0, W}, {7, 0, W}, {8, 0, W}, {12, 3, F}}, {{1, 0, 6}, {1, 1, 6}}, 0},
    {"fight six stops on a blockade", FIGHT, {0, 0, 2}, MOVE, 6, {{2, 0, 17}, {2, 1, 17}},
     {{3, 0, W}, {4, 0, W}, {5, 4, W}}, {}, 5},
    {"fight blockade turns the plane back round the start of the ring", FIGHT, {0, 0, 1}, MOVE, 4,
     {{1, 0, 21}, {1, 1, 21}}, {{2, 0, W}, {3, 0, W}, {2, 0, W}, {25, 0, W}}, {}, 25},
    {"fight landing on planes of two colours strikes both and the mover", FIGHT, {0, 0, 7}, MOVE, 3,
     {{1, 0, 4}, {2, 0, 22}}, {{8, 0, W}, {9, 0, W}, {10, 3, W}}, {{1, 0, 4}, {2, 0, 22}}, 0},

    // Ludo
    {"Ludo 55 + 4 stays on the goal after two steps", LUDO, {0, 0, 55}, MOVE, 4, {},
     {{56, 0, W}, {57, 0, W}, {57, 0, W}, {57, 0, W}}, {}, 57},
    {"Ludo landing on a safe cell beside an enemy strikes nothing", LUDO, {0, 0, 5}, MOVE, 4, {{1, 0, 48}},
     {{6, 0, W}, {7, 0, W}, {8, 0, W}, {9, 0, W}}, {}, 9},
    {"Ludo landing on one enemy strikes it", LUDO, {0, 0, 8}, MOVE, 4, {{1, 0, 51}},
     {{9, 0, W}, {10, 0, W}, {11, 0, W}, {12, 2, W}}, {{1, 0, 51}}, 12},
    {"Ludo two enemies on the landing cell cannot be struck", LUDO, {0, 0, 5}, MOVE, 6, {{1, 0, 50}, {1, 1, 50}},
     {{6, 0, W}, {7, 0, W}, {8, 0, W}, {9, 0, W}, {10, 0, W}, {11, 1, W}}, {}, 11},
    {"Ludo plane walks through a blockade", LUDO, {0, 0, 8}, MOVE, 5, {{1, 0, 50}, {1, 1, 50}},
     {{9, 0, W}, {10, 0, W}, {11, 0, W}, {12, 0, W}, {13, 0, W}}, {}, 13},
    {"Ludo take-off onto the start cell", LUDO, {0, 0, 0}, TAKEOFF, 6, {}, {{1, 0, T}}, {}, 1},
};

// Each row becomes a test of its own, numbered by its place in the table, so a row added in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Moves, Road, ::testing::ValuesIn(kRoads));

}  // namespace
