#pragma once
// Helpers of the hexagon cover tests: the app's search paths over res/, small tile maps written
// as TMX text, and drags that carry a tray piece onto its solution place.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "hexcover/QorvexBoard.h"
#include "shell/AppDelegate.h"

namespace hexcover_test {

inline std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

inline void useAppResources() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resRoot());
    files->setSearchPaths(AppDelegate::searchPaths("zh"));
}

// A map of width x height tiles whose tiles are given by type (-1 no tile), top row first; the
// tileset's tile t carries "type" t for t from 0 to 14 (so out-of-range types can be written).
inline std::string tmxText(int width, int height, const std::vector<int>& types, const std::string& layer = "addLayer",
                           const std::string& typeName = "type") {
    std::string tiles;
    for (int t = 0; t < 15; ++t)
        tiles += "<tile id=\"" + std::to_string(t) + "\"><properties><property name=\"" + typeName +
                 "\" type=\"int\" value=\"" + std::to_string(t) + "\"/></properties></tile>";
    std::string data;
    for (size_t k = 0; k < types.size(); ++k)
        data += (k ? "," : "") + std::to_string(types[k] < 0 ? 0 : types[k] + 1);
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<?xml version=\"1.0\"?><map version=\"1.10\" orientation=\"orthogonal\" width=\"" + w + "\" height=\"" + h +
           "\" tilewidth=\"62\" tileheight=\"37\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"62\" tileheight=\"74\" "
           "tilecount=\"15\" columns=\"15\">" + tiles + "</tileset><layer id=\"1\" name=\"" + layer + "\" width=\"" + w +
           "\" height=\"" + h + "\"><data encoding=\"csv\">" + data + "</data></layer></map>";
}

// A 19 x 36 layer with board cells (column, row upwards) and tray cells of the given types.
struct Cell {
    int column, row, type;
};
inline QorvexMapData mapOf(const std::vector<Cell>& board, const std::vector<Cell>& tray) {
    QorvexMapData map;
    map.width = QorvexBoard::kPartColumns;
    map.height = QorvexBoard::kMapRows + QorvexBoard::kPartRows;
    map.types.assign(static_cast<size_t>(map.width * map.height), -1);
    for (const Cell& c : board) map.types[static_cast<size_t>((16 - c.row) * map.width + c.column)] = c.type;
    for (const Cell& c : tray) map.types[static_cast<size_t>((map.height - 1 - c.row) * map.width + c.column)] = c.type;
    return map;
}

// The lowest cell of the colour in the solution (smallest row, then column); false when none.
inline bool solutionLowest(const QorvexBoard& board, int colour, int* column, int* row) {
    for (int r = 0; r < QorvexBoard::kMapRows; ++r)
        for (int c = 0; c < QorvexBoard::kMapColumns; ++c)
            if (board.solutionValue(c, r) == colour && board.mapValue(c, r) != QorvexBoard::kNotToFill) {
                *column = c;
                *row = r;
                return true;
            }
    return false;
}

// Where a drag must start (on the piece's lowest tray cell) and end so that the piece covers its
// solution cells.
struct Drag {
    QorvexPoint from, to;
};
inline Drag dragHome(const QorvexBoard& board, int colour) {
    int mi = 0, mj = 0, bc = 0, br = 0;
    board.getMinXYInPart(colour, mi, mj);
    solutionLowest(board, colour, &bc, &br);
    const QorvexPoint from = board.partCellPosition(mi, mj);
    // Picked up, the lowest cell hangs 100 px above the finger at its own tray x.
    const QorvexPoint lifted{from.x, from.y + QorvexBoard::kLiftAboveFinger};
    const QorvexPoint target = board.mapCellPosition(bc, br);
    return Drag{from, QorvexPoint{from.x + target.x - lifted.x, from.y + target.y - lifted.y}};
}

}  // namespace hexcover_test
