#pragma once
// Bottles for the capsule rules: a draw that hands out chosen numbers, and a bottle built from
// rows written top first ('.' empty, 'r' 'g' 'b' a virus, two upper-case letters side by side a
// lying capsule of those colours).
#include <memory>
#include <string>
#include <vector>

#include "blocks/capsule/MarioBottle.h"

namespace capsule_test {

// Hands out the numbers in order (each clamped into the asked range), then counts up through
// the asked range.
inline std::function<int(int, int)> numbersInOrder(std::vector<int> numbers) {
    auto queue = std::make_shared<std::vector<int>>(std::move(numbers));
    auto next = std::make_shared<size_t>(0);
    auto after = std::make_shared<int>(0);
    return [queue, next, after](int lo, int hi) {
        if (*next >= queue->size()) return lo + (*after)++ % (hi - lo + 1);
        const int v = (*queue)[(*next)++];
        return v < lo ? lo : v > hi ? hi : v;
    };
}

inline int colourOf(char ch) {
    switch (ch) {
    case 'r': case 'R': return MarioBottle::RED;
    case 'g': case 'G': return MarioBottle::GREEN;
    default: return MarioBottle::BLUE;
    }
}

// The last string is row 0.
inline void fill(MarioBottle& bottle, const std::vector<std::string>& topFirst) {
    const int rows = static_cast<int>(topFirst.size());
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < static_cast<int>(topFirst[i].size()) && c < MarioBottle::COLUMNS; ++c) {
            const char ch = topFirst[i][c];
            if (ch == '.') continue;
            const int row = rows - 1 - i;
            if (ch >= 'a' && ch <= 'z') {
                bottle.addVirus(row, c, colourOf(ch));
            } else {
                bottle.addCapsuleCells(row, c, colourOf(ch), colourOf(topFirst[i][c + 1]));
                ++c;
            }
        }
}

// The bottle's rows top first, as many as asked: viruses lower case, capsule halves upper case.
inline std::vector<std::string> rowsOf(const MarioBottle& bottle, int rows) {
    std::vector<std::string> out;
    for (int r = rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < MarioBottle::COLUMNS; ++c) {
            const MarioBottle::Cell* cell = bottle.cellAt(r, c);
            if (!cell) {
                line += '.';
                continue;
            }
            const char base = "rgb"[cell->colour];
            line += cell->kind == MarioBottle::KIND_VIRUS ? base : static_cast<char>(base - 'a' + 'A');
        }
        out.push_back(line);
    }
    return out;
}

// Frames of 1/60 s until the machine is back to a falling capsule (or stopped); false at the bound.
inline bool playUntilSettled(MarioBottle& bottle, int maxFrames = 5000) {
    bool left = false;
    for (int i = 0; i < maxFrames; ++i) {
        bottle.update(1.f / 60);
        if (bottle.getSlot() != MarioBottle::SLOT_NONE) left = true;
        if (!bottle.isRunning() || (left && bottle.getSlot() == MarioBottle::SLOT_NONE)) return true;
    }
    return false;
}

}  // namespace capsule_test
