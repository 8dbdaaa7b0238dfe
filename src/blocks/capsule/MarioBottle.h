#pragma once
// Rules of the capsule-and-virus game: the 20 x 10 bottle seeded with viruses of three colours,
// two-coloured capsules that fall, move, turn and land, runs of four or more of one colour that
// vanish (a virus 30 points and one capsule back to the stock, a capsule half 10), loose halves
// that fall, the hurdle tables and the per-frame machine (fall, land, clear, let halves fall,
// repeat, next capsule). A plain model: the game layer steps it, draws its cells by id and runs
// the animations it waits for; tests play whole hurdles on it.
#include <functional>
#include <map>
#include <vector>

struct MarioGameArch;

class MarioBottle {
public:
    static constexpr int ROWS = 20;
    static constexpr int COLUMNS = 10;
    static constexpr int ENTRY_ROW = 20;
    static constexpr int ENTRY_COLUMN = 4;
    static constexpr int START_STOCK = 20;
    static constexpr int LAST_HURDLE = 19;

    enum Kind { KIND_VIRUS = 0, KIND_HALF = 1, KIND_SINGLE = 2 };
    enum Colour { RED = 0, GREEN = 1, BLUE = 2 };
    // Control buttons.
    enum Button { BTN_ROTATE = 0, BTN_RIGHT = 1, BTN_LEFT = 2, BTN_DOWN = 3 };
    enum Slot { SLOT_NONE = -1, SLOT_RUNS = 0, SLOT_FALLING = 1, SLOT_NEXT = 2 };

    struct Cell {
        bool used = false;
        int id = 0;  // unique while the game lasts, for the screen's sprites
        int kind = KIND_HALF;
        int colour = RED;
        int part = 0;  // 1 left end, 2 right end, 0 single
    };
    // A virus (1 x 1) or a capsule (2 x 2, cells relative to its row and column).
    struct Piece {
        int id = 0;
        bool virus = false;
        int row = 0;
        int column = 0;
        int state = 0;  // capsule rotation 0-3
        Cell cells[2][2];
        int cellCount() const;
    };
    // What happened since the last takeEvents, for the screen's sounds, effects and saves.
    struct Events {
        bool landed = false;
        std::vector<int> removing;  // ids of cells claimed by runs (their vanishing runs now)
        int points = 0;             // points of the removal just done
        bool cleared = false;       // a removal was done
        bool halvesMoved = false;
        bool nextCapsule = false;   // a new capsule entered: save with state 1
        bool success = false;       // the last virus went: save with state 0, the hurdle is won
        bool blockedEntry = false;  // a capsule could not enter: save with state 0, game over
        bool usedUp = false;        // the stock ran out: save with state 0, the used-up show, game over
    };

    // random(min, max) inclusive; the app's seeded generator unless a test gives its own.
    explicit MarioBottle(std::function<int(int, int)> random = nullptr);

    // ---- hurdle tables ----
    static int CalcVirusCountByHurdle(int h);
    static int CalcRewardByHurdle(int h);
    static int CalcSpeedByHurdle(int h);
    static float SpeedSeconds(int h);
    // A stored hurdle as played: outside 1 to 19 it is 1.
    static int PlayableHurdle(int stored);

    // ---- setting up ----
    // Empties the bottle and forgets the capsules (the stock stays).
    void clear();
    // Viruses of the hurdle, re-coloured until no run of four is left; the falling and the next
    // capsule at the entry; the machine ready to play.
    void NewStart(int hurdle);
    void CreateVirusByCount(int hurdle, int count);
    // True when a re-colouring pass changed something.
    bool IsRight();
    // A piece of the bottle (settled) or the falling / next capsule, in the place the record gives.
    void addVirus(int row, int column, int colour);
    void addCapsuleCells(int row, int column, int colourA, int colourB);
    Piece makeCapsule(int colourA, int colourB);

    // ---- the rules ----
    bool CheckXY(int row, int column) const;  // inside the bottle and empty
    // Whether a bottle cell is taken; outside the bottle's columns or below its floor counts as taken,
    // above its top as free.
    bool occupied(int row, int column) const;
    bool IsDrugDown(const Piece* capsule) const;
    bool IsDrugLeft(const Piece* capsule) const;
    bool IsDrugRight(const Piece* capsule) const;
    bool IsDrugTrans(const Piece* capsule, int& shift) const;
    void ForeShow(const Piece* capsule, int& row, int& column) const;
    void AttachToBroad(const Piece& capsule);
    bool TravalBroad();
    // Removes the claimed cells; the points.
    int RemoveNodeVct();
    // Lets loose halves fall; true when any moved.
    bool ArrangeBroadBy();
    bool IsSuccess() const;
    bool IsFail() const { return m_stock <= 0; }
    static void Trans(Piece& capsule);  // one quarter turn, state s to s + 1

    // A won hurdle: the next hurdle's number (20 after the last), its stock reward added, the
    // bottle emptied for it.
    int winHurdle();

    // ---- the falling capsule ----
    bool moveRight();
    bool moveLeft();
    bool rotate();
    bool moveDown();
    void SetNextDrugToCur();

    // ---- the machine ----
    // One frame: held buttons, the fall timer and the action slots. removalAnimating and
    // movesAnimating tell whether the screen still runs the vanishing or the falling of halves.
    void update(float dt, bool removalAnimating = false, bool movesAnimating = false);
    void pressButton(int button);
    void releaseButton(int button);
    void cancelButtons();
    bool isRunning() const { return m_running; }
    void stop() { m_running = false; }
    void setBlocked(bool blocked) { m_blocked = blocked; }
    bool isBlocked() const { return m_blocked; }

    // ---- state ----
    int getStock() const { return m_stock; }
    void setStock(int stock) { m_stock = stock; }
    int getHurdle() const { return m_hurdle; }
    void setHurdle(int hurdle) { m_hurdle = hurdle; }
    // The settled cell at (row, column), or null.
    const Cell* cellAt(int row, int column) const;
    const Piece* pieceAt(int row, int column) const;
    const std::map<int, Piece>& getPieces() const { return m_pieces; }
    const Piece* getFalling() const { return m_hasFalling ? &m_falling : nullptr; }
    // A landed capsule stays, hidden, until the next one takes its place.
    bool isFallingHidden() const { return m_fallingHidden; }
    const Piece* getNext() const { return m_hasNext ? &m_next : nullptr; }
    int virusCount() const;
    int getSlot() const { return m_slot; }
    unsigned getVersion() const { return m_version; }
    Events takeEvents();
    // Bottle row and column of a piece cell.
    static void cellPlace(const Piece& piece, int r, int c, int* row, int* column);

    // ---- save ----
    void toRecord(MarioGameArch* record, int state) const;
    // Rebuilds the game from a record that MarioSaveIsPlayable accepted.
    void fromRecord(const MarioGameArch& record);

private:
    int newId() { return ++m_lastId; }
    void enter(const Piece& piece);
    void leave(const Piece& piece);
    int runLength(int row, int column, int dr, int dc, std::vector<std::pair<int, int>>* cells) const;
    bool fallOneFrame();
    void handleLongPush();
    void changed() { ++m_version; }

    std::function<int(int, int)> m_random;
    int m_grid[ROWS][COLUMNS] = {};  // piece id of each settled cell, 0 for none
    std::map<int, Piece> m_pieces;
    Piece m_falling;
    Piece m_next;
    bool m_hasFalling = false;
    bool m_hasNext = false;
    bool m_fallingHidden = false;
    std::vector<std::pair<int, int>> m_removal;  // (piece id, cell id)
    int m_lastId = 0;
    int m_stock = START_STOCK;
    int m_hurdle = 1;
    int m_slot = SLOT_NONE;
    bool m_runsFound = false;
    bool m_blocked = false;
    bool m_running = false;
    float m_fallTimer = 0.f;
    int m_touch[4] = {};
    unsigned m_version = 0;
    Events m_events;
};
