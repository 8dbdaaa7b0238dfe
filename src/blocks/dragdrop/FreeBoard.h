#pragma once
// Rules of the drag-and-drop block game: the board, the tray of three offered shapes, fit tests,
// placing, clearing full rows and columns, the score, the end of a game, revives and props.
// A plain model: the game screen owns the pictures, turns touches into these calls and shows
// what they changed; tests play whole games on it.
#include <memory>
#include <vector>

#include "blocks/common/Shapes.h"
#include "blocks/dragdrop/FreeSaveFile.h"

class FreeBoard {
public:
    // Every prop and revive costs this much gold.
    static constexpr int PRICE = 100;
    // Each prop may be used at most this many times a game.
    static constexpr int PROP_LIMIT = 3;
    // Revive count from which the revive dialog is no longer offered.
    static constexpr int REVIVE_LIMIT = 3;
    static constexpr int SLOTS = 3;

    enum PropMode { PROP_NONE = 0, PROP_FILL = 1, PROP_EMPTY = 2 };
    enum PropResult {
        PROP_DONE,       // the prop acted
        PROP_WAIT_TAP,   // the board waits for a tap on a cell
        PROP_NO_GOLD,    // not enough gold: the Ln_NoGold toast and the gold offer are shown
        PROP_NO_TARGET,  // empty a cell with no filled cell on the board: the same toast and offer
        PROP_LIMIT_HIT,  // used up for this game: nothing happens
    };
    enum SaveKind { SAVE_CURRENT = 0, SAVE_FINISHED = 1 };

    struct MoveResult {
        bool placed = false;
        int lines = 0;   // rows plus columns cleared
        int gained = 0;  // points shown for the placement
        bool gameOver = false;  // nothing offered fits any more: the end of the game begins
    };

    // Rows and columns from CurGameSet, the draw list from its shape pairs, the prop counters as
    // stored; the save file is opened in the writable folder.
    explicit FreeBoard(const char* saveFileName = "data.json");
    ~FreeBoard();
    FreeBoard(const FreeBoard&) = delete;
    FreeBoard& operator=(const FreeBoard&) = delete;

    // ---- board and tray ----
    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    // 0 empty, 1 to 5 a colour; -1 off the board.
    int getCell(int row, int column) const;
    bool hasFilledCell() const;
    // The tray shape of slot 1 to 3, or null.
    Shapes* getTrayShape(int slot) const;
    int getTrayCount() const;
    const std::vector<engine::RefPtr<Shapes>>& getDrawList() const { return m_drawList; }
    int getTotalWeight() const { return m_totalWeight; }

    // ---- the rules ----
    // The id drawn for r in [0, total weight - 1].
    int getRandom_shapeId(int r) const;
    // Deals three shapes when the tray is empty.
    void resetControlShape();
    // Puts a new shape of the table into the slot (replacing what was there); null for a bad id or slot.
    Shapes* initControlShape(int shapeId, int slot);
    void cleanShape(int slot);
    // Whether the shape fits with its cell offsets added to the origin (row, column).
    bool moveIsSuccess(float originRow, float originColumn, const Shapes* shape) const;
    bool checkShapsIntoGame(const Shapes* shape) const;
    // Clears the busy flag, deals when the tray is empty; true when no offered shape fits anywhere.
    bool cheackGameover();
    // Places the shape of the slot with its origin on the drop cell (the screen finds the cell;
    // -1 for none).
    MoveResult isEffectiveMove(int slot, int dropRow, int dropColumn);
    // Clears full rows and columns; the number of lines.
    int clean_ranks();
    const std::vector<int>& getClearedRows() const { return m_clearedRows; }
    const std::vector<int>& getClearedColumns() const { return m_clearedColumns; }
    int add_score(int lines);
    int addPropScore(int lines);
    static int rewardGlod(int score) { return score / 100; }

    // ---- end of a game, revives, props ----
    bool canOfferRevive() const { return m_reviveCount < REVIVE_LIMIT; }
    // Gold revive: false (nothing done) unless more than 99 gold is shown.
    bool AliveAgain();
    // Revive after a watched video.
    void AliveFree();
    // Ends the game unless a tray shape fits again; true when it ended.
    bool gameover();
    PropResult propRefresh();
    PropResult propAddCell();
    PropResult propDelCell();
    // The tap of a waiting fill or empty prop; the lines it cleared, or -1 when the cell does not
    // take the prop (off the board, or not empty / not filled).
    int applyPropCell(int row, int column);
    void cancelPropMode() { m_propMode = PROP_NONE; }
    // New game: counters to 0 (stored), the board empty, three new shapes; the best score stays.
    void replay();

    // ---- gold ----
    // The gold shown, as the screen last read it from the purse.
    void setGoldShown(int gold) { m_goldShown = gold; }
    int getGoldShown() const { return m_goldShown; }
    // Changes the gold shown; the change waits in takeGoldChange for the purse.
    void updataGlod(int delta);
    // The gold won or spent since the last call, for the screen to pay into or out of the purse.
    int takeGoldChange();

    // ---- save ----
    SAVE_DATA_VALUE getSaveData(int kind) const;
    void saveLocalData(const SAVE_DATA_VALUE& record);
    SAVE_DATA_VALUE getLocalData();
    // Builds the board and the tray from the save file; true when nothing offered fits (the end of
    // the game follows).
    bool initData(bool newGame);
    // The same from a record in hand.
    bool initData(const SAVE_DATA_VALUE& record, bool newGame);

    // ---- guided first game ----
    // While on, a shape is placed only on the target cell and placements show no gain.
    void setGuide(bool on, int targetRow = -1, int targetColumn = -1);
    bool isGuide() const { return m_guide; }

    // ---- state ----
    int getScore() const { return m_score; }
    int getBestScore() const { return m_bestScore; }
    bool isNewRecord() const { return m_newRecord; }
    bool isGameOver() const { return m_gameOver; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    bool isGameOverPending() const { return m_gameOverPending; }
    void setGameOverPending(bool pending) { m_gameOverPending = pending; }
    int getReviveCount() const { return m_reviveCount; }
    int getPropMode() const { return m_propMode; }
    int getAddCellCount() const;
    int getDelCellCount() const;
    int getRefreshCount() const { return m_refreshCount; }

private:
    void scoreGain(int gain);
    void clearTray();
    void storeRefreshCount();
    void resetPropCounters();

    int m_rows;
    int m_columns;
    std::vector<int> m_cells;  // row-major, row 0 the bottom row
    engine::RefPtr<Shapes> m_tray[SLOTS];
    Shapes* m_dragShape = nullptr;  // the tray shape being placed
    std::vector<engine::RefPtr<Shapes>> m_drawList;
    int m_totalWeight = 0;
    std::vector<int> m_clearedRows;
    std::vector<int> m_clearedColumns;

    int m_score = 0;
    int m_bestScore = 0;
    bool m_newRecord = false;
    bool m_gameOver = false;
    bool m_busy = false;
    bool m_gameOverPending = false;
    int m_reviveCount = 0;
    int m_propMode = PROP_NONE;
    int m_refreshCount = 0;
    int m_goldShown = 0;
    int m_goldChange = 0;

    bool m_guide = false;
    int m_guideRow = -1;
    int m_guideColumn = -1;

    std::unique_ptr<FreeSaveFile> m_save;
};
