/*
 * Holds the rules of a drag-and-drop block game: the grid, the tray of shapes, the score, the gold
 * and the props. A move enters through isEffectiveMove, which tests the fit, colours the cells,
 * clears full lines, scores and empties the slot, then either saves or marks the game as over.
 * Props act at once or wait for a tapped cell. The constructor leaves the tray empty, so initData
 * has to run before play.
 */
#include "blocks/dragdrop/FreeBoard.h"

#include <algorithm>
#include <climits>

#include "blocks/common/GameSetMode.h"
#include "blocks/common/PropConfig.h"
#include "blocks/common/TetrisTexts.h"
#include "common/PUB_Random.h"
#include "common/QuenzilCommon.h"
#include "common/Stat.h"
#include "common/UserHelper.h"
#include "engine/UserDefault.h"

namespace {
const char* const kRefreshCountKey = "drag_refresh_cell";
// Lowest gold that pays for a prop or a gold revive.
constexpr int kEnoughGold = FreeBoard::PRICE;

// The not-enough-gold toast and the platform's gold offer.
void offerGold() {
    quenzil::common::showToast(Ln_NoGold);
    UserHelper::getInstance()->showGoldGet();
}
}  // namespace

// Board size and draw list are taken from CurGameSet once, so a later change there does not reach
// this board. A negative size becomes 0, as it would otherwise turn into a huge cell count.
FreeBoard::FreeBoard(const char* saveFileName)
    : m_rows(std::max(0, static_cast<int>(CurGameSet.rows))),
      m_columns(std::max(0, static_cast<int>(CurGameSet.columns))),
      m_cells(static_cast<size_t>(m_rows) * m_columns, 0),
      m_save(new FreeSaveFile(saveFileName)) {
    m_drawList = ShapeFromat(m_totalWeight);
    m_refreshCount = engine::UserDefault::getInstance()->getIntegerForKey(kRefreshCountKey, 0);
}

FreeBoard::~FreeBoard() = default;

// Outside the board gives -1, which the fit test reads as taken because it compares with 0. Cells
// lie row by row: with 10 columns, row 2, column 3 is index 23.
int FreeBoard::getCell(int row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return -1;
    return m_cells[static_cast<size_t>(row) * m_columns + column];
}

bool FreeBoard::hasFilledCell() const {
    return std::any_of(m_cells.begin(), m_cells.end(), [](int v) { return v != 0; });
}

Shapes* FreeBoard::getTrayShape(int slot) const {
    if (slot < 1 || slot > SLOTS) return nullptr;
    return m_tray[slot - 1].get();
}

int FreeBoard::getTrayCount() const {
    int count = 0;
    for (const auto& shape : m_tray) count += shape ? 1 : 0;
    return count;
}

// Adds up weights until the sum passes r. With weights 3, 5 and 2, r from 0 to 2 gives the first
// shape, 3 to 7 the second and 8 to 9 the third.
int FreeBoard::getRandom_shapeId(int r) const {
    int sum = 0;
    for (const auto& shape : m_drawList) {
        sum += shape->weight;
        if (sum - r > 0 && shape->weight >= sum - r) return shape->id;
    }
    // Reached when the weights do not cover r, for instance when all are 0; the draw is then even
    // over the list.
    if (m_drawList.empty()) return 1;
    const int pick = PUB_GetRandWithRange(0, static_cast<int>(m_drawList.size()) - 1);
    return m_drawList[static_cast<size_t>(pick)]->id;
}

void FreeBoard::resetControlShape() {
    // The slots are refilled together once all are empty; a partly used tray is left alone.
    if (getTrayCount() != 0) return;
    for (int slot = 1; slot <= SLOTS; ++slot) {
        const int r = PUB_GetRandWithRange(0, std::max(0, m_totalWeight - 1));
        initControlShape(getRandom_shapeId(r), slot);
    }
}

Shapes* FreeBoard::initControlShape(int shapeId, int slot) {
    if (slot < 1 || slot > SLOTS) return nullptr;
    Shapes* shape = Shapes::initShape(shapeId);
    if (!shape) return nullptr;
    shape->slot = slot;
    // Busy until the screen has brought the shape into its slot.
    m_busy = true;
    m_tray[slot - 1] = shape;
    shape->release();  // the tray's reference replaces the creation one
    return shape;
}

void FreeBoard::cleanShape(int slot) {
    if (slot < 1 || slot > SLOTS || !m_tray[slot - 1]) return;
    Shapes* shape = m_tray[slot - 1].get();
    // The drag pointer and the slot number are cleared first, because the reset below may destroy
    // the shape.
    if (shape == m_dragShape) m_dragShape = nullptr;
    shape->slot = 0;
    m_tray[slot - 1].reset();
}

// The origin is the board cell under the shape's top-left corner. With 10 rows and largestRow 2,
// row 7 still fits, while row 8 does not, since 8 + 2 reaches 10.
bool FreeBoard::moveIsSuccess(float originRow, float originColumn, const Shapes* shape) const {
    if (!shape) return false;
    const int row = static_cast<int>(originRow);
    const int column = static_cast<int>(originColumn);
    if (row < 0 || column < 0) return false;
    if (row + shape->largestRow >= m_rows) return false;
    if (column + shape->largestColumn >= m_columns) return false;
    for (const ShapeCell& cell : shape->cells) {
        if (getCell(row + static_cast<int>(cell.row), column + static_cast<int>(cell.column)) != 0) return false;
    }
    return true;
}

// Lays the shape's first cell on each free cell in turn, since every fitting position puts it on
// one. If that cell is at row 0, column 1, the free cell (2, 3) gives the origin (2, 2).
bool FreeBoard::checkShapsIntoGame(const Shapes* shape) const {
    if (!shape || shape->cells.empty()) return false;
    const int r0 = static_cast<int>(shape->cells[0].row);
    const int c0 = static_cast<int>(shape->cells[0].column);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            if (getCell(r, c) != 0) continue;
            if (moveIsSuccess(static_cast<float>(std::max(0, r - r0)), static_cast<float>(std::max(0, c - c0)), shape)) {
                return true;
            }
        }
    }
    return false;
}

bool FreeBoard::cheackGameover() {
    // Lowered before the deal, because dealing raises it again for the new shapes.
    m_busy = false;
    resetControlShape();
    for (const auto& shape : m_tray) {
        if (shape && checkShapsIntoGame(shape.get())) return false;
    }
    return true;
}

FreeBoard::MoveResult FreeBoard::isEffectiveMove(int slot, int dropRow, int dropColumn) {
    MoveResult result;
    Shapes* shape = getTrayShape(slot);
    if (!shape) return result;
    if (dropRow < 0 || dropColumn < 0) return result;
    if (m_guide && (dropRow != m_guideRow || dropColumn != m_guideColumn)) return result;
    if (!moveIsSuccess(static_cast<float>(dropRow), static_cast<float>(dropColumn), shape)) return result;

    m_dragShape = shape;
    for (const ShapeCell& cell : shape->cells) {
        const int r = dropRow + static_cast<int>(cell.row);
        const int c = dropColumn + static_cast<int>(cell.column);
        m_cells[static_cast<size_t>(r) * m_columns + c] = shape->color;
    }
    result.placed = true;
    result.lines = clean_ranks();
    // The score needs the number of cleared lines and the cells of m_dragShape, so it comes after
    // the clearing and before the slot is emptied.
    result.gained = add_score(result.lines);
    cleanShape(slot);
    m_dragShape = nullptr;

    if (cheackGameover()) {
        m_gameOverPending = true;
        result.gameOver = true;
    } else {
        saveLocalData(getSaveData(SAVE_CURRENT));
    }
    return result;
}

int FreeBoard::clean_ranks() {
    m_clearedRows.clear();
    m_clearedColumns.clear();
    for (int r = 0; r < m_rows; ++r) {
        bool full = true;
        for (int c = 0; c < m_columns && full; ++c) full = getCell(r, c) != 0;
        if (full) m_clearedRows.push_back(r);
    }
    for (int c = 0; c < m_columns; ++c) {
        bool full = true;
        for (int r = 0; r < m_rows && full; ++r) full = getCell(r, c) != 0;
        if (full) m_clearedColumns.push_back(c);
    }
    // Both lists come from the board as it was, so a crossing cell counts for its row and column.
    for (int r : m_clearedRows) {
        for (int c = 0; c < m_columns; ++c) m_cells[static_cast<size_t>(r) * m_columns + c] = 0;
    }
    for (int c : m_clearedColumns) {
        for (int r = 0; r < m_rows; ++r) m_cells[static_cast<size_t>(r) * m_columns + c] = 0;
    }
    return static_cast<int>(m_clearedRows.size() + m_clearedColumns.size());
}

// The sum is made in 64 bits and clamped, so a score at the int limit stays there instead of
// wrapping.
void FreeBoard::scoreGain(int gain) {
    const long long score = static_cast<long long>(m_score) + gain;
    m_score = score > INT_MAX ? INT_MAX : score < INT_MIN ? INT_MIN : static_cast<int>(score);
    if (m_score > m_bestScore) {
        m_bestScore = m_score;
        m_newRecord = true;
    }
}

// One point per cell of the placed shape plus 5 * n * (n + 1) for n lines: four cells and two
// lines give 4 + 30 = 34. With the guide on the score still grows, but the reported gain is 0.
int FreeBoard::add_score(int lines) {
    int gain = m_dragShape ? static_cast<int>(m_dragShape->cells.size()) : 0;
    if (lines > 0) gain += 5 * lines * (lines + 1);
    scoreGain(gain);
    return m_guide ? 0 : gain;
}

int FreeBoard::addPropScore(int lines) {
    if (lines <= 0) return 0;
    const int gain = 5 * lines * (lines + 1);
    scoreGain(gain);
    return gain;
}

void FreeBoard::clearTray() {
    for (int slot = 1; slot <= SLOTS; ++slot) cleanShape(slot);
}

// With too little gold it changes nothing and, unlike the props, shows no gold offer.
bool FreeBoard::AliveAgain() {
    if (m_goldShown < kEnoughGold) return false;
    m_reviveCount += 1;
    updataGlod(-PRICE);
    clearTray();
    // One single cell in every slot: a board without full lines always has a free cell for it.
    for (int slot = 1; slot <= SLOTS; ++slot) initControlShape(1, slot);
    saveLocalData(getSaveData(SAVE_CURRENT));
    Stat_GameItemUseTimes("LiveAgain");
    return true;
}

void FreeBoard::AliveFree() {
    m_reviveCount += 2;
    clearTray();
    for (int slot = 1; slot <= SLOTS; ++slot) initControlShape(1, slot);
    saveLocalData(getSaveData(SAVE_CURRENT));
    Stat_GameItemUseTimes("ShareLiveAgain");
}

// Tests the tray once more, so a game whose shapes fit again, as after a revive, goes on without a
// reward. Otherwise the gold for the score is booked and a record without the board is saved.
bool FreeBoard::gameover() {
    for (const auto& shape : m_tray) {
        if (shape && checkShapsIntoGame(shape.get())) {
            m_busy = false;
            return false;
        }
    }
    m_busy = true;
    updataGlod(rewardGlod(m_score));
    m_gameOver = true;
    saveLocalData(getSaveData(SAVE_FINISHED));
    // All three counters, so that "three times a game" also holds for the redeal.
    resetPropCounters();
    return true;
}

void FreeBoard::storeRefreshCount() {
    engine::UserDefault::getInstance()->setIntegerForKey(kRefreshCountKey, m_refreshCount);
}

FreeBoard::PropResult FreeBoard::propRefresh() {
    if (m_goldShown < kEnoughGold) {
        offerGold();
        return PROP_NO_GOLD;
    }
    if (m_refreshCount >= PROP_LIMIT) return PROP_LIMIT_HIT;
    updataGlod(-PRICE);
    // resetControlShape deals only into an empty tray, so the old shapes have to go first.
    clearTray();
    resetControlShape();
    saveLocalData(getSaveData(SAVE_CURRENT));
    Stat_GameItemUseTimes("GridReset");
    m_refreshCount += 1;
    storeRefreshCount();
    return PROP_DONE;
}

// Only arms the prop; gold and use count change in applyPropCell, once a cell takes it.
FreeBoard::PropResult FreeBoard::propAddCell() {
    if (getAddCellCount() >= PROP_LIMIT) return PROP_LIMIT_HIT;
    if (m_goldShown < kEnoughGold) {
        offerGold();
        return PROP_NO_GOLD;
    }
    m_propMode = PROP_FILL;
    return PROP_WAIT_TAP;
}

FreeBoard::PropResult FreeBoard::propDelCell() {
    if (getDelCellCount() >= PROP_LIMIT) return PROP_LIMIT_HIT;
    // An empty board gets the same answer as too little gold.
    if (m_goldShown < kEnoughGold || !hasFilledCell()) {
        offerGold();
        return m_goldShown < kEnoughGold ? PROP_NO_GOLD : PROP_NO_TARGET;
    }
    m_propMode = PROP_EMPTY;
    return PROP_WAIT_TAP;
}

int FreeBoard::applyPropCell(int row, int column) {
    const int value = getCell(row, column);
    const bool fill = m_propMode == PROP_FILL;
    // A tap off the board reads -1, which suits neither prop. A refused tap costs nothing and
    // leaves the prop waiting.
    const bool takes = fill ? value == 0 : m_propMode == PROP_EMPTY && value > 0;
    if (!takes) return -1;
    m_cells[static_cast<size_t>(row) * m_columns + column] = fill ? 1 : 0;
    m_propMode = PROP_NONE;
    const int lines = clean_ranks();
    addPropScore(lines);
    if (fill) PropConfig::instance()->setAddCell(getAddCellCount() + 1);
    else PropConfig::instance()->setDelCell(getDelCellCount() + 1);
    Stat_GameItemUseTimes(fill ? "GridAdd" : "GridDelete");
    updataGlod(-PRICE);
    saveLocalData(getSaveData(SAVE_CURRENT));
    return lines;
}

void FreeBoard::resetPropCounters() {
    PropConfig::instance()->setAddCell(0);
    PropConfig::instance()->setDelCell(0);
    m_refreshCount = 0;
    storeRefreshCount();
}

void FreeBoard::replay() {
    resetPropCounters();
    m_reviveCount = 0;
    m_propMode = PROP_NONE;
    initData(true);
}

int FreeBoard::getAddCellCount() const { return PropConfig::instance()->getAddCell(); }

int FreeBoard::getDelCellCount() const { return PropConfig::instance()->getDelCell(); }

// The shown balance moves at once, while the same change is collected for takeGoldChange, which
// hands it out once and restarts at 0.
void FreeBoard::updataGlod(int delta) {
    m_goldShown += delta;
    m_goldChange += delta;
}

int FreeBoard::takeGoldChange() {
    const int change = m_goldChange;
    m_goldChange = 0;
    return change;
}

SAVE_DATA_VALUE FreeBoard::getSaveData(int kind) const {
    SAVE_DATA_VALUE record;
    record.best = m_bestScore;
    if (kind != SAVE_CURRENT) return record;
    record.saved = 1;
    record.score = m_score;
    // Cells beyond the record's capacity are not stored, and initData sets those to 0.
    const size_t n = std::min(m_cells.size(), static_cast<size_t>(FREE_SAVE_CELLS));
    for (size_t i = 0; i < n; ++i) record.cells[i] = static_cast<int8_t>(m_cells[i]);
    for (int slot = 1; slot <= SLOTS; ++slot) {
        if (m_tray[slot - 1]) record.shapeIds[slot - 1] = m_tray[slot - 1]->id;
    }
    return record;
}

void FreeBoard::saveLocalData(const SAVE_DATA_VALUE& record) { m_save->saveLocalData(record); }

SAVE_DATA_VALUE FreeBoard::getLocalData() { return m_save->getLocalData(); }

bool FreeBoard::initData(bool newGame) { return initData(getLocalData(), newGame); }

bool FreeBoard::initData(const SAVE_DATA_VALUE& record, bool newGame) {
    m_score = 0;
    m_busy = false;
    m_gameOver = false;
    m_newRecord = false;
    m_gameOverPending = false;
    m_propMode = PROP_NONE;
    m_dragShape = nullptr;

    // Without a resume the board starts empty with a fresh deal, yet the best score still comes
    // from the record.
    const bool resume = record.saved != 0 && !newGame && FreeSaveIsPlayable(record);
    if (resume) m_score = record.score;
    // A game that starts afresh starts with its props unused, whatever an earlier game left.
    else resetPropCounters();
    m_bestScore = record.best;

    for (size_t i = 0; i < m_cells.size(); ++i) {
        const int saved = i < static_cast<size_t>(FREE_SAVE_CELLS) ? record.cells[i] : 0;
        m_cells[i] = resume ? FreeSaveCellColor(saved) : 0;
    }
    clearTray();
    if (resume) {
        for (int slot = 1; slot <= SLOTS; ++slot) {
            const int id = record.shapeIds[slot - 1];
            if (id != 0) initControlShape(id, slot);
        }
    } else {
        resetControlShape();
    }
    saveLocalData(getSaveData(SAVE_CURRENT));
    // Runs after the tray is set up, as it judges those shapes; it also lowers the busy flag their
    // dealing raised, and deals anew if a resumed tray was empty.
    const bool over = cheackGameover();
    if (over) m_gameOverPending = true;
    return over;
}

// While the guide is on, isEffectiveMove refuses each drop that is not exactly on this target.
void FreeBoard::setGuide(bool on, int targetRow, int targetColumn) {
    m_guide = on;
    m_guideRow = targetRow;
    m_guideColumn = targetColumn;
}
