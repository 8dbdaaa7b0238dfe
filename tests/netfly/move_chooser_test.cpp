// The computer chooser's pick per variant: the rules it tries in turn and the scores behind
// the last choice. The current colour is red in every case.
#include <gtest/gtest.h>

#include "netfly/FlyPlaneAI.h"
#include "netfly_support.h"

namespace {

using netfly_test::At;

// Short names for the table below; the values go straight to setModel() and to the last argument
// of setPlaneStatus().
enum { CLASSIC = FLY_GAME_CLASSIC, FIGHT = FLY_GAME_FIGHT, LUDO = FLY_GAME_LUDO };

// One board and one die for red. startCount goes to setCanStartCount(): with 1 a 6 takes off and a
// 5 does not, with 3 a 4 already does. expected is the index of red's plane, or -1 when nothing
// can move.
struct ChoiceCase {
    const char* name;
    int model;
    int startCount;
    int die;
    std::vector<At> planes;  // every other plane in its hangar
    int expected;
};

// gtest finds this by argument-dependent lookup and shows the name when a case fails; without it
// the parameter would be printed as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class Chooser : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Chooser, PicksThePlane) {
    const ChoiceCase& c = GetParam();
    FlyPlaneAI ai;
    ai.setModel(c.model);
    ai.setPlayerNum(4);
    ai.setCanStartCount(c.startCount);
    ai.setCurPlayer(FLY_COLOR_RED);
    // Index 3 is set in fight as well, yet the fight cases expect 2 as the last hangar plane, so
    // the chooser itself must stop at three planes there.
    for (int colour = 0; colour < FLY_COLOR_COUNT; ++colour)
        for (int k = 0; k < 4; ++k) ai.setPlaneStatus(colour, k, 0, c.model);
    // Runs after the loop that puts everything in the hangar; the other way round it would wipe
    // the case's planes.
    for (const At& a : c.planes) ai.setPlaneStatus(a.colour, a.plane, a.pos, c.model);
    EXPECT_EQ(ai.getBestMovePlane(c.die), c.expected);
}

// Rows come in pairs that differ in one condition, so that the order of the rules shows. A
// position counts from its own colour's start: in the Ludo strike row red's plane 1 goes 8 + 4 =
// 12, the cell where colour 1 stands at its own 51. Plane 0 could reach the goal with 53 + 4 = 57,
// but the strike is tried first. With a second enemy on that cell the strike falls away and plane
// 0 is picked.
const ChoiceCase kChoices[] = {
    // classic
    {"classic take-off die with no plane able to reach the goal takes the last hangar plane off", CLASSIC, 1, 6,
     {{0, 0, 20}}, 3},
    {"classic reaching the goal wins over taking off", CLASSIC, 1, 6, {{0, 0, 51}}, 0},
    {"classic reaching the goal wins over a strike", CLASSIC, 1, 4, {{0, 0, 53}, {0, 1, 10}, {2, 0, 40}}, 0},
    {"classic strike at the end of the flight and its jump", CLASSIC, 1, 3, {{0, 0, 16}, {0, 1, 30}, {1, 0, 22}}, 0},
    {"classic blocked flight strikes nothing", CLASSIC, 1, 3,
     {{0, 0, 16}, {0, 1, 30}, {1, 0, 22}, {2, 0, 54}, {2, 1, 54}}, 1},
    {"classic entering the home column comes before the scores", CLASSIC, 1, 3, {{0, 0, 49}, {0, 1, 10}}, 0},
    {"classic plane with an enemy behind and an own plane ahead scores highest", CLASSIC, 1, 2,
     {{0, 0, 20}, {0, 1, 21}, {1, 0, 4}}, 0},
    {"classic move that ends in front of an enemy scores nothing", CLASSIC, 1, 2, {{0, 0, 30}, {0, 1, 10}, {1, 0, 48}},
     0},
    {"classic later plane wins a tie", CLASSIC, 1, 3, {{0, 0, 30}, {0, 1, 10}}, 1},
    {"classic take-off count 3 takes off with a 4", CLASSIC, 3, 4, {{0, 0, 20}}, 3},
    {"classic take-off count 1 does not take off with a 5", CLASSIC, 1, 5, {{0, 0, 20}}, 0},
    {"classic nothing to move", CLASSIC, 1, 3, {}, -1},

    // fight
    {"fight take-off die with no plane out takes the last hangar plane off", FIGHT, 1, 6, {}, 2},
    {"fight strike wins over taking off once a plane is out", FIGHT, 1, 6, {{0, 0, 5}, {1, 0, 5}}, 0},
    {"fight take-off die with nothing to strike takes off", FIGHT, 1, 6, {{0, 0, 5}}, 2},
    {"fight strike at the end of the flight from 8 and its jump", FIGHT, 1, 4,
     {{0, 0, 20}, {0, 1, 14}, {0, 2, 4}, {2, 0, 5}}, 2},
    {"fight plane with an enemy behind and an own plane ahead scores highest", FIGHT, 1, 3,
     {{0, 0, 10}, {0, 1, 11}, {0, 2, 20}, {2, 0, 19}}, 0},
    {"fight nothing to move", FIGHT, 1, 3, {}, -1},

    // Ludo
    {"Ludo take-off die with no plane able to reach the goal takes the last hangar plane off", LUDO, 1, 6,
     {{0, 0, 20}}, 3},
    {"Ludo strike wins over reaching the goal", LUDO, 1, 4, {{0, 0, 53}, {0, 1, 8}, {1, 0, 51}}, 1},
    {"Ludo two enemies on a cell are no strike, so the goal wins", LUDO, 1, 4,
     {{0, 0, 53}, {0, 1, 8}, {1, 0, 51}, {1, 1, 51}}, 0},
    {"Ludo move onto a safe cell comes before the scores", LUDO, 1, 4, {{0, 0, 5}, {0, 1, 20}}, 0},
    {"Ludo entering the home column comes before the scores", LUDO, 1, 3, {{0, 0, 49}, {0, 1, 20}}, 0},
    {"Ludo plane on a safe cell is left there", LUDO, 1, 3, {{0, 0, 25}, {0, 1, 14}}, 0},
    {"Ludo nothing to move", LUDO, 1, 3, {}, -1},
};

// Tests are numbered by row, so a row put in the middle shifts the numbers of the later ones in
// test filters.
INSTANTIATE_TEST_SUITE_P(Variants, Chooser, ::testing::ValuesIn(kChoices));

// The lookup is static and takes no model. -1 means the cell has no colour; cell 8 answers 0, red,
// which fits the fight row above where red's flight starts from 8.
TEST(ChooserFightCells, ColourOfEachJumpAndFlightCell) {
    const struct {
        int cell;
        int colour;
    } cells[] = {{1, -1}, {26, -1}, {2, 3}, {3, 0}, {8, 0}, {9, 1}, {25, 1}, {7, 2}, {24, 2}, {16, 3}};
    // The cell is streamed because the two compared colours alone would not tell which entry
    // failed.
    for (const auto& c : cells) EXPECT_EQ(FlyPlaneAI::getColorByMapPos(c.cell), c.colour) << c.cell;
}

}  // namespace
