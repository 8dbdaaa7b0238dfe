#pragma once
// What the colour-path tests share: boards written as rows from the top, the packaged level
// folder on the search paths, and playing a colour's road by touches on the model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "pathlink/GlimVaneBoard.h"
#include "pathlink/GlimVaneLevelFile.h"

namespace pathlink_test {

inline std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

inline void usePackagedLevels() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resRoot());
    files->setSearchPaths({"star_skins/pub", "star_skins/en", "PublicRes/pub", "PublicRes/en"});
}

// Rows listed from the top of the screen, as the level tables are read by eye.
inline GlimVaneLevelEntry entryFromRows(const std::vector<std::vector<int>>& starRows,
                                        const std::vector<std::vector<int>>& solutionRows) {
    GlimVaneLevelEntry e;
    e.side = static_cast<int>(starRows.size());
    for (int y = 0; y < e.side; ++y) {
        const size_t row = static_cast<size_t>(e.side - 1 - y);
        for (int x = 0; x < e.side; ++x) {
            e.stars.push_back(starRows[row][static_cast<size_t>(x)]);
            e.solution.push_back(solutionRows[row][static_cast<size_t>(x)]);
        }
    }
    return e;
}

inline void load(GlimVaneBoard& board, const GlimVaneLevelEntry& entry) {
    board.initMemberValue();
    board.clearBoard();
    board.fillFromEntry(entry);
    board.initGameStar();
}

struct Point {
    float x, y;
};

inline Point at(const GlimVaneBoard& board, int x, int y) {
    Point p{};
    board.cellCentre(x, y, &p.x, &p.y);
    return p;
}

// One drag through the cells (each step a straight line), ended or cancelled.
inline GlimVaneBoard::EndResult dragThrough(GlimVaneBoard& board, const std::vector<st_star_pos>& cells,
                                            bool cancel = false) {
    const Point first = at(board, cells.front().x, cells.front().y);
    if (board.onTouchBegan(first.x, first.y) != GlimVaneBoard::TOUCH_CLAIMED) return GlimVaneBoard::END_NONE;
    for (size_t k = 1; k < cells.size(); ++k) {
        const Point p = at(board, cells[k].x, cells[k].y);
        board.onTouchMoved(p.x, p.y);
    }
    return cancel ? board.onTouchCancelled() : board.onTouchEnded();
}

// The corners of a path: its first cell, every cell where it turns, its last cell.
inline std::vector<st_star_pos> corners(const std::vector<st_star_road>& path) {
    std::vector<st_star_pos> out;
    for (size_t k = 0; k < path.size(); ++k) {
        const bool turn = k > 0 && k + 1 < path.size() &&
                          (path[k - 1].x == path[k].x) != (path[k + 1].x == path[k].x);
        if (k == 0 || k + 1 == path.size() || turn) out.push_back({path[k].x, path[k].y});
    }
    return out;
}

}  // namespace pathlink_test
