#pragma once
// Rules of the click-plus-one game: the 5 x 5 board of numbered tiles, the tap that adds one,
// groups of three or more equal side neighbours collapsing into the tapped tile, the fall and
// refill, chains, hit points, the score, the continue, the number change and the save.
// A plain model: a tap computes its whole turn at once and returns every step, which the game
// screen plays as animations before it calls finishTurn; gold is reported for the screen to take
// from the purse; tests play whole games on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addone/AddOneSaveFile.h"

// One entry of a group: a cell and its breadth-first depth from the group's first entry.
struct BlockInformation {
    int32_t col;
    int32_t row;
    int32_t depth;
};

enum GAME_STATE {
    GAME_STATE_INIT = 0,   // layer made, no game yet
    GAME_STATE_SETUP = 1,  // a game is being set up
    GAME_STATE_PLAYING = 2,
    GAME_STATE_PAUSED = 3,  // restart question or help pages open
    GAME_STATE_OVER = 5,    // game over, or restarting
};

// The score of the running game, for the game-over board.
extern int Cur_TotalScore;

class AddOneBoard {
public:
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 5;
    static constexpr int MAX_HIT_POINTS = 5;
    static constexpr int CONTINUE_PRICE = 50;
    // Board geometry in design pixels.
    static constexpr float ORIGIN_X = 30.f;
    static constexpr float ORIGIN_Y = 151.f;
    static constexpr float CELL = 132.f;

    enum OverOutcome {
        OVER_NOT_YET,           // hit points left
        OVER_CONTINUE_OFFERED,  // out of hit points, the one continue of the game is offered
        OVER_GAME_OVER,         // out of hit points with the continue gone: the game has ended
    };

    // One group tile sliding one cell toward the target.
    struct Mover {
        int col, row, depth;
        int toCol, toRow;  // the parent's cell
        int delaySteps;    // wait before the move, in move times
    };
    struct Drop {
        int col, fromRow, distance;
    };
    struct Refill {
        int col, row, number;
    };
    // One merge with the fall and refill that follow it.
    struct Merge {
        int targetCol = 0, targetRow = 0;
        int groupNumber = 0;
        int groupSize = 0;
        int groupDepth = 0;
        int points = 0;
        int numberAfter = 0;  // the target's number once the group is in
        bool hitPointGained = false;
        int hitPointsAfter = 0;
        int scoreAfter = 0;
        int bestAfter = 0;
        std::vector<Mover> movers;  // in the order their moves start
        std::vector<Drop> drops;
        std::vector<Refill> refills;  // in the order they are drawn
    };
    struct Turn {
        bool claimed = false;  // input was on: the touch is the board's
        bool taken = false;    // a tile was tapped (or changed)
        int col = -1, row = -1;
        int numberAfterTap = 0;
        int hitPointsAfterTap = 0;
        std::vector<Merge> merges;  // the merge and its chain steps; empty for no group
        OverOutcome over = OVER_NOT_YET;
    };
    enum ItemResult {
        ITEM_REFUSED,  // not playing, a turn still running, or the uses are spent: nothing happens
        ITEM_NO_TILE,  // nothing on the board to change
        ITEM_NO_GOLD,
        ITEM_BOUGHT,  // paid: the player now picks a tile and a number
    };

    // The save file is "<mode name>.data" of N2048_CurGameSet unless another name is given.
    explicit AddOneBoard(const std::string& saveFileName = "");
    ~AddOneBoard();
    AddOneBoard(const AddOneBoard&) = delete;
    AddOneBoard& operator=(const AddOneBoard&) = delete;

    // ---- a game ----
    // New game, or the saved one when newGame is false and the save holds one; playing after it.
    // True when a saved game was resumed.
    bool initGame(bool newGame);
    // Restart (from the question or the game-over board): the saved game is dropped, a new one begins.
    void restart();
    // Fills an empty board with a new one that holds no group of three.
    void initBlock();
    // The number for (col, row) of a new board, given the cells before it in column order.
    int randomNum(int col, int row);
    // The board from a position text, or a new board for an empty text. False (and a new board)
    // for a text that is not a whole position.
    bool initMap(const std::string& position);

    // ---- the rules ----
    // The cell of a board point; false outside the board (its far border lines included).
    static bool cellAt(float x, float y, int& col, int& row);
    // A touch at a design point.
    Turn onTouchBegan(float x, float y);
    Turn tap(int col, int row);
    // Rebuilds the group from (col, row); true for 3 tiles or more.
    bool checkBlock(int col, int row);
    const std::vector<BlockInformation>& getGroup() const { return m_group; }
    int getGroupDepth() const { return m_groupDepth; }
    // End of a turn's animations: input on again, the game saved; the merge count of the turn.
    int finishTurn();
    // The praise picture for a turn's merge count, or null for none.
    static const char* praisePicture(int mergeCount);
    // True when the hit points are spent; offers the continue or ends the game.
    OverOutcome checkGameOver();

    // ---- gold ----
    // The player's gold as the screen last read it from the purse.
    void setGoldShown(int gold) { m_goldShown = gold; }
    int getGoldShown() const { return m_goldShown; }
    // The gold spent since the last call, negative, for the screen to take from the purse.
    int takeGoldChange();

    // ---- continue ----
    // Pays the continue out of the gold shown; false (nothing changed) below its price.
    bool continueWithGold();
    // Continue after a watched video.
    void continueAfterVideo();
    // The continue turned down: the game ends for good.
    void declineContinue();

    // ---- number change ----
    int getChangeNumberUses() const { return m_changeNumberUses; }
    bool canUseChangeNumber() const;
    int changeNumberPrice() const;
    ItemResult buyChangeNumber();
    // Gives the tile a new number from 1 to 5 (not its own); a group it completes merges with no
    // hit point for the first merge. Not taken for an empty cell or a refused number.
    Turn changeNumber(int col, int row, int number);

    // ---- save ----
    void saveGame();
    std::string positionText() const;

    // ---- state ----
    // 0 for an empty cell or a cell off the board.
    int getNumber(int col, int row) const;
    int getBlockCount() const;
    int getHitPoints() const { return m_hitPoints; }
    int getScore() const { return m_score; }
    int getBestScore() const { return m_bestScore; }
    int getMergeCount() const { return m_mergeCount; }
    bool isInputEnabled() const { return m_inputEnabled; }
    void setInputEnabled(bool on) { m_inputEnabled = on; }
    bool isGameStarted() const { return m_gameStarted; }
    GAME_STATE getGameState() const { return m_state; }
    void setGameState(GAME_STATE state) { m_state = state; }
    // The stored flag: the continue of this game has not been offered yet.
    static bool isContinueAvailable();

private:
    int& cell(int col, int row) { return m_cells[static_cast<size_t>(COLUMNS * col + row)]; }
    int at(int col, int row) const;
    void clearBoard();
    void startGameOver();
    void addTotalScore(int points);
    void setHitPoints(int hitPoints) { m_hitPoints = hitPoints; }
    void spendGold(int gold);
    // Merges the group found last, then falls and refills, and follows the chain.
    void runChain(Turn& turn);
    Merge moveBlock();

    std::vector<int> m_cells;  // index 5 col + row; 0 empty
    std::vector<BlockInformation> m_group;
    int m_groupDepth = 0;
    int m_selectedCol = 0;
    int m_selectedRow = 0;
    int m_hitPoints = MAX_HIT_POINTS;
    bool m_noHitPointGain = false;
    int m_mergeCount = 0;
    bool m_inputEnabled = false;
    bool m_gameStarted = false;
    GAME_STATE m_state = GAME_STATE_INIT;
    int m_score = 0;
    int m_bestScore = 0;
    int m_changeNumberUses = 0;
    int m_goldShown = 0;
    int m_goldChange = 0;

    AddOneSaveData m_save;  // the members written back unchanged
    std::shared_ptr<AddOneSaveFile> m_file;
};
