/*
 * Keeps a colour-linking board as one integer per cell, colour times 3 plus kind, beside a list of
 * cells for each colour's road. A level is filled in first, then solved, since hints and right
 * marks compare roads with the solved paths. During a drag the cell codes change at once, while a
 * crossed road keeps its full list, so it can be restored if the player retreats. Ending the drag
 * trims those lists, settles the new cells and recounts. Hints write into the same codes and
 * lists, one step per call, with their pictures following through a queue.
 */
#include "pathlink/GlimVaneBoard.h"

#include <cstring>

#include "pathlink/GlimVaneLevelFile.h"

// Opposite directions sit two places apart, so (i + 2) % 4 turns a move into the way back: index 3
// is {1, 0} and (3 + 2) % 4 = 1 is {-1, 0}. Reordering the rows breaks that, and also changes
// which path the solver finds first.
const int GlimVaneBoard::kDir[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

namespace {

bool samePlace(const st_star_road& a, int x, int y) { return a.x == x && a.y == y; }

// Once over budget every open search level gives up, so the colour keeps only its star.
struct StepBudget {
    long* steps;
    // Counts the call before testing it, so step 200000 still runs and step 200001 is refused.
    bool spent() { return ++*steps > GlimVaneBoard::SOLVER_STEP_BUDGET; }
};

}  // namespace

// Both calls are needed: the first fills the grids, flags and counts, the second the lists and
// pictures. The plain arrays have no initial values of their own.
GlimVaneBoard::GlimVaneBoard() {
    initMemberValue();
    clearBoard();
}

int GlimVaneBoard::getDirFromTwoPoint(const st_star_pos& a, const st_star_pos& b) {
    for (int i = 0; i < 4; ++i)
        if (a.x + kDir[i][0] == b.x && a.y + kDir[i][1] == b.y) return i;
    return 4;
}

void GlimVaneBoard::initMemberValue() {
    // Runs over MAX_SIDE rather than the current side, so nothing from a larger earlier board
    // survives.
    for (int x = 0; x < MAX_SIDE; ++x)
        for (int y = 0; y < MAX_SIDE; ++y) {
            m_code[x][y] = EMPTY;
            m_solution[x][y] = -1;
            m_visited[x][y] = false;
        }
    for (int c = 0; c < COLOURS; ++c) {
        m_solLen[c] = 0;
        m_recoverNeeded[c] = m_cutThisDrag[c] = m_finished[c] = m_hinted[c] = false;
        m_right[c] = RightMarks();
    }
    m_colourCount = 0;
    m_linked = 0;
    m_cover = 0.f;
    m_gameOver = false;
    m_hintRunning = false;
    m_hintWon = false;
    m_hintColour = -1;
    m_hintStep = 0;
    m_hintQueue.clear();
    m_solverSteps = 0;
    resetDrag();
}

// Leaves the cell codes, solution grid and finished flags alone; those belong to initMemberValue
// and fillFromEntry.
void GlimVaneBoard::clearBoard() {
    for (int c = 0; c < COLOURS; ++c) {
        m_road[c].clear();
        m_sol[c].clear();
        m_cut[c].clear();
        m_right[c] = RightMarks();
    }
    for (int x = 0; x < MAX_SIDE; ++x)
        for (int y = 0; y < MAX_SIDE; ++y) {
            m_starShown[x][y] = false;
            m_plate[x][y] = -1;
            m_segment[x][y] = Segment();
            m_hintBar[x][y] = Segment();
        }
    m_nullPlates = false;
}

// A side outside 1 to 15 changes nothing, so the earlier size and origin stay in force.
void GlimVaneBoard::setSize(int n) {
    if (n < 1 || n > MAX_SIDE) return;
    m_n = n;
    // Five cells is the natural size. With n = 5 the scale is 1, a cell is 136 wide and the pitch
    // 139; with n = 10 a cell is 68 and the pitch 71.
    m_scale = 5.f / static_cast<float>(n);
    const float cell = getCellSize();
    // Centres the row in a width of 720. The + 3 takes back the gap after the last cell, and half
    // a cell moves from the edge to the centre of column 0: for n = 5, (720 - 695 + 3) / 2 + 68 =
    // 82.
    m_originX = (720.f - static_cast<float>(n) * getPitch() + 3.f) / 2.f + cell / 2.f;
    m_originY = 250.f - (136.f - cell) / 2.f;
}

void GlimVaneBoard::setSizeAndOrigin(int n, float originX, float originY) {
    setSize(n);
    m_originX = originX;
    m_originY = originY;
}

// The entry must hold side * side values in both grids, row by row, and solution numbers from 1 to
// COLOURS, because each one indexes m_solLen directly.
void GlimVaneBoard::fillFromEntry(const GlimVaneLevelEntry& entry) {
    setSize(entry.side);
    for (int c = 0; c < COLOURS; ++c) m_solLen[c] = 0;
    for (int y = 0; y < m_n; ++y)
        for (int x = 0; x < m_n; ++x) {
            const size_t k = static_cast<size_t>(y * m_n + x);
            const int star = entry.stars[k];
            // Star numbers start at 1 and colours at 0: star 3 becomes code 6, which is colour 2
            // with kind 0, a star.
            m_code[x][y] = star == 0 ? EMPTY : (star - 1) * 3;
            m_solution[x][y] = entry.solution[k];
            ++m_solLen[entry.solution[k] - 1];
        }
}

// Needs the cells and solution lengths already filled in, as the solver reads both.
void GlimVaneBoard::initGameStar() {
    calTheResultRoad();
    m_nullPlates = true;
    bool counted[COLOURS] = {};
    m_colourCount = 0;
    for (int x = 0; x < m_n; ++x)
        for (int y = 0; y < m_n; ++y) {
            const int c = colourOf(m_code[x][y]);
            if (c < 0) continue;
            // Several stars share a colour, so the colour is counted only at its first star.
            if (!counted[c]) {
                counted[c] = true;
                ++m_colourCount;
            }
            drawStar(x, y);
        }
}

void GlimVaneBoard::cellCentre(int x, int y, float* px, float* py) const {
    *px = m_originX + static_cast<float>(x) * getPitch();
    *py = m_originY + static_cast<float>(y) * getPitch();
}

// Columns and rows differ: a point left or right of the board is pulled to the nearest column,
// while a point too far above or below is refused.
bool GlimVaneBoard::getXYByPos(float px, float py, int* x, int* y) const {
    *x = *y = -1;
    if (m_n <= 0) return false;
    const float cell = getCellSize();
    const float pitch = getPitch();
    // Adding half a cell makes the count start at the cell's edge, since the origin is a cell
    // centre. The gap after a cell counts as part of that cell.
    int cx = static_cast<int>((px - m_originX + cell / 2.f) / pitch);
    if (cx < 0) cx = 0;
    if (cx > m_n - 1) cx = m_n - 1;
    int cy = static_cast<int>((py - m_originY + cell / 2.f) / pitch);
    // Half a cell of tolerance beyond the last row. For n = 5 with origin 250, top is 806, so a
    // point at 900 would compute row 5 but falls in the band 874 to 942 and becomes row 4.
    const float top = m_originY + static_cast<float>(m_n - 1) * pitch;
    if (m_originY - cell <= py && py <= m_originY - cell / 2.f)
        cy = 0;
    else if (top + cell / 2.f <= py && py <= top + cell)
        cy = m_n - 1;
    if (cy < 0 || cy >= m_n) return false;
    *x = cx;
    *y = cy;
    return true;
}

// ---- solver ----

void GlimVaneBoard::calTheResultRoad() {
    // The first star met for a colour, going column by column, starts its path; later stars of
    // that colour are skipped, so the path has one fixed direction.
    bool done[COLOURS] = {};
    m_solverSteps = 0;
    for (int x = 0; x < MAX_SIDE; ++x)
        for (int y = 0; y < MAX_SIDE; ++y) m_visited[x][y] = false;
    for (int c = 0; c < COLOURS; ++c) m_sol[c].clear();
    for (int x = 0; x < m_n; ++x)
        for (int y = 0; y < m_n; ++y) {
            if (!isStar(x, y)) continue;
            const int c = colourOf(m_code[x][y]);
            if (done[c]) continue;
            m_sol[c].push_back({x, y, -1, c});
            m_visited[x][y] = true;
            // The budget is per colour, so one hard colour does not use up the steps of the next.
            // m_solverSteps keeps the highest count.
            m_colourSteps = 0;
            calOneRoad(c);
            if (m_colourSteps > m_solverSteps) m_solverSteps = m_colourSteps;
            done[c] = true;
        }
}

// Depth-first search with backtracking, extending the path in m_sol from its last cell. The caller
// must have pushed and marked the start star. On failure each level removes the cell it added,
// leaving just that star.
bool GlimVaneBoard::calOneRoad(int colour) {
    if (colour < 0 || colour >= COLOURS || m_sol[colour].empty()) return false;
    StepBudget budget{&m_colourSteps};
    if (budget.spent()) return false;
    const st_star_road last = m_sol[colour].back();
    // Reaching a second star ends the branch either way. It counts only if the path used every
    // cell of the colour: with a solution length of 6, a path that arrives after 4 cells is
    // rejected and the search backs up.
    if (m_sol[colour].size() > 1 && isStar(last.x, last.y) && colourOf(m_code[last.x][last.y]) == colour)
        return static_cast<int>(m_sol[colour].size()) == m_solLen[colour];
    for (int i = 0; i < 4; ++i) {
        const int nx = last.x + kDir[i][0];
        const int ny = last.y + kDir[i][1];
        // Solution numbers are colour + 1, so the path stays inside its own colour's area.
        if (!inBoard(nx, ny) || m_solution[nx][ny] != colour + 1 || m_visited[nx][ny]) continue;
        m_visited[nx][ny] = true;
        m_sol[colour].push_back({nx, ny, (i + 2) % 4, colour});
        if (calOneRoad(colour)) return true;
        m_visited[nx][ny] = false;
        m_sol[colour].pop_back();
        // Stops the remaining directions from being tried once the budget is gone; otherwise each
        // open level would still make further calls.
        if (m_colourSteps > SOLVER_STEP_BUDGET) return false;
    }
    return false;
}

// ---- pictures ----

void GlimVaneBoard::drawStar(int x, int y) {
    if (inBoard(x, y)) m_starShown[x][y] = true;
}

// An existing plate is kept, so a cell changing colour must have its old plate removed first.
// drawSegment follows the same rule.
void GlimVaneBoard::drawColorBottom(int x, int y, int colour) {
    if (inBoard(x, y) && m_plate[x][y] < 0) m_plate[x][y] = colour;
}

void GlimVaneBoard::removeColorBottom(int x, int y) {
    if (inBoard(x, y)) m_plate[x][y] = -1;
}

// Finds cells by their code, so it has to run before the road's codes are erased.
void GlimVaneBoard::delAllBottomByColor(int colour) {
    for (int x = 0; x < m_n; ++x)
        for (int y = 0; y < m_n; ++y)
            if (colourOf(m_code[x][y]) == colour) removeColorBottom(x, y);
}

void GlimVaneBoard::drawSegment(int x, int y, int colour, int dir) {
    if (inBoard(x, y) && m_segment[x][y].colour < 0) m_segment[x][y] = Segment{colour, dir};
}

void GlimVaneBoard::removeSegment(int x, int y) {
    if (inBoard(x, y)) m_segment[x][y] = Segment();
}

// ---- roads ----

int GlimVaneBoard::findInRoad(int colour, int x, int y) const {
    const std::vector<st_star_road>& road = m_road[colour];
    for (size_t k = 0; k < road.size(); ++k)
        if (samePlace(road[k], x, y)) return static_cast<int>(k);
    return -1;
}

// Looks from the new cell back to the current one, which is the direction a road step stores.
// Gives 4 when the two are not neighbours, and drawVirtualRoad then refuses the step.
int GlimVaneBoard::getCurMoveDir(int x, int y) const { return getDirFromTwoPoint({x, y}, {m_curX, m_curY}); }

void GlimVaneBoard::drawVirtualRoad(int x, int y, int colour, int dir) {
    std::vector<st_star_road>& road = m_road[colour];
    // The front and back of the road are never added twice.
    if (!road.empty() && (samePlace(road.front(), x, y) || samePlace(road.back(), x, y))) return;
    if (dir < 0 || dir > 3 || !inBoard(x + kDir[dir][0], y + kDir[dir][1])) return;
    // A star keeps its code, otherwise it would be lost from the board when the road is later
    // erased.
    if (!isStar(x, y)) m_code[x][y] = colour * 3 + KIND_DRAWING;
    road.push_back({x, y, dir, colour});
    m_curX = x;
    m_curY = y;
    drawSegment(x, y, colour, dir);
}

// Also moves the current cell, so a caller in the middle of a drag has to set m_curX and m_curY
// again afterwards. A road's first cell, with dir -1, is skipped.
void GlimVaneBoard::drawRealRoad(const st_star_road& step) {
    if (step.dir < 0 || !inBoard(step.x, step.y)) return;
    if (!isStar(step.x, step.y)) m_code[step.x][step.y] = step.colour * 3 + KIND_SETTLED;
    m_curX = step.x;
    m_curY = step.y;
    drawSegment(step.x, step.y, step.colour, step.dir);
}

// The code becomes settled at once, but the segment and plate wait for delayDrawHintBottom; until
// then the cell shows a hint bar. The first cell has no way back, so it gets just its plate.
void GlimVaneBoard::drawHintRoad(const st_star_road& step) {
    if (!inBoard(step.x, step.y)) return;
    if (step.dir < 0) {
        drawColorBottom(step.x, step.y, step.colour);
        return;
    }
    if (!isStar(step.x, step.y)) m_code[step.x][step.y] = step.colour * 3 + KIND_SETTLED;
    m_curX = step.x;
    m_curY = step.y;
    m_hintQueue.push_back(step);
    m_hintBar[step.x][step.y] = Segment{step.colour, step.dir};
}

void GlimVaneBoard::delOneRoad(int x, int y) {
    if (!inBoard(x, y)) return;
    if (!isStar(x, y)) m_code[x][y] = EMPTY;
    removeSegment(x, y);
}

void GlimVaneBoard::delAllRoadByColor(int colour) {
    for (const st_star_road& e : m_road[colour]) delOneRoad(e.x, e.y);
    m_road[colour].clear();
}

// Shortens the road that owns the cell. The dragged colour keeps the touched cell, another colour
// loses it too: touching index 2 of a 5-cell road removes 3 and 4, or 2, 3 and 4. Returns 0 when
// nothing was removed, 1 for the dragged colour and 2 for another.
int GlimVaneBoard::delRoadAfter(int x, int y, bool removePlates) {
    if (!inBoard(x, y)) return 0;
    const int colour = colourOf(m_code[x][y]);
    if (colour < 0 || m_road[colour].empty()) return 0;
    for (bool& f : m_recoverNeeded) f = false;
    const int found = findInRoad(colour, x, y);
    std::vector<st_star_road>& road = m_road[colour];
    size_t start = road.size();
    if (found >= 0) start = static_cast<size_t>(colour == m_curColour ? found + 1 : found);
    bool removed = false;
    while (start < road.size()) {
        const st_star_road e = road[start];
        recoverTheCutVec(e.x, e.y);
        delOneRoad(e.x, e.y);
        if (removePlates) removeColorBottom(e.x, e.y);
        road.erase(road.begin() + static_cast<long>(start));
        removed = true;
    }
    if (!removed) return 0;
    // Restoring waits until all the cells are freed. Done earlier, a restored cell could still
    // carry the old segment, and a later delOneRoad could erase what was just redrawn.
    for (int i = 0; i < COLOURS; ++i)
        if (m_recoverNeeded[i]) recoverRoad(i);
    checkAndSetOneRoadIsFinish(colour);
    return colour == m_curColour ? 1 : 2;
}

// Cuts another colour's road at this cell by clearing codes and segments, but leaves its list
// whole so that recoverRoad can redraw it.
bool GlimVaneBoard::testDelRoad(int x, int y) {
    const int colour = colourOf(m_code[x][y]);
    if (colour < 0) return false;
    std::vector<st_star_road>& road = m_road[colour];
    const int found = findInRoad(colour, x, y);
    if (found < 0) return false;
    bool removed = false;
    for (size_t k = static_cast<size_t>(found); k < road.size(); ++k) {
        // Cells from the previous cut onward were already cleared and may belong to the dragged
        // road now, so they must not be touched. Each later cut therefore lies nearer the road's
        // start.
        if (!m_cut[colour].empty() && samePlace(road[k], m_cut[colour].back().x, m_cut[colour].back().y)) break;
        delOneRoad(road[k].x, road[k].y);
        removed = true;
    }
    if (!removed) return false;
    m_cutThisDrag[colour] = true;
    m_cut[colour].push_back({x, y});
    return true;
}

void GlimVaneBoard::recoverTheCutVec(int x, int y) {
    for (int i = 0; i < COLOURS; ++i) {
        if (!m_cutThisDrag[i] || m_cut[i].empty()) continue;
        for (size_t k = 0; k < m_cut[i].size(); ++k) {
            if (m_cut[i][k].x == x && m_cut[i][k].y == y) {
                m_recoverNeeded[i] = true;
                // Drops this cut and the later ones. With cuts at indexes 4 and then 2, freeing
                // the cell at 2 leaves the cut at 4, and the road comes back up to index 3.
                m_cut[i].resize(k);
                break;
            }
        }
    }
}

// Redraws from the start up to the newest remaining cut, or the whole road if none remains. Cells
// that were never cleared are unaffected, as they are already settled.
void GlimVaneBoard::recoverRoad(int colour) {
    const std::vector<st_star_road>& road = m_road[colour];
    for (const st_star_road& e : road) {
        if (!m_cut[colour].empty() && samePlace(e, m_cut[colour].back().x, m_cut[colour].back().y)) break;
        drawRealRoad(e);
    }
}

// ---- touches ----

void GlimVaneBoard::resetDrag() {
    m_onBoard = false;
    m_touchActive = false;
    m_curX = m_curY = -1;
    m_curColour = -1;
}

// Marks are changed just when their state is wrong, so the stored end cells stay put while the
// road keeps matching.
void GlimVaneBoard::syncRightMarks(int colour) {
    if (colour < 0 || colour >= COLOURS) return;
    const bool same = checkColorIsLinkHint(colour);
    if (same && !m_right[colour].shown)
        setStarHintRight(colour);
    else if (!same && m_right[colour].shown)
        removeStarRight(colour);
}

// A touch that hits no cell, or a cell with nothing to drag, is still claimed, but m_onBoard stays
// false and its moves are ignored until it ends.
GlimVaneBoard::TouchResult GlimVaneBoard::onTouchBegan(float px, float py) {
    if (m_guide && checkIsCantInGuide(px, py)) return TOUCH_REFUSED;
    if (m_hintRunning || m_touchActive || m_gameOver) return TOUCH_REFUSED;
    m_touchActive = true;
    int x, y;
    if (!getXYByPos(px, py, &x, &y)) return TOUCH_CLAIMED;
    const int code = m_code[x][y];
    const int kind = kindOf(code);
    if (kind == KIND_STAR || kind == KIND_SETTLED) {
        const int colour = colourOf(code);
        m_onBoard = true;
        m_curX = x;
        m_curY = y;
        // Must be set before delRoadAfter, which keeps the touched cell only for the current
        // colour.
        m_curColour = colour;
        if (kind == KIND_SETTLED) {
            delRoadAfter(x, y, false);
        } else {
            // Plates go first, while the road still lists its cells. The star's own plate is drawn
            // after, in case it was among those removed.
            for (const st_star_road& e : m_road[colour]) removeColorBottom(e.x, e.y);
            drawColorBottom(x, y, colour);
            delAllRoadByColor(colour);
            m_road[colour].push_back({x, y, -1, colour});
        }
        checkAndSetOneRoadIsFinish(colour);
        if (!m_guide) syncRightMarks(colour);
    }
    for (bool& f : m_cutThisDrag) f = false;
    return TOUCH_CLAIMED;
}

void GlimVaneBoard::onTouchMoved(float px, float py) {
    if (!m_onBoard || m_curColour < 0) return;
    if (m_guide && checkIsCantInGuide(px, py)) return;
    int tx, ty;
    if (!getXYByPos(px, py, &tx, &ty)) return;
    if (tx == m_curX && ty == m_curY) return;
    const int colour = m_curColour;
    std::vector<st_star_road>& road = m_road[colour];
    const int code = m_code[tx][ty];
    const bool ownRoadCell = colourOf(code) == colour && (kindOf(code) == KIND_DRAWING || kindOf(code) == KIND_SETTLED);
    const bool startStar = !road.empty() && samePlace(road.front(), tx, ty);
    // Going back over the dragged road, or to its first star, shortens it to that cell. This works
    // even when the road is finished.
    if (ownRoadCell || startStar) {
        delRoadAfter(tx, ty, false);
        // Set after delRoadAfter, because restoring a cut road moves the current cell elsewhere.
        m_curX = tx;
        m_curY = ty;
        // Exactly one coordinate may differ, so diagonal jumps are ignored and a finished road
        // cannot grow.
        checkAndSetOneRoadIsFinish(colour);
    } else if (!m_finished[colour] && (tx == m_curX) != (ty == m_curY)) {
        const int dx = tx == m_curX ? 0 : (tx > m_curX ? 1 : -1);
        const int dy = ty == m_curY ? 0 : (ty > m_curY ? 1 : -1);
        int x = m_curX + dx;
        int y = m_curY + dy;
        // A fast finger skips cells, so each one in between is walked: from (1,2) to (4,2) the
        // loop visits x = 2, 3 and 4. It stops early at another colour's star, at the road's own
        // first star or once the road is finished.
        while (inBoard(x, y)) {
            const int c = m_code[x][y];
            const bool star = kindOf(c) == KIND_STAR;
            if (star && colourOf(c) != colour) break;
            if (!road.empty() && samePlace(road.front(), x, y)) break;
            if (c == EMPTY || star) {
                drawVirtualRoad(x, y, colour, getCurMoveDir(x, y));
            } else if (colourOf(c) == colour) {
                delRoadAfter(x, y, false);
            } else {
                // The cut must come first: it finds the owner through the cell's code and frees
                // the segment, which drawVirtualRoad then overwrites.
                testDelRoad(x, y);
                drawVirtualRoad(x, y, colour, getCurMoveDir(x, y));
            }
            checkAndSetOneRoadIsFinish(colour);
            m_curX = x;
            m_curY = y;
            if (m_finished[colour] || (x == tx && y == ty)) break;
            x += dx;
            y += dy;
        }
    }
    refreshCoverPercent();
}

// Makes the drag permanent: cuts can no longer be undone. The order matters, since lists are
// trimmed before plates are painted, and finished flags are set before the counts that read them.
GlimVaneBoard::EndResult GlimVaneBoard::onTouchEnded() {
    for (int i = 0; i < COLOURS; ++i) {
        if (!m_cutThisDrag[i]) continue;
        std::vector<st_star_road>& road = m_road[i];
        size_t k = 0;
        while (k < road.size() && colourOf(m_code[road[k].x][road[k].y]) == i) ++k;
        // Clears the old plates before the dragged road paints its own, as drawColorBottom skips a
        // cell that already has one.
        for (size_t j = k; j < road.size(); ++j) removeColorBottom(road[j].x, road[j].y);
        road.resize(k);
    }
    for (auto& cut : m_cut) cut.clear();
    if (m_curColour >= 0) {
        for (const st_star_road& e : m_road[m_curColour]) {
            const int kind = kindOf(m_code[e.x][e.y]);
            if (kind != KIND_STAR && kind != KIND_DRAWING) continue;
            drawColorBottom(e.x, e.y, m_curColour);
            if (kind == KIND_DRAWING) m_code[e.x][e.y] = m_curColour * 3 + KIND_SETTLED;
        }
    }
    for (int c = 0; c < COLOURS; ++c)
        if (m_hinted[c]) syncRightMarks(c);
    for (int x = 0; x < m_n; ++x)
        for (int y = 0; y < m_n; ++y) {
            const int code = m_code[x][y];
            if (code == EMPTY) {
                removeColorBottom(x, y);
            } else if (kindOf(code) == KIND_STAR) {
                const std::vector<st_star_road>& road = m_road[colourOf(code)];
                // A star keeps its plate only as an end of its own road.
                if (road.empty() || (!samePlace(road.front(), x, y) && !samePlace(road.back(), x, y)))
                    removeColorBottom(x, y);
            }
        }
    for (int c = 0; c < m_colourCount && c < COLOURS; ++c) checkAndSetOneRoadIsFinish(c);
    refreshLinkedNum();
    refreshCoverPercent();
    for (bool& f : m_cutThisDrag) f = false;
    resetDrag();
    // A full board gives count / cells = 1 exactly, so the comparison with 100 is reliable.
    EndResult result = m_cover >= 100.f ? END_FULL_COVER : END_NONE;
    if (m_guide) checkIsFinishGuide();
    return result;
}

GlimVaneBoard::EndResult GlimVaneBoard::onTouchCancelled() { return onTouchEnded(); }

// ---- counts ----

bool GlimVaneBoard::checkAndSetOneRoadIsFinish(int colour) {
    if (colour < 0 || colour >= COLOURS) return false;
    const std::vector<st_star_road>& road = m_road[colour];
    // An empty road leaves the stored flag as it was. Otherwise a road is finished when it has at
    // least two cells and both ends are stars; a lone start star is not enough.
    if (road.empty()) return m_finished[colour];
    m_finished[colour] = road.size() >= 2 && isStar(road.front().x, road.front().y) && isStar(road.back().x, road.back().y);
    return m_finished[colour];
}

void GlimVaneBoard::refreshLinkedNum() {
    m_linked = 0;
    for (bool f : m_finished) m_linked += f ? 1 : 0;
}

void GlimVaneBoard::refreshCoverPercent() {
    if (m_n <= 0) {
        m_cover = 0.f;
        return;
    }
    int count = 0;
    for (int c = 0; c < COLOURS; ++c) {
        const std::vector<st_star_road>& road = m_road[c];
        for (size_t k = 0; k < road.size(); ++k) {
            const st_star_road& e = road[k];
            // A cut road still lists cells it lost, so a cell counts only for the colour in its
            // code and is not counted twice.
            if (!inBoard(e.x, e.y) || colourOf(m_code[e.x][e.y]) != c) continue;
            // The end star of a cut road keeps its code although the road no longer reaches it, so
            // it is left out while cuts are pending.
            if (k + 1 == road.size() && isStar(e.x, e.y) && !m_cut[c].empty()) continue;
            ++count;
        }
    }
    // On a 5 by 5 board, 20 covered cells give 80.
    m_cover = static_cast<float>(count) / static_cast<float>(m_n * m_n) * 100.f;
}

// The player may start from either star, so the road is compared in both directions at once. Two
// empty paths match, which makes hintOnce pass over colours that have no stars.
bool GlimVaneBoard::sameAsSolution(int colour) const {
    const std::vector<st_star_road>& road = m_road[colour];
    const std::vector<st_star_road>& sol = m_sol[colour];
    if (road.size() != sol.size()) return false;
    bool forward = true;
    bool backward = true;
    const size_t n = road.size();
    for (size_t k = 0; k < n && (forward || backward); ++k) {
        forward = forward && samePlace(road[k], sol[k].x, sol[k].y);
        backward = backward && samePlace(road[k], sol[n - 1 - k].x, sol[n - 1 - k].y);
    }
    return forward || backward;
}

bool GlimVaneBoard::checkColorIsLinkHint(int colour) const {
    return colour >= 0 && colour < COLOURS && sameAsSolution(colour);
}

void GlimVaneBoard::setStarHintRight(int colour) {
    if (colour < 0 || colour >= COLOURS) return;
    RightMarks& marks = m_right[colour];
    marks.shown = true;
    if (!m_road[colour].empty()) {
        marks.first = {m_road[colour].front().x, m_road[colour].front().y};
        marks.last = {m_road[colour].back().x, m_road[colour].back().y};
    }
}

void GlimVaneBoard::removeStarRight(int colour) {
    if (colour >= 0 && colour < COLOURS) m_right[colour] = RightMarks();
}

// ---- hint ----

bool GlimVaneBoard::hintOnce() {
    if (m_hintRunning) return false;
    int colour = -1;
    // Takes the lowest colour that was neither hinted before nor already laid as in the solution.
    for (int c = 0; c < COLOURS && colour < 0; ++c)
        if (!m_hinted[c] && !sameAsSolution(c)) colour = c;
    if (colour < 0) return false;
    m_hintRunning = true;
    m_hintWon = false;
    m_hinted[colour] = true;
    // Plates before roads: once the road is erased, its cells no longer carry the colour that the
    // plate search looks for.
    delAllBottomByColor(colour);
    delAllRoadByColor(colour);
    m_hintColour = colour;
    m_hintStep = 0;
    return true;
}

// A path of 3 cells returns true, true, then false; the last cell and the closing counts happen in
// the same call.
bool GlimVaneBoard::delayHintDrawRoad() {
    if (m_hintColour < 0) return false;
    const std::vector<st_star_road>& sol = m_sol[m_hintColour];
    if (m_hintStep < static_cast<int>(sol.size())) {
        const st_star_road e = sol[static_cast<size_t>(m_hintStep)];
        const int other = colourOf(m_code[e.x][e.y]);
        // Another colour's road is cut back before the hint takes the cell, because its owner is
        // found through the code that drawHintRoad overwrites.
        if (other >= 0 && other != m_hintColour) delRoadAfter(e.x, e.y, true);
        m_road[m_hintColour].push_back(e);
        drawHintRoad(e);
        ++m_hintStep;
        if (m_hintStep < static_cast<int>(sol.size())) return true;
    }
    finishHint();
    return false;
}

// Touches stay refused after this, until delaySetHintFinish clears the running flag.
void GlimVaneBoard::finishHint() {
    setStarHintRight(m_hintColour);
    for (int c = 0; c < COLOURS; ++c) checkAndSetOneRoadIsFinish(c);
    refreshLinkedNum();
    refreshCoverPercent();
    // Coverage alone is not enough: the number of linked colours must also equal the colours on
    // the board.
    m_hintWon = m_cover >= 100.f && m_linked == m_colourCount;
}

// Moves one step from the queue into m_delayed for delayDrawHintBottom to show. Calling it twice
// in a row would replace the first step before it is drawn.
void GlimVaneBoard::setHintDelayRoad() {
    if (m_hintQueue.empty()) return;
    m_delayed = m_hintQueue.front();
    m_hintQueue.pop_front();
}

void GlimVaneBoard::delayDrawHintBottom() {
    if (!inBoard(m_delayed.x, m_delayed.y)) return;
    drawRealRoad(m_delayed);
    m_hintBar[m_delayed.x][m_delayed.y] = Segment();
    drawColorBottom(m_delayed.x, m_delayed.y, m_delayed.colour);
    // The off-board position marks the slot as empty, so a repeated call does nothing.
    m_delayed = {-1, -1, -1, -1};
}

// ---- guide ----

bool GlimVaneBoard::checkIsCantInGuide(float px, float py) const {
    // Steps 0, 1 and 2 limit touches to solution numbers 1, 2 and 3; from step 3 on the whole
    // board is free.
    if (m_guideStep > 2) return false;
    int x, y;
    if (!getXYByPos(px, py, &x, &y)) return true;
    return m_solution[x][y] != m_guideStep + 1;
}

bool GlimVaneBoard::checkIsFinishGuide() {
    // The step number doubles as the colour index, so step 1 waits for colour 1 to be finished.
    if (m_guideStep < 0 || m_guideStep >= COLOURS || !m_finished[m_guideStep]) return false;
    ++m_guideStep;
    return true;
}

// ---- state ----

int GlimVaneBoard::getCell(int x, int y) const { return inBoard(x, y) ? m_code[x][y] : EMPTY; }
int GlimVaneBoard::getSolution(int x, int y) const { return inBoard(x, y) ? m_solution[x][y] : -1; }
// Counts the colour's cells in the solution grid, which can exceed the stored path when the solver
// found none.
int GlimVaneBoard::getSolutionLength(int colour) const {
    return colour >= 0 && colour < COLOURS ? m_solLen[colour] : 0;
}
bool GlimVaneBoard::hasStarPicture(int x, int y) const { return inBoard(x, y) && m_starShown[x][y]; }
int GlimVaneBoard::getPlate(int x, int y) const { return inBoard(x, y) ? m_plate[x][y] : -1; }
GlimVaneBoard::Segment GlimVaneBoard::getSegment(int x, int y) const {
    return inBoard(x, y) ? m_segment[x][y] : Segment();
}
GlimVaneBoard::Segment GlimVaneBoard::getHintBar(int x, int y) const {
    return inBoard(x, y) ? m_hintBar[x][y] : Segment();
}
