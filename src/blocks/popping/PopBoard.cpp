/*
 * The grid is held as one flat list of colour indices, column after column, with a tally of blocks
 * per colour beside it. Single-cell changes go through setBlock, which keeps list and tally in
 * step, while clear resets both. A pop runs as findGroup, removal of its cells, fall, then
 * closeColumns; that order matters because closeColumns judges a column by its bottom cell alone.
 * Loading has two steps: readSave only stores the snapshot texts, and loadSnapshot rebuilds the
 * grid from one. The colour count must be set before the grid is filled or loaded, since it bounds
 * which colours are accepted.
 */
#include "blocks/popping/PopBoard.h"

#include <deque>

#include <rapidjson/document.h>

#include "blocks/common/GameSetMode.h"
#include "common/PUB_Random.h"
#include "common/PUB_String.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"

PopBoard::PopBoard() : m_cells(static_cast<size_t>(COLUMNS * ROWS), EMPTY) {}

int PopBoard::colourAt(int col, int row) const {
    return inside(col, row) ? m_cells[static_cast<size_t>(index(col, row))] : EMPTY;
}

// The old colour leaves the tally before the new one enters, so recolouring in place needs no
// removal first: writing 2 over 0 lowers the count of 0 and raises that of 2. A refused call
// changes neither grid nor tally.
bool PopBoard::setBlock(int col, int row, int colour) {
    if (!inside(col, row) || colour < EMPTY || colour >= m_colorTotal) return false;
    int& cell = m_cells[static_cast<size_t>(index(col, row))];
    if (cell != EMPTY) --m_counts[cell];
    cell = colour;
    if (cell != EMPTY) ++m_counts[cell];
    return true;
}

// False for an empty cell as well as one off the grid; setBlock alone would report success when
// clearing an empty cell.
bool PopBoard::removeBlock(int col, int row) {
    if (colourAt(col, row) == EMPTY) return false;
    return setBlock(col, row, EMPTY);
}

void PopBoard::clear() {
    for (int& cell : m_cells) cell = EMPTY;
    for (int& n : m_counts) n = 0;
}

void PopBoard::fillRandom() {
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r) setBlock(c, r, PUB_GetRandWithRange(0, m_colorTotal - 1));
}

int PopBoard::colourCount(int colour) const { return colour >= 0 && colour < MAX_COLORS ? m_counts[colour] : 0; }

int PopBoard::blockCount() const {
    int n = 0;
    for (int count : m_counts) n += count;
    return n;
}

// Blocks already standing are not checked against the new count. Lower it only when no block has a
// higher colour, because fall and closeColumns clear a block's old cell first and setBlock would
// then refuse the new one.
void PopBoard::setColorTotal(int n) { m_colorTotal = n < 1 ? 1 : (n > MAX_COLORS ? MAX_COLORS : n); }

std::vector<PopBoard::Cell> PopBoard::sameColourNeighbours(int col, int row) const {
    std::vector<Cell> out;
    const int colour = colourAt(col, row);
    if (colour == EMPTY) return out;
    // This order decides the order of findGroup, and so which block of a removal gets which
    // points. Cells off the grid read as EMPTY, which cannot match here.
    const Cell around[] = {{col, row + 1}, {col, row - 1}, {col - 1, row}, {col + 1, row}};
    for (const Cell& n : around)
        if (colourAt(n.col, n.row) == colour) out.push_back(n);
    return out;
}

// A breadth-first search. For a 2 x 2 square tapped at (0,0) the result is (0,0), (0,1), (1,0),
// (1,1). A block with no matching neighbour gives a group of one, so a caller that wants at least
// two must test the size.
std::vector<PopBoard::Cell> PopBoard::findGroup(int col, int row) const {
    std::vector<Cell> group;
    if (colourAt(col, row) == EMPTY) return group;
    std::vector<bool> taken(m_cells.size(), false);
    std::deque<Cell> queue;
    group.push_back({col, row});
    taken[static_cast<size_t>(index(col, row))] = true;
    queue.push_back({col, row});
    while (!queue.empty()) {
        const Cell at = queue.front();
        queue.pop_front();
        for (const Cell& n : sameColourNeighbours(at.col, at.row)) {
            if (taken[static_cast<size_t>(index(n.col, n.row))]) continue;
            // Marked on entering the queue, not on leaving it, so a block reached from two sides
            // is listed once.
            taken[static_cast<size_t>(index(n.col, n.row))] = true;
            group.push_back(n);
            queue.push_back(n);
        }
    }
    return group;
}

// Each gap takes the nearest block above it, which keeps the blocks of a column in order. With
// blocks in rows 0, 3 and 4, the moves are 3 to 1 and then 4 to 2.
std::vector<PopBoard::Move> PopBoard::fall() {
    std::vector<Move> moves;
    for (int c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            if (colourAt(c, r) != EMPTY) continue;
            for (int above = r + 1; above < ROWS; ++above) {
                const int colour = colourAt(c, above);
                if (colour == EMPTY) continue;
                setBlock(c, above, EMPTY);
                setBlock(c, r, colour);
                moves.push_back({c, above, c, r});
                break;
            }
        }
    }
    return moves;
}

// The last column is left out because nothing to its right could close over it.
int PopBoard::firstEmptyColumn(int fromColumn) const {
    for (int c = fromColumn < 0 ? 0 : fromColumn; c < COLUMNS - 1; ++c)
        if (colourAt(c, 0) == EMPTY) return c;
    return -1;
}

// Here i is the column being filled and i + gap the one it is filled from. With columns 2 and 4
// empty, column 3 goes to 2 with gap 1; then column 4 is skipped, the gap grows to 2, and 5 to 9
// go to 3 to 7.
std::vector<PopBoard::Move> PopBoard::closeColumns() {
    std::vector<Move> moves;
    int i = firstEmptyColumn(0);
    if (i < 0) return moves;
    int gap = 1;
    while (i + gap < COLUMNS) {
        // The search starts at the current gap, as the columns between i and there are already
        // empty or moved away.
        int j = gap;
        while (i + j < COLUMNS && colourAt(i + j, 0) == EMPTY) ++j;
        if (i + j >= COLUMNS) break;
        gap = j;
        for (int r = 0; r < ROWS; ++r) {
            const int colour = colourAt(i + gap, r);
            if (colour == EMPTY) continue;
            setBlock(i + gap, r, EMPTY);
            setBlock(i, r, colour);
            moves.push_back({i + gap, r, i, r});
        }
        ++i;
    }
    return moves;
}

bool PopBoard::hasMoves() const {
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r)
            if (!sameColourNeighbours(c, r).empty()) return true;
    return false;
}

std::vector<PopBoard::ClearOut> PopBoard::clearOut() {
    std::vector<ClearOut> out;
    for (int c = COLUMNS - 1; c >= 0; --c) {
        for (int r = 0; r < ROWS; ++r) {
            if (colourAt(c, r) == EMPTY) continue;
            setBlock(c, r, EMPTY);
            out.push_back({c, r, 2.0f + 0.1f * static_cast<float>(r - c)});
        }
    }
    return out;
}

bool PopBoard::addTotalScore(int points) {
    m_total += points;
    if (m_total <= m_best) return false;
    m_best = m_total;
    return true;
}

void PopBoard::markBeforePop() {
    m_scoreBeforePop = m_total;
    m_hitPointsBeforePop = m_hitPoints;
}

// The mark stays until setLevelPassed(false), so it has to be cleared for the next level to report
// its pass.
bool PopBoard::checkPassLevel() {
    if (m_passed || m_total < m_target) return false;
    m_passed = true;
    return true;
}

std::string PopBoard::snapshotText() const {
    std::string text;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(m_cells[i]);
    }
    return text;
}

void PopBoard::loadSnapshot(const std::string& text) {
    // Needed because entries that cannot be used are skipped below, and their cells would
    // otherwise keep old blocks.
    clear();
    if (text.empty()) {
        fillRandom();
        return;
    }
    std::vector<std::string> entries;
    PUB_Split(text.c_str(), ",", entries);
    for (int c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            // The same cell order as snapshotText writes: entry 23 is column 2, row 3.
            const size_t i = static_cast<size_t>(index(c, r));
            if (i >= entries.size()) return;
            int value = EMPTY;
            if (PUB_atoi(entries[i].c_str(), value) != 0) continue;
            // Colours past those in use would index the colour tables out of range.
            if (value >= 0 && value < m_colorTotal) setBlock(c, r, value);
        }
    }
    settleFloating();
}

// Looks first for a block over an empty cell or a filled column right of an empty one, so a
// settled grid is neither logged nor changed.
void PopBoard::settleFloating() {
    bool floating = false;
    for (int c = 0; c < COLUMNS && !floating; ++c)
        for (int r = 1; r < ROWS && !floating; ++r)
            floating = colourAt(c, r) != EMPTY && colourAt(c, r - 1) == EMPTY;
    for (int c = 0; c + 1 < COLUMNS && !floating; ++c)
        floating = colourAt(c, 0) == EMPTY && colourAt(c + 1, 0) != EMPTY;
    if (!floating) return;
    engine::log("block popping: the saved grid has blocks over empty cells; they fall as after a pop");
    fall();
    closeColumns();
}

// The defaults go in before parsing, so a failure leaves no values of an earlier game. The grid,
// best score, target and passed mark are not touched.
bool PopBoard::readSave(const char* text, size_t length, int startHP) {
    setTotalScore(0);
    setScoreBeforePop(0);
    setHitPoints(startHP);
    setHitPointsBeforePop(startHP);
    setSnapshots("", "");
    rapidjson::Document doc;
    if (!text || length == 0 || !engine::parseJson(doc, text, length) || !doc.IsObject()) return false;
    const char* const* keys = GAME_SET_MODE_STANDARD.keys;
    auto number = [&](int which, int fallback) {
        auto it = doc.FindMember(keys[which]);
        // IsInt also turns down fractions and numbers too large for an int, which then give the
        // fallback.
        return it != doc.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
    };
    auto snapshot = [&](int which) {
        auto it = doc.FindMember(keys[which]);
        return it != doc.MemberEnd() && it->value.IsString()
                   ? std::string(it->value.GetString(), it->value.GetStringLength())
                   : std::string();
    };
    setTotalScore(number(KEY_SAVE_SCORE, 0));
    setScoreBeforePop(number(KEY_SAVE_SCORE_PRE, 0));
    setHitPoints(number(KEY_SAVE_HP, startHP));
    setHitPointsBeforePop(number(KEY_SAVE_HP_PRE, startHP));
    setSnapshots(snapshot(KEY_SAVE_POSITION_PRE), snapshot(KEY_SAVE_POSITION));
    return true;
}

void PopBoard::setSnapshots(const std::string& previous, const std::string& current) {
    m_previous = previous;
    m_current = current;
}

void PopBoard::recordSnapshots(bool ended) {
    if (ended) {
        m_previous.clear();
        m_current.clear();
        return;
    }
    // The current text must be handed down before it is overwritten: after save points A, B and C,
    // previous is B and current is C.
    m_previous = m_current;
    m_current = snapshotText();
}

int PopBoard::mostCommonColour() const {
    int best = 0;
    for (int i = 1; i < MAX_COLORS; ++i)
        if (m_counts[i] > m_counts[best]) best = i;
    return best;
}

// The target colour is fixed before the draws, and a changed block then has that colour, so no
// block is drawn twice. With 12 blocks, 9 of them of the commonest colour, only 3 change.
std::vector<PopBoard::Recolour> PopBoard::luckyDraw() {
    std::vector<Recolour> changes;
    const int m = mostCommonColour();
    // With fewer blocks of other colours than changes the draw would never end: take those there are.
    const int others = blockCount() - m_counts[m];
    const int wanted = others < LUCKY_CHANGES ? others : LUCKY_CHANGES;
    while (static_cast<int>(changes.size()) < wanted) {
        const int i = PUB_GetRandWithRange(0, COLUMNS * ROWS - 1);
        // The inverse of index(): 47 is column 4, row 7.
        const int col = i / ROWS, row = i % ROWS;
        const int colour = colourAt(col, row);
        if (colour == EMPTY || colour == m) continue;
        setBlock(col, row, m);
        changes.push_back({col, row, m});
    }
    return changes;
}

// Colours are only swapped between blocks, so the tallies end as they began. On a settled grid the
// first two blocks in cell order are neighbours, so giving them one colour guarantees a move.
std::vector<PopBoard::Recolour> PopBoard::reform() {
    std::vector<Recolour> changes;
    int b = -1;
    for (int i = 0; i < MAX_COLORS; ++i)
        if (m_counts[i] >= 2) b = i;
    if (b < 0) return changes;
    std::vector<Cell> blocks;
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r)
            if (colourAt(c, r) != EMPTY) blocks.push_back({c, r});
    const int a = static_cast<int>(blocks.size());
    int pair = b;
    // Tries for a random colour with two blocks; after 20 misses the highest such index, found
    // above, serves, so the loop ends.
    for (int draw = 0; draw < 20; ++draw) {
        const int c = PUB_GetRandWithRange(0, m_colorTotal - 1);
        if (colourCount(c) >= 2) {
            pair = c;
            break;
        }
    }
    auto colourOf = [&](int j) { return colourAt(blocks[static_cast<size_t>(j)].col, blocks[static_cast<size_t>(j)].row); };
    auto exchange = [&](int j, int d) {
        const Cell x = blocks[static_cast<size_t>(j)], y = blocks[static_cast<size_t>(d)];
        const int cx = colourAt(x.col, x.row), cy = colourAt(y.col, y.row);
        setBlock(x.col, x.row, cy);
        setBlock(y.col, y.row, cx);
        changes.push_back({x.col, x.row, cy});
        changes.push_back({y.col, y.row, cx});
    };
    for (int j = 0; j <= a - 2; ++j) {
        if (j < 2) {
            int d = j;
            while (d < a && colourOf(d) != pair) ++d;
            if (d == j) {
                // The block already has the colour; the entry is still recorded although the grid
                // does not change.
                changes.push_back({blocks[static_cast<size_t>(j)].col, blocks[static_cast<size_t>(j)].row, pair});
            } else if (d < a) {
                exchange(j, d);
            }
        } else {
            // Partners come only from later positions, so the pair at 0 and 1 is not disturbed. At
            // a - 2 one partner is left and no draw is needed.
            const int d = j == a - 2 ? a - 1 : PUB_GetRandWithRange(j + 1, a - 1);
            exchange(j, d);
        }
    }
    return changes;
}
