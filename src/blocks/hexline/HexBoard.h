#pragma once
// Rules of the hexagon line-clear game: the 61-cell board, the tray of up to three pieces, where a
// dragged piece lands, whether an offered piece fits anywhere, clearing full lines in the grid's
// three directions with their score, props, revives, the end of a game and the save. A plain
// model: the screen owns the pictures, turns touches into these calls and shows what changed.
#include <memory>
#include <vector>

#include "blocks/hexline/HexSaveFile.h"
#include "blocks/hexline/HexShapes.h"

class HexBoard {
public:
    static constexpr int PRICE = 100;
    static constexpr int PROP_LIMIT = 3;
    // Revive count at which no revive is offered any more.
    static constexpr int REVIVE_LIMIT = 3;
    static constexpr int SLOTS = 3;

    enum PropMode { PROP_NONE = 0, PROP_FILL = 3, PROP_EMPTY = 4 };
    enum PropResult {
        PROP_DONE,       // the prop acted; PRICE is to be taken
        PROP_WAIT_TAP,   // PRICE is to be taken and the board waits for a cell
        PROP_NO_GOLD,    // nothing taken: the no-gold toast and the gold offer
        PROP_LIMIT_HIT,  // used up for this game: nothing happens
        PROP_NO_TARGET,  // empty a cell on an empty board: nothing happens
        PROP_REFUSED,    // the end of the game is under way
    };
    enum LineKind { LINE_ROW, LINE_FALLING, LINE_RISING };

    struct TrayPiece {
        int id;
        int slot;
    };
    struct Line {
        LineKind kind;
        std::vector<hexline::Cell> cells;  // in sweep order
    };
    struct ClearResult {
        int points = 0;
        int lines = 0;
        int longest = 0;
        std::vector<const Line*> full;
        std::vector<hexline::Cell> removed;  // each cell once
    };
    struct DropResult {
        bool placed = false;
        std::vector<hexline::Cell> cells;
        int colour = 0;
        ClearResult clear;
        bool dealt = false;     // the tray was empty and three new pieces came
        bool gameOver = false;  // nothing offered fits: the end of the game begins
    };

    explicit HexBoard(const char* saveFileName = "hex.data");
    ~HexBoard();
    HexBoard(const HexBoard&) = delete;
    HexBoard& operator=(const HexBoard&) = delete;

    // The 27 lines in clearing order: rows, falling diagonals, rising diagonals.
    static const std::vector<Line>& AllLines();
    // The next piece id by family, a fifth each, uniform within a family.
    static int CreateIndexBy();

    // ---- board ----
    // 0 empty, 1 to 7 a colour, -1 off the board.
    int getCell(int row, int column) const;
    bool IsEmpty() const;
    // The first free board cell (rows from 0, columns from 0) whose centre lies at most half a
    // column step from the point, in the board's space.
    bool IsInMap(double x, double y, hexline::Cell* at) const;
    // Where the piece's cells land with its grid's origin at (x, y) in the board's space, in the
    // piece's drawing order; false unless every cell finds a free board cell.
    bool landing(int id, double x, double y, std::vector<hexline::Cell>* targets) const;
    // The board-space origin that puts the piece's first cell on the board cell.
    static hexline::Point originFor(int id, hexline::Cell target);
    bool IsPadding(int id) const;
    // Whether any tray piece fits somewhere.
    bool anyFits() const;
    ClearResult DestroyNew(int placed);

    // ---- tray ----
    const std::vector<TrayPiece>& tray() const { return m_tray; }
    // Index in the tray list of the piece in the slot, or -1.
    int indexOfSlot(int slot) const;
    // Empties the tray and deals slots 0 to 2: the id when fixed, else a drawn one.
    void CreateHexVct(bool fixed, int id);
    // Places the tray piece of the slot on its landing cells (one per piece cell, in drawing order),
    // clears, scores, deals when the tray is empty and saves (flag 0 when nothing fits any more).
    DropResult drop(int slot, const std::vector<hexline::Cell>& targets);

    // ---- score ----
    int getScore() const { return m_score; }
    int getBestScore() const { return m_best; }
    // Adds the points and raises the stored best score when passed.
    void AddScore(int points);
    static int rewardGold(int score) { return score / 100; }

    // ---- game ----
    // Continues the saved game when there is one; otherwise a new game (revive count 0, the prop
    // counters kept). True when a game was continued.
    bool start();
    // Rebuilds the game from a record. Cells off the board, repeated cells and colours outside 1 to
    // 7 are skipped, so are pieces with ids outside 0 to 24 or slots outside 0 to 2 or already
    // taken; with no piece left three are dealt.
    void ContinueGame(const HexData& data);
    HexData record(int flag) const;
    void WriteData(int flag);
    // Saves flag 0, a new board and tray, score 0, the prop counters and the revive count to 0.
    void Replay();

    // ---- props ----
    PropResult redeal(int gold);
    PropResult beginFill(int gold);
    PropResult beginEmpty(int gold);
    int getPropMode() const { return m_propMode; }
    // The waiting fill prop's cell: the points it scored, or -1 when the cell does not take it.
    int applyFill(hexline::Cell cell, ClearResult* clear = nullptr);
    // The waiting empty prop's cell: false when the cell does not take it.
    bool applyEmpty(hexline::Cell cell);
    int getRefreshCount() const { return m_refresh; }
    int getAddCount() const { return m_add; }
    int getDelCount() const { return m_del; }

    // ---- end, revives ----
    static int reviveCount() { return s_reviveCount; }
    bool canOfferRevive() const { return s_reviveCount < REVIVE_LIMIT; }
    // The gold revive: false (nothing done) with 99 gold or less. Saves at once.
    bool aliveGold(int gold);
    // The free revive; saved at once so leaving right after it keeps it.
    void aliveFree();
    bool isEndPending() const { return m_endPending; }
    void setEndPending(bool pending) { m_endPending = pending; }

private:
    PropResult propCheck(int gold, int count) const;
    void newBoard();
    void dealSingles();
    void saveAfterChange();
    static void store(const char* key, int value);

    int m_cells[hexline::BOARD_ROWS][hexline::BOARD_ROWS] = {};
    std::vector<TrayPiece> m_tray;
    int m_score = 0;
    int m_best = 0;
    int m_refresh = 0;
    int m_add = 0;
    int m_del = 0;
    int m_propMode = PROP_NONE;
    bool m_endPending = false;
    std::unique_ptr<HexSaveFile> m_save;

    // One for the whole library: a continued game keeps it.
    static int s_reviveCount;
};
