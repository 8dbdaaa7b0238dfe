/*
 * Plays a number puzzle: a tap adds one to a tile and costs a hit point, and three or more
 * connected equal tiles merge into one that is a number higher. tap() and changeNumber() work out
 * the whole turn at once, with its merges, falls, refills and chains, and return it as a Turn of
 * steps. After a chain, input stays off until finishTurn(). checkBlock() leaves its group in
 * m_group, and moveBlock() consumes it. Hit points, score and cells go to the save file, while the
 * best score, the continue offer and the number-change count live in UserDefault.
 */
#include "addone/AddOneBoard.h"

#include <algorithm>
#include <climits>

#include "addone/N2048GameItem.h"
#include "addone/N2048GameSetMode.h"
#include "common/PUB_Random.h"
#include "common/PUB_String.h"
#include "common/Stat.h"
#include "engine/UserDefault.h"

// A copy of the current board's m_score, renewed by initGame() and addTotalScore().
int Cur_TotalScore = 0;

namespace {

const char* const kContinueKey = "ClickMeAddOneResurgence";
const char* const kChangeNumberItemKey = "magiccolor";
constexpr int kNewBoardNumbers = 5;
constexpr int kRefillNumbers = 6;
constexpr int kGroupSize = 3;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

}  // namespace

AddOneBoard::AddOneBoard(const std::string& saveFileName) : m_cells(static_cast<size_t>(COLUMNS * ROWS), 0) {
    const std::string name = saveFileName.empty() ? PUB_strformat("%s.data", N2048_CurGameSet.modeName) : saveFileName;
    m_file = AddOneSaveFile::open(name);
}

AddOneBoard::~AddOneBoard() = default;

int AddOneBoard::at(int col, int row) const {
    if (col < 0 || col >= COLUMNS || row < 0 || row >= ROWS) return 0;
    return m_cells[static_cast<size_t>(COLUMNS * col + row)];
}

int AddOneBoard::getNumber(int col, int row) const { return at(col, row); }

int AddOneBoard::getBlockCount() const {
    return static_cast<int>(std::count_if(m_cells.begin(), m_cells.end(), [](int n) { return n > 0; }));
}

void AddOneBoard::clearBoard() { std::fill(m_cells.begin(), m_cells.end(), 0); }

bool AddOneBoard::isContinueAvailable() { return settings()->getBoolForKey(kContinueKey, true); }

// ---- a game ----

bool AddOneBoard::initGame(bool newGame) {
    // The saved position is parsed here to decide whether to resume, before initMap() fills the
    // cells from it. A resumed board takes its hit points from the position, a new game from
    // MAX_HIT_POINTS.
    m_state = GAME_STATE_SETUP;
    m_gameStarted = true;
    if (newGame) {
        m_hitPoints = MAX_HIT_POINTS;
        m_score = 0;
    }
    m_bestScore = settings()->getIntegerForKey(N2048_CurGameSet.keyBestScore, 0);
    std::string position;
    m_changeNumberUses = 0;
    bool resumed = false;
    if (!newGame) {
        m_save = AddOneSaveData();
        AddOneSaveData saved = m_file->readGameData();
        AddOnePosition parsed;
        // A position that is not a whole board is no game to resume, with nothing of it kept.
        if (!saved.position.empty() && AddOneSaveFile::parsePosition(saved.position, parsed)) {
            m_save = saved;
            position = saved.position;
            m_score = saved.score;
            m_changeNumberUses = settings()->getIntegerForKey(N2048_CurGameSet.keyBuyChangeNumber, 0);
            resumed = true;
        } else {
            m_score = 0;
        }
    }
    Cur_TotalScore = m_score;
    initMap(position);
    // Only a fresh board counts as a game start, clears the stored number-change count and renews
    // the continue offer. A resumed one keeps all three as they were, so reloading does not bring
    // back a used offer.
    if (!resumed) {
        settings()->setIntegerForKey(N2048_CurGameSet.keyBuyChangeNumber, m_changeNumberUses);
        Stat_GameStartTimes(N2048_CurGameSet.modeName);
        settings()->setBoolForKey(kContinueKey, true);
    }
    m_state = GAME_STATE_PLAYING;
    m_inputEnabled = true;
    return resumed;
}

void AddOneBoard::restart() {
    // The over state makes saveGame() write no position. initGame() does not save, so the old
    // board must be gone from the file before the new one begins.
    m_state = GAME_STATE_OVER;
    clearBoard();
    saveGame();
    initGame(true);
}

void AddOneBoard::initBlock() {
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r) cell(c, r) = randomNum(c, r);
}

// Draws until the number would not complete three connected equals. It relies on initBlock() going
// column by column from the bottom up on a cleared board: only the tiles below and to the left are
// placed, and the rest read as 0. A number is turned down only if it equals the tile below or the
// one to the left, so at least three of the five stay open and the loop ends.
int AddOneBoard::randomNum(int c, int r) {
    for (;;) {
        const int n = static_cast<int>(PUB_Rand() % kNewBoardNumbers) + 1;
        const bool below = at(c, r - 1) == n;
        const bool left = at(c - 1, r) == n;
        const bool triple = (below && at(c, r - 2) == n) ||
                            (below && c > 0 && (at(c - 1, r - 1) == n || at(c - 1, r) == n)) ||
                            (left && at(c - 2, r) == n) || (left && r <= 3 && at(c - 1, r + 1) == n) ||
                            (left && r > 0 && at(c - 1, r - 1) == n);
        if (!triple) return n;
    }
}

bool AddOneBoard::initMap(const std::string& position) {
    clearBoard();
    if (position.empty()) {
        initBlock();
        return true;
    }
    AddOnePosition parsed;
    if (!AddOneSaveFile::parsePosition(position, parsed)) {
        initBlock();
        return false;
    }
    // Row by row from row 0, the same order in which positionText() writes the numbers.
    for (int i = 0; i < COLUMNS * ROWS; ++i) cell(i % COLUMNS, i / COLUMNS) = parsed.numbers[i];
    setHitPoints(parsed.hitPoints);
    return true;
}

// ---- the rules ----

bool AddOneBoard::cellAt(float x, float y, int& col, int& row) {
    // The bounds are tested before the casts, which cut toward zero: a touch half a cell left of
    // the board gives -0.5 and would otherwise count as column 0. The far edges lie outside.
    if (x < ORIGIN_X || x >= ORIGIN_X + COLUMNS * CELL || y < ORIGIN_Y || y >= ORIGIN_Y + ROWS * CELL) return false;
    col = static_cast<int>((x - ORIGIN_X) / CELL);
    row = static_cast<int>((y - ORIGIN_Y) / CELL);
    return true;
}

AddOneBoard::Turn AddOneBoard::onTouchBegan(float x, float y) {
    int col = 0, row = 0;
    if (!m_inputEnabled) return Turn();
    // A touch beside the board is claimed but plays nothing and costs no hit point.
    if (!cellAt(x, y, col, row)) {
        Turn turn;
        turn.claimed = true;
        return turn;
    }
    return tap(col, row);
}

AddOneBoard::Turn AddOneBoard::tap(int col, int row) {
    Turn turn;
    turn.claimed = m_inputEnabled;
    if (!m_inputEnabled || at(col, row) <= 0) return turn;
    turn.taken = true;
    turn.col = m_selectedCol = col;
    turn.row = m_selectedRow = row;
    // Raised before the search, so the group is looked for with the new number: tapping the 2 in
    // 2, 3, 3 makes three 3s.
    cell(col, row) += 1;
    turn.numberAfterTap = at(col, row);
    const bool group = checkBlock(col, row);
    // A resumed board may stand at 0 hit points; the count never goes below it.
    m_hitPoints = std::max(m_hitPoints - 1, 0);
    turn.hitPointsAfterTap = m_hitPoints;
    // A group's first merge gives a hit point back, so the end can only come on a tap without one.
    // The check precedes the save because a game that is over must be stored without its position.
    if (!group) {
        turn.over = checkGameOver();
        saveGame();
        return turn;
    }
    m_mergeCount = 0;
    runChain(turn);
    return turn;
}

// Spreads out breadth first from the given tile over equal neighbours, so depth is the least
// number of steps back to it. The start stays at the front of m_group as the merge's target. An
// empty cell has no group.
bool AddOneBoard::checkBlock(int col, int row) {
    m_group.clear();
    m_groupDepth = 0;
    const int number = at(col, row);
    if (number <= 0) return false;
    m_group.push_back({col, row, 0});
    auto listed = [this](int c, int r) {
        return std::any_of(m_group.begin(), m_group.end(),
                           [c, r](const BlockInformation& b) { return b.col == c && b.row == r; });
    };
    for (size_t i = 0; i < m_group.size(); ++i) {
        // A copy, since push_back() below may move the vector's storage.
        const BlockInformation entry = m_group[i];
        const int next[4][3] = {
            {entry.col, entry.row + 1, entry.row < ROWS - 1},
            {entry.col, entry.row - 1, entry.row > 0},
            {entry.col - 1, entry.row, entry.col > 0},
            {entry.col + 1, entry.row, entry.col < COLUMNS - 1},
        };
        for (const auto& n : next) {
            if (!n[2] || at(n[0], n[1]) != number || listed(n[0], n[1])) continue;
            m_group.push_back({n[0], n[1], entry.depth + 1});
            m_groupDepth = std::max(m_groupDepth, entry.depth + 1);
        }
    }
    return m_group.size() >= static_cast<size_t>(kGroupSize);
}

// Merges the group that the last successful checkBlock() left. Tiles move one step toward the
// target, the farthest first: with depths 0, 1 and 2 in a line, the tile at depth 2 starts at step
// 0 and the one at depth 1 at step 1. The parent search always succeeds, because each tile was
// listed from a neighbour one step nearer.
AddOneBoard::Merge AddOneBoard::moveBlock() {
    Merge merge;
    const BlockInformation target = m_group.front();
    m_selectedCol = merge.targetCol = target.col;
    m_selectedRow = merge.targetRow = target.row;
    merge.groupDepth = m_groupDepth;
    merge.groupNumber = at(target.col, target.row);
    for (int d = m_groupDepth; d >= 1; --d) {
        for (auto it = m_group.rbegin(); it != m_group.rend(); ++it) {
            if (it->depth != d) continue;
            const auto parent = std::find_if(m_group.begin(), m_group.end(), [&](const BlockInformation& b) {
                return b.depth == d - 1 && std::abs(b.col - it->col) + std::abs(b.row - it->row) == 1;
            });
            merge.movers.push_back({it->col, it->row, d, parent->col, parent->row, m_groupDepth - d});
        }
    }
    for (const Mover& m : merge.movers) cell(m.col, m.row) = 0;

    // changeNumber() sets the flag to deny the gain for its first merge only; later merges in the
    // same chain earn a hit point again.
    if (!m_noHitPointGain) {
        m_hitPoints = std::min(m_hitPoints + 1, MAX_HIT_POINTS);
        merge.hitPointGained = true;
    } else {
        m_noHitPointGain = false;
    }
    merge.hitPointsAfter = m_hitPoints;
    merge.groupSize = static_cast<int>(merge.movers.size()) + 1;
    // Counted with the number before it is raised: three 4s score 12 and leave a 5.
    merge.points = merge.groupNumber * merge.groupSize;
    cell(target.col, target.row) += 1;
    merge.numberAfter = at(target.col, target.row);
    if (merge.points > 0) addTotalScore(merge.points);
    merge.scoreAfter = m_score;
    merge.bestAfter = m_bestScore;
    ++m_mergeCount;
    return merge;
}

// Repeats merge, fall and refill until no group is left. It needs a group already in m_group, and
// leaves input off for finishTurn() to restore.
void AddOneBoard::runChain(Turn& turn) {
    m_inputEnabled = false;
    for (;;) {
        Merge merge = moveBlock();
        // The fall: every tile drops by the empty cells under it.
        int empty[COLUMNS] = {};
        for (int c = 0; c < COLUMNS; ++c) {
            for (int r = 0; r < ROWS; ++r) {
                if (at(c, r) == 0) {
                    ++empty[c];
                } else if (empty[c] > 0) {
                    merge.drops.push_back({c, r, empty[c]});
                    // Rows go from the bottom up, so the place a tile drops to is already vacant.
                    // A column of 3, 0, 0, 5 counts two empties and moves the 5 from row 3 to row
                    // 1.
                    cell(c, r - empty[c]) = at(c, r);
                    cell(c, r) = 0;
                }
            }
        }
        for (int c = 0; c < COLUMNS; ++c) {
            const int k = empty[c];
            // The k gaps are now at the top and are filled from the highest row down. Unlike a new
            // board, refills are not checked for groups, so they can start the next link of the
            // chain. Changing the order of the draws changes what a seeded run produces.
            for (int i = k - 1; i >= 0; --i) {
                const int row = ROWS - k + i;
                const int number = static_cast<int>(PUB_Rand() % kRefillNumbers) + 1;
                cell(c, row) = number;
                merge.refills.push_back({c, row, number});
            }
        }
        turn.merges.push_back(std::move(merge));

        bool chain = false;
        // Both loops stop at the first group, since another checkBlock() would overwrite m_group.
        // The tile found, the leftmost in the group's top row, becomes the next target.
        for (int r = ROWS - 1; r >= 0 && !chain; --r)
            for (int c = 0; c < COLUMNS && !chain; ++c) chain = checkBlock(c, r);
        if (!chain) break;
    }
}

// To be called once a chain's steps have been dealt with; until then taps are refused.
int AddOneBoard::finishTurn() {
    m_inputEnabled = true;
    saveGame();
    return m_mergeCount;
}

const char* AddOneBoard::praisePicture(int mergeCount) {
    if (mergeCount == 2) return "click+1/good.png";
    if (mergeCount == 3) return "click+1/Perfect.png";
    if (mergeCount >= 4) return "click+1/Surprise.png";
    return nullptr;
}

void AddOneBoard::addTotalScore(int points) {
    // Added in a wider type, so a sum past INT_MAX stays at INT_MAX instead of overflowing.
    const long long score = static_cast<long long>(m_score) + points;
    m_score = score > INT_MAX ? INT_MAX : score < INT_MIN ? INT_MIN : static_cast<int>(score);
    Cur_TotalScore = m_score;
    if (m_score > m_bestScore) {
        m_bestScore = m_score;
        settings()->setIntegerForKey(N2048_CurGameSet.keyBestScore, m_bestScore);
    }
}

AddOneBoard::OverOutcome AddOneBoard::checkGameOver() {
    if (m_hitPoints > 0) return OVER_NOT_YET;
    m_inputEnabled = false;
    if (isContinueAvailable()) {
        // The offer is used up as soon as it is made, even if it is not accepted. The state stays
        // at playing, so the board is still saved and can be continued.
        settings()->setBoolForKey(kContinueKey, false);
        return OVER_CONTINUE_OFFERED;
    }
    startGameOver();
    return OVER_GAME_OVER;
}

void AddOneBoard::startGameOver() {
    m_state = GAME_STATE_OVER;
    Stat_GameOverTimes(N2048_CurGameSet.modeName);
}

// ---- continue ----

void AddOneBoard::spendGold(int gold) {
    // The shown gold drops at once, while m_goldChange gathers the spending until takeGoldChange()
    // collects it: spending 10 and then 20 returns -30, and the next call returns 0.
    m_goldShown -= gold;
    m_goldChange -= gold;
}

int AddOneBoard::takeGoldChange() {
    const int change = m_goldChange;
    m_goldChange = 0;
    return change;
}

bool AddOneBoard::continueWithGold() {
    if (m_goldShown < CONTINUE_PRICE) return false;
    m_hitPoints = MAX_HIT_POINTS;
    m_inputEnabled = true;
    spendGold(CONTINUE_PRICE);
    saveGame();
    return true;
}

void AddOneBoard::continueAfterVideo() {
    m_hitPoints = MAX_HIT_POINTS;
    m_inputEnabled = true;
    saveGame();
}

void AddOneBoard::declineContinue() {
    startGameOver();
    // Saved at once with no position, so leaving now does not bring back a board without hit points.
    saveGame();
}

// ---- number change ----

bool AddOneBoard::canUseChangeNumber() const {
    return N2048_CheckGameItemUse(N2048_GAME_ITEM_MAGICCOLOR, m_changeNumberUses);
}

int AddOneBoard::changeNumberPrice() const {
    return N2048_GetItemPrice(N2048_GAME_ITEM_MAGICCOLOR, m_changeNumberUses);
}

AddOneBoard::ItemResult AddOneBoard::buyChangeNumber() {
    // Not while a turn is being played either: its tiles are still on their way.
    if (m_state != GAME_STATE_PLAYING || !m_gameStarted || !m_inputEnabled || !canUseChangeNumber())
        return ITEM_REFUSED;
    if (getBlockCount() == 0) return ITEM_NO_TILE;
    // Read before the use count goes up, because the price depends on that count.
    const int price = changeNumberPrice();
    if (m_goldShown < price) return ITEM_NO_GOLD;
    spendGold(price);
    ++m_changeNumberUses;
    settings()->setIntegerForKey(N2048_CurGameSet.keyBuyChangeNumber, m_changeNumberUses);
    Stat_GameItemUseTimes(kChangeNumberItemKey);
    return ITEM_BOUGHT;
}

// Costs no hit point; the gold is taken separately in buyChangeNumber(). An empty cell, a number
// outside 1 to 5 or the number already there leaves the board as it was, with taken not set.
AddOneBoard::Turn AddOneBoard::changeNumber(int col, int row, int number) {
    Turn turn;
    turn.claimed = true;
    if (at(col, row) <= 0 || number < 1 || number > kNewBoardNumbers || number == at(col, row)) return turn;
    turn.taken = true;
    turn.col = m_selectedCol = col;
    turn.row = m_selectedRow = row;
    cell(col, row) = number;
    turn.numberAfterTap = number;
    turn.hitPointsAfterTap = m_hitPoints;
    if (checkBlock(col, row)) {
        m_noHitPointGain = true;
        runChain(turn);
    }
    saveGame();
    return turn;
}

// ---- save ----

std::string AddOneBoard::positionText() const {
    if (m_state == GAME_STATE_OVER) return "";
    AddOnePosition position;
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        const int n = at(i % COLUMNS, i / COLUMNS);
        // Empty cells are written as -1.
        position.numbers[i] = n > 0 ? n : -1;
    }
    position.hitPoints = m_hitPoints;
    return AddOneSaveFile::positionText(position);
}

void AddOneBoard::saveGame() {
    // Starts from the loaded record, so only the position and the score are replaced.
    AddOneSaveData data = m_save;
    data.position = positionText();
    data.score = m_score;
    m_file->writeGameData(data);
}
