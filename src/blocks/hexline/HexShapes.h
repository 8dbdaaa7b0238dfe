#pragma once
// The hexagon line-clear game's grid geometry and its 25 pieces. Board and pieces share one kind
// of grid: n rows (n odd), row 0 at the bottom, the middle row the longest, every row centred.
#include <array>

namespace hexline {

constexpr int BOARD_ROWS = 9;
constexpr int PIECE_ROWS = 7;
constexpr int BOARD_CELLS = 61;
constexpr int PIECE_COUNT = 25;
constexpr int COLOURS = 7;
// Pointy-top hexagons of this radius; the column step is radius times the root of three.
constexpr float RADIUS = 45.0f;
constexpr double COLUMN_STEP = 77.94228634059948;
constexpr double HALF_STEP = 38.97114317029974;

struct Cell {
    int row;
    int column;
    bool operator==(const Cell& o) const { return row == o.row && column == o.column; }
    bool operator<(const Cell& o) const { return row != o.row ? row < o.row : column < o.column; }
};

struct Point {
    double x;
    double y;
};

// Cells in row j of an n-row grid.
int RowLength(int n, int row);
bool InGrid(int n, int row, int column);
// The centre of (row, column) in the grid's own space, the middle row on y = 0 for the board.
Point CalcPosBy(int n, int row, int column);

enum HexFamily { FAMILY_SINGLE, FAMILY_BEE, FAMILY_BAR, FAMILY_PISTOL, FAMILY_ARCH };

struct HexPieceDef {
    int id;
    const char* className;
    int count;                      // 1 or 4
    std::array<Cell, 4> cells;      // in the 7-row grid, in drawing order
    std::array<Cell, 4> mask;       // the same cells in the board's sheared frame
    int colour;                     // 1 to 7
};

// Null for an id outside 0 to 24.
const HexPieceDef* HexPieceOf(int id);

}  // namespace hexline
