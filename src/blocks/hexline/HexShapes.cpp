/*
 * Measures the centred hexagon grid shared by the 9-row board and the 7-row piece grid, and holds
 * the fixed piece table. InGrid bounds columns and CalcPosBy centres rows by RowLength. Piece
 * cells are coordinates of the 7-row grid, so CalcPosBy with n = 7 places them.
 */
#include "blocks/hexline/HexShapes.h"

namespace hexline {

// Rows grow by one cell up to the middle, then shrink. For n = 9, row 0 gives 5, row 4 has i = 9
// and gives 9 - 0 = 9, row 8 has i = 13 and gives 9 - 4 = 5. The row must be in 0 to n - 1,
// because the remainder wraps beyond that.
int RowLength(int n, int row) {
    const int i = n / 2 + 1 + row;
    return i < n ? i : n - (i % n);
}

bool InGrid(int n, int row, int column) {
    return row >= 0 && row < n && column >= 0 && column < RowLength(n, row);
}

Point CalcPosBy(int n, int row, int column) {
    Point p;
    p.x = (column - (RowLength(n, row) - 1) / 2.0) * COLUMN_STEP;
    // Integer steps first, truncating toward zero, so board and piece rows land where they always have.
    if (row % 2 == 0)
        p.y = (n / 2 * (-3) / 2) * 45.0 + (row / 2) * 135.0;
    else
        p.y = -45.0 * (n / 2 * 3 / 2 - 1.5) + ((row - 1) / 2) * 135.0;
    return p;
}

namespace {

using C = Cell;
// Entry k must have id k, since lookup indexes by id and saved trays store ids. Places in cells
// and mask correspond: mask row is row - 3 and mask column is column + row - 6, so C{5, 2} becomes
// C{2, 1}; piece 4 starts one column further left, so its mask columns are one higher. Piece 0
// repeats its cell to fill the array, so loops must stop at count.
const HexPieceDef kPieces[PIECE_COUNT] = {
    {0, "CHexagon_1", 1, {{C{3, 3}, C{3, 3}, C{3, 3}, C{3, 3}}}, {{C{0, 0}, C{0, 0}, C{0, 0}, C{0, 0}}}, 1},
    {1, "CHexgon_Bee_4_1", 4, {{C{3, 3}, C{3, 4}, C{4, 2}, C{4, 3}}}, {{C{0, 0}, C{0, 1}, C{1, 0}, C{1, 1}}}, 2},
    {2, "CHexgon_Bee_4_2", 4, {{C{3, 3}, C{4, 2}, C{4, 3}, C{5, 2}}}, {{C{0, 0}, C{1, 0}, C{1, 1}, C{2, 1}}}, 3},
    {3, "CHexgon_Bee_4_3", 4, {{C{3, 3}, C{4, 4}, C{4, 3}, C{3, 4}}}, {{C{0, 0}, C{1, 2}, C{1, 1}, C{0, 1}}}, 4},
    {4, "CHexgon_Bar_4_1", 4, {{C{3, 2}, C{3, 4}, C{3, 5}, C{3, 3}}}, {{C{0, 0}, C{0, 2}, C{0, 3}, C{0, 1}}}, 5},
    {5, "CHexgon_Bar_4_2", 4, {{C{3, 3}, C{4, 3}, C{5, 3}, C{6, 3}}}, {{C{0, 0}, C{1, 1}, C{2, 2}, C{3, 3}}}, 7},
    {6, "CHexgon_Bar_4_3", 4, {{C{3, 3}, C{4, 2}, C{5, 1}, C{6, 0}}}, {{C{0, 0}, C{1, 0}, C{2, 0}, C{3, 0}}}, 1},
    {7, "CHexgon_Pistol_4_1", 4, {{C{4, 2}, C{4, 3}, C{4, 4}, C{3, 4}}}, {{C{1, 0}, C{1, 1}, C{1, 2}, C{0, 1}}}, 2},
    {8, "CHexgon_Pistol_4_2", 4, {{C{3, 3}, C{3, 4}, C{3, 5}, C{4, 4}}}, {{C{0, 0}, C{0, 1}, C{0, 2}, C{1, 2}}}, 3},
    {9, "CHexgon_Pistol_4_3", 4, {{C{3, 3}, C{4, 3}, C{5, 3}, C{4, 4}}}, {{C{0, 0}, C{1, 1}, C{2, 2}, C{1, 2}}}, 4},
    {10, "CHexgon_Pistol_4_4", 4, {{C{3, 3}, C{4, 3}, C{5, 3}, C{5, 2}}}, {{C{0, 0}, C{1, 1}, C{2, 2}, C{2, 1}}}, 5},
    {11, "CHexgon_Pistol_4_5", 4, {{C{3, 4}, C{4, 3}, C{5, 2}, C{4, 2}}}, {{C{0, 1}, C{1, 1}, C{2, 1}, C{1, 0}}}, 6},
    {12, "CHexgon_Pistol_4_6", 4, {{C{3, 3}, C{4, 2}, C{5, 1}, C{5, 2}}}, {{C{0, 0}, C{1, 0}, C{2, 0}, C{2, 1}}}, 7},
    {13, "CHexgon_Pistol_4_7", 4, {{C{4, 2}, C{4, 3}, C{4, 4}, C{3, 3}}}, {{C{1, 0}, C{1, 1}, C{1, 2}, C{0, 0}}}, 7},
    {14, "CHexgon_Pistol_4_8", 4, {{C{3, 3}, C{3, 4}, C{3, 5}, C{4, 3}}}, {{C{0, 0}, C{0, 1}, C{0, 2}, C{1, 1}}}, 1},
    {15, "CHexgon_Pistol_4_9", 4, {{C{3, 3}, C{4, 3}, C{5, 3}, C{4, 2}}}, {{C{0, 0}, C{1, 1}, C{2, 2}, C{1, 0}}}, 2},
    {16, "CHexgon_Pistol_4_10", 4, {{C{3, 3}, C{4, 3}, C{5, 3}, C{3, 4}}}, {{C{0, 0}, C{1, 1}, C{2, 2}, C{0, 1}}}, 3},
    {17, "CHexgon_Pistol_4_11", 4, {{C{3, 3}, C{4, 2}, C{5, 1}, C{4, 3}}}, {{C{0, 0}, C{1, 0}, C{2, 0}, C{1, 1}}}, 4},
    {18, "CHexgon_Pistol_4_12", 4, {{C{3, 4}, C{4, 3}, C{5, 2}, C{3, 3}}}, {{C{0, 1}, C{1, 1}, C{2, 1}, C{0, 0}}}, 5},
    {19, "CHexgon_Arch_4_1", 4, {{C{3, 3}, C{3, 4}, C{4, 4}, C{5, 3}}}, {{C{0, 0}, C{0, 1}, C{1, 2}, C{2, 2}}}, 1},
    {20, "CHexgon_Arch_4_2", 4, {{C{3, 3}, C{4, 2}, C{5, 2}, C{5, 3}}}, {{C{0, 0}, C{1, 0}, C{2, 1}, C{2, 2}}}, 2},
    {21, "CHexgon_Arch_4_3", 4, {{C{3, 3}, C{4, 3}, C{5, 2}, C{5, 1}}}, {{C{0, 0}, C{1, 1}, C{2, 1}, C{2, 0}}}, 3},
    {22, "CHexgon_Arch_4_4", 4, {{C{3, 4}, C{3, 3}, C{4, 2}, C{5, 2}}}, {{C{0, 1}, C{0, 0}, C{1, 0}, C{2, 1}}}, 4},
    {23, "CHexgon_Arch_4_5", 4, {{C{3, 3}, C{4, 3}, C{4, 4}, C{3, 5}}}, {{C{0, 0}, C{1, 1}, C{1, 2}, C{0, 2}}}, 5},
    {24, "CHexgon_Arch_4_6", 4, {{C{4, 2}, C{3, 3}, C{3, 4}, C{4, 4}}}, {{C{1, 0}, C{0, 0}, C{0, 1}, C{1, 2}}}, 6},
};

}  // namespace

const HexPieceDef* HexPieceOf(int id) {
    if (id < 0 || id >= PIECE_COUNT) return nullptr;
    return &kPieces[id];
}

}  // namespace hexline
