#pragma once
// The Ludo board as constant tables: a ring of 52 cells (ids 100..151 in moving order, 151
// followed by 100), a home column of six cells per colour (200..223) and four base slots per
// colour (400..415). Each colour's route runs 57 cells from its start cell: indices 0-50 on the
// ring (skipping the ring cell just before its own start), 51-56 its home column, 56 home. Every
// cell of the board layout carries its id as its node tag.

// One cell, six 32-bit words.
struct Ludo_Path_S {
    int id;
    int colour;     // 0 on route cells; the owner on a base slot
    int kind;       // LUDO_CELL_ROUTE or LUDO_CELL_BASE
    int reserved;   // always 0
    int safe;       // 1 where nobody is captured
    int direction;  // 0 up, 1 down, 2 left, 3 right: the way a piece faces there
};

enum {
    LUDO_CELL_BASE = 0,
    LUDO_CELL_ROUTE = 1,
};

enum {
    LUDO_ROUTE_LENGTH = 57,
    LUDO_HOME_INDEX = 56,
    LUDO_PIECES = 4,
    LUDO_RING_CELLS = 52,
};

// The 52 ring cells and the 24 home-column cells in id order.
extern const Ludo_Path_S g_arrLudoCells[];
extern const int g_iLudoCellCount;
// The base slots in id order: red 400-403, yellow 412-415, blue 408-411, green 404-407.
extern const Ludo_Path_S g_arrLudoBaseSlots[];
extern const int g_iLudoBaseSlotCount;

// The start cell (route index 0) of a colour: 100, 113, 126, 139.
int LudoStartCell(int colour);
// The route cell at index 0..56 of a colour; the colour's start cell for an index out of range.
const Ludo_Path_S& LudoRouteCell(int colour, int index);
// The base slot of piece n (0..3) of a colour.
const Ludo_Path_S& LudoBaseSlot(int colour, int n);
// A ring, home or base cell by id; null for an id that is none.
const Ludo_Path_S* LudoCellById(int id);
