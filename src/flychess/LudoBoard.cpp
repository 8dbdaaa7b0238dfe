/*
 * Holds the Ludo board as two constant tables and turns a colour and a position on its way into a
 * cell. The per-colour routes are not written out: they are assembled once, on first use, by
 * copying ring and home-column cells found by id. Later lookups return references into that shared
 * table or into the base-slot table, so the results stay valid for the run of the program. The
 * lookups by colour replace an argument out of range with 0, while the lookup by id answers null.
 */
#include "flychess/LudoBoard.h"

#include "flychess/FlyChessSetting.h"

// id, colour, kind, 0, safe, direction.
const Ludo_Path_S g_arrLudoCells[] = {
    {100, 0, LUDO_CELL_ROUTE, 0, 1, 0},
    {101, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {102, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {103, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {104, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {105, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {106, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {107, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {108, 0, LUDO_CELL_ROUTE, 0, 1, 2},
    {109, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {110, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {111, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {112, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {113, 0, LUDO_CELL_ROUTE, 0, 1, 3},
    {114, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {115, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {116, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {117, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {118, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {119, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {120, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {121, 0, LUDO_CELL_ROUTE, 0, 1, 0},
    {122, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {123, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {124, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {125, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {126, 0, LUDO_CELL_ROUTE, 0, 1, 1},
    {127, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {128, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {129, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {130, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {131, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {132, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {133, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {134, 0, LUDO_CELL_ROUTE, 0, 1, 3},
    {135, 0, LUDO_CELL_ROUTE, 0, 0, 3},
    {136, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {137, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {138, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {139, 0, LUDO_CELL_ROUTE, 0, 1, 2},
    {140, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {141, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {142, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {143, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {144, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {145, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {146, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {147, 0, LUDO_CELL_ROUTE, 0, 1, 1},
    {148, 0, LUDO_CELL_ROUTE, 0, 0, 1},
    {149, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {150, 0, LUDO_CELL_ROUTE, 0, 0, 2},
    {151, 0, LUDO_CELL_ROUTE, 0, 0, 0},
    {200, 0, LUDO_CELL_ROUTE, 0, 1, 3},
    {201, 0, LUDO_CELL_ROUTE, 0, 1, 3},
    {202, 0, LUDO_CELL_ROUTE, 0, 1, 3},
    {203, 0, LUDO_CELL_ROUTE, 0, 1, 3},
    {204, 0, LUDO_CELL_ROUTE, 0, 1, 3},
    {205, 0, LUDO_CELL_ROUTE, 0, 1, 3},
    {206, 0, LUDO_CELL_ROUTE, 0, 1, 1},
    {207, 0, LUDO_CELL_ROUTE, 0, 1, 1},
    {208, 0, LUDO_CELL_ROUTE, 0, 1, 1},
    {209, 0, LUDO_CELL_ROUTE, 0, 1, 1},
    {210, 0, LUDO_CELL_ROUTE, 0, 1, 1},
    {211, 0, LUDO_CELL_ROUTE, 0, 1, 1},
    {212, 0, LUDO_CELL_ROUTE, 0, 1, 2},
    {213, 0, LUDO_CELL_ROUTE, 0, 1, 2},
    {214, 0, LUDO_CELL_ROUTE, 0, 1, 2},
    {215, 0, LUDO_CELL_ROUTE, 0, 1, 2},
    {216, 0, LUDO_CELL_ROUTE, 0, 1, 2},
    {217, 0, LUDO_CELL_ROUTE, 0, 1, 2},
    {218, 0, LUDO_CELL_ROUTE, 0, 1, 0},
    {219, 0, LUDO_CELL_ROUTE, 0, 1, 0},
    {220, 0, LUDO_CELL_ROUTE, 0, 1, 0},
    {221, 0, LUDO_CELL_ROUTE, 0, 1, 0},
    {222, 0, LUDO_CELL_ROUTE, 0, 1, 0},
    {223, 0, LUDO_CELL_ROUTE, 0, 1, 0},
};
const int g_iLudoCellCount = sizeof(g_arrLudoCells) / sizeof(g_arrLudoCells[0]);

// LudoCellById finds a slot by id - 400, so the rows must stay in id order without gaps. The
// owners run 0, 3, 2, 1 here, not in colour order, which is why kBaseSlots is needed to find a
// colour's first slot.
const Ludo_Path_S g_arrLudoBaseSlots[] = {
    {400, 0, LUDO_CELL_BASE, 0, 0, 0}, {401, 0, LUDO_CELL_BASE, 0, 0, 0}, {402, 0, LUDO_CELL_BASE, 0, 0, 0},
    {403, 0, LUDO_CELL_BASE, 0, 0, 0}, {404, 3, LUDO_CELL_BASE, 0, 0, 2}, {405, 3, LUDO_CELL_BASE, 0, 0, 2},
    {406, 3, LUDO_CELL_BASE, 0, 0, 2}, {407, 3, LUDO_CELL_BASE, 0, 0, 2}, {408, 2, LUDO_CELL_BASE, 0, 0, 1},
    {409, 2, LUDO_CELL_BASE, 0, 0, 1}, {410, 2, LUDO_CELL_BASE, 0, 0, 1}, {411, 2, LUDO_CELL_BASE, 0, 0, 1},
    {412, 1, LUDO_CELL_BASE, 0, 0, 3}, {413, 1, LUDO_CELL_BASE, 0, 0, 3}, {414, 1, LUDO_CELL_BASE, 0, 0, 3},
    {415, 1, LUDO_CELL_BASE, 0, 0, 3},
};
const int g_iLudoBaseSlotCount = sizeof(g_arrLudoBaseSlots) / sizeof(g_arrLudoBaseSlots[0]);

namespace {

// The starts lie 13 cells apart, a quarter of the ring of 52. These three arrays are indexed by
// colour.
const int kStartCells[FLY_COLOR_COUNT] = {100, 113, 126, 139};
const int kHomeColumns[FLY_COLOR_COUNT] = {218, 200, 206, 212};
const int kBaseSlots[FLY_COLOR_COUNT] = {400, 412, 408, 404};
// The facing of each colour's home column, also worn by the ring cell that turns into it.
const int kHomeDirections[FLY_COLOR_COUNT] = {0, 3, 1, 2};

// One full route per colour, held as copies of the cells so that a route can differ from the
// shared table.
struct Routes {
    Ludo_Path_S cells[FLY_COLOR_COUNT][LUDO_ROUTE_LENGTH];
    Routes() {
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
            // Index 50 is the last ring cell of a route, and the modulo wraps past 151. For colour
            // 3, i = 13 gives (39 + 13) % 52 = 0, cell 100, and i = 50 gives 89 % 52 = 37, cell
            // 137; cell 138, just before its start 139, is left out.
            for (int i = 0; i <= 50; ++i) cells[c][i] = *LudoCellById(100 + (kStartCells[c] - 100 + i) % LUDO_RING_CELLS);
            // Only this colour turns off the ring here, so the heading changes in its copy alone.
            // Cell 150 faces 2 in the table but 0 at the end of colour 0's ring stretch.
            cells[c][50].direction = kHomeDirections[c];
            for (int i = 51; i < LUDO_ROUTE_LENGTH; ++i) cells[c][i] = *LudoCellById(kHomeColumns[c] + i - 51);
        }
    }
};

// Building on the first call means that code run during start-up also gets a complete table.
const Routes& routes() {
    static const Routes table;
    return table;
}

}  // namespace

int LudoStartCell(int colour) { return colour >= 0 && colour < FLY_COLOR_COUNT ? kStartCells[colour] : kStartCells[0]; }

const Ludo_Path_S& LudoRouteCell(int colour, int index) {
    if (colour < 0 || colour >= FLY_COLOR_COUNT) colour = 0;
    if (index < 0 || index >= LUDO_ROUTE_LENGTH) index = 0;
    return routes().cells[colour][index];
}

const Ludo_Path_S& LudoBaseSlot(int colour, int n) {
    if (colour < 0 || colour >= FLY_COLOR_COUNT) colour = 0;
    if (n < 0 || n >= LUDO_PIECES) n = 0;
    // Turns the slot id into a row: for colour 1 and n = 2, 412 - 400 + 2 is row 14, id 414.
    return g_arrLudoBaseSlots[kBaseSlots[colour] - 400 + n];
}

// The Routes constructor dereferences the result unchecked, so the start cells and home columns
// above must stay within these id ranges.
const Ludo_Path_S* LudoCellById(int id) {
    if (id >= 100 && id <= 151) return &g_arrLudoCells[id - 100];
    // Home cells follow the 52 ring cells in the same array although their ids jump from 151 to
    // 200: id 206 is row 52 + 6 = 58.
    if (id >= 200 && id <= 223) return &g_arrLudoCells[LUDO_RING_CELLS + id - 200];
    if (id >= 400 && id <= 415) return &g_arrLudoBaseSlots[id - 400];
    return nullptr;
}
