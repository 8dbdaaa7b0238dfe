/*
 * Keeps at most one picture per board cell in a ragged matrix that mirrors the rules' grid. sync()
 * drives the work: it reads each cell from HexBoard, compares it with the picture held for it, and
 * takes or adds a picture only where the two differ. The matrix holds plain pointers while the
 * node tree keeps the pictures alive, so a picture leaves the matrix before it leaves the tree.
 */
#include "blocks/hexline/CHexagonMap.h"

#include "blocks/hexline/HexBoard.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

CHexagonMap* CHexagonMap::create() { return engine::createInstance<CHexagonMap>(); }

bool CHexagonMap::init() {
    if (!engine::Node::init()) return false;
    setName("HexMapName");
    m_colour = 0;
    InitMatrixHex(hexline::BOARD_ROWS, false);
    // Each row gets its own length, so a cell that InGrid accepts is also a valid index here.
    m_placed.assign(hexline::BOARD_ROWS, {});
    for (int r = 0; r < hexline::BOARD_ROWS; ++r)
        m_placed[r].assign(static_cast<size_t>(hexline::RowLength(hexline::BOARD_ROWS, r)), nullptr);
    return true;
}

CHexagon* CHexagonMap::placedAt(int row, int column) const {
    if (!hexline::InGrid(hexline::BOARD_ROWS, row, column)) return nullptr;
    return m_placed[row][column];
}

CHexagon* CHexagonMap::takePlaced(int row, int column) {
    CHexagon* cell = placedAt(row, column);
    if (cell) m_placed[row][column] = nullptr;
    return cell;
}

CHexagon* CHexagonMap::addPlaced(int row, int column, int colour) {
    if (!hexline::InGrid(hexline::BOARD_ROWS, row, column)) return nullptr;
    // Without this the old picture would stay on screen under the new one, with no pointer left to
    // reach it.
    if (CHexagon* old = takePlaced(row, column)) old->removeFromParent();
    CHexagon* cell = CHexagon::create();
    cell->DrawHex(colour);
    const hexline::Point p = hexline::CalcPosBy(hexline::BOARD_ROWS, row, column);
    cell->setPosition(engine::Vec2(static_cast<float>(p.x), static_cast<float>(p.y)));
    cell->setName("hex_" + std::to_string(row) + "_" + std::to_string(column));
    addChild(cell, 1);
    m_placed[row][column] = cell;
    return cell;
}

void CHexagonMap::sync(const HexBoard& board) {
    for (int r = 0; r < hexline::BOARD_ROWS; ++r) {
        for (int c = 0; c < hexline::RowLength(hexline::BOARD_ROWS, r); ++c) {
            const int colour = board.getCell(r, c);
            CHexagon* shown = m_placed[r][c];
            if (colour == 0 && shown) {
                // Forgotten at once although it stays visible for 0.3 seconds, so a new picture
                // can take the cell while the old one shrinks.
                takePlaced(r, c);
                shown->destroyMark = 1;
                shown->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.3f),
                                                          engine::RemoveSelf::create(), nullptr));
            } else if (colour > 0 && (!shown || shown->colourIndex != colour)) {
                addPlaced(r, c, colour);
            }
        }
    }
}
