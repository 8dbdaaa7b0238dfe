/*
 * Works out each route once as the own colour sees it from the bottom of the screen, then turns
 * the point by quarter turns for the other three seats. ScreenSeat() supplies the number of turns,
 * and ScreenCoordinate() picks the route table of the variant and applies them. The fight board
 * works differently: its ring is shared, so FightCell() shifts the position along the ring
 * instead. MapPosByPos() gives cell numbers that FacingOf() turns into a heading. The functions
 * keep no state, and ScreenCoordinate() answers {0, 0} for a colour without a seat.
 */
#include "netfly/NetFlyBoardGeometry.h"

#include <cmath>

namespace NetFlyBoardGeometry {

namespace {

constexpr float kPi = 3.14159f;
// Radius of the arcs that make up the curved parts of the classic route.
constexpr float kR = 90.0f;

// Hangar corners by screen seat, clockwise from the bottom left. The offsets below are added per
// plane, so plane 2 of seat 0 stands at (55 + 58, 408 + 54) = (113, 462).
const Point kClassicHangar[4] = {{55, 408}, {55, 962}, {609, 962}, {609, 408}};
const Point kClassicHangarOffset[4] = {{0, 0}, {0, 54}, {58, 54}, {58, 0}};
// Take-off spots by screen seat: bottom, left, top, right. Hangar places are offsets from them,
// first index the seat, second the plane.
const Point kFightBase[4] = {{362, 551}, {90, 725}, {362, 894}, {620, 725}};
const Point kFightHangarOffset[4][3] = {
    {{-70, -60}, {-5, -60}, {60, -60}},
    {{-60, 60}, {-60, 0}, {-60, -60}},
    {{-70, 60}, {-5, 60}, {60, 60}},
    {{65, 60}, {65, 0}, {65, -60}},
};
const Point kRank[4] = {{36, 280}, {36, 1200}, {680, 1200}, {680, 280}};

// Two neighbouring cells of the fight ring: the even one lies at base, the odd one at base plus
// step.
struct FightPair {
    Point base;
    Point step;
};
// Cells k and k + 1 for k = 2, 4, ..., 24.
const FightPair kFightTrack[12] = {
    {{294, 621}, {-60, -40}}, {{176, 621}, {-60, 40}}, {{176, 694}, {60, 40}},  {{176, 764}, {-60, 40}},
    {{176, 836}, {60, 40}},   {{292, 836}, {60, -40}}, {{411, 836}, {60, 40}},  {{529, 836}, {60, -40}},
    {{529, 766}, {-60, -40}}, {{529, 691}, {60, -40}}, {{529, 623}, {-60, -40}}, {{410, 621}, {-60, 40}},
};

float rad(int degrees) { return static_cast<float>(degrees) * kPi / 180.0f; }

Point arc(float cx, float cy, float dx, float dy) { return Point{cx + dx, cy + dy}; }

bool inList(int cell, const int* list, int n) {
    for (int i = 0; i < n; ++i)
        if (list[i] == cell) return true;
    return false;
}

int groupOf(int cell, const int* const groups[4], const int sizes[4]) {
    for (int g = 0; g < 4; ++g)
        if (inList(cell, groups[g], sizes[g])) return g;
    return -1;
}

}  // namespace

int VariantOfRoom(int room) {
    static const int kRooms[4] = {110, 111, 112, 115};
    for (int i = 0; i < 4; ++i)
        if (kRooms[i] == room) return i;
    return -1;
}

int MinimumGoldOfRoom(int room) {
    switch (room) {
    case 110:
    case 112:
        return 1000;
    case 111:
        return 500;
    default:
        return 0;
    }
}

int ScreenSeat(int colour, int ownColour) {
    if (colour < 0 || colour > 3 || ownColour < 0 || ownColour > 3) return -1;
    // Adding 4 keeps the remainder from going negative: colour 0 seen by own colour 3 gives (0 - 3
    // + 4) % 4 = 1.
    return (colour - ownColour + 4) % 4;
}

// The route for screen seat 0, built from arcs in steps of 30 degrees, single corner cells and a
// straight home lane. Positions outside 1 to 57 give {0, 0}.
Point ClassicPos(int p) {
    float a;
    if (p == 1) return {192, 373};
    if (p >= 2 && p <= 5) {
        // Runs from 135 degrees at 2 down to 45 at 5. Position 2 lands near (233.4, 417.4), which
        // is 90 from the centre (297, 481).
        a = rad(165 - 30 * (p - 1));
        return arc(297, 481, -kR * std::sin(a), kR * std::cos(a));
    }
    if (p >= 6 && p <= 11) {
        a = rad(45 + 30 * (p - 6));
        return arc(127, 648, kR * std::cos(a), -kR * std::sin(a));
    }
    if (p == 12) return {40, 709};
    if (p >= 13 && p <= 18) {
        a = rad(75 + 30 * (p - 13));
        return arc(127, 775, -kR * std::sin(a), -kR * std::cos(a));
    }
    if (p >= 19 && p <= 24) {
        a = rad(45 + 30 * (p - 19));
        return arc(297, 946, -kR * std::sin(a), -kR * std::cos(a));
    }
    if (p == 25) return {360, 1028};
    if (p >= 26 && p <= 31) {
        a = rad(15 - 30 * (p - 26));
        return arc(425, 946, -kR * std::sin(a), kR * std::cos(a));
    }
    if (p >= 32 && p <= 37) {
        a = rad(45 + 30 * (p - 32));
        return arc(594, 775, -kR * std::cos(a), kR * std::sin(a));
    }
    if (p == 38) return {679, 709};
    if (p >= 39 && p <= 44) {
        a = rad(75 + 30 * (p - 39));
        return arc(594, 648, kR * std::sin(a), kR * std::cos(a));
    }
    if (p >= 45 && p <= 50) {
        a = rad(45 + 30 * (p - 45));
        return arc(425, 478, kR * std::sin(a), kR * std::cos(a));
    }
    if (p == 51) return {361, 393};
    // The home lane climbs 42 points a cell, from y = 456 at 52 to y = 666 at 57.
    if (p >= 52 && p <= 57) return {361, static_cast<float>(456 + 42 * (p - 52))};
    return {0, 0};
}

// The route for screen seat 0 in straight runs of 48 points a cell; each run starts from the end
// of the one before. Position 5 is (310, 618), and 6 moves one cell left and up to (262, 666).
Point LudoPos(int p) {
    auto f = [](int v) { return static_cast<float>(v); };
    if (p >= 1 && p <= 5) return {310, f(378 + 48 * p)};
    if (p >= 6 && p <= 11) return {f(310 - 48 * (p - 5)), 666};
    if (p == 12 || p == 13) return {22, f(666 + 48 * (p - 11))};
    if (p >= 14 && p <= 18) return {f(22 + 48 * (p - 13)), 762};
    if (p >= 19 && p <= 24) return {310, f(762 + 48 * (p - 18))};
    if (p == 25 || p == 26) return {f(310 + 48 * (p - 24)), 1050};
    if (p >= 27 && p <= 31) return {406, f(1050 - 48 * (p - 26))};
    if (p >= 32 && p <= 37) return {f(406 + 48 * (p - 31)), 762};
    if (p == 38 || p == 39) return {694, f(762 - 48 * (p - 37))};
    if (p >= 40 && p <= 44) return {f(694 - 48 * (p - 39)), 666};
    if (p >= 45 && p <= 50) return {406, f(666 - 48 * (p - 44))};
    if (p == 51) return {358, 378};
    if (p >= 52 && p <= 57) return {358, f(378 + 48 * (p - 51))};
    return {0, 0};
}

int FightCell(int colour, int position, int ownColour) {
    // Each colour starts 6 cells after the one before on a ring of 24. Colour 1 at position 22
    // seen by colour 0 gives 28, wrapped to 4; colour 0 at 7 seen by colour 1 gives 1, wrapped to
    // 25. Positions 2 to 25 therefore stay within 2 to 25.
    int m = position + 6 * (colour - ownColour);
    if (m <= 1) m += 24;
    if (m >= 26) m -= 24;
    return m;
}

Point FightPos(int colour, int position, int ownColour) {
    const int m = FightCell(colour, position, ownColour);
    if (m < 2 || m > 25) return {0, 0};
    // Halving finds the pair and the remainder the cell in it: cell 9 is pair 3 with k = 1, so
    // (176 - 60, 764 + 40) = (116, 804).
    const FightPair& pair = kFightTrack[(m - 2) / 2];
    const float k = static_cast<float>((m - 2) % 2);
    return {pair.base.x + k * pair.step.x, pair.base.y + k * pair.step.y};
}

Point ScreenCoordinate(int variant, int colour, int plane, int p, int ownColour, const Point* ludoMarker) {
    const int seat = ScreenSeat(colour, ownColour);
    if (seat < 0 || plane < 0 || plane > 3) return {0, 0};
    if (variant == FIGHT || variant == FIGHT_LAYOUT_ONLY) {
        const Point base = kFightBase[seat];
        if (p == 0) {
            // The table has three places a seat, so plane 3 is put on the take-off spot itself.
            const Point off = plane < 3 ? kFightHangarOffset[seat][plane] : Point{};
            return {base.x + off.x, base.y + off.y};
        }
        if (p == 1) return base;
        return FightPos(colour, p, ownColour);
    }
    if (p == 0) {
        if (variant == CLASSIC) {
            const Point base = kClassicHangar[seat];
            const Point off = kClassicHangarOffset[plane];
            return {base.x + off.x, base.y + off.y};
        }
        if (!ludoMarker) return {361, 713};
        const float x = ludoMarker->x - 361, y = ludoMarker->y - 713;
        // The marker belongs to the unturned board, so it is turned about (361, 713) by as many
        // quarters as the own colour. Colour 1 seen by colour 2 has seat 3, and 1 - 3 gives a half
        // turn, the same as +2 quarters.
        const float a = static_cast<float>(colour - seat) * 0.5f * kPi;
        return {x * std::cos(a) - y * std::sin(a) + 361, x * std::sin(a) + y * std::cos(a) + 713};
    }
    const Point t = variant == LUDO ? LudoPos(p) : ClassicPos(p);
    // Quarter turns about (360, 713). The bottom point (360, 393) goes to (40, 713) on the left
    // for seat 1, to the top for seat 2 and to (680, 713) on the right for seat 3.
    switch (seat) {
    case 1:
        return {t.y - 353, 1073 - t.x};
    case 2:
        return {720 - t.x, 1426 - t.y};
    case 3:
        return {1073 - t.y, t.x + 353};
    default:
        return t;
    }
}

int MapPosByPos(int variant, int colour, int position, int ownColour) {
    // Hangar planes share one number whatever their colour, so callers must not read equal cells
    // of -7 as planes standing together.
    if (position == 0) return -7;
    if (variant == FIGHT || variant == FIGHT_LAYOUT_ONLY) {
        if (position == 1) return -8 - colour;
        return FightCell(colour, position, ownColour);
    }
    if (variant == CLASSIC && position == 1) return -8 - colour;
    // Seats are 13 cells apart on a ring of 52: position 45 of seat 1 is cell (45 + 13) % 52 = 6.
    // Home lane cells are then numbered 6 to a colour, 52 to 57 for colour 0 and 58 to 63 for
    // colour 1, so lanes do not collide.
    if (position <= 51) return (position + 13 * ScreenSeat(colour, ownColour)) % 52;
    return position + 6 * colour;
}

int FacingOf(int variant, int colour, int cell, int ownColour) {
    const int seat = ScreenSeat(colour, ownColour);
    if (variant == CLASSIC) {
        // The cell of position 51 for each seat, the last before its home lane. Its own colour
        // turns towards the lane there, while the others follow the groups. Cell 51 is in no
        // group, so another colour keeps its heading on it.
        static const int entry[4] = {51, 12, 25, 38};
        if ((seat >= 0 && cell == entry[seat]) || cell > 51 || cell < 0) return seat;
        static const int g0[] = {2, 3, 4, 9, 10, 11, 12, 13, 14, 18, 19, 20, 21};
        static const int g1[] = {15, 16, 17, 22, 23, 24, 25, 26, 27, 31, 32, 33, 34};
        static const int g2[] = {28, 29, 30, 35, 36, 37, 38, 39, 40, 44, 45, 46, 47};
        static const int g3[] = {0, 1, 5, 6, 7, 8, 41, 42, 43, 48, 49, 50};
        static const int* const groups[4] = {g0, g1, g2, g3};
        static const int sizes[4] = {13, 13, 13, 12};
        return groupOf(cell, groups, sizes);
    }
    if (variant == LUDO) {
        if (cell == 51) return seat == 0 ? seat : 3;
        if (cell > 51 || cell < 0) return seat;
        static const int g0[] = {0, 1, 2, 3, 4, 5, 11, 12, 19, 20, 21, 22, 23};
        static const int g1[] = {13, 14, 15, 16, 17, 18, 24, 25, 32, 33, 34, 35, 36};
        static const int g2[] = {26, 27, 28, 29, 30, 31, 37, 38, 45, 46, 47, 48, 49};
        static const int g3[] = {6, 7, 8, 9, 10, 39, 40, 41, 42, 43, 44, 50};
        static const int* const groups[4] = {g0, g1, g2, g3};
        static const int sizes[4] = {13, 13, 13, 12};
        return groupOf(cell, groups, sizes);
    }
    if (cell <= 0) return seat;
    static const int g0[] = {3, 4, 7, 8, 23, 24};
    static const int g1[] = {5, 6, 9, 10, 13, 14};
    static const int g2[] = {11, 12, 15, 16, 19, 20};
    static const int g3[] = {2, 17, 18, 21, 22, 25};
    static const int* const groups[4] = {g0, g1, g2, g3};
    static const int sizes[4] = {6, 6, 6, 6};
    return groupOf(cell, groups, sizes);
}

Point StackOffset(int variant, int n, int index) {
    const bool fight = variant == FIGHT || variant == FIGHT_LAYOUT_ONLY;
    if (n < 2) return {0, 0};
    if (n == 2) {
        const float x = fight ? 16.0f : 12.0f;
        return {index == 0 ? x : -x, 0};
    }
    const float radius = fight ? 19.25f : 15.5f;
    float degrees = 360.0f / static_cast<float>(n) * static_cast<float>(index);
    // Four planes form a square instead of a cross: on the classic board index 0 moves from (0,
    // 15.5) to about (11, 11).
    if (n == 4) degrees += 45.0f;
    const float a = degrees * 0.017444445f;
    return {radius * std::sin(a), radius * std::cos(a)};
}

Point RankPosition(int screenSeat) {
    if (screenSeat < 0 || screenSeat > 3) return {0, 0};
    return kRank[screenSeat];
}

}  // namespace NetFlyBoardGeometry
