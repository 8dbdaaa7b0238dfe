#pragma once
// Rules of the block-popping game: the 10 x 10 grid of colour indices, the same-colour group of a
// tap, 5 n^2 points, the fall, the closing of empty columns to the left, the end-of-moves test,
// the level target, the end-of-level bonus, the grid snapshots and the item effects.
// A plain model: the game screen turns taps into these calls and animates the moves they return;
// tests play whole levels on it.
#include <cstddef>
#include <string>
#include <vector>

class PopBoard {
public:
    static constexpr int COLUMNS = 10;
    static constexpr int ROWS = 10;
    static constexpr int MAX_COLORS = 5;
    static constexpr int EMPTY = -1;
    // Fewer blocks than this left at the end of a level earn a bonus.
    static constexpr int BONUS_BELOW = 10;
    static constexpr int LUCKY_CHANGES = 5;

    struct Cell {
        int col;
        int row;
        bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
    };
    // A block that moved to another cell (a fall keeps the column, a close keeps the row).
    struct Move {
        int fromCol, fromRow, toCol, toRow;
    };
    // A block that takes another colour.
    struct Recolour {
        int col, row, colour;
    };
    // A block of the end-of-level clear-out and the delay before it goes, in seconds.
    struct ClearOut {
        int col, row;
        float delay;
    };

    PopBoard();

    // ---- the grid ----
    // Colour index of the block there; EMPTY for an empty cell or a cell off the grid.
    int colourAt(int col, int row) const;
    // Puts a block of that colour there (EMPTY clears); counts follow. False off the grid or for a
    // colour outside 0 .. colour count - 1.
    bool setBlock(int col, int row, int colour);
    bool removeBlock(int col, int row);
    void clear();
    // Every cell gets a colour drawn from the seeded random source, column by column from the bottom.
    void fillRandom();
    int colourCount(int colour) const;
    int blockCount() const;
    bool isFull() const { return blockCount() == COLUMNS * ROWS; }
    // Colours in use (the screen sets it at every level set-up).
    int getColorTotal() const { return m_colorTotal; }
    void setColorTotal(int n);

    // ---- the rules ----
    // Same-colour neighbours in the order above, below, left, right.
    std::vector<Cell> sameColourNeighbours(int col, int row) const;
    // The connected same-colour group of the block, the block first, then in search order (the
    // removal order); empty for an empty cell.
    std::vector<Cell> findGroup(int col, int row) const;
    // Points of the block at position i of a removal, and of a whole group of n.
    static int blockPoints(int i) { return 10 * i + 5; }
    static int groupPoints(int n) { return 5 * n * n; }
    // Blocks drop into the gaps below them, column by column from the bottom.
    std::vector<Move> fall();
    // The first column of 0 .. COLUMNS - 2, from fromColumn on, whose bottom cell is empty, or -1.
    int firstEmptyColumn(int fromColumn) const;
    // Empty columns close to the left, the right part moving by the whole gap.
    std::vector<Move> closeColumns();
    // Whether any block has a same-colour neighbour.
    bool hasMoves() const;
    // Bonus for the blocks left when no move is left.
    static int levelBonus(int remaining) { return remaining < BONUS_BELOW ? (BONUS_BELOW - remaining) * 100 : 0; }
    // Empties the grid, right column first and bottom row first, with each block's delay.
    std::vector<ClearOut> clearOut();

    // ---- score and level ----
    int getTotalScore() const { return m_total; }
    void setTotalScore(int total) { m_total = total; }
    int getBestScore() const { return m_best; }
    void setBestScore(int best) { m_best = best; }
    int getTargetScore() const { return m_target; }
    void setTargetScore(int target) { m_target = target; }
    // Adds to the total; true when the total went past the best, which followed it.
    bool addTotalScore(int points);
    int getScoreBeforePop() const { return m_scoreBeforePop; }
    void setScoreBeforePop(int score) { m_scoreBeforePop = score; }
    int getHitPoints() const { return m_hitPoints; }
    void setHitPoints(int hp) { m_hitPoints = hp; }
    int getHitPointsBeforePop() const { return m_hitPointsBeforePop; }
    void setHitPointsBeforePop(int hp) { m_hitPointsBeforePop = hp; }
    // Keeps the score and hit points from before a removal that starts now.
    void markBeforePop();
    bool isLevelPassed() const { return m_passed; }
    void setLevelPassed(bool passed) { m_passed = passed; }
    // Marks the level passed once the total reaches the target; true only on that first time.
    bool checkPassLevel();

    // ---- snapshots ----
    // One entry per cell in cell order, "," between: the colour index or -1.
    std::string snapshotText() const;
    // Rebuilds the grid from a snapshot: an entry in 0 .. colour count - 1 is a block; a negative,
    // too large or unreadable entry and a missing one leave the cell empty. The empty text gives a
    // random grid. Blocks standing over empty cells (no save point leaves them) fall and empty
    // columns close, as after a pop, so the score stays and the grid plays as the rules expect.
    void loadSnapshot(const std::string& text);
    // The save file's JSON object (scores, hit points, both snapshots) read into the board; a
    // missing or mistyped member gives 0, startHP or "". False, with every value so reset, when
    // the text is not a JSON object (too deep a text included).
    bool readSave(const char* text, size_t length, int startHP);
    const std::string& getCurrentSnapshot() const { return m_current; }
    const std::string& getPreviousSnapshot() const { return m_previous; }
    void setSnapshots(const std::string& previous, const std::string& current);
    // A save point: the previous snapshot takes the current one and the current the grid; a game
    // that has ended (or is ending) keeps none.
    void recordSnapshots(bool ended);

    // ---- item effects ----
    // The colour with most blocks (the lowest index on a tie).
    int mostCommonColour() const;
    // Five blocks not of the most common colour take it (fewer when fewer exist), in draw order.
    std::vector<Recolour> luckyDraw();
    // Shuffles the colours so that the first two blocks in cell order share one; empty when no
    // colour has two blocks. Each entry is one block's new colour, in the order they change
    // (a block may appear more than once; the last entry holds).
    std::vector<Recolour> reform();

private:
    void settleFloating();
    int index(int col, int row) const { return col * ROWS + row; }
    bool inside(int col, int row) const { return col >= 0 && col < COLUMNS && row >= 0 && row < ROWS; }

    std::vector<int> m_cells;
    int m_counts[MAX_COLORS] = {};
    int m_colorTotal = MAX_COLORS;
    int m_total = 0;
    int m_best = 0;
    int m_target = 0;
    int m_scoreBeforePop = 0;
    int m_hitPoints = 0;
    int m_hitPointsBeforePop = 0;
    bool m_passed = false;
    std::string m_current;
    std::string m_previous;
};
