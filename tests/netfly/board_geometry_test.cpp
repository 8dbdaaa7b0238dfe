// Where the online match draws planes: tracks, hangars, turned seats, stacks and facing.
#include <gtest/gtest.h>

#include <cmath>

#include "netfly/NetFlyBoardGeometry.h"

namespace {

using namespace NetFlyBoardGeometry;

// Checks the board functions against tables of hand-worked points; they need no fixture and share
// no state. ScreenCoordinate turns a plane's colour and position into a point as seen by the own
// colour, and StackOffset gives the shift for planes on one cell. MapPosByPos turns a seat's own
// position into a cell of the board, which FacingOf then takes to find the direction. The variant
// that they start from comes from VariantOfRoom.
TEST(BoardGeometry, PlanePointsOnTheThreeBoardsForEveryTurnOfTheBoard) {
    // The sums in the seat rows spell out a quarter turn, (x, y) to (y - 353, 1073 - x). Position
    // 51 at (361, 393) becomes (40, 712) for seat 1; the same turn again gives (359, 1033) for
    // seat 2, and once more (680, 714) for seat 3.
    struct Case {
        int variant, colour, plane, position, own;
        float x, y;
        const char* what;
    } cases[] = {
        {CLASSIC, 2, 0, 51, 0, 359, 1033, "seat 2 turns the bottom track half round"},
        {CLASSIC, 0, 0, 2, 0, 233.4f, 417.4f, "the first arc"},
        {CLASSIC, 0, 0, 9, 0, 63.4f, 584.4f, "the second arc"},
        {CLASSIC, 1, 0, 51, 0, 393 - 353, 1073 - 361, "seat 1"},
        {CLASSIC, 3, 0, 51, 0, 1073 - 393, 361 + 353, "seat 3"},
        {CLASSIC, 0, 0, 57, 0, 361, 666, "the goal"},
        {CLASSIC, 0, 2, 0, 0, 55 + 58, 408 + 54, "hangar of the bottom seat"},
        {CLASSIC, 3, 1, 0, 1, 609, 962 + 54, "the own colour decides the screen seat (2)"},
        {FIGHT, 0, 0, 2, 0, 294, 621, "own position 2 on cell 2"},
        {FIGHT, 2, 0, 2, 0, 411, 836, "two seats on, cell 14"},
        {FIGHT, 0, 0, 26, 0, 294, 621, "m = 26 folds onto cell 2"},
        {FIGHT, 1, 2, 0, 0, 90 - 60, 725 - 60, "fight hangar of seat 1"},
        {FIGHT, 3, 0, 1, 0, 620, 725, "take-off spot is the fight base"},
        {LUDO, 0, 0, 5, 0, 310, 618, "Ludo up the first arm"},
        {LUDO, 0, 0, 57, 0, 358, 666, "Ludo goal"},
        {LUDO, 0, 0, 0, 0, 361, 713, "Ludo hangar without a marker"},
        {CLASSIC, -1, 0, 5, 0, 0, 0, "no colour, no point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point p = ScreenCoordinate(c.variant, c.colour, c.plane, c.position, c.own);
        EXPECT_NEAR(p.x, c.x, 0.1f);
        EXPECT_NEAR(p.y, c.y, 0.1f);
    }
}

TEST(BoardGeometry, NeighbouringCellsOfOneArcLieTheSameDistanceApart) {
    // Stops at 4 because each step also reads p + 1: the pairs are 2-3, 3-4 and 4-5, all on the
    // first arc.
    for (int p = 2; p < 5; ++p) {
        const Point a = ClassicPos(p), b = ClassicPos(p + 1);
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 46.6f, 0.1f) << p;
    }
}

TEST(BoardGeometry, LudoHangarMarkersTurnWithTheSeat) {
    const Point marker{300, 500};
    // The marker is optional. Without one the Ludo hangar falls back to the board's middle, (361,
    // 713), as in the first table.
    const Point own = ScreenCoordinate(LUDO, 0, 0, 0, 0, &marker);
    EXPECT_NEAR(own.x, 300, 0.01f);
    EXPECT_NEAR(own.y, 500, 0.01f);
    // Colour 1 on screen seat 0 (own colour 1): turned a quarter about the board's middle.
    const Point turned = ScreenCoordinate(LUDO, 1, 0, 0, 1, &marker);
    // The marker lies (-61, -213) from the middle (361, 713). A quarter turn makes that (213,
    // -61), which puts the plane at (574, 652).
    EXPECT_NEAR(turned.x, 361 + 213, 0.1f);
    EXPECT_NEAR(turned.y, 713 - 61, 0.1f);
}

TEST(BoardGeometry, PlanesSharingACellSitOnAHalfSizeGrid) {
    // Three and four planes lie on one circle: 10.96 is 15.5 divided by the square root of 2, so
    // each of four is as far from the middle as the first of three. A plane alone is not moved.
    struct Case {
        int variant, n, index;
        float x, y;
    } cases[] = {
        {CLASSIC, 2, 0, 12, 0},
        {CLASSIC, 2, 1, -12, 0},
        {FIGHT, 2, 0, 16, 0},
        {CLASSIC, 4, 0, 10.96f, 10.96f},
        {CLASSIC, 4, 1, 10.96f, -10.96f},
        {CLASSIC, 4, 2, -10.96f, -10.96f},
        {CLASSIC, 3, 0, 0, 15.5f},
        {FIGHT, 3, 0, 0, 19.25f},
        {CLASSIC, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Point p = StackOffset(c.variant, c.n, c.index);
        EXPECT_NEAR(p.x, c.x, 0.05f) << c.n << " planes, index " << c.index;
        EXPECT_NEAR(p.y, c.y, 0.05f) << c.n << " planes, index " << c.index;
    }
}

TEST(BoardGeometry, MapCellsAndFacing) {
    // On the classic track each seat is 13 cells on, wrapping at 52: colour 1 at 51 gives 64 - 52
    // = 12. On the fight track it is 6 cells, wrapping at 24: colour 3 at 10 gives 28 - 24 = 4.
    // Negative cells are planes not yet on the track.
    struct Case {
        int variant, colour, position, own, cell, facing;
    } cases[] = {
        {CLASSIC, 0, 0, 0, -7, 0},
        {CLASSIC, 2, 1, 0, -10, 2},
        {CLASSIC, 1, 51, 0, 12, 1},   // seat 1's entry cell
        {CLASSIC, 0, 51, 0, 51, 0},   // own entry
        {CLASSIC, 1, 38, 0, 51, -1},  // 51 outside a seat's entry has no group
        {CLASSIC, 0, 53, 0, 53, 0},
        {LUDO, 1, 38, 0, 51, 3},
        {LUDO, 0, 10, 0, 10, 3},
        {FIGHT, 1, 2, 0, 8, 0},
        {FIGHT, 3, 10, 0, 4, 0},
        {FIGHT, 0, 1, 0, -8, 0},
    };
    for (const Case& c : cases) {
        const int cell = MapPosByPos(c.variant, c.colour, c.position, c.own);
        EXPECT_EQ(cell, c.cell) << "variant " << c.variant << " colour " << c.colour << " position " << c.position;
        // FacingOf is given the cell just computed, so a wrong cell can fail this check as well.
        EXPECT_EQ(FacingOf(c.variant, c.colour, cell, c.own), c.facing) << "cell " << cell;
    }
}

TEST(BoardGeometry, RoomsChooseTheVariant) {
    const int rooms[] = {110, 111, 112, 115, 113};
    // Paired with the rooms by index; -1 is the answer for a room without a board variant.
    const int variants[] = {CLASSIC, FIGHT, LUDO, FIGHT_LAYOUT_ONLY, -1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(VariantOfRoom(rooms[i]), variants[i]) << rooms[i];
}

}  // namespace
