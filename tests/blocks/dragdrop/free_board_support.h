#pragma once
// Boards for the drag-and-drop rules, written top row first as the player sees them:
// '.' an empty cell, '1' to '5' a colour.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "blocks/dragdrop/FreeBoard.h"

namespace free_test {

using Cell = std::pair<int, int>;  // (row, column), row 0 the bottom row

inline SAVE_DATA_VALUE recordOf(const std::vector<std::string>& topFirst, std::vector<int> tray, int score = 0,
                                int best = 0) {
    SAVE_DATA_VALUE r;
    r.saved = 1;
    r.score = score;
    r.best = best;
    for (size_t line = 0; line < topFirst.size() && line < 10; ++line) {
        const int row = 9 - static_cast<int>(line);
        for (int c = 0; c < 10 && c < static_cast<int>(topFirst[line].size()); ++c) {
            const char ch = topFirst[line][static_cast<size_t>(c)];
            r.cells[row * 10 + c] = static_cast<int8_t>(ch == '.' ? 0 : ch - '0');
        }
    }
    for (size_t i = 0; i < tray.size() && i < 3; ++i) r.shapeIds[i] = tray[i];
    return r;
}

// Every cell filled (colour 2) but the holes.
inline SAVE_DATA_VALUE recordWithHoles(const std::set<Cell>& holes, std::vector<int> tray) {
    SAVE_DATA_VALUE r;
    r.saved = 1;
    for (int i = 0; i < 100; ++i) r.cells[i] = holes.count({i / 10, i % 10}) ? 0 : 2;
    for (size_t i = 0; i < tray.size() && i < 3; ++i) r.shapeIds[i] = tray[i];
    return r;
}

// One hole in every row and every column, no two side by side: only a single cell fits anywhere.
inline std::set<Cell> isolatedHoles() {
    std::set<Cell> holes;
    for (int r = 0; r < 10; ++r) holes.insert({r, (3 * r) % 10});
    return holes;
}

inline std::vector<int> cellsOf(const FreeBoard& board) {
    std::vector<int> out;
    for (int r = 0; r < board.getRows(); ++r)
        for (int c = 0; c < board.getColumns(); ++c) out.push_back(board.getCell(r, c));
    return out;
}

inline std::vector<int> trayIds(const FreeBoard& board) {
    std::vector<int> out;
    for (int slot = 1; slot <= 3; ++slot) {
        Shapes* s = board.getTrayShape(slot);
        out.push_back(s ? s->id : 0);
    }
    return out;
}

}  // namespace free_test
