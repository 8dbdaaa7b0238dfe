/*
 * Supplies the fight board as one constant table and answers lookups by id, ring index, colour or
 * hangar slot with pointers or references into it. The lookups rely on the row order: ring cells
 * first, then start points, then hangar slots, each of the last two sorted by colour. A second
 * part picks plane pictures: a cell and an orientation give a picture index, which with a colour
 * gives a file name. Those names are formatted once and kept.
 */
#include "flychess/FightSite.h"

#include <cstdio>

// The extern declarations in the header give these constants external linkage; a const defined
// without them would stay private to this file.
const int g_iHitMax = 3;
const int g_iZhanDouPlayerCount = 4;
const int g_iFeijiCount = 3;

// id, colour, kind, special, stop, direction
const PathPoint g_arrFightPath[FIGHT_PATH_ROWS] = {
    {323, 1, 2, 0, 0, 0}, {322, 3, 2, 1, 0, 0}, {321, 0, 2, 0, 0, 2}, {320, 1, 2, 0, 0, 2},
    {319, 2, 2, 0, 0, 3}, {318, 3, 2, 2, 0, 3}, {317, 2, 2, 0, 0, 2}, {316, 0, 2, 1, 0, 2},
    {315, 1, 2, 0, 0, 3}, {314, 2, 2, 0, 0, 3}, {313, 3, 2, 0, 0, 1}, {312, 0, 2, 2, 0, 1},
    {311, 3, 2, 0, 0, 3}, {310, 1, 2, 1, 0, 3}, {309, 2, 2, 0, 0, 1}, {308, 3, 2, 0, 0, 1},
    {307, 0, 2, 0, 0, 0}, {306, 1, 2, 2, 0, 0}, {305, 0, 2, 0, 0, 1}, {304, 2, 2, 1, 0, 1},
    {303, 3, 2, 0, 0, 0}, {302, 0, 2, 0, 0, 0}, {301, 1, 2, 0, 0, 2}, {300, 2, 2, 2, 0, 2},
    {200, 0, 1, 0, 0, 2}, {201, 1, 1, 0, 0, 3}, {202, 2, 1, 0, 0, 1}, {203, 3, 1, 0, 0, 0},
    {100, 0, 0, 0, 0, 2}, {101, 0, 0, 0, 0, 2}, {102, 0, 0, 0, 0, 2}, {103, 1, 0, 0, 0, 3},
    {104, 1, 0, 0, 0, 3}, {105, 1, 0, 0, 0, 3}, {106, 2, 0, 0, 0, 1}, {107, 2, 0, 0, 0, 1},
    {108, 2, 0, 0, 0, 1}, {109, 3, 0, 0, 0, 0}, {110, 3, 0, 0, 0, 0}, {111, 3, 0, 0, 0, 0},
};

const PathPoint* FindFightPoint(int id) {
    for (const PathPoint& p : g_arrFightPath)
        if (p.id == id) return &p;
    return nullptr;
}

// The second modulo brings negative indexes into range, since % keeps the sign in C++: -1 becomes
// 23 (id 300) and 25 becomes 1 (id 322).
const PathPoint& FightRingPoint(int index) {
    const int i = ((index % FIGHT_RING_CELLS) + FIGHT_RING_CELLS) % FIGHT_RING_CELLS;
    return g_arrFightPath[i];
}

// Searches just the ring rows, so start points and hangar slots also give -2.
int FightRingIndexOf(int id) {
    for (int i = 0; i < FIGHT_RING_CELLS; ++i)
        if (g_arrFightPath[i].id == id) return i;
    return -2;
}

const PathPoint& FightStartPoint(int colour) { return g_arrFightPath[FIGHT_START_ROW + (colour & 3)]; }

// The colour wraps to 0..3 and the slot is clamped to 0..2, so the row stays in the table. Colour
// 2, slot 1 is row 28 + 6 + 1 = 35, id 107.
const PathPoint& FightHangarPoint(int colour, int slot) {
    return g_arrFightPath[FIGHT_HANGAR_ROW + 3 * (colour & 3) + (slot < 0 ? 0 : slot > 2 ? 2 : slot)];
}

namespace {

// The picture patterns by orientation colour 0-3.
const int kPatterns[4][4] = {{2, 0, 1, 3}, {3, 2, 0, 1}, {1, 3, 2, 0}, {0, 1, 3, 2}};

// The groups follow the direction column of the table: direction 3 is pattern 1, direction 1 is
// pattern 2, direction 0 is pattern 3, and the unlisted ids, which have direction 2, fall through
// to pattern 0. A changed direction in the table needs the same change here.
int PatternOf(int id) {
    struct Ids {
        int pattern;
        int ids[10];
    };
    static const Ids kIds[] = {
        {1, {103, 104, 105, 201, 319, 318, 315, 314, 311, 310}},
        {2, {106, 107, 108, 202, 313, 312, 309, 308, 305, 304}},
        {3, {109, 110, 111, 203, 323, 322, 307, 306, 303, 302}},
    };
    for (const Ids& row : kIds)
        for (int v : row.ids)
            if (v == id) return row.pattern;
    return 0;
}

const char kLetters[4] = {'r', 'y', 'b', 'g'};

struct PictureNames {
    char plain[4][4][32];
    char flight[4][4][40];
    char jump[4][4][40];
    PictureNames() {
        // The flight set differs from the plain one in one picture per colour.
        static const int kFlightIndex[4] = {1, 0, 3, 2};
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i < 4; ++i) {
                snprintf(plain[c][i], sizeof plain[c][i], "fightfly_all/%c%d.png", kLetters[c], i + 1);
                // Red takes its special picture at i = 1, giving "fightfly_all/jump_r2.png"; its
                // other three entries repeat the plain names.
                if (kFlightIndex[c] == i)
                    snprintf(flight[c][i], sizeof flight[c][i], "fightfly_all/jump_%c%d.png", kLetters[c], i + 1);
                else
                    snprintf(flight[c][i], sizeof flight[c][i], "%s", plain[c][i]);
                snprintf(jump[c][i], sizeof jump[c][i], "fightfly_all/jump/jmp_%c%d.png", kLetters[c], i + 1);
            }
        }
    }
};

// Built on the first call and kept until the program ends, so the name pointers handed out below
// stay valid and must not be freed.
const PictureNames& Names() {
    static const PictureNames names;
    return names;
}

}  // namespace

// Cell 319 seen with orientation 1 uses pattern 1, whose entry 1 is picture index 2.
int FightPictureIndex(int cellId, int orientation) { return kPatterns[PatternOf(cellId)][orientation & 3]; }

const char* FightPlanePicture(int colour, int index) { return Names().plain[colour & 3][index & 3]; }
const char* FightFlightPicture(int colour, int index) { return Names().flight[colour & 3][index & 3]; }
const char* FightJumpPicture(int colour, int index) { return Names().jump[colour & 3][index & 3]; }
