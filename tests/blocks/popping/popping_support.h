#pragma once
// Text grids for the block-popping rules: ten rows of ten cells, the top row first; "b", "g",
// "p", "r", "y" are the five colours and "." an empty cell.
#include <string>
#include <vector>

#include "blocks/popping/PopBoard.h"

namespace popping_test {

inline int colourOfLetter(char c) {
    const char* letters = "bgpry";
    for (int i = 0; i < 5; ++i)
        if (letters[i] == c) return i;
    return PopBoard::EMPTY;
}

inline void fill(PopBoard& board, const std::vector<std::string>& topFirst) {
    board.clear();
    for (size_t line = 0; line < topFirst.size(); ++line) {
        const int row = PopBoard::ROWS - 1 - static_cast<int>(line);
        for (int col = 0; col < PopBoard::COLUMNS && col < static_cast<int>(topFirst[line].size()); ++col)
            board.setBlock(col, row, colourOfLetter(topFirst[line][static_cast<size_t>(col)]));
    }
}

inline std::vector<std::string> rows(const PopBoard& board) {
    std::vector<std::string> out;
    for (int row = PopBoard::ROWS - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < PopBoard::COLUMNS; ++col) {
            const int c = board.colourAt(col, row);
            line += c == PopBoard::EMPTY ? '.' : "bgpry"[c];
        }
        out.push_back(line);
    }
    return out;
}

// The snapshot text of a text grid.
inline std::string snapshotOf(const std::vector<std::string>& topFirst) {
    PopBoard board;
    fill(board, topFirst);
    return board.snapshotText();
}

// A grid of ten columns that alternate colours in a pattern with no two equal neighbours.
inline std::vector<std::string> noPairs() {
    std::vector<std::string> out;
    for (int line = 0; line < 10; ++line) {
        std::string s;
        for (int col = 0; col < 10; ++col) s += "bgpry"[(col + 2 * line) % 5];
        out.push_back(s);
    }
    return out;
}

}  // namespace popping_test
