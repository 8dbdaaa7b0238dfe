#pragma once
// Boards of the click-plus-one rules written top row first, as the player sees them: five rows
// of five numbers separated by spaces.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "addone/AddOneBoard.h"
#include "addone/AddOneSaveFile.h"
#include "support/TempDir.h"

namespace addone_test {

class AddOneTempDir : public support::WritableTempDir {
public:
    AddOneTempDir() : support::WritableTempDir("addone") {}

    // A record file as the platform writes it: length, payload, end mark (unless left off).
    static std::string record(const std::string& payload, bool endMark = true) {
        std::string out(4, '\0');
        const uint32_t n = static_cast<uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(n >> (8 * i));
        return out + payload + (endMark ? "over" : "");
    }
    static std::string payloadOf(const std::string& raw) { return raw.size() < 8 ? "" : raw.substr(4, raw.size() - 8); }
};

// The position text of a board written top row first.
inline std::string positionOf(const std::vector<std::string>& topFirst, int hitPoints) {
    AddOnePosition p;
    for (int line = 0; line < 5; ++line) {
        std::istringstream in(topFirst[static_cast<size_t>(line)]);
        const int row = 4 - line;
        for (int col = 0; col < 5; ++col) in >> p.numbers[row * 5 + col];
    }
    p.hitPoints = hitPoints;
    return AddOneSaveFile::positionText(p);
}

// The board's numbers, top row first.
inline std::vector<std::string> rowsOf(const AddOneBoard& board) {
    std::vector<std::string> out;
    for (int row = 4; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < 5; ++col) line += (col ? " " : "") + std::to_string(board.getNumber(col, row));
        out.push_back(line);
    }
    return out;
}

// A game started on the given board, as if resumed from a save.
inline void startOn(AddOneBoard& board, const std::vector<std::string>& topFirst, int hitPoints) {
    board.initGame(true);
    ASSERT_TRUE(board.initMap(positionOf(topFirst, hitPoints)));
}

// Numbers 10 apart: taps never make a pair within a game's hit points.
inline std::vector<std::string> spreadBoard() {
    return {"210 220 230 240 250", "160 170 180 190 200", "110 120 130 140 150", "60 70 80 90 100", "10 20 30 40 50"};
}

}  // namespace addone_test
