/*
 * Holds the rules of the capsule game on a grid of piece ids, where row 0 is the floor and rows
 * grow upwards. Settled capsules and viruses live in m_pieces and the grid, while the falling
 * capsule stays outside both until it lands. update() steps through slots: fall, look for runs,
 * remove them, let loose pieces drop, look again, and bring in the next capsule once no run is
 * left. Removal and drops wait for the caller's animations, and results are gathered in m_events
 * until takeEvents() collects them.
 */
#include "blocks/capsule/MarioBottle.h"

#include <algorithm>
#include <cstring>

#include "blocks/capsule/MarioSaveFile.h"
#include "common/PUB_Random.h"
#include "engine/Log.h"

namespace {

// Seconds the fall timer must exceed before the capsule drops a row by itself; CalcSpeedByHurdle
// clamps its index to these six entries.
const float kSpeedSeconds[6] = {0.65f, 0.60f, 0.55f, 0.50f, 0.45f, 0.42f};

}  // namespace

int MarioBottle::Piece::cellCount() const {
    int n = 0;
    for (const auto& row : cells)
        for (const Cell& c : row) n += c.used;
    return n;
}

// A supplied source must count both bounds in, since columns are drawn from 0 to COLUMNS - 1. It
// must also vary, because CreateVirusByCount draws again until it hits a free place.
MarioBottle::MarioBottle(std::function<int(int, int)> random) : m_random(std::move(random)) {
    if (!m_random) m_random = [](int lo, int hi) { return PUB_GetRandWithRange(lo, hi); };
}

// The slope changes by range: hurdles 1 and 2 give 3 and 5 viruses, 3 gives 10, 6 gives 25, 7
// gives 33, 10 gives 57, 11 gives 60 and 15 gives 98.
int MarioBottle::CalcVirusCountByHurdle(int h) {
    if (h <= 2) return 2 * h + 1;
    if (h <= 6) return 5 * h - 5;
    if (h <= 10) return 8 * h - 23;
    if (h <= 14) return 10 * h - 50;
    return 13 * h - 97;
}

int MarioBottle::CalcRewardByHurdle(int h) { return CalcVirusCountByHurdle(h + 6); }

// Integer division raises the speed every second hurdle: 1 gives index 0 (0.65 s), 2 and 3 give 1
// (0.60 s), and from 10 on it stays at 5 (0.42 s).
int MarioBottle::CalcSpeedByHurdle(int h) { return std::max(0, std::min(h / 2, 5)); }

float MarioBottle::SpeedSeconds(int h) { return kSpeedSeconds[CalcSpeedByHurdle(h)]; }

// A stored number outside 1 to LAST_HURDLE falls back to the first hurdle.
int MarioBottle::PlayableHurdle(int stored) { return stored >= 1 && stored <= LAST_HURDLE ? stored : 1; }

void MarioBottle::cellPlace(const Piece& piece, int r, int c, int* row, int* column) {
    *row = piece.row + r;
    *column = piece.column + c;
}

MarioBottle::Events MarioBottle::takeEvents() {
    Events out = std::move(m_events);
    // A move leaves plain flags and the points as they were, so a fresh value is assigned;
    // otherwise the same events would be delivered again.
    m_events = Events();
    return out;
}

// Stock, hurdle, pending events and the running and blocked flags are left alone; winHurdle relies
// on this when it adds the reward before clearing. A 0 in the grid means empty, so no piece may
// have id 0.
void MarioBottle::clear() {
    std::memset(m_grid, 0, sizeof(m_grid));
    m_pieces.clear();
    m_hasFalling = false;
    m_hasNext = false;
    m_fallingHidden = false;
    m_removal.clear();
    m_slot = SLOT_NONE;
    m_runsFound = false;
    m_fallTimer = 0.f;
    std::memset(m_touch, 0, sizeof(m_touch));
    changed();
}

// Side walls and floor count as filled, but the space above the top is open, which lets a capsule
// enter and stick out there. CheckXY is stricter and accepts only free places inside the bottle.
bool MarioBottle::occupied(int row, int column) const {
    if (column < 0 || column >= COLUMNS || row < 0) return true;
    if (row >= ROWS) return false;
    return m_grid[row][column] != 0;
}

bool MarioBottle::CheckXY(int row, int column) const {
    return row >= 0 && row < ROWS && column >= 0 && column < COLUMNS && m_grid[row][column] == 0;
}

const MarioBottle::Piece* MarioBottle::pieceAt(int row, int column) const {
    if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS || !m_grid[row][column]) return nullptr;
    auto it = m_pieces.find(m_grid[row][column]);
    return it == m_pieces.end() ? nullptr : &it->second;
}

// The grid knows only the piece, so the place is turned back into an index of the piece's 2x2
// matrix. A cell marked by TravalBroad already reads as null here, although its piece still holds
// it.
const MarioBottle::Cell* MarioBottle::cellAt(int row, int column) const {
    const Piece* p = pieceAt(row, column);
    if (!p) return nullptr;
    const int r = row - p->row;
    const int c = column - p->column;
    if (r < 0 || r > 1 || c < 0 || c > 1 || !p->cells[r][c].used) return nullptr;
    return &p->cells[r][c];
}

int MarioBottle::virusCount() const {
    int n = 0;
    for (const auto& entry : m_pieces) n += entry.second.virus;
    return n;
}

// Cells above the top are skipped, so a piece can be settled with only part of it in the grid.
// Nothing is checked for being free: an id already there is overwritten.
void MarioBottle::enter(const Piece& piece) {
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            if (!piece.cells[r][c].used) continue;
            int row, column;
            cellPlace(piece, r, c, &row, &column);
            if (row >= 0 && row < ROWS && column >= 0 && column < COLUMNS) m_grid[row][column] = piece.id;
        }
}

void MarioBottle::leave(const Piece& piece) {
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            if (m_grid[r][c] == piece.id) m_grid[r][c] = 0;
}

void MarioBottle::addVirus(int row, int column, int colour) {
    Piece p;
    p.id = newId();
    p.virus = true;
    p.row = row;
    p.column = column;
    Cell& cell = p.cells[0][0];
    cell.used = true;
    cell.id = newId();
    cell.kind = KIND_VIRUS;
    cell.colour = colour;
    m_pieces[p.id] = p;
    enter(p);
    changed();
}

// Part 1 and part 2 tell the two halves apart when Trans turns the capsule; RemoveNodeVct sets
// part 0 on a half that has lost its partner.
MarioBottle::Piece MarioBottle::makeCapsule(int colourA, int colourB) {
    Piece p;
    p.id = newId();
    p.row = ENTRY_ROW;
    p.column = ENTRY_COLUMN;
    p.cells[0][0] = {true, newId(), KIND_HALF, colourA, 1};
    p.cells[0][1] = {true, newId(), KIND_HALF, colourB, 2};
    return p;
}

void MarioBottle::addCapsuleCells(int row, int column, int colourA, int colourB) {
    Piece p = makeCapsule(colourA, colourB);
    p.row = row;
    p.column = column;
    m_pieces[p.id] = p;
    enter(p);
    changed();
}

// The halves are picked out by part and put back by state. State 0 has a left of b, 1 has a below
// b, 2 has b left of a, and 3 has b below a. Upright states use matrix column 1, so an upright
// capsule in board column 0 has piece column -1.
void MarioBottle::Trans(Piece& p) {
    Cell a, b;
    for (auto& row : p.cells)
        for (Cell& c : row) {
            if (!c.used) continue;
            if (c.part == 2) b = c;
            else a = c;
            c = Cell();
        }
    p.state = (p.state + 1) % 4;
    switch (p.state) {
    case 0: p.cells[0][0] = a; p.cells[0][1] = b; break;
    case 1: p.cells[0][1] = a; p.cells[1][1] = b; break;
    case 2: p.cells[0][0] = b; p.cells[0][1] = a; break;
    default: p.cells[0][1] = b; p.cells[1][1] = a; break;
    }
}

// Viruses go into rows 0 to hurdle + 3, at most row 17: hurdle 1 uses rows 0 to 4. Capping the
// count by the free places there keeps the drawing loop below from searching a full area for ever.
void MarioBottle::CreateVirusByCount(int hurdle, int count) {
    const int top = std::min(hurdle + 3, 17);
    int free = 0;
    for (int r = 0; r <= top; ++r)
        for (int c = 0; c < COLUMNS; ++c) free += m_grid[r][c] == 0;
    count = std::min(count, free);
    for (int i = 0; i < count; ++i) {
        int row, column;
        do {
            row = m_random(0, top);
            column = m_random(0, COLUMNS - 1);
        } while (!CheckXY(row, column));
        addVirus(row, column, m_random(0, 2));
    }
    while (IsRight()) engine::log("same color exisit!");
}

// Walks back to the start of the run before counting forward, so each cell of a run reports the
// whole run and its full length. An empty place gives 0.
int MarioBottle::runLength(int row, int column, int dr, int dc, std::vector<std::pair<int, int>>* cells) const {
    const Cell* start = cellAt(row, column);
    if (!start) return 0;
    const int colour = start->colour;
    int r0 = row, c0 = column;
    while (true) {
        const Cell* c = cellAt(r0 - dr, c0 - dc);
        if (!c || c->colour != colour) break;
        r0 -= dr;
        c0 -= dc;
    }
    int n = 0;
    for (int r = r0, c = c0;; r += dr, c += dc) {
        const Cell* cell = cellAt(r, c);
        if (!cell || cell->colour != colour) break;
        if (cells) cells->push_back({r, c});
        ++n;
    }
    return n;
}

// Returns true when viruses were recoloured, so false is the finished state. A drawn colour can
// keep the run or complete another one, which is why CreateVirusByCount repeats whole passes.
bool MarioBottle::IsRight() {
    bool change = false;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            for (auto dir : {std::make_pair(0, 1), std::make_pair(1, 0)}) {
                std::vector<std::pair<int, int>> run;
                if (runLength(r, c, dir.first, dir.second, &run) < 4) continue;
                for (const auto& place : run) {
                    auto it = m_pieces.find(m_grid[place.first][place.second]);
                    if (it == m_pieces.end() || !it->second.virus) continue;
                    it->second.cells[0][0].colour = m_random(0, 2);
                    // Only viruses take a new colour: a run of capsule halves is no change.
                    change = true;
                }
            }
    if (change) changed();
    return change;
}

// The piece must not be in the grid when tested: an upright capsule's upper half would find its
// own lower half beneath it and never fall. The falling capsule is kept out anyway, and
// ArrangeBroadBy takes each piece out first.
bool MarioBottle::IsDrugDown(const Piece* p) const {
    if (!p || p->row < 0) return false;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            if (!p->cells[r][c].used) continue;
            int row, column;
            cellPlace(*p, r, c, &row, &column);
            if (row == 0) return false;
            if (row <= ROWS && occupied(row - 1, column)) return false;
        }
    return true;
}

bool MarioBottle::IsDrugLeft(const Piece* p) const {
    if (!p) return false;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            if (!p->cells[r][c].used) continue;
            int row, column;
            cellPlace(*p, r, c, &row, &column);
            if (column == 0) return false;
            // Above the top there is no grid to collide with, so only the side wall, tested just
            // before, stops a half there.
            if (row < ROWS && occupied(row, column - 1)) return false;
        }
    return true;
}

bool MarioBottle::IsDrugRight(const Piece* p) const {
    if (!p) return false;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            if (!p->cells[r][c].used) continue;
            int row, column;
            cellPlace(*p, r, c, &row, &column);
            if (column == COLUMNS - 1) return false;
            if (row < ROWS && occupied(row, column + 1)) return false;
        }
    return true;
}

// Turning needs the whole 2x2 area free, not just the final places. If the left column is blocked,
// the same area one column to the right is tried and shift becomes 1. An upright capsule at the
// left wall has piece column -1, so it shifts to 0 and lies in columns 0 and 1. While the piece is
// still above the top it cannot turn.
bool MarioBottle::IsDrugTrans(const Piece* p, int& shift) const {
    shift = 0;
    if (!p) return false;
    const int row = p->row;
    const int col = p->column;
    auto free = [this](int r, int c) { return !occupied(r, c); };
    if (row >= ROWS) return false;
    if (row == ROWS - 1) {
        if (free(row, col)) return free(row, col + 1);
        shift = 1;
        return free(row, col + 1) && free(row, col + 2);
    }
    if (free(row, col) && free(row + 1, col)) return free(row, col + 1) && free(row + 1, col + 1);
    shift = 1;
    return free(row, col + 1) && free(row + 1, col + 1) && free(row, col + 2) && free(row + 1, col + 2);
}

// Finds the landing row for the shadow: the highest filled place at or below the piece in either
// of its columns, plus one. With stacks reaching row 2 on the left and row 4 on the right, the
// result is 5. Empty columns give the floor, row 0.
void MarioBottle::ForeShow(const Piece* p, int& row, int& column) const {
    row = 0;
    column = p ? p->column : 0;
    if (!p) return;
    const int from = std::min(p->row, ROWS - 1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            if (!p->cells[r][c].used) continue;
            const int col = p->column + c;
            for (int test = from; test >= 0; --test)
                if (col >= 0 && col < COLUMNS && m_grid[test][col]) {
                    row = std::max(row, test + 1);
                    break;
                }
        }
}

// The settled copy gets new piece and cell ids, so it shares none with m_falling, which stays
// behind as a hidden piece until the next capsule replaces it.
void MarioBottle::AttachToBroad(const Piece& capsule) {
    Piece settled = capsule;
    settled.id = newId();
    for (auto& row : settled.cells)
        for (Cell& c : row)
            if (c.used) c.id = newId();
    m_pieces[settled.id] = settled;
    enter(settled);
    changed();
}

// Only marks: the cells leave the grid now but stay in their pieces until RemoveNodeVct, so their
// ids can be reported for the animation meanwhile.
bool MarioBottle::TravalBroad() {
    std::vector<std::pair<int, int>> marked;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            for (auto dir : {std::make_pair(0, 1), std::make_pair(1, 0)}) {
                std::vector<std::pair<int, int>> run;
                if (runLength(r, c, dir.first, dir.second, &run) >= 4) marked.insert(marked.end(), run.begin(), run.end());
            }
    // Each cell of a run adds the whole run, so four in a row give 16 entries, and crossing runs
    // share a place. Without this step cells would be reported more than once.
    std::sort(marked.begin(), marked.end());
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    m_removal.clear();
    for (const auto& place : marked) {
        const Piece* p = pieceAt(place.first, place.second);
        const Cell* cell = cellAt(place.first, place.second);
        if (!p || !cell) continue;
        m_removal.push_back({p->id, cell->id});
        m_events.removing.push_back(cell->id);
    }
    // The grid is cleared only after the list is built, because pieceAt and cellAt find the cells
    // through it.
    for (const auto& place : marked) m_grid[place.first][place.second] = 0;
    if (!marked.empty()) changed();
    return !marked.empty();
}

// A half is worth 10 points, a virus 30 and one more capsule in stock: two viruses with two halves
// bring 80 points and 2 capsules. When both halves of a capsule go, the first entry leaves a
// single half and the second erases the piece.
int MarioBottle::RemoveNodeVct() {
    int points = 0;
    int viruses = 0;
    for (const auto& entry : m_removal) {
        auto it = m_pieces.find(entry.first);
        if (it == m_pieces.end()) continue;
        Piece& p = it->second;
        for (auto& row : p.cells)
            for (Cell& c : row) {
                if (!c.used || c.id != entry.second) continue;
                if (c.kind == KIND_VIRUS) {
                    points += 30;
                    ++viruses;
                } else {
                    points += 10;
                }
                c = Cell();
            }
        const int left = p.cellCount();
        if (left == 0) {
            m_pieces.erase(it);
        } else if (left == 1) {
            for (auto& row : p.cells)
                for (Cell& c : row)
                    if (c.used) c.part = 0;
        }
    }
    m_stock += viruses;
    if (!m_removal.empty()) {
        m_events.points += points;
        m_events.cleared = true;
        changed();
    }
    m_removal.clear();
    return points;
}

// Viruses hold their place and support others, while joined halves fall as one piece. After each
// fall the scan starts again from the first column, because the moved piece may have been holding
// up one already passed over. It ends since each restart needs a piece to have sunk.
bool MarioBottle::ArrangeBroadBy() {
    bool anyMoved = false;
    bool moved = true;
    while (moved) {
        moved = false;
        for (int c = 0; c < COLUMNS && !moved; ++c)
            for (int r = 0; r < ROWS && !moved; ++r) {
                const Cell* cell = cellAt(r, c);
                if (!cell || cell->kind == KIND_VIRUS) continue;
                Piece& p = m_pieces[m_grid[r][c]];
                leave(p);
                bool fell = false;
                while (IsDrugDown(&p)) {
                    --p.row;
                    fell = true;
                }
                enter(p);
                if (fell) moved = anyMoved = true;
            }
    }
    if (anyMoved) {
        m_events.halvesMoved = true;
        changed();
    }
    return anyMoved;
}

// The reward is taken from the hurdle just reached: winning hurdle 1 moves to 2 and adds 41
// capsules. The bottle then stands still until NewStart or fromRecord sets it running.
int MarioBottle::winHurdle() {
    m_running = false;
    ++m_hurdle;
    m_stock += CalcRewardByHurdle(m_hurdle);
    clear();
    return m_hurdle;
}

bool MarioBottle::IsSuccess() const { return virusCount() == 0; }

// Like the other moves, refused while the falling capsule is hidden, since its settled copy
// already stands in the grid.
bool MarioBottle::moveRight() {
    if (!m_hasFalling || m_fallingHidden || !IsDrugRight(&m_falling)) return false;
    ++m_falling.column;
    changed();
    return true;
}

bool MarioBottle::moveLeft() {
    if (!m_hasFalling || m_fallingHidden || !IsDrugLeft(&m_falling)) return false;
    --m_falling.column;
    changed();
    return true;
}

bool MarioBottle::moveDown() {
    if (!m_hasFalling || m_fallingHidden || !IsDrugDown(&m_falling)) return false;
    --m_falling.row;
    changed();
    return true;
}

bool MarioBottle::rotate() {
    int shift = 0;
    if (!m_hasFalling || m_fallingHidden || !IsDrugTrans(&m_falling, shift)) return false;
    if (shift) ++m_falling.column;
    Trans(m_falling);
    changed();
    return true;
}

void MarioBottle::SetNextDrugToCur() {
    if (m_hasNext) {
        m_falling = m_next;
        m_falling.row = ENTRY_ROW;
        m_falling.column = ENTRY_COLUMN;
        m_hasFalling = true;
        m_fallingHidden = false;
    }
    m_next = makeCapsule(m_random(0, 2), m_random(0, 2));
    m_hasNext = true;
    // Each capsule brought in costs one from the stock; the first two, made by NewStart, are not
    // charged.
    --m_stock;
    m_events.nextCapsule = true;
    changed();
}

// Does not empty the bottle first, so pieces still in the grid keep their places and viruses take
// free ones only. The stock carries over too.
void MarioBottle::NewStart(int hurdle) {
    m_hurdle = hurdle;
    CreateVirusByCount(hurdle, CalcVirusCountByHurdle(hurdle));
    m_falling = makeCapsule(m_random(0, 2), m_random(0, 2));
    m_hasFalling = true;
    m_fallingHidden = false;
    m_next = makeCapsule(m_random(0, 2), m_random(0, 2));
    m_hasNext = true;
    m_slot = SLOT_NONE;
    m_blocked = false;
    m_running = true;
    m_fallTimer = 0.f;
    changed();
}

void MarioBottle::pressButton(int button) {
    if (button >= 0 && button < 4) m_touch[button] = 1;
}

// A tap acts on release, and left and right need a press noted before. Releasing one button ends
// the hold of all four.
void MarioBottle::releaseButton(int button) {
    if (!m_blocked && m_running && m_slot == SLOT_NONE) {
        if (button == BTN_RIGHT && m_touch[BTN_RIGHT]) moveRight();
        else if (button == BTN_LEFT && m_touch[BTN_LEFT]) moveLeft();
        else if (button == BTN_ROTATE) rotate();
    }
    cancelButtons();
}

void MarioBottle::cancelButtons() { std::memset(m_touch, 0, sizeof(m_touch)); }

// Down sinks one row per update and is dropped once the way is blocked, so a new press is needed.
// Left and right count updates: a press sets 1, nine updates later the count is 10 and the capsule
// moves, then it restarts at 1. Down goes before the sides, and left before right.
void MarioBottle::handleLongPush() {
    if (m_slot != SLOT_NONE) return;
    if (m_touch[BTN_DOWN]) {
        if (!moveDown()) m_touch[BTN_DOWN] = 0;
    } else if (m_touch[BTN_LEFT] || m_touch[BTN_RIGHT]) {
        const int b = m_touch[BTN_LEFT] ? BTN_LEFT : BTN_RIGHT;
        if (++m_touch[b] > 9) {
            if (b == BTN_LEFT) moveLeft();
            else moveRight();
            m_touch[b] = 1;
        }
    }
}

void MarioBottle::update(float dt, bool removalAnimating, bool movesAnimating) {
    if (m_blocked || !m_running) return;
    if (IsFail()) {
        m_running = false;
        m_events.usedUp = true;
        return;
    }
    if (!m_hasFalling) return;
    handleLongPush();
    switch (m_slot) {
    case SLOT_NONE:
        if (m_fallTimer > SpeedSeconds(m_hurdle)) {
            if (IsDrugDown(&m_falling)) {
                moveDown();
            } else if (m_falling.row >= ROWS) {
                engine::log("game over");
                m_running = false;
                m_events.blockedEntry = true;
            } else {
                AttachToBroad(m_falling);
                m_fallingHidden = true;
                m_events.landed = true;
                m_slot = SLOT_RUNS;
                m_runsFound = TravalBroad();
            }
            m_fallTimer = 0.f;
        } else {
            m_fallTimer += dt;
        }
        break;
    case SLOT_RUNS:
        if (m_runsFound) {
            if (removalAnimating) {
                engine::log("running");
                return;
            }
            // Must come before ArrangeBroadBy: the pieces still own their marked cells, which
            // would hinder their fall and be written back into the grid by enter().
            RemoveNodeVct();
            m_slot = SLOT_FALLING;
            ArrangeBroadBy();
        } else {
            RemoveNodeVct();
            m_slot = SLOT_NEXT;
        }
        break;
    case SLOT_FALLING:
        if (movesAnimating) {
            engine::log("Move Running");
            return;
        }
        // A drop can complete new runs, so the search repeats until a pass finds none; only then
        // does SLOT_NEXT follow.
        m_runsFound = TravalBroad();
        m_slot = SLOT_RUNS;
        break;
    case SLOT_NEXT:
        m_slot = SLOT_NONE;
        SetNextDrugToCur();
        // Winning is tested once per capsule, after its chain has ended and the next one has been
        // brought in and paid for.
        if (IsSuccess()) {
            m_running = false;
            m_events.success = true;
        }
        break;
    }
}

void MarioBottle::toRecord(MarioGameArch* record, int state) const {
    std::memset(record, 0, sizeof(*record));
    record->state = state;
    record->stock = m_stock;
    int capsules = 0;
    int viruses = 0;
    auto putCapsule = [&](const Piece& p, int role) {
        if (capsules >= MARIO_SAVE_PIECES) return;
        MarioCapsuleRecord& out = record->capsules[capsules++];
        out.row = p.row;
        out.column = p.column;
        out.state = p.state;
        out.inUse = 1;
        out.role = role;
        int n = 0;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                const Cell& cell = p.cells[r][c];
                if (!cell.used) continue;
                MarioCellRecord& rec = out.cells[n++];
                rec.matrixRow = r;
                rec.matrixColumn = c;
                rec.inUse = 1;
                rec.row = p.row + r;
                rec.column = p.column + c;
                rec.colour = cell.colour;
                rec.kind = cell.kind;
                rec.part = cell.part;
            }
    };
    // The falling and the next capsule first, so that a full record never drops them.
    if (m_hasFalling && !m_fallingHidden) putCapsule(m_falling, 1);
    if (m_hasNext) putCapsule(m_next, 2);
    for (const auto& entry : m_pieces) {
        const Piece& p = entry.second;
        if (!p.virus) {
            putCapsule(p, 0);
            continue;
        }
        if (viruses >= MARIO_SAVE_PIECES) continue;
        MarioVirusRecord& v = record->viruses[viruses++];
        v.row = p.row;
        v.column = p.column;
        v.inUse = 1;
        v.cellRow = p.row;
        v.cellColumn = p.column;
        v.colour = p.cells[0][0].colour;
        v.kind = KIND_VIRUS;
    }
}

// Ids are not in the record, so all pieces and cells get new ones. Places follow from the piece's
// row and column plus the matrix index, and the hurdle is not set here, although the falling speed
// depends on it.
void MarioBottle::fromRecord(const MarioGameArch& record) {
    clear();
    m_stock = record.stock;
    for (const MarioCapsuleRecord& rec : record.capsules) {
        if (rec.inUse != 1) continue;
        Piece p;
        p.id = newId();
        p.row = rec.row;
        p.column = rec.column;
        p.state = rec.state;
        for (const MarioCellRecord& c : rec.cells) {
            if (c.inUse != 1) continue;
            p.cells[c.matrixRow][c.matrixColumn] = {true, newId(), c.kind, c.colour, c.part};
        }
        if (rec.role == 1) {
            m_falling = p;
            m_hasFalling = true;
        } else if (rec.role == 2) {
            m_next = p;
            m_hasNext = true;
        } else {
            m_pieces[p.id] = p;
            enter(p);
        }
    }
    for (const MarioVirusRecord& rec : record.viruses) {
        if (rec.inUse != 1) continue;
        addVirus(rec.cellRow, rec.cellColumn, rec.colour);
    }
    // A record without a next capsule gets a random one, so that SetNextDrugToCur has something to
    // bring in.
    if (!m_hasNext) {
        m_next = makeCapsule(m_random(0, 2), m_random(0, 2));
        m_hasNext = true;
    }
    m_slot = SLOT_NONE;
    m_blocked = false;
    m_running = true;
    changed();
}
