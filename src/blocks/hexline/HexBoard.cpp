/*
 * Holds the state of one game and applies its rules: cell colours, tray, score, prop counts and
 * the saved record. start() resumes a saved game or deals a new one; then drop() handles each
 * move, from placing a piece through clearing and scoring to the test whether anything still fits.
 * The fill and empty props take two calls, a begin and an apply, joined by m_propMode. Moves,
 * finished props and revives write the save at once, with flag 1 for a game that can be resumed
 * and 0 for one that cannot.
 */
#include "blocks/hexline/HexBoard.h"

#include <cmath>
#include <cstring>
#include <set>

#include "common/PUB_Random.h"
#include "common/Stat.h"
#include "engine/UserDefault.h"

using hexline::BOARD_ROWS;
using hexline::Cell;
using hexline::Point;

// Shared by all boards. Resuming a saved game leaves it as it is; a new game or Replay() sets it
// to 0.
int HexBoard::s_reviveCount = 0;

namespace {

const char* const kBestKey = "HexHighestScore";
const char* const kRefreshKey = "hex_refresh_cell";
const char* const kAddKey = "hex_add_cell";
const char* const kDelKey = "hex_del_cell";

// Lists 27 lines, nine in each of three directions, 5 to 9 cells long. Rows grow up to row 4 and
// shrink after it, so the column formulas of the slanted lines change there.
std::vector<HexBoard::Line> buildLines() {
    std::vector<HexBoard::Line> lines;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        HexBoard::Line line{HexBoard::LINE_ROW, {}};
        for (int c = 0; c < hexline::RowLength(BOARD_ROWS, r); ++c) line.cells.push_back({r, c});
        lines.push_back(line);
    }
    for (int d = 0; d < BOARD_ROWS; ++d) {
        // s and e are the top and bottom rows the line crosses. For d = 2 they are 0 and 6: the
        // line runs from (6,0) over (5,1) to (4,2), then stays in column 2 up to (0,2).
        const int s = d < 4 ? 0 : d - 4;
        const int e = d < 4 ? d + 4 : 8;
        HexBoard::Line line{HexBoard::LINE_FALLING, {}};
        for (int r = e; r >= s; --r) line.cells.push_back({r, r <= 4 ? d : d + 4 - r});
        lines.push_back(line);
    }
    // These lines start at the left edge in row k. For k = 2 they give (2,0), (3,1), (4,2), then
    // column 2 down to (8,2).
    for (int k = 4; k >= 0; --k) {
        HexBoard::Line line{HexBoard::LINE_RISING, {}};
        for (int r = k; r < BOARD_ROWS; ++r) line.cells.push_back({r, r < 4 ? r - k : 4 - k});
        lines.push_back(line);
    }
    // The other rising lines start in row 0, and a is their column from row 4 on. For a = 6 the
    // line goes from (0,2) to (4,6) and ends at (6,6).
    for (int a = 5; a < BOARD_ROWS; ++a) {
        HexBoard::Line line{HexBoard::LINE_RISING, {}};
        for (int r = 0; r <= 12 - a; ++r) line.cells.push_back({r, r < 4 ? r + a - 4 : a});
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

HexBoard::HexBoard(const char* saveFileName) : m_save(new HexSaveFile(saveFileName)) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    m_refresh = store->getIntegerForKey(kRefreshKey, 0);
    m_add = store->getIntegerForKey(kAddKey, 0);
    m_del = store->getIntegerForKey(kDelKey, 0);
    m_best = store->getIntegerForKey(kBestKey, 0);
}

HexBoard::~HexBoard() = default;

const std::vector<HexBoard::Line>& HexBoard::AllLines() {
    // Built once and kept, which lets ClearResult hold pointers to single lines.
    static const std::vector<Line> lines = buildLines();
    return lines;
}

// Picks one of five bands first and then an id within it, so a small band gives each of its ids a
// better chance. A roll of 45 gives band 2, ids 4 to 6.
int HexBoard::CreateIndexBy() {
    switch (PUB_GetRandWithRange(0, 99) / 20) {
        case 0: return 0;
        case 1: return PUB_GetRandWithRange(1, 3);
        case 2: return PUB_GetRandWithRange(4, 6);
        case 3: return PUB_GetRandWithRange(7, 18);
        default: return PUB_GetRandWithRange(19, 24);
    }
}

void HexBoard::store(const char* key, int value) { engine::UserDefault::getInstance()->setIntegerForKey(key, value); }

// ---- board ----

int HexBoard::getCell(int row, int column) const {
    // Outside the board the answer is -1, so callers that test for 0 refuse such cells as well.
    if (!hexline::InGrid(BOARD_ROWS, row, column)) return -1;
    return m_cells[row][column];
}

bool HexBoard::IsEmpty() const {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < hexline::RowLength(BOARD_ROWS, r); ++c)
            if (m_cells[r][c]) return false;
    return true;
}

// A point hits a cell when it lies within HALF_STEP of its centre and the cell is empty. On a miss
// the output is left untouched.
bool HexBoard::IsInMap(double x, double y, Cell* at) const {
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < hexline::RowLength(BOARD_ROWS, r); ++c) {
            const Point p = hexline::CalcPosBy(BOARD_ROWS, r, c);
            if (std::hypot(x - p.x, y - p.y) <= hexline::HALF_STEP && m_cells[r][c] == 0) {
                *at = {r, c};
                return true;
            }
        }
    }
    return false;
}

// x and y are the piece's origin in board coordinates. One cell that misses or meets a filled cell
// refuses the whole piece, and targets is written only on success.
bool HexBoard::landing(int id, double x, double y, std::vector<Cell>* targets) const {
    const hexline::HexPieceDef* piece = hexline::HexPieceOf(id);
    if (!piece) return false;
    std::vector<Cell> found;
    for (int i = 0; i < piece->count; ++i) {
        const Point p = hexline::CalcPosBy(hexline::PIECE_ROWS, piece->cells[i].row, piece->cells[i].column);
        Cell at{};
        if (!IsInMap(x + p.x, y + p.y, &at)) return false;
        found.push_back(at);
    }
    if (targets) *targets = found;
    return true;
}

// The reverse of landing(): the origin that puts the piece's first cell on the target's centre. An
// unknown id gives the centre itself.
Point HexBoard::originFor(int id, Cell target) {
    const hexline::HexPieceDef* piece = hexline::HexPieceOf(id);
    const Point b = hexline::CalcPosBy(BOARD_ROWS, target.row, target.column);
    if (!piece) return b;
    const Point p = hexline::CalcPosBy(hexline::PIECE_ROWS, piece->cells[0].row, piece->cells[0].column);
    return {b.x - p.x, b.y - p.y};
}

// Tries each board cell as the anchor for the piece's mask and stops at the first fit.
bool HexBoard::IsPadding(int id) const {
    const hexline::HexPieceDef* piece = hexline::HexPieceOf(id);
    if (!piece) return false;
    for (int r0 = 0; r0 < BOARD_ROWS; ++r0) {
        for (int c0 = 0; c0 < hexline::RowLength(BOARD_ROWS, r0); ++c0) {
            bool fits = true;
            for (int i = 0; i < piece->count && fits; ++i) {
                const int mr = piece->mask[i].row;
                const int mc = piece->mask[i].column;
                const int R = r0 + mr;
                int C = c0 + mc;
                // Below row 4 the same slanted direction loses one column per row, so the offset
                // is reduced by the rows passed below it. From anchor (3,2), mask (2,0) lands on
                // row 5, column 2 - 1 = 1.
                if (r0 > 4) C = c0 + mc - mr;
                else if (R > 4) C = c0 + mc - (R - 4);
                fits = R < BOARD_ROWS && C >= 0 && C < hexline::RowLength(BOARD_ROWS, R) && m_cells[R][C] == 0;
            }
            if (fits) return true;
        }
    }
    return false;
}

bool HexBoard::anyFits() const {
    for (const TrayPiece& p : m_tray)
        if (IsPadding(p.id)) return true;
    return false;
}

HexBoard::ClearResult HexBoard::DestroyNew(int placed) {
    ClearResult result;
    bool marked[BOARD_ROWS][BOARD_ROWS] = {};
    for (const Line& line : AllLines()) {
        bool full = true;
        for (const Cell& c : line.cells) full = full && m_cells[c.row][c.column] != 0;
        if (!full) continue;
        result.full.push_back(&line);
        ++result.lines;
        if (static_cast<int>(line.cells.size()) > result.longest) result.longest = static_cast<int>(line.cells.size());
        for (const Cell& c : line.cells) {
            // A cell where full lines cross is removed once, though it counts towards each of
            // them.
            if (marked[c.row][c.column]) continue;
            marked[c.row][c.column] = true;
            result.removed.push_back(c);
        }
    }
    // Emptied only after all lines are tested; otherwise a crossing line would no longer look
    // full.
    for (const Cell& c : result.removed) m_cells[c.row][c.column] = 0;
    const int L = result.lines;
    // Two lines, the longest of 9 cells, after placing 3 cells give 3 + 5 * 2 * 3 + 2 * 9 = 51.
    // With no line the points are just the cells placed.
    result.points = placed + 5 * L * (L + 1) + L * result.longest;
    return result;
}

// ---- tray ----

int HexBoard::indexOfSlot(int slot) const {
    for (size_t i = 0; i < m_tray.size(); ++i)
        if (m_tray[i].slot == slot) return static_cast<int>(i);
    return -1;
}

void HexBoard::CreateHexVct(bool fixed, int id) {
    m_tray.clear();
    for (int slot = 0; slot < SLOTS; ++slot) m_tray.push_back({fixed ? id : CreateIndexBy(), slot});
}

// All checks come before the first change, so a refused drop leaves board, tray and save alone.
// Only the number of targets is compared with the piece, not their shape.
HexBoard::DropResult HexBoard::drop(int slot, const std::vector<Cell>& targets) {
    DropResult result;
    const int index = indexOfSlot(slot);
    if (index < 0) return result;
    const hexline::HexPieceDef* piece = hexline::HexPieceOf(m_tray[static_cast<size_t>(index)].id);
    if (!piece || static_cast<int>(targets.size()) != piece->count) return result;
    std::set<Cell> seen;
    for (const Cell& c : targets) {
        if (getCell(c.row, c.column) != 0 || !seen.insert(c).second) return result;
    }
    result.placed = true;
    result.cells = targets;
    result.colour = piece->colour;
    for (const Cell& c : targets) m_cells[c.row][c.column] = piece->colour;
    m_tray.erase(m_tray.begin() + index);
    // Clearing comes before the fit test, so freed cells count as room, and a new tray is dealt
    // before it because an empty tray would read as game over.
    result.clear = DestroyNew(piece->count);
    AddScore(result.clear.points);
    if (m_tray.empty()) {
        CreateHexVct(false, 0);
        result.dealt = true;
    }
    result.gameOver = !anyFits();
    WriteData(result.gameOver ? 0 : 1);
    return result;
}

// ---- score ----

void HexBoard::AddScore(int points) {
    m_score += points;
    if (m_score > m_best) {
        m_best = m_score;
        store(kBestKey, m_best);
    }
}

// ---- game ----

void HexBoard::newBoard() { std::memset(m_cells, 0, sizeof m_cells); }

// Returns true when a saved game was resumed. A failed read or a flag other than 1 leads to a new
// game.
bool HexBoard::start() {
    HexData data;
    m_propMode = PROP_NONE;
    m_endPending = false;
    if (m_save->ReadData(&data) == 0 && data.flag == 1) {
        ContinueGame(data);
        return true;
    }
    s_reviveCount = 0;
    newBoard();
    CreateHexVct(false, 0);
    m_score = 0;
    m_best = engine::UserDefault::getInstance()->getIntegerForKey(kBestKey, 0);
    return false;
}

// Takes over only records that make sense: bad colours, cells outside the grid, unknown ids and
// repeated cells or slots are skipped. The best score comes from the user defaults, not from the
// record.
void HexBoard::ContinueGame(const HexData& data) {
    newBoard();
    for (const HexCellRecord& c : data.cells) {
        if (c.colour < 1 || c.colour > hexline::COLOURS) continue;
        if (!hexline::InGrid(BOARD_ROWS, c.row, c.column) || m_cells[c.row][c.column] != 0) continue;
        m_cells[c.row][c.column] = c.colour;
    }
    m_tray.clear();
    for (const HexPieceRecord& p : data.pieces) {
        if (!hexline::HexPieceOf(p.id) || p.slot < 0 || p.slot >= SLOTS || indexOfSlot(p.slot) >= 0) continue;
        m_tray.push_back({p.id, p.slot});
    }
    if (m_tray.empty()) CreateHexVct(false, 0);
    m_score = data.score;
    m_best = engine::UserDefault::getInstance()->getIntegerForKey(kBestKey, 0);
}

HexData HexBoard::record(int flag) const {
    HexData data;
    // Unused cell records keep colour 0, which ContinueGame() skips.
    std::memset(&data, 0, sizeof data);
    data.flag = flag;
    data.score = m_score;
    for (int i = 0; i < SLOTS; ++i) {
        const bool used = i < static_cast<int>(m_tray.size());
        data.pieces[i].id = used ? m_tray[static_cast<size_t>(i)].id : -1;
        data.pieces[i].slot = used ? m_tray[static_cast<size_t>(i)].slot : -1;
    }
    int k = 0;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < hexline::RowLength(BOARD_ROWS, r); ++c) {
            if (!m_cells[r][c]) continue;
            data.cells[k++] = {r, c, m_cells[r][c]};
        }
    }
    return data;
}

void HexBoard::WriteData(int flag) { m_save->WriteData(record(flag)); }

void HexBoard::Replay() {
    // Written before the board is emptied, so the abandoned game is not resumed by a later
    // start().
    WriteData(0);
    newBoard();
    CreateHexVct(false, 0);
    m_score = 0;
    m_best = engine::UserDefault::getInstance()->getIntegerForKey(kBestKey, 0);
    m_refresh = m_add = m_del = 0;
    store(kRefreshKey, 0);
    store(kAddKey, 0);
    store(kDelKey, 0);
    s_reviveCount = 0;
    m_propMode = PROP_NONE;
    m_endPending = false;
}

// ---- props ----

HexBoard::PropResult HexBoard::propCheck(int gold, int count) const {
    // PROP_DONE here only means the prop is allowed. No gold is deducted, and the use is counted
    // by the caller.
    if (m_endPending || m_propMode != PROP_NONE) return PROP_REFUSED;
    if (gold < PRICE) return PROP_NO_GOLD;
    if (count > PROP_LIMIT - 1) return PROP_LIMIT_HIT;
    return PROP_DONE;
}

// A prop changes what the save must hold; nothing fitting any more is written as a finished game.
void HexBoard::saveAfterChange() { WriteData(anyFits() ? 1 : 0); }

HexBoard::PropResult HexBoard::redeal(int gold) {
    const PropResult check = propCheck(gold, m_refresh);
    if (check != PROP_DONE) return check;
    CreateHexVct(false, 0);
    Stat_GameItemUseTimes("HexReset");
    store(kRefreshKey, ++m_refresh);
    saveAfterChange();
    return PROP_DONE;
}

HexBoard::PropResult HexBoard::beginFill(int gold) {
    const PropResult check = propCheck(gold, m_add);
    if (check != PROP_DONE) return check;
    m_propMode = PROP_FILL;
    return PROP_WAIT_TAP;
}

// An empty board is refused up front, since no tap could then end the waiting mode.
HexBoard::PropResult HexBoard::beginEmpty(int gold) {
    const PropResult check = propCheck(gold, m_del);
    if (check != PROP_DONE) return check;
    if (IsEmpty()) return PROP_NO_TARGET;
    m_propMode = PROP_EMPTY;
    return PROP_WAIT_TAP;
}

// A wrong tap returns -1 and keeps the mode, so another cell can be tried. The use is counted only
// on success.
int HexBoard::applyFill(Cell cell, ClearResult* clear) {
    if (m_propMode != PROP_FILL || getCell(cell.row, cell.column) != 0) return -1;
    m_cells[cell.row][cell.column] = 1;
    // The filled cell can complete lines: one line of 5 scores 1 + 10 + 5 = 16.
    ClearResult result = DestroyNew(1);
    AddScore(result.points);
    m_propMode = PROP_NONE;
    store(kAddKey, ++m_add);
    saveAfterChange();
    if (clear) *clear = result;
    return result.points;
}

// Needs a filled cell, and gives no points.
bool HexBoard::applyEmpty(Cell cell) {
    if (m_propMode != PROP_EMPTY || getCell(cell.row, cell.column) <= 0) return false;
    m_cells[cell.row][cell.column] = 0;
    m_propMode = PROP_NONE;
    store(kDelKey, ++m_del);
    saveAfterChange();
    return true;
}

// ---- revives ----

void HexBoard::dealSingles() {
    // With fixed set, every slot gets piece id 0 instead of a random one.
    CreateHexVct(true, 0);
    m_endPending = false;
}

bool HexBoard::aliveGold(int gold) {
    if (gold <= PRICE - 1) return false;
    ++s_reviveCount;
    dealSingles();
    // drop() saved the lost game with flag 0, so the revived one must be written again as
    // resumable.
    WriteData(1);
    return true;
}

void HexBoard::aliveFree() {
    // A free revive weighs two in the count, one paid with gold only one.
    s_reviveCount += 2;
    dealSingles();
    WriteData(1);
}
