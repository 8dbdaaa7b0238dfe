#pragma once
// Rules of the tetromino game: the 10 x 20 well, the weighted draw of the next piece, the fall
// counted in frames, held-button repeat, sideways moves, clockwise rotation against the walls,
// landing with no lock delay, row clears and their points, the ten levels, the landing shadow and
// the end of a game. A plain model: the game layer steps it once a frame, turns button touches
// into press / leave / release calls and redraws what changed (see getVersion and takeEvents).
#include <cstdint>
#include <functional>
#include <vector>

struct TetrisSaveRecord;

class TetrisWell {
public:
    static constexpr int ROWS = 20;
    static constexpr int COLUMNS = 10;
    static constexpr int PIECE = 4;  // a piece matrix is PIECE x PIECE

    enum State { STATE_NONE = 0, STATE_RUNNING = 2, STATE_LANDED = 3, STATE_PAUSED = 4, STATE_OVER = 5 };
    // Button tags, shared with the held action.
    enum Action { ACTION_ROTATE = 0, ACTION_RIGHT = 1, ACTION_LEFT = 2, ACTION_DOWN = 3, ACTION_NONE = 6 };

    // Row r, column c; row 0 the piece's bottom row. 0 empty, else the colour.
    struct Piece {
        int8_t cells[PIECE][PIECE] = {};
        int width = 0;
        int height = 0;
        bool empty() const {
            for (const auto& row : cells)
                for (int8_t v : row)
                    if (v) return false;
            return true;
        }
    };

    // What happened since the last takeEvents, for the screen's sounds and effects.
    struct Events {
        struct Clear {
            int row;  // the row as it stood when it was cleared
        };
        std::vector<Clear> clearedRows;
        int points = 0;        // of the last scoring landing
        int pointsFrom = 0;    // its row range, for the place of the points label
        int pointsTo = 0;
        bool shake = false;    // a fast drop came to rest
        bool saveDue = false;  // a new preview piece was drawn
        bool bestChanged = false;
        bool gameOver = false;
    };

    // random() gives 0 to 2^31 - 1; the app's seeded generator unless a test gives its own.
    explicit TetrisWell(std::function<long()> random = nullptr);

    // ---- the game ----
    void newGame();
    // The per-frame step; nothing once the update has stopped (before a game and after its end).
    void update();
    void MoveLeft(int n = 1);
    void MoveRight(int n = 1);
    void MoveDown(int n = 1);
    void MoveRorate();
    void MoveCreateGroup();
    void MoveStartRun();
    void MoveStopRun();
    void popRowAddPoint(int fromRow, int toRow);
    void setGameLevel(int level);
    // The shape id the weighted draw gives for r in [0, total weight - 1]; 0 for none.
    int shapeForDraw(int r) const;

    // ---- buttons (tags as Action) ----
    void pressButton(int tag);
    // The finger left the button's bounds while still down.
    void leaveButton(int tag);
    void releaseButton(int tag);

    // ---- pause ----
    void pause() { if (m_state == STATE_RUNNING) m_state = STATE_PAUSED; }
    void resume() { m_state = STATE_RUNNING; }
    void setState(int state) { m_state = state; }

    // ---- save ----
    // The record of the game in hand (only meaningful while running or paused).
    void toRecord(TetrisSaveRecord* record) const;
    // Rebuilds the game from a record that TetrisSaveIsPlayable accepted; the game stands paused.
    void fromRecord(const TetrisSaveRecord& record);

    // ---- state ----
    int getState() const { return m_state; }
    bool isGameOver() const { return m_state == STATE_OVER; }
    bool isUpdating() const { return m_updating; }
    int getCell(int row, int column) const;
    const Piece& getCurrent() const { return m_current; }
    const Piece& getNext() const { return m_next; }
    int getX() const { return m_x; }
    int getY() const { return m_y; }
    int getLines() const { return m_lines; }
    int getScore() const { return m_score; }
    int getLevel() const { return m_level; }
    int getBest() const { return m_best; }
    void setBest(int best) { m_best = best; }
    bool isNewRecord() const { return m_newRecord; }
    int getDropInterval() const { return m_dropInterval; }
    int getRepeatInterval() const { return m_repeatInterval; }
    int getFrameCounter() const { return m_frameCounter; }
    int getHeldAction() const { return m_held; }
    bool isFastDrop() const { return m_fastDrop; }
    int getTotalWeight() const { return m_totalWeight; }
    // Row where the current piece would come to rest.
    int shadowRow() const;
    // Grows whenever a cell, the pieces or their place change.
    unsigned getVersion() const { return m_version; }
    Events takeEvents();

private:
    bool fits(const Piece& piece, int x, int y) const;
    bool restsOnSomething() const;
    void land();
    void gameOver();
    void changed() { ++m_version; }

    std::function<long()> m_random;
    int8_t m_grid[ROWS][COLUMNS] = {};
    Piece m_current;
    Piece m_next;
    int m_x = 0;
    int m_y = 0;
    int m_state = STATE_NONE;
    bool m_updating = false;
    int m_totalWeight = 0;
    int m_dropInterval = 43;
    int m_frameCounter = 0;
    int m_lines = 0;
    int m_score = 0;
    int m_best = 0;
    int m_level = 1;
    int m_held = ACTION_NONE;
    int m_repeatInterval = 8;
    int m_repeatCounter = 0;
    bool m_newRecord = false;
    bool m_fastDrop = false;
    unsigned m_version = 0;
    Events m_events;
};
