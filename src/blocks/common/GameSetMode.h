#pragma once
// Constant mode records of the block games and the running record every block game reads.
#include <cstdint>

// Number of (shape id, weight) pairs in a mode record; the pairs in use come first, then (0, 0).
constexpr int GAME_SET_MODE_SHAPE_PAIRS = 45;

struct GAME_SET_SHAPE {
    int32_t shapeId;  // row number of Myshape (1 to 45); 0 for an unused pair
    int32_t weight;   // relative chance of being drawn
};

// Record of the shape games. Plain constant data: the texts point at string literals.
struct GAME_SET_MODE {
    int32_t id;
    const char* titleZh;
    const char* titleEn;  // of the running record: the block games' statistics name
    int32_t columns;
    int32_t rows;
    int32_t rankId;  // board number on the score service
    GAME_SET_SHAPE shapes[GAME_SET_MODE_SHAPE_PAIRS];
    const char* rankKey;
    // Member names in the drag-and-drop game's JSON save, then the settings key of its guide flag.
    const char* keyBestScore;
    const char* keyCurrentScore;
    const char* keySaved;
    const char* keyCells;
    const char* keyShapeIds;
    const char* keyGuide;
};
// 94 words and 9 texts: 412 bytes in the device's 32-bit build, no padding anywhere.
static_assert(sizeof(void*) != 4 || sizeof(GAME_SET_MODE) == 412, "mode record layout");
static_assert(sizeof(GAME_SET_SHAPE) == 8, "shape pair layout");

// Number of stored-key names of the block-popping game's record.
constexpr int GAME_SET_MODE_EX_KEYS = 106;

// Record of the block-popping game.
struct GAME_SET_MODE_EX {
    int32_t id;  // the standard-mode steps run only while it is 1
    const char* modeName;  // the save file is "<mode name>.data"
    int32_t spare;
    const char* titleZh;
    const char* titleEn;
    int32_t startHP;
    int32_t colorCount;
    const char* keys[GAME_SET_MODE_EX_KEYS];  // the first 27 set, the others null
};
static_assert(sizeof(void*) != 4 || sizeof(GAME_SET_MODE_EX) == 452, "mode record layout");

// Positions of the block-popping game's stored-key names in GAME_SET_MODE_EX::keys.
enum GAME_SET_MODE_EX_KEY {
    KEY_LOAD_OLD_SAVE = 0,
    KEY_SAVE_BEST_LEVEL,
    KEY_STAR_BEST_SCORE,
    KEY_SAVE_LEVEL,
    KEY_SAVE_LEVEL_SCORE,
    KEY_SAVE_SCORE,
    KEY_SAVE_SCORE_PRE,
    KEY_SAVE_HP,
    KEY_SAVE_HP_PRE,
    KEY_SAVE_READ_COUNT,
    KEY_SAVE_READ_COST_GOLD,
    KEY_SAVE_PROGRESS_TIME,
    KEY_SAVE_PROGRESS_FILES,
    KEY_SAVE_POSITION,
    KEY_SAVE_POSITION_PRE,
    KEY_BUY_ITEM_MAGIC_COLOR,
    KEY_BUY_ITEM_LUCKY,
    KEY_BUY_ITEM_REFRESH,
    KEY_BUY_ITEM_UNDO,
    KEY_BUY_ITEM_BREAK,
    KEY_BUY_ITEM_RETRY,
    KEY_BUY_ITEM_MAGIC_COLOR_LEVEL,
    KEY_BUY_ITEM_LUCKY_LEVEL,
    KEY_BUY_ITEM_REFRESH_LEVEL,
    KEY_BUY_ITEM_UNDO_LEVEL,
    KEY_BUY_ITEM_BREAK_LEVEL,
    KEY_BUY_ITEM_RETRY_LEVEL,
    KEY_COUNT_SET
};

extern const GAME_SET_MODE GAME_SET_MODE_FREE;
extern const GAME_SET_MODE GAME_SET_MODE_TETRIS;
extern const GAME_SET_MODE_EX GAME_SET_MODE_STANDARD;

// The running record: a copy of GAME_SET_MODE_FREE made when the library loads, never changed.
extern GAME_SET_MODE CurGameSet;
