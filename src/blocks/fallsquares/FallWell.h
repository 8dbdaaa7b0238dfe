#pragma once
// Rules of the falling colour-squares game: the 12 x 6 well, the hidden 11 x 6 reserve under it,
// the falling row that turns its colours and drops, and the landing cycle (clearing pass,
// removal, closing up, tip-overs, keeping the stack at five rows) that ends the game when the
// reserve overflows. A plain model: every step is instant; the screen animates what a step
// changed and asks for the next step once its pictures have come to rest.
#include <vector>

class FallWell {
public:
    static constexpr int ROWS = 12;
    static constexpr int COLUMNS = 6;
    static constexpr int RESERVE_ROWS = 11;
    static constexpr int GROUP = 6;
    static constexpr int KEEP = 5;
    static constexpr int COLOURS = 6;

    struct Square {
        int id = 0;        // a square keeps its id as it moves, so the screen can follow it
        int colour = -1;   // 0 to 5; -1 for an empty cell
        int property = 0;  // 1 clears its row, 2 its column, 3 the block around it
        int mark = 0;
        bool empty() const { return colour < 0; }
    };
    enum StepKind { STEP_NONE, STEP_EXAMINE, STEP_REMOVE, STEP_CLOSE_UP, STEP_WAIT };
    struct StepResult {
        StepKind kind = STEP_NONE;
        bool found = false;        // examine: a group was marked
        int removed = 0;           // remove: squares taken away
        int label = 0;             // remove: the points the floating label shows (0: none)
        bool tipped = false;       // remove: a square tipped over
        std::vector<int> tipPath;  // its id, then the columns it passed through
        bool cycleEnded = false;   // remove: the row landed for good; the next one is shown
        bool gameOver = false;
    };

    FallWell();

    // Empties both matrices, resets score, flags and statuses, draws both rows anew.
    void NewGame();

    // ---- the falling row ----
    const Square& current(int column) const { return m_current[column]; }
    const Square& next(int column) const { return m_next[column]; }
    void LeftTransColorGroup();
    void RightTransColorGroup();
    int fallingIndex() const { return m_fallingIndex; }
    // No cycle step pending and a row to drop.
    bool canDrop() const;
    // Each square into the lowest free cell of its column; the landing cycle begins. False when
    // the drop is not taken.
    bool drop();

    // ---- the landing cycle ----
    bool hasPending() const;
    // Runs the first pending step (examine, remove, close up, wait).
    StepResult step();
    // The pieces of the cycle, also run directly by tests on fixed wells.
    bool TraversalMatrix();
    int DestroyMatrixByFlag();
    void ArrangeMatrix();
    bool TinkerUpMatrix(std::vector<int>* path = nullptr);
    // True when the game ended.
    bool KeepMatrix();

    // ---- state ----
    const Square& cell(int row, int column) const { return m_well[row][column]; }
    const Square& reserveCell(int row, int column) const { return m_reserve[row][column]; }
    // Puts a square of the colour into a well or reserve cell (-1: empty), for fixed wells.
    void setCell(int row, int column, int colour, int property = 0);
    void setReserveCell(int row, int column, int colour);
    // Gives the falling row's square in the column this colour, for fixed rows.
    void setCurrent(int column, int colour);
    // The lowest entirely empty row: the stack's height, or the reserve's row count.
    int height() const;
    int reserveRows() const;
    int getScore() const { return m_score; }
    int AddScore(int n);
    static int AddCoin(int score) { return score / 1000; }
    static int CalcLevel(int count, int level);
    int getLevel() const { return CalcLevel(m_redraws, 1); }
    bool isGameOver() const { return m_gameOver; }

private:
    void drawRow(Square* row);
    Square fresh(int colour, int property = 0);
    void collect(int row, int column, int colour, std::vector<std::pair<int, int>>* group,
                 std::vector<std::vector<bool>>* seen) const;
    int firstFree(int column) const;
    bool tipTarget(int row, int column, int* targetColumn) const;

    Square m_well[ROWS][COLUMNS];
    Square m_reserve[RESERVE_ROWS][COLUMNS];
    Square m_current[GROUP];
    Square m_next[GROUP];
    int m_fallingIndex = ROWS;
    int m_redraws = 0;
    int m_nextId = 1;
    bool m_examine = false, m_remove = false, m_closeUp = false, m_wait = false;
    bool m_found = false, m_chained = false, m_tipped = false;
    int m_score = 0;
    bool m_gameOver = false;
};
