#include "blocks/fallsquares/FallWell.h"

#include <algorithm>

#include "common/PUB_Random.h"

namespace {

bool inside(int row, int column, int rows, int columns) {
    return row >= 0 && row < rows && column >= 0 && column < columns;
}

}  // namespace

FallWell::FallWell() { NewGame(); }

FallWell::Square FallWell::fresh(int colour, int property) {
    Square s;
    s.id = m_nextId++;
    s.colour = colour;
    s.property = property;
    return s;
}

void FallWell::drawRow(Square* row) {
    for (int c = 0; c < GROUP; ++c) row[c] = fresh(PUB_GetRandWithRange(0, COLOURS - 1));
}

void FallWell::NewGame() {
    for (auto& row : m_well)
        for (Square& s : row) s = Square();
    for (auto& row : m_reserve)
        for (Square& s : row) s = Square();
    m_score = 0;
    m_examine = m_remove = m_closeUp = m_wait = false;
    m_found = m_chained = m_tipped = false;
    m_gameOver = false;
    drawRow(m_next);
    drawRow(m_current);
    m_fallingIndex = ROWS;
    // The speed level counts re-drawn rows: one at set-up, two for every new game after it.
    m_redraws = m_redraws == 0 ? 1 : 2;
}

void FallWell::LeftTransColorGroup() {
    std::rotate(m_current, m_current + 1, m_current + GROUP);
}

void FallWell::RightTransColorGroup() {
    std::rotate(m_current, m_current + GROUP - 1, m_current + GROUP);
}

bool FallWell::hasPending() const { return m_examine || m_remove || m_closeUp || m_wait; }

bool FallWell::canDrop() const { return !m_gameOver && !hasPending() && m_fallingIndex >= 0; }

bool FallWell::drop() {
    if (!canDrop()) return false;
    // The row falls until every column has a square under it or it reaches the floor.
    while (m_fallingIndex > 0) {
        int blocked = 0;
        for (int c = 0; c < COLUMNS; ++c) blocked += !m_well[m_fallingIndex - 1][c].empty() ? 1 : 0;
        if (m_fallingIndex - 1 < ROWS && blocked == COLUMNS) break;
        --m_fallingIndex;
    }
    for (int c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            if (!m_well[r][c].empty()) continue;
            m_well[r][c] = fresh(m_current[c].colour, m_current[c].property);
            break;
        }
    }
    m_chained = false;
    ArrangeMatrix();
    return true;
}

FallWell::StepResult FallWell::step() {
    StepResult result;
    if (m_examine) {
        m_examine = false;
        result.kind = STEP_EXAMINE;
        m_found = TraversalMatrix();
        result.found = m_found;
        m_remove = true;
        return result;
    }
    if (m_remove) {
        m_remove = false;
        result.kind = STEP_REMOVE;
        result.removed = DestroyMatrixByFlag();
        if (result.removed >= 3) result.label = result.removed == 3 ? 15 : 5 * result.removed + 5;
        if (m_found) {
            m_chained = true;
            ArrangeMatrix();
        } else if (m_chained) {
            m_chained = false;
            m_tipped = TinkerUpMatrix(&result.tipPath);
            result.tipped = m_tipped;
        } else if (m_tipped) {
            m_tipped = TinkerUpMatrix(&result.tipPath);
            result.tipped = m_tipped;
        } else {
            result.cycleEnded = true;
            result.gameOver = KeepMatrix();
            if (!result.gameOver) {
                for (int c = 0; c < GROUP; ++c) m_current[c] = fresh(m_next[c].colour, m_next[c].property);
                drawRow(m_next);
                m_fallingIndex = ROWS;
                ++m_redraws;
            }
        }
        return result;
    }
    if (m_closeUp) {
        m_closeUp = false;
        result.kind = STEP_CLOSE_UP;
        ArrangeMatrix();
        return result;
    }
    if (m_wait) {
        m_wait = false;
        result.kind = STEP_WAIT;
    }
    return result;
}

void FallWell::collect(int row, int column, int colour, std::vector<std::pair<int, int>>* group,
                       std::vector<std::vector<bool>>* seen) const {
    if (!inside(row, column, ROWS, COLUMNS) || (*seen)[row][column]) return;
    if (m_well[row][column].empty() || m_well[row][column].colour != colour) return;
    (*seen)[row][column] = true;
    group->push_back({row, column});
    collect(row, column - 1, colour, group, seen);
    collect(row, column + 1, colour, group, seen);
    collect(row - 1, column, colour, group, seen);
    collect(row + 1, column, colour, group, seen);
}

bool FallWell::TraversalMatrix() {
    bool found = false;
    for (int r = ROWS - 1; r >= 0; --r) {
        for (int c = COLUMNS - 1; c >= 0; --c) {
            if (m_well[r][c].empty()) continue;
            std::vector<std::pair<int, int>> group;
            std::vector<std::vector<bool>> seen(ROWS, std::vector<bool>(COLUMNS, false));
            collect(r, c, m_well[r][c].colour, &group, &seen);
            if (group.size() < 3) continue;
            // Marked squares are searched again, so a group of n is scored n times a pass.
            for (const auto& g : group) m_well[g.first][g.second].mark = 1;
            AddScore(static_cast<int>(group.size()));
            found = true;
        }
    }
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            const Square& s = m_well[r][c];
            if (s.empty() || !s.mark || s.property == 0) continue;
            for (int rr = 0; rr < ROWS; ++rr)
                for (int cc = 0; cc < COLUMNS; ++cc) {
                    const bool hit = s.property == 1   ? rr == r
                                     : s.property == 2 ? cc == c
                                                       : std::abs(rr - r) <= 1 && std::abs(cc - c) <= 1;
                    if (hit && !m_well[rr][cc].empty()) m_well[rr][cc].mark = 1;
                }
        }
    }
    return found;
}

int FallWell::DestroyMatrixByFlag() {
    int removed = 0;
    for (auto& row : m_well)
        for (Square& s : row)
            if (!s.empty() && s.mark) {
                s = Square();
                ++removed;
            }
    return removed;
}

void FallWell::ArrangeMatrix() {
    m_examine = true;
    for (int c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            if (!m_well[r][c].empty()) continue;
            for (int above = r + 1; above < ROWS; ++above) {
                if (m_well[above][c].empty()) continue;
                m_well[r][c] = m_well[above][c];
                m_well[above][c] = Square();
                break;
            }
        }
    }
}

int FallWell::firstFree(int column) const {
    for (int r = ROWS - 1; r >= 0; --r)
        if (!m_well[r][column].empty()) return r + 1;
    return 0;
}

bool FallWell::tipTarget(int row, int column, int* targetColumn) const {
    int best = -1;
    int bestFree = ROWS + 1;
    for (int c : {column - 1, column + 1}) {
        if (c < 0 || c >= COLUMNS) continue;
        const int f = firstFree(c);
        if (f < bestFree) {
            bestFree = f;
            best = c;
        }
    }
    if (best < 0 || row <= bestFree) return false;
    *targetColumn = best;
    return true;
}

bool FallWell::TinkerUpMatrix(std::vector<int>* path) {
    m_closeUp = true;
    for (int r = ROWS - 1; r >= 0; --r) {
        for (int c = 0; c < COLUMNS; ++c) {
            if (m_well[r][c].empty()) continue;
            int target = 0;
            if (!tipTarget(r, c, &target)) continue;
            if (path) path->assign(1, m_well[r][c].id);
            int row = r, column = c;
            // One square may tip on across several columns.
            for (int hop = 0; hop < COLUMNS && tipTarget(row, column, &target); ++hop) {
                const int to = firstFree(target);
                m_well[to][target] = m_well[row][column];
                m_well[row][column] = Square();
                row = to;
                column = target;
                if (path) path->push_back(column);
            }
            return true;
        }
    }
    return false;
}

int FallWell::height() const {
    for (int r = 0; r < ROWS; ++r) {
        bool empty = true;
        for (int c = 0; c < COLUMNS; ++c) empty = empty && m_well[r][c].empty();
        if (empty) return r;
    }
    return ROWS;
}

int FallWell::reserveRows() const {
    for (int r = 0; r < RESERVE_ROWS; ++r) {
        bool empty = true;
        for (int c = 0; c < COLUMNS; ++c) empty = empty && m_reserve[r][c].empty();
        if (empty) return r;
    }
    return RESERVE_ROWS;
}

bool FallWell::KeepMatrix() {
    const int H = height();
    const int C = reserveRows();
    if (H < KEEP && C > 0) {
        const int k = std::min(C, KEEP - H);
        for (int r = H - 1; r >= 0; --r)
            for (int c = 0; c < COLUMNS; ++c) {
                m_well[r + k][c] = m_well[r][c];
                m_well[r][c] = Square();
            }
        for (int i = 0; i < k; ++i)
            for (int c = 0; c < COLUMNS; ++c) {
                m_well[k - 1 - i][c] = m_reserve[C - 1 - i][c];
                m_reserve[C - 1 - i][c] = Square();
            }
        m_wait = true;
    } else if (H > KEEP) {
        if (C >= RESERVE_ROWS) {
            m_gameOver = true;
            return true;
        }
        for (int c = 0; c < COLUMNS; ++c) m_reserve[C][c] = m_well[0][c];
        for (int r = 0; r + 1 < ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c) m_well[r][c] = m_well[r + 1][c];
        for (int c = 0; c < COLUMNS; ++c) m_well[ROWS - 1][c] = Square();
    }
    return false;
}

void FallWell::setCell(int row, int column, int colour, int property) {
    if (!inside(row, column, ROWS, COLUMNS)) return;
    m_well[row][column] = colour < 0 ? Square() : fresh(colour, property);
}

void FallWell::setReserveCell(int row, int column, int colour) {
    if (!inside(row, column, RESERVE_ROWS, COLUMNS)) return;
    m_reserve[row][column] = colour < 0 ? Square() : fresh(colour);
}

void FallWell::setCurrent(int column, int colour) {
    if (column < 0 || column >= GROUP || colour < 0 || colour >= COLOURS) return;
    m_current[column] = fresh(colour);
}

int FallWell::AddScore(int n) {
    if (n == 3) m_score += 15;
    else if (n > 3) m_score += 5 * n + 5;
    return m_score;
}

int FallWell::CalcLevel(int count, int) {
    if (count < 0) return 1;
    return std::min(count / 16 + 1, 6);
}
