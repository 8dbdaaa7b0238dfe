#pragma once
// Progress records of the block-popping game (a game in progress kept as a JSON record file that
// the player can later read back for gold) and its level helpers.
#include <memory>
#include <string>

class CFileRD;

enum PROGRESS_TYPES : int {
    PROGRESS_TYPE_GAME = 1,  // the only kind handled
};

// Item order of the counters and their levels: magic colour, lucky, refresh, undo, break, retry.
constexpr int SAVE_DATA_ITEMS = 6;

struct _save_data_ {
    std::string position;  // the grid, in the block-popping game's own text form
    int score = 0;
    int hp = 0;
    int level = 0;
    int itemCount[SAVE_DATA_ITEMS] = {};
    int itemLevel[SAVE_DATA_ITEMS] = {};
    int readCount = 0;
    int readCost = 0;
    char time[56] = {};
};

class GameRecord {
public:
    // A record object on the file of that name in the writable folder (created when missing).
    static std::unique_ptr<GameRecord> createRecord(const char* fileName, PROGRESS_TYPES kind);
    // True when the file in the writable folder can be opened for update, or else created.
    static bool isInUse(const char* fileName);
    // readCount times (score / 100).
    static int readRecordCostGlod(int score, int readCount);

    ~GameRecord();
    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;

    // 1 when written (and, unless listed, put first in "SaveProgressFiles"); 0 for a record of
    // another kind or when the file could not be written.
    int writeRecord(_save_data_ data, bool listed);
    // 1 on success, 0 when the file holds no readable record, -1 when its payload is not a JSON
    // object (data then holds the defaults); 1 without reading for a record of another kind.
    int readRecord(_save_data_& data);

    const std::string& getFileName() const { return m_fileName; }

private:
    GameRecord(const char* fileName, PROGRESS_TYPES kind);

    std::string m_fileName;
    PROGRESS_TYPES m_kind;
    std::unique_ptr<CFileRD> m_file;
};

// Target score of a level: 1000, 2500, then steps in groups of one 1500, two 2000, three 2500...
// A level below 1 gets 2500.
int getLevelScore(int level);
// Moves the best score of the old local-storage database into the settings store, once.
void initBestScore();
// The stored item-use counter "BuyItemCount", shared with the click-plus-one game.
int getUseGameItemCount();
void updateUseGameItemCount(int n);
// Gold for a final score: score / 1000.
int calRewardGold(int score);
