/*
 * Runs the rules of the falling-piece well without drawing anything. Each update call counts a
 * frame, repeats a held move and, when the drop interval is reached, lowers the piece, lands it or
 * ends the game. Landing writes the piece into the grid, clears and scores full rows, starts the
 * waiting piece and draws another. What a display should react to collects in m_events until
 * takeEvents fetches it. Updating is switched on by newGame and fromRecord and off by gameOver.
 */
#include "blocks/tetromino/TetrisWell.h"

#include <cstring>

#include "blocks/common/GameSetMode.h"
#include "blocks/common/Myshape.h"
#include "blocks/tetromino/TetrisSaveFile.h"
#include "common/PUB_Random.h"

TetrisWell::TetrisWell(std::function<long()> random) : m_random(std::move(random)) {
    // An empty function falls back to PUB_Rand; a caller can pass its own source to get a fixed
    // order of pieces.
    if (!m_random) m_random = [] { return PUB_Rand(); };
    for (const GAME_SET_SHAPE& pair : GAME_SET_MODE_TETRIS.shapes) {
        // A shape id below 1 ends the table; shapeForDraw stops at the same entry, so the sum and
        // the draw cover the same shapes.
        if (pair.shapeId < 1) break;
        m_totalWeight += pair.weight;
    }
}

// Returns -1 outside the well, which no empty cell (0) can be mistaken for.
int TetrisWell::getCell(int row, int column) const {
    if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) return -1;
    return m_grid[row][column];
}

TetrisWell::Events TetrisWell::takeEvents() {
    Events out = std::move(m_events);
    // Moving from the events leaves plain flags and numbers as they were, so they are reset here
    // or the next call would report them again.
    m_events = Events();
    return out;
}

// A cell above the well is skipped before its column is looked at. A piece still partly above
// could thus pass with a column outside, which is why the sideways moves and the rotation test or
// clamp x themselves.
bool TetrisWell::fits(const Piece& piece, int x, int y) const {
    for (int r = 0; r < PIECE; ++r)
        for (int c = 0; c < PIECE; ++c) {
            if (!piece.cells[r][c]) continue;
            const int row = y + r;
            const int column = x + c;
            if (row >= ROWS) continue;  // above the well nothing collides
            if (row < 0 || column < 0 || column >= COLUMNS) return false;
            if (m_grid[row][column]) return false;
        }
    return true;
}

bool TetrisWell::restsOnSomething() const { return m_y == 0 || !fits(m_current, m_x, m_y - 1); }

void TetrisWell::setGameLevel(int level) {
    if (level < 1) level = 1;
    if (level > 10) level = 10;
    m_level = level;
    // Level 1 drops every 43 frames, level 10 every 7.
    m_dropInterval = 47 - 4 * level;
    // Holds the key repeat to at most half the drop interval: at level 8 it is 15 / 2 = 7, at
    // level 10 it is 3. It only ever lowers the value, so newGame and fromRecord set it back to 8
    // before calling this.
    if (m_dropInterval / 2 < m_repeatInterval) m_repeatInterval = m_dropInterval / 2;
}

// Picks by running sum: with weights 3 and 2, r from 0 to 2 gives the first shape, 3 and 4 the
// second. An r at or above the total gives 0.
int TetrisWell::shapeForDraw(int r) const {
    int sum = 0;
    for (const GAME_SET_SHAPE& pair : GAME_SET_MODE_TETRIS.shapes) {
        if (pair.shapeId < 1) break;
        sum += pair.weight;
        if (sum > r) return pair.shapeId;
    }
    return 0;
}

// Draws the waiting piece, and does nothing while one is still waiting, so MoveStartRun has to
// take it first.
void TetrisWell::MoveCreateGroup() {
    if (!m_next.empty() || m_totalWeight <= 0) return;
    const int id = shapeForDraw(static_cast<int>(m_random() % m_totalWeight));
    const MYSHAPE_INFO* shape = MyshapeRow(id);
    if (!shape) return;
    m_next = Piece();
    int maxRow = 0;
    int maxColumn = 0;
    // Each cell takes three characters, a row digit, one skipped character and a column digit,
    // with an optional comma after it. Digits outside the 4 by 4 matrix are ignored.
    for (const char* p = shape->cells; *p;) {
        const int row = *p - '0';
        const int column = p[2] - '0';
        if (row >= 0 && row < PIECE && column >= 0 && column < PIECE) {
            m_next.cells[row][column] = static_cast<int8_t>(shape->color);
            if (row > maxRow) maxRow = row;
            if (column > maxColumn) maxColumn = column;
        }
        p += 3;
        if (*p == ',') ++p;
    }
    m_next.width = maxColumn + 1;
    m_next.height = maxRow + 1;
    changed();
    m_events.saveDue = true;
}

void TetrisWell::MoveStartRun() {
    if (m_state == STATE_RUNNING || m_next.empty()) return;
    // Centres by whole columns: a piece 3 wide starts at 5 - 1 = 4, one 4 wide at 3. Its bottom
    // row enters at row 19 and the rest stands above the well.
    m_x = COLUMNS / 2 - m_next.width / 2;
    m_y = ROWS - 1;
    m_current = m_next;
    // Emptying the waiting piece is what lets the next MoveCreateGroup draw.
    m_next = Piece();
    m_state = STATE_RUNNING;
    changed();
}

// Writes the piece into the grid cell by cell, dropping cells above the well, then clears piece
// and position. The landed state matters as well: MoveStartRun refuses to start while one is
// running.
void TetrisWell::MoveStopRun() {
    for (int r = 0; r < PIECE; ++r)
        for (int c = 0; c < PIECE; ++c) {
            const int row = m_y + r;
            const int column = m_x + c;
            if (m_current.cells[r][c] && row >= 0 && row < ROWS && column >= 0 && column < COLUMNS)
                m_grid[row][column] = m_current.cells[r][c];
        }
    m_current = Piece();
    m_x = 0;
    m_y = 0;
    m_state = STATE_LANDED;
    changed();
}

void TetrisWell::popRowAddPoint(int fromRow, int toRow) {
    int k = 0;
    // Kept before toRow is clamped and lowered, so the event reports the range as the caller gave
    // it.
    const int lastRow = toRow;
    int row = fromRow < 0 ? 0 : fromRow;
    if (toRow > ROWS - 1) toRow = ROWS - 1;
    while (row <= toRow) {
        bool full = true;
        for (int c = 0; c < COLUMNS; ++c)
            if (!m_grid[row][c]) full = false;
        if (!full) {
            ++row;
            continue;
        }
        // The row number is the one at the moment of this clear: if rows 0 and 1 are both full, 0
        // is reported twice, since the second has moved down by then.
        m_events.clearedRows.push_back({row});
        // Rows above move down by one and the top row is emptied. The row index stays, because
        // another row now lies there, and toRow shrinks as the range has lost one.
        for (int r = row; r < ROWS - 1; ++r) std::memcpy(m_grid[r], m_grid[r + 1], COLUMNS);
        std::memset(m_grid[ROWS - 1], 0, COLUMNS);
        ++k;
        --toRow;
    }
    if (k > 0) changed();
    m_lines += k;
    // Runs at each landing, even without a clear: 19 lines in all are level 1, 20 are level 2, and
    // from 180 on it is level 10.
    setGameLevel(m_lines / 20 + 1);
    // Clearing more at once pays more: 1, 2, 3 and 4 rows give 20, 50, 90 and 140. No rows give 0.
    const int points = k * ((k - 1) * 5 + 20);
    m_score += points;
    if (m_score > m_best) {
        m_best = m_score;
        m_newRecord = true;
        m_events.bestChanged = true;
    }
    if (k > 0) {
        m_events.points = points;
        m_events.pointsFrom = fromRow;
        m_events.pointsTo = lastRow;
    }
}

void TetrisWell::MoveLeft(int n) {
    if (m_state != STATE_RUNNING) return;
    // Only the target place is tested, not the columns on the way; the calls here move by 1.
    const int x = m_x - n;
    if (x < 0 || !fits(m_current, x, m_y)) return;
    m_x = x;
    changed();
}

void TetrisWell::MoveRight(int n) {
    if (m_state != STATE_RUNNING) return;
    const int x = m_x + n;
    if (x + m_current.width > COLUMNS || !fits(m_current, x, m_y)) return;
    m_x = x;
    changed();
}

// Lowers the piece without testing for a collision, so the caller must have checked the row below,
// as update does.
void TetrisWell::MoveDown(int n) {
    if (m_state != STATE_RUNNING) return;
    m_y -= n;
    changed();
    // The counter is this high only during a fast drop, so a piece that comes to rest at normal
    // speed does not shake.
    if (m_frameCounter > m_dropInterval + 5 && restsOnSomething()) m_events.shake = true;
}

void TetrisWell::MoveRorate() {
    if (m_state != STATE_RUNNING) return;
    const int w = m_current.width;
    const int h = m_current.height;
    Piece turned;
    turned.width = h;
    turned.height = w;
    // A quarter turn clockwise: with row 0 at the bottom, the leftmost column becomes the top row.
    // A bar 4 wide and 1 high becomes 1 wide and 4 high.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) turned.cells[w - 1 - c][r] = m_current.cells[r][c];
    // Keeps the piece about its middle: the lying bar at x 3 stands up at 3 + 2 - 0 = 5 and turns
    // back to 5 + 0 - 2 = 3. At a wall it is pushed inside; if it still collides, nothing turns.
    int x = m_x + w / 2 - h / 2;
    if (x < 0) x = 0;
    if (x + h > COLUMNS) x = COLUMNS - h;
    if (!fits(turned, x, m_y)) return;
    m_current = turned;
    m_x = x;
    changed();
}

// The row where the piece would come to rest if dropped straight down from where it is; the state
// is not changed.
int TetrisWell::shadowRow() const {
    int y = m_y;
    while (y > 0 && fits(m_current, m_x, y - 1)) --y;
    return y;
}

void TetrisWell::land() {
    // Taken first because MoveStopRun clears both. The order after it counts too: rows are cleared
    // before the next piece starts, and the waiting place must be emptied before a new shape can
    // be drawn.
    const int y = m_y;
    const int height = m_current.height;
    MoveStopRun();
    popRowAddPoint(y, y + height);
    MoveStartRun();
    MoveCreateGroup();
}

void TetrisWell::gameOver() {
    m_state = STATE_OVER;
    m_updating = false;
    m_held = ACTION_NONE;
    m_fastDrop = false;
    m_events.gameOver = true;
}

void TetrisWell::update() {
    if (!m_updating) return;
    ++m_frameCounter;
    if (m_held != ACTION_NONE) {
        ++m_repeatCounter;
        // With an interval of 8 the first repeat comes on the 9th frame of holding. Setting the
        // counter back to 6 rather than 0 makes later repeats come every 3 frames.
        if (m_repeatCounter > m_repeatInterval) {
            if (m_held == ACTION_LEFT) MoveLeft(1);
            else if (m_held == ACTION_RIGHT) MoveRight(1);
            else if (m_held == ACTION_ROTATE) MoveRorate();
            m_repeatCounter = m_repeatInterval - 2;
        }
    }
    if (m_frameCounter < m_dropInterval) return;
    // A normal tick starts the count again. During a fast drop the counter stays above this limit,
    // so it is not reset and each following frame reaches the drop code below.
    if (m_frameCounter <= m_dropInterval + 4) m_frameCounter = 0;
    if (m_state != STATE_RUNNING) return;
    if (m_y == 0) {
        land();
        m_frameCounter = 0;
    } else if (!fits(m_current, m_x, m_y - 1)) {
        m_frameCounter = 0;
        // A resting piece must leave the top row free: with height 2 it lands at y 17 (19 < 20),
        // but at 18 the game ends and the piece is not written into the grid.
        if (m_y + m_current.height < ROWS) land();
        else gameOver();
    } else {
        MoveDown(1);
        // Ends a fast drop after the button is let go: this frame still lowers the piece one row,
        // then normal counting begins again.
        if (m_frameCounter > m_dropInterval + 9 && !m_fastDrop) m_frameCounter = 0;
    }
}

void TetrisWell::newGame() {
    m_lines = 0;
    m_score = 0;
    m_level = 1;
    // Set before setGameLevel, which can lower the interval but not raise it. The best score is
    // not reset here.
    m_repeatInterval = 8;
    setGameLevel(1);
    m_newRecord = false;
    std::memset(m_grid, 0, sizeof(m_grid));
    m_current = Piece();
    m_next = Piece();
    m_x = 0;
    m_y = 0;
    m_held = ACTION_NONE;
    m_fastDrop = false;
    m_frameCounter = 0;
    m_repeatCounter = 0;
    // A new game may start from a running one (a test, or a replay with no pause between).
    m_state = STATE_NONE;
    // The first draw becomes the falling piece, the second the waiting one.
    MoveCreateGroup();
    MoveStartRun();
    MoveCreateGroup();
    m_updating = true;
    changed();
}

void TetrisWell::pressButton(int tag) {
    switch (tag) {
    case ACTION_ROTATE:
        MoveRorate();
        break;
    case ACTION_RIGHT:
        MoveRight(1);
        m_held = ACTION_RIGHT;
        break;
    case ACTION_LEFT:
        MoveLeft(1);
        m_held = ACTION_LEFT;
        break;
    case ACTION_DOWN:
        // Puts the counter beyond the interval so that update drops a row on each frame: at 43 it
        // is set to 53 and counts on from there until the piece lands or the button is let go.
        m_frameCounter = m_dropInterval + 10;
        m_fastDrop = true;
        break;
    default:
        break;
    }
}

void TetrisWell::leaveButton(int tag) {
    // Leaving one side button stops the repeat only if that direction is the one held, so a
    // direction pressed since then goes on.
    if ((tag == ACTION_RIGHT || tag == ACTION_LEFT) && m_held == tag) m_held = ACTION_NONE;
    if (tag == ACTION_DOWN && m_frameCounter > m_dropInterval + 9) m_fastDrop = false;
}

// Unlike leaveButton, this clears the held action whichever one it is, and restarts the repeat
// count so that the next hold waits its full time.
void TetrisWell::releaseButton(int tag) {
    m_repeatCounter = 0;
    if (tag >= ACTION_ROTATE && tag <= ACTION_LEFT) m_held = ACTION_NONE;
    if (tag == ACTION_DOWN) m_fastDrop = false;
}

// Piece widths and heights are not stored; fromRecord measures them again from the cells.
void TetrisWell::toRecord(TetrisSaveRecord* r) const {
    std::memcpy(r->grid, m_grid, sizeof(m_grid));
    r->x = m_x;
    r->y = m_y;
    std::memcpy(r->current, m_current.cells, sizeof(r->current));
    std::memcpy(r->next, m_next.cells, sizeof(r->next));
    r->lines = m_lines;
    r->score = m_score;
    r->level = m_level;
}

// Negative cells become empty and high values fold onto the colours, but the piece's position is
// taken as it stands, so the record should have passed TetrisSaveIsPlayable.
void TetrisWell::fromRecord(const TetrisSaveRecord& r) {
    for (int row = 0; row < ROWS; ++row)
        for (int c = 0; c < COLUMNS; ++c) {
            const int v = r.grid[row][c];
            m_grid[row][c] = static_cast<int8_t>(v >= 1 ? TetrisSaveCellColor(v) : 0);
        }
    auto piece = [](const int8_t cells[PIECE][PIECE]) {
        Piece p;
        for (int row = 0; row < PIECE; ++row)
            for (int c = 0; c < PIECE; ++c) {
                const int v = cells[row][c];
                p.cells[row][c] = static_cast<int8_t>(v >= 1 ? TetrisSaveCellColor(v) : 0);
            }
        TetrisSavePieceSize(p.cells, &p.width, &p.height);
        return p;
    };
    m_x = r.x;
    m_y = r.y;
    m_current = piece(r.current);
    m_next = piece(r.next);
    m_lines = r.lines;
    m_score = r.score;
    m_repeatInterval = 8;
    setGameLevel(r.level);
    m_newRecord = false;
    m_held = ACTION_NONE;
    m_fastDrop = false;
    m_frameCounter = 0;
    m_repeatCounter = 0;
    // In this state update counts frames but moves nothing, so a resumed game waits until the
    // state becomes running.
    m_state = STATE_PAUSED;
    m_updating = true;
    changed();
}
