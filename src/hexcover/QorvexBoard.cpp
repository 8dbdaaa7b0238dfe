/*
 * Keeps the state and rules of the hexagon puzzle without drawing anything: the board to be
 * covered, the tray of pieces and the piece in hand. After reset and load, placeMap and placePart
 * fix the two origins that turn touches into cells. touchBegan then takes a piece from the tray or
 * lifts it off the board, touchMoved tests whether it fits where it hovers, and touchEnded snaps
 * it in or sends it back. The tray array stays unchanged during play and serves as the shape of
 * each piece; flags tell where the piece currently is.
 */
#include "hexcover/QorvexBoard.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMapParity = 1;
constexpr int kPartParity = 0;
const float kSqrt3 = std::sqrt(3.f);
constexpr int kGuideColours[] = {4, 7, 8};

QorvexPoint plus(QorvexPoint a, float dx, float dy) { return QorvexPoint{a.x + dx, a.y + dy}; }
}  // namespace

QorvexBoard::QorvexBoard() { reset(); }

void QorvexBoard::reset() {
    m_map.fill(0);
    m_solution.fill(0);
    m_part.fill(0);
    m_placed.fill(false);
    m_hintShown.fill(false);
    m_piecePosition.fill(QorvexPoint{});
    m_inHand.fill(false);
    m_mapOrigin = m_partOrigin = m_lastTouch = m_snap = QorvexPoint{};
    m_chosen = kNoColour;
    m_fits = m_previewShown = m_finished = m_touchActive = m_guide = false;
    m_refPartColumn = m_refPartRow = m_refMapColumn = m_refMapRow = 0;
    m_guideStep = 0;
    m_hintColour = 1;
}

// Writes only cells whose type is not negative and clears nothing, so reset has to come before
// loading a second map.
void QorvexBoard::load(const QorvexMapData& map) {
    for (int c = 0; c < kMapColumns && c < map.width; ++c)
        for (int r = 0; r < kMapRows && kMapRows - 1 - r < map.height; ++r) {
            // Map data counts rows from the top and the board from the bottom, so data row 0 lands
            // in board row kMapRows - 1. The tray below is read from the last data rows in the
            // same flipped way.
            const int type = map.typeAt(c, kMapRows - 1 - r);
            if (type < 0) continue;
            m_solution[index(c, r)] = static_cast<signed char>(type);
            m_map[index(c, r)] = type > 1 ? kEmptyCell : kNotToFill;
        }
    for (int i = 0; i < kPartColumns && i < map.width; ++i)
        for (int j = 0; j < kPartRows && j < map.height; ++j) {
            const int type = map.typeAt(i, map.height - 1 - j);
            if (type >= 0) m_part[partIndex(i, j)] = static_cast<signed char>(type);
        }
}

// Centres the cells above zero by moving their middle to column 5, row 7.5. Cells in columns 2 to
// 6 and rows 4 to 9 have their middle at 4 and 6.5, so the board shifts one cell right and one up.
// An empty board gives no offset.
QorvexPoint QorvexBoard::getOffsetMap() const {
    int minC = kMapColumns, maxC = -1, minR = kMapRows, maxR = -1;
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r)
            if (m_map[index(c, r)] > 0) {
                minC = std::min(minC, c), maxC = std::max(maxC, c);
                minR = std::min(minR, r), maxR = std::max(maxR, r);
            }
    if (maxC < 0) return QorvexPoint{};
    return QorvexPoint{(5.f - (minC + maxC) / 2.f) * kCellWidth, (7.5f - (minR + maxR) / 2.f) * kCellHeight};
}

// Centres the pieces across the tray but aligns them by their lowest row, which is moved to row 2.
// Columns 3 to 10 have their middle at 6.5 and so shift three cells right.
QorvexPoint QorvexBoard::getOffsetPart() const {
    int minC = kPartColumns, maxC = -1, minR = kPartRows;
    for (int i = 0; i < kPartColumns; ++i)
        for (int j = 0; j < kPartRows; ++j)
            if (m_part[partIndex(i, j)] > 1) {
                minC = std::min(minC, i), maxC = std::max(maxC, i);
                minR = std::min(minR, j);
            }
    if (maxC < 0) return QorvexPoint{};
    return QorvexPoint{(9.5f - (minC + maxC) / 2.f) * kPartCellWidth, (2.f - minR) * kPartCellHeight};
}

void QorvexBoard::placeMap(float visibleWidth, float visibleHeight) {
    const QorvexPoint offset = getOffsetMap();
    m_mapOrigin = QorvexPoint{((visibleWidth - 682.f) * 0.5f + 41.f) - 10.f + offset.x,
                              visibleHeight * 0.5f + 37.f - 190.f + offset.y};
}

void QorvexBoard::placePart(float visibleWidth, int bannerOffset) {
    const QorvexPoint offset = getOffsetPart();
    m_partOrigin = QorvexPoint{((visibleWidth - 589.f) * 0.5f + 20.5f) - 20.5f - 10.25f + offset.x,
                               static_cast<float>(bannerOffset) + 140.f + offset.y};
}

QorvexPoint QorvexBoard::mapCellPosition(int column, int row) const {
    return plus(m_mapOrigin, kCellWidth * column, kCellHeight * row);
}

QorvexPoint QorvexBoard::partCellPosition(int column, int row) const {
    return plus(m_partOrigin, kPartCellWidth * column, kPartCellHeight * row);
}

// The cell indices are those of the tray, while the spacing is that of the board: a piece in hand
// or placed is laid out at board size.
QorvexPoint QorvexBoard::pieceCellPosition(int colour, int column, int row) const {
    return plus(piecePosition(colour), kCellWidth * column, kCellHeight * row);
}

// Steps back from the snapped cell to the piece's own origin, so that the reference cell lands
// exactly on m_snap.
QorvexPoint QorvexBoard::previewPosition() const {
    return plus(m_snap, -kCellWidth * m_refPartColumn, -kCellHeight * m_refPartRow);
}

// Returns the cell's value, or -1 off the board. In that case column and row are left untouched,
// so the value must be tested before they are used.
int QorvexBoard::getMapBlockByPos(QorvexPoint position, int& column, int& row) const {
    if (position.y <= m_mapOrigin.y) return -1;
    const float vx = position.x - m_mapOrigin.x + 41.f;
    const float vy = position.y - m_mapOrigin.y + 37.f;
    const int d = static_cast<int>(vx / kCellWidth);
    const int e = static_cast<int>(vy / kCellHeight);
    const float rx = vx - kCellWidth * d;
    const float ry = vy - kCellHeight * e;
    const int p = (d + e) % 2;
    int c = d, r = e;
    // Each box of the grid is cut by a slanted hexagon edge, and the parity of d + e tells which
    // way it leans. Box (2, 4) belongs to cell (1, 4) or (2, 3), box (2, 3) to (1, 2) or (2, 3);
    // column + row is odd for all of these, as kMapParity asks.
    if (p == (kMapParity + 1) % 2) {
        if (rx < ry / kSqrt3) c = d - 1;
        else r = e - 1;
    } else if (p == kMapParity) {
        if (rx < (kCellHeight - ry) / kSqrt3) c = d - 1, r = e - 1;
    }
    if (c < 0 || c >= kMapColumns || r < 0 || r >= kMapRows) return -1;
    column = c;
    row = r;
    return m_map[index(c, r)];
}

int QorvexBoard::getPartBlockByPos(QorvexPoint position) const {
    // The tray is the strip between the two origins, so both placeMap and placePart must have run
    // before touches are handled.
    if (!(position.y > m_partOrigin.y && position.y < m_mapOrigin.y)) return -1;
    const float vx = position.x - m_partOrigin.x + 20.5f;
    const float vy = position.y - m_partOrigin.y + 18.5f;
    const int d = static_cast<int>(vx / kPartCellWidth);
    const int e = static_cast<int>(vy / kPartCellHeight);
    const float rx = vx - kPartCellWidth * d;
    const float ry = vy - kPartCellHeight * e;
    const int p = (d + e) % 2;
    int c = d, r = e;
    bool shiftedLeft = false, shiftedDown = false;
    // The same edge test as on the board with the opposite parity: box (4, 3) gives cell (3, 3) or
    // (4, 2), whose sums are even.
    if (p == (kPartParity + 1) % 2) {
        if (rx < ry / kSqrt3) c = d - 1, shiftedLeft = true;
        else r = e - 1, shiftedDown = true;
    } else if (p == kPartParity) {
        if (rx < (kPartCellHeight - ry) / kSqrt3) c = d - 1, r = e - 1, shiftedLeft = true;
    }
    if (c < 0 || c >= kPartColumns || r < 0 || r >= kPartRows) return -1;
    int candidate = m_part[partIndex(c, r)];
    if (candidate == 0) {
        struct Neighbour {
            int dc, dr;
            bool wanted;
        };
        // A touch on an empty tray cell still counts for a piece close by. Only neighbours on the
        // touched side are tried, diagonal ones first; straight up or down is two rows away
        // because a row step is half a hexagon. From (4, 2), right half and shifted down, the
        // order is (5, 3), (5, 1), (4, 4).
        const bool left = rx < 20.5f && !shiftedLeft;
        const bool right = rx > 20.5f || shiftedLeft;
        const Neighbour order[] = {{-1, -1, left},       {-1, 1, left},       {1, 1, right},
                                   {1, -1, right},       {0, -2, !shiftedDown}, {0, 2, shiftedDown}};
        for (const Neighbour& n : order) {
            const int nc = c + n.dc, nr = r + n.dr;
            if (!n.wanted || nc < 0 || nc >= kPartColumns || nr < 0 || nr >= kPartRows) continue;
            if (m_part[partIndex(nc, nr)] >= kFirstColour) {
                candidate = m_part[partIndex(nc, nr)];
                break;
            }
        }
    }
    // A placed piece still has its cells in the tray array, so its old spot must be reported as no
    // piece.
    if (candidate >= 0 && candidate < kColours && m_placed[candidate]) return -1;
    return candidate;
}

// Finds the leftmost cell of the piece's lowest row, which need not be the piece's smallest
// column. A colour that is absent gives kPartColumns and kPartRows, both outside the array.
void QorvexBoard::getMinXYInPart(int colour, int& column, int& row) const {
    column = kPartColumns, row = kPartRows;
    for (int j = 0; j < kPartRows && row == kPartRows; ++j)
        for (int i = 0; i < kPartColumns; ++i)
            if (m_part[partIndex(i, j)] == colour) {
                column = i, row = j;
                break;
            }
}

void QorvexBoard::getMinXYInMap(int colour, int& column, int& row) const {
    column = kMapColumns, row = kMapRows;
    for (int r = 0; r < kMapRows && row == kMapRows; ++r)
        for (int c = 0; c < kMapColumns; ++c)
            if (m_map[index(c, r)] == colour) {
                column = c, row = r;
                break;
            }
}

void QorvexBoard::setGuide(bool on, int step) {
    m_guide = on;
    m_guideStep = step;
}

// Steps 0, 1 and 2 ask for colours 4, 7 and 8; another step gives kNoColour.
int QorvexBoard::guideColour(int step) { return step >= 0 && step < 3 ? kGuideColours[step] : kNoColour; }

bool QorvexBoard::touchBegan(QorvexPoint position) {
    // While one touch is held, a further one is accepted without any effect, so it can't disturb
    // the piece in hand. Guide mode skips this shortcut.
    if (m_touchActive && !m_guide) return true;
    m_snap = QorvexPoint{};
    m_fits = false;
    m_previewShown = false;
    if (m_finished || m_chosen >= kFirstColour) return false;
    m_chosen = kNoColour;
    m_lastTouch = position;
    const int hit = getPartBlockByPos(position);
    m_chosen = hit;
    if (m_guide) {
        // In guide mode only the tray piece of the current step can be taken. kTookNothing then
        // makes touchMoved and touchEnded ignore the rest of the touch.
        if (hit >= kFirstColour && hit == guideColour(m_guideStep)) takeFromPart(position);
        else m_chosen = kTookNothing;
    } else if (hit >= kFirstColour && hit <= kLastColour) {
        takeFromPart(position);
    } else if (hit == 0) {
        m_chosen = kNoColour;
    } else if (hit < 0) {
        int c = 0, r = 0;
        const int onMap = getMapBlockByPos(position, c, r);
        if (onMap >= kFirstColour && onMap <= kLastColour) liftFromMap(onMap, position);
        else m_chosen = kNoColour;
    } else {
        m_chosen = kNoColour;
    }
    m_touchActive = true;
    return true;
}

void QorvexBoard::takeFromPart(QorvexPoint touch) {
    int column = 0, row = 0;
    getMinXYInPart(m_chosen, column, row);
    // Cells are wider spaced on the board than in the tray, so the origin is worked back from the
    // reference cell: that cell keeps its tray x, and the lowest row sits kLiftAboveFinger above
    // the touch.
    m_piecePosition[static_cast<size_t>(m_chosen)] =
        QorvexPoint{m_partOrigin.x + kPartCellWidth * column - kCellWidth * column,
                    touch.y + kLiftAboveFinger - kCellHeight * row};
    m_inHand[static_cast<size_t>(m_chosen)] = true;
}

void QorvexBoard::liftFromMap(int colour, QorvexPoint touch) {
    int column = 0, row = 0;
    // Must run before the loop below empties the cells, or the colour would no longer be found.
    getMinXYInMap(colour, column, row);
    m_chosen = colour;
    // The piece was last placed at m_mapOrigin.y plus whole rows, so this sum puts its lowest row
    // kLiftAboveFinger above the touch, as takeFromPart does. x is kept. m_placed also stays set
    // until the piece is dropped, which keeps its tray spot inactive.
    m_piecePosition[static_cast<size_t>(colour)].y +=
        (touch.y - m_mapOrigin.y) - kCellHeight * row + kLiftAboveFinger;
    for (signed char& cell : m_map)
        if (cell == colour) cell = kEmptyCell;
    m_inHand[static_cast<size_t>(colour)] = true;
}

void QorvexBoard::touchMoved(QorvexPoint position) {
    if (m_finished || m_chosen == kTookNothing || m_chosen < kFirstColour || m_chosen > kLastColour) return;
    QorvexPoint& piece = m_piecePosition[static_cast<size_t>(m_chosen)];
    // The piece moves by the distance since the last touch rather than to the finger, which keeps
    // the offset it was given when taken.
    piece = plus(piece, position.x - m_lastTouch.x, position.y - m_lastTouch.y);
    m_lastTouch = position;
    m_fits = false;
    bool working = true;
    for (int i = 0; i < kPartColumns; ++i)
        for (int j = 0; j < kPartRows; ++j) {
            if (m_part[partIndex(i, j)] != m_chosen) continue;
            int c = -1, r = -1;
            const int value = getMapBlockByPos(pieceCellPosition(m_chosen, i, j), c, r);
            // c and r are still -1 when the point is off the board; testing value first keeps them
            // from being used as an index.
            if (m_guide && (value < 0 || m_solution[index(c, r)] != guideColour(m_guideStep))) working = false;
            if (value != kEmptyCell) {
                working = false;
            } else {
                // One reference pair is enough because the piece is rigid; the last cell found
                // over an empty one wins. It is used for a drop only if every cell of the piece
                // fitted.
                m_refPartColumn = i, m_refPartRow = j;
                m_refMapColumn = c, m_refMapRow = r;
                m_snap = mapCellPosition(c, r);
            }
        }
    if (working) {
        m_fits = true;
        m_previewShown = true;
    } else {
        m_previewShown = false;
    }
}

QorvexBoard::Drop QorvexBoard::touchEnded(QorvexPoint) {
    if (!m_touchActive && !m_guide) return Drop::Ignored;
    m_touchActive = false;
    if (m_finished || m_chosen == kTookNothing) {
        m_previewShown = false;
        return Drop::Ignored;
    }
    Drop result = Drop::Ignored;
    if (m_chosen >= kFirstColour && m_chosen <= kLastColour) {
        // A snap of (0, 0) stands for none, the value touchBegan resets it to. The piece is
        // written to the board before isGameOver looks for empty cells.
        if (m_fits && (m_snap.x != 0.f || m_snap.y != 0.f)) {
            m_fits = false;
            snapChosen();
            result = isGameOver() ? Drop::Won : Drop::Snapped;
        } else {
            recoverPart(m_chosen);
            result = Drop::Returned;
        }
    }
    m_chosen = kNoColour;
    m_previewShown = false;
    return result;
}

void QorvexBoard::snapChosen() {
    const size_t colour = static_cast<size_t>(m_chosen);
    m_piecePosition[colour] = previewPosition();
    for (int i = 0; i < kPartColumns; ++i)
        for (int j = 0; j < kPartRows; ++j) {
            if (m_part[partIndex(i, j)] != m_chosen) continue;
            // Every cell is shifted by the reference pair: with tray cell (3, 1) over board cell
            // (5, 6), tray cell (4, 2) goes to (6, 7).
            const int c = m_refMapColumn + i - m_refPartColumn, r = m_refMapRow + j - m_refPartRow;
            if (c >= 0 && c < kMapColumns && r >= 0 && r < kMapRows)
                m_map[index(c, r)] = static_cast<signed char>(m_chosen);
        }
    m_inHand[colour] = false;
    m_placed[colour] = true;
}

// Flags suffice here: the tray array still holds the shape, and liftFromMap has already emptied
// any board cells the piece covered.
void QorvexBoard::recoverPart(int colour) {
    m_inHand[static_cast<size_t>(colour)] = false;
    m_placed[static_cast<size_t>(colour)] = false;
}

// Any full covering wins; the cells are not compared with m_solution.
bool QorvexBoard::isGameOver() const {
    return std::none_of(m_map.begin(), m_map.end(), [](signed char v) { return v == kEmptyCell; });
}

QorvexBoard::PieceState QorvexBoard::pieceState(int colour) const {
    if (colour < 0 || colour >= kColours) return PieceState::InTray;
    // Checked first because a piece lifted off the board is still marked as placed while it is in
    // hand.
    if (m_inHand[static_cast<size_t>(colour)]) return PieceState::InHand;
    return m_placed[static_cast<size_t>(colour)] ? PieceState::OnBoard : PieceState::InTray;
}

// A colour without cells in the solution counts as in place, which lets changeHintColor pass over
// colours this map does not use.
bool QorvexBoard::isColourInPlace(int colour) const {
    for (int i = 0; i < kMapColumns * kMapRows; ++i)
        if (m_solution[static_cast<size_t>(i)] == colour && m_map[static_cast<size_t>(i)] != colour) return false;
    return true;
}

// Picks the lowest colour neither hinted nor in place: if 2 is in place and 3 was hinted, 4 is
// next when it is misplaced. It marks nothing, so the same colour comes back until setHintShown is
// called or the piece is in place. With none left it gives kNoHint.
int QorvexBoard::changeHintColor() {
    m_hintColour = kNoHint;
    for (int colour = kFirstColour; colour <= kLastColour; ++colour)
        if (!m_hintShown[static_cast<size_t>(colour)] && !isColourInPlace(colour)) {
            m_hintColour = colour;
            break;
        }
    return m_hintColour;
}

void QorvexBoard::setHintShown(int colour) {
    if (colour >= 0 && colour < kColours) m_hintShown[static_cast<size_t>(colour)] = true;
}

// Read from the tray array, so pieces already on the board are included; the order is ascending.
std::vector<int> QorvexBoard::pieceColours() const {
    std::vector<int> colours;
    for (int colour = kFirstColour; colour <= kLastColour; ++colour)
        if (std::find(m_part.begin(), m_part.end(), colour) != m_part.end()) colours.push_back(colour);
    return colours;
}
