#pragma once
// Hexagon boards for the line-clear rules: a board is a list of occupied cells, loaded through a
// save record so the rules see exactly what a continued game would.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/hexline/HexBoard.h"

namespace hex_test {

using hexline::Cell;

struct Placed {
    int row, column, colour;
};

inline HexData recordOf(const std::vector<Placed>& cells, const std::vector<HexPieceRecord>& tray, int score = 0) {
    HexData d;
    std::memset(&d, 0, sizeof d);
    d.flag = 1;
    d.score = score;
    for (int i = 0; i < 3; ++i) d.pieces[i] = i < static_cast<int>(tray.size()) ? tray[i] : HexPieceRecord{-1, -1};
    for (size_t i = 0; i < cells.size() && i < 61; ++i) d.cells[i] = {cells[i].row, cells[i].column, cells[i].colour};
    return d;
}

// Every cell of the line but the ones left out.
inline std::vector<Placed> lineBut(const HexBoard::Line& line, const std::vector<Cell>& leftOut, int colour = 2) {
    std::vector<Placed> out;
    for (const Cell& c : line.cells) {
        bool skip = false;
        for (const Cell& l : leftOut) skip = skip || l == c;
        if (!skip) out.push_back({c.row, c.column, colour});
    }
    return out;
}

inline std::vector<Placed> join(std::vector<Placed> a, const std::vector<Placed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<Placed> cellsOf(const HexBoard& board) {
    std::vector<Placed> out;
    for (int r = 0; r < hexline::BOARD_ROWS; ++r)
        for (int c = 0; c < hexline::RowLength(hexline::BOARD_ROWS, r); ++c)
            if (board.getCell(r, c) > 0) out.push_back({r, c, board.getCell(r, c)});
    return out;
}

inline bool sameCells(const std::vector<Placed>& a, const std::vector<Placed>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].row != b[i].row || a[i].column != b[i].column || a[i].colour != b[i].colour) return false;
    return true;
}

// The first board cell where the tray piece of the slot lands whole with its first cell there.
inline bool findDrop(const HexBoard& board, int slot, std::vector<Cell>* targets) {
    const int index = board.indexOfSlot(slot);
    if (index < 0) return false;
    const int id = board.tray()[static_cast<size_t>(index)].id;
    for (int r = 0; r < hexline::BOARD_ROWS; ++r)
        for (int c = 0; c < hexline::RowLength(hexline::BOARD_ROWS, r); ++c) {
            const hexline::Point o = HexBoard::originFor(id, {r, c});
            if (board.landing(id, o.x, o.y, targets)) return true;
        }
    return false;
}

// Drops the first tray piece that lands anywhere; false when none does.
inline bool playFirstFit(HexBoard& board, HexBoard::DropResult* result = nullptr) {
    for (const HexBoard::TrayPiece& p : std::vector<HexBoard::TrayPiece>(board.tray())) {
        std::vector<Cell> targets;
        if (!findDrop(board, p.slot, &targets)) continue;
        const HexBoard::DropResult r = board.drop(p.slot, targets);
        if (result) *result = r;
        return r.placed;
    }
    return false;
}

}  // namespace hex_test
