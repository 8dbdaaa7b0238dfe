#include "blocks/hexline/CHexagonGroup.h"

#include <cmath>

#include "blocks/hexline/CHexagonLayer.h"
#include "blocks/hexline/HexShapes.h"

int g_hex_control = 0;

namespace {

engine::Vec2 toVec(const hexline::Point& p) { return engine::Vec2(static_cast<float>(p.x), static_cast<float>(p.y)); }

}  // namespace

CHexagonGroup* CHexagonGroup::create(int shapeId, int colour, std::function<void(int)> gameOverCb) {
    if (!hexline::HexPieceOf(shapeId)) return nullptr;
    return engine::createInstance<CHexagonGroup>(shapeId, colour, std::move(gameOverCb));
}

bool CHexagonGroup::init(int shapeId, int colour, std::function<void(int)> gameOverCb) {
    if (!engine::Node::init()) return false;
    m_shapeId = shapeId;
    m_colour = colour;
    m_gameOverCb = std::move(gameOverCb);
    InitMatrixHex(hexline::PIECE_ROWS, true);
    InitShape();
    ListenEvent();
    return true;
}

CHexagonGroup* CHexagonGroup::clone() {
    CHexagonGroup* copy = engine::createInstance<CHexagonGroup>(m_shapeId, m_colour + hexline::COLOURS, m_gameOverCb);
    if (copy) copy->getEventDispatcher()->removeEventListenersForTarget(copy);
    return copy;
}

void CHexagonGroup::InitShape() {
    const hexline::HexPieceDef* piece = hexline::HexPieceOf(m_shapeId);
    if (!piece) return;
    for (int i = 0; i < piece->count; ++i) {
        const hexline::Cell c = piece->cells[i];
        CHexagon* cell = CHexagon::create();
        cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        cell->DrawHex(m_colour);
        cell->setPosition(toVec(hexline::CalcPosBy(hexline::PIECE_ROWS, c.row, c.column)));
        addChild(cell, 1);
        m_matrix[c.row][c.column] = cell;
    }
    m_count = piece->count;
}

bool CHexagonGroup::IsNull() const { return cells().empty(); }

void CHexagonGroup::InitMatrixHex(int n, bool empty) {
    m_size = n;
    m_matrix.assign(static_cast<size_t>(n), {});
    for (int r = 0; r < n; ++r) {
        m_matrix[r].assign(static_cast<size_t>(hexline::RowLength(n, r)), nullptr);
        if (empty) continue;
        for (int c = 0; c < hexline::RowLength(n, r); ++c) {
            CHexagon* cell = CHexagon::create();
            cell->DrawHex(m_colour);
            cell->setPosition(toVec(hexline::CalcPosBy(n, r, c)));
            addChild(cell);
            m_matrix[r][c] = cell;
        }
    }
}

CHexagon* CHexagonGroup::cellAt(int row, int column) const {
    if (!hexline::InGrid(m_size, row, column)) return nullptr;
    return m_matrix[row][column];
}

std::vector<CHexagon*> CHexagonGroup::cells() const {
    std::vector<CHexagon*> out;
    for (const auto& row : m_matrix)
        for (CHexagon* cell : row)
            if (cell) out.push_back(cell);
    return out;
}

void CHexagonGroup::ListenEvent() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool CHexagonGroup::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (g_hex_control >= 1 || !m_owner || !m_owner->takesPieces()) return false;
    m_fits = false;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const double halfWidth = std::fabs(hexline::CalcPosBy(hexline::PIECE_ROWS, 3, 0).x - hexline::HALF_STEP);
    const double halfHeight = std::fabs(hexline::CalcPosBy(hexline::PIECE_ROWS, 0, 0).y - hexline::RADIUS);
    if (std::fabs(static_cast<int>(p.x)) > static_cast<int>(halfWidth) ||
        std::fabs(static_cast<int>(p.y)) >= static_cast<int>(halfHeight))
        return false;
    setScale(1.0f);
    setPosition(engine::Vec2(getPositionX(), touch->getLocation().y + LIFT));
    g_hex_control = 1;
    return true;
}

void CHexagonGroup::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!getParent() || !getParent()->getChildByName("HexMapName") || !m_owner) return;
    setScale(1.0f);
    setPosition(getPosition() + touch->getDelta());
    m_fits = true;
    engine::Node* board = getParent()->getChildByName("HexMapName");
    engine::Node* hintNode = hint();
    CHexagonGroup* hintGroup = dynamic_cast<CHexagonGroup*>(hintNode);
    for (int r = 0; r < m_size && m_fits; ++r) {
        for (int c = 0; c < hexline::RowLength(m_size, r); ++c) {
            CHexagon* cell = m_matrix[r][c];
            if (!cell) continue;
            const engine::Vec2 onBoard = board->convertToNodeSpace(convertToWorldSpace(cell->getPosition()));
            hexline::Cell at{};
            if (!m_owner->IsInMap(onBoard, &at)) {
                m_fits = false;
                break;
            }
            cell->targetRow = at.row;
            cell->targetColumn = at.column;
            CHexagon* hintCell = hintGroup ? hintGroup->cellAt(r, c) : nullptr;
            if (hintCell) {
                const hexline::Point centre = hexline::CalcPosBy(hexline::BOARD_ROWS, at.row, at.column);
                hintCell->setPosition(
                    hintNode->convertToNodeSpace(board->convertToWorldSpace(toVec(centre))));
            }
        }
    }
    if (hintNode) hintNode->setVisible(m_fits);
}

void CHexagonGroup::onTouchEnded(engine::Touch* touch, engine::Event*) {
    g_hex_control = 0;
    engine::RefPtr<CHexagonGroup> keep(this);
    if (!m_fits || !m_owner) {
        if (engine::Node* h = hint()) h->setVisible(false);
        setPosition(m_home);
        setScale(TRAY_SCALE);
        return;
    }
    std::vector<hexline::Cell> targets;
    const hexline::HexPieceDef* piece = hexline::HexPieceOf(m_shapeId);
    for (int i = 0; piece && i < piece->count; ++i) {
        CHexagon* cell = m_matrix[piece->cells[i].row][piece->cells[i].column];
        targets.push_back({cell->targetRow, cell->targetColumn});
    }
    m_owner->pieceDropped(this, targets, touch->getLocation());
}

void CHexagonGroup::onTouchCancelled(engine::Touch*, engine::Event*) {
    g_hex_control = 0;
    setScale(TRAY_SCALE);
}
