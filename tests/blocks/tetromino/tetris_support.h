#pragma once
// Wells for the tetromino rules, written top row first as the player sees them ('.' empty, '1' to
// '5' a colour; rows not given are empty), and a draw that hands out chosen shapes.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/tetromino/TetrisSaveFile.h"
#include "blocks/tetromino/TetrisWell.h"

namespace tetris_test {

// r values of the weighted draw (total 132) for the shapes: 10 the square, 11 the flat bar,
// 13, 15, 18, 22, 27.
inline int drawFor(int shapeId) {
    switch (shapeId) {
    case 10: return 0;
    case 11: return 20;
    case 13: return 32;
    case 15: return 52;
    case 18: return 72;
    case 22: return 92;
    default: return 131;
    }
}

// Hands out the shapes in order, the last one for ever after.
inline std::function<long()> shapesInOrder(std::vector<int> shapes) {
    auto queue = std::make_shared<std::vector<int>>(std::move(shapes));
    auto next = std::make_shared<size_t>(0);
    return [queue, next] {
        const int id = (*queue)[*next < queue->size() ? *next : queue->size() - 1];
        ++*next;
        return static_cast<long>(drawFor(id));
    };
}

// A record of a well (top row first, the last string row 0), with a piece at (x, y).
inline TetrisSaveRecord recordOf(const std::vector<std::string>& topFirst, int x = 4, int y = 19,
                                 const std::vector<std::string>& piece = {"44", "44"}, int lines = 0, int score = 0,
                                 int level = 1) {
    TetrisSaveRecord r;
    std::memset(&r, 0, sizeof(r));
    const int rows = static_cast<int>(topFirst.size());
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 10 && c < static_cast<int>(topFirst[i].size()); ++c) {
            const char ch = topFirst[i][c];
            r.grid[rows - 1 - i][c] = static_cast<int8_t>(ch == '.' ? 0 : ch - '0');
        }
    const int prow = static_cast<int>(piece.size());
    for (int i = 0; i < prow; ++i)
        for (int c = 0; c < 4 && c < static_cast<int>(piece[i].size()); ++c) {
            const char ch = piece[i][c];
            r.current[prow - 1 - i][c] = static_cast<int8_t>(ch == '.' ? 0 : ch - '0');
            r.next[prow - 1 - i][c] = r.current[prow - 1 - i][c];
        }
    r.x = x;
    r.y = y;
    r.lines = lines;
    r.score = score;
    r.level = level;
    return r;
}

// The well's rows top first, as many as asked (from row rows - 1 down to row 0).
inline std::vector<std::string> rowsOf(const TetrisWell& well, int rows) {
    std::vector<std::string> out;
    for (int r = rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < TetrisWell::COLUMNS; ++c) {
            const int v = well.getCell(r, c);
            line += v ? static_cast<char>('0' + v) : '.';
        }
        out.push_back(line);
    }
    return out;
}

// Steps until the piece in play has landed (a new preview piece is drawn) or the game ends;
// false when neither happened within the bound.
inline bool stepUntilLanded(TetrisWell& well, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
        well.update();
        const TetrisWell::Events e = well.takeEvents();
        if (e.saveDue || e.gameOver) return true;
    }
    return false;
}

// Moves the piece in play to column x with taps of the side buttons, then drops it fast.
inline bool dropAt(TetrisWell& well, int x) {
    well.takeEvents();
    for (int guard = 0; guard < 10 && well.getX() != x; ++guard) {
        const int tag = well.getX() < x ? TetrisWell::ACTION_RIGHT : TetrisWell::ACTION_LEFT;
        well.pressButton(tag);
        well.releaseButton(tag);
    }
    well.pressButton(TetrisWell::ACTION_DOWN);
    const bool landed = stepUntilLanded(well);
    well.releaseButton(TetrisWell::ACTION_DOWN);
    return landed;
}

}  // namespace tetris_test
