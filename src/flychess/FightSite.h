#pragma once
// The fight board as a constant table: a closed ring of 24 cells (rows 0-23, in the order of
// travel, ids 323 down to 300), one start point per colour (rows 24-27, ids 200-203) and three
// hangar slots per colour (rows 28-39, ids 100-111). The cell widgets of the board layouts are
// named "Image_<id>".
#include <cstdint>

// One board cell; the save file keeps planes' cells in this order of words.
struct PathPoint {
    int32_t id;
    int32_t colour;     // 0 red, 1 yellow, 2 blue, 3 green
    int32_t kind;       // FIGHT_CELL_HANGAR, FIGHT_CELL_START or FIGHT_CELL_RING
    int32_t special;    // FIGHT_SPECIAL_NONE, _ENTRY (shortcut entry) or _EXIT (shortcut exit)
    int32_t stop;       // 1 on the copies in a computed move where the plane stops; 0 in the table
    int32_t direction;  // 0..3, the heading of a plane here with red at the bottom-left
};
static_assert(sizeof(PathPoint) == 24, "six 32-bit words");

enum {
    FIGHT_CELL_HANGAR = 0,
    FIGHT_CELL_START = 1,
    FIGHT_CELL_RING = 2,
};

enum {
    FIGHT_SPECIAL_NONE = 0,
    FIGHT_SPECIAL_ENTRY = 1,
    FIGHT_SPECIAL_EXIT = 2,
};

// A colour wins when its planes have shot down this many enemy planes.
extern const int g_iHitMax;
extern const int g_iZhanDouPlayerCount;
extern const int g_iFeijiCount;

enum {
    FIGHT_RING_CELLS = 24,
    FIGHT_PATH_ROWS = 40,
    FIGHT_START_ROW = 24,
    FIGHT_HANGAR_ROW = 28,
};

extern const PathPoint g_arrFightPath[FIGHT_PATH_ROWS];

// The table row of a cell id; null for an id not in the table.
const PathPoint* FindFightPoint(int id);
// The ring cell of a ring index (wrapped into 0..23).
const PathPoint& FightRingPoint(int index);
// The ring index of a ring cell's id; -2 for anything else.
int FightRingIndexOf(int id);
// The start point and the first hangar slot row of a colour.
const PathPoint& FightStartPoint(int colour);
const PathPoint& FightHangarPoint(int colour, int slot);

// The plane picture index (0-3) on a cell for the colour drawn at the bottom-left of the screen.
int FightPictureIndex(int cellId, int orientation);
// "fightfly_all/r1.png" .. "fightfly_all/g4.png" by colour and picture index.
const char* FightPlanePicture(int colour, int index);
// The flight set: the plain set with four pictures replaced by "fightfly_all/jump_*.png".
const char* FightFlightPicture(int colour, int index);
// "fightfly_all/jump/jmp_r1.png" .. "fightfly_all/jump/jmp_g4.png".
const char* FightJumpPicture(int colour, int index);
