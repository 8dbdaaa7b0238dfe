/*
 * Holds the settings of the block games as plain data, plus the running copy that the shape games
 * read. The tables are filled by position, so the values must follow the order of the struct's
 * members; places left out at the end of a list become zero or null.
 */
#include "blocks/common/GameSetMode.h"

// The weights are relative: these 19 shapes share a total of 190, so each is drawn with chance
// 10/190, or 1 in 19.
const GAME_SET_MODE GAME_SET_MODE_FREE = {
    2,
    "方块拼拼乐",
    "Block Puzzle",
    10,
    10,
    3,
    {{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10},
     {11, 10}, {12, 10}, {29, 10}, {30, 10}, {31, 10}, {32, 10}, {33, 10}, {34, 10}, {35, 10}},
    "paihangbang1010",
    "st_bestScore",
    "st_currentScore",
    "stf_bSave",
    "stf_arrays",
    "stf_shapeId",
    "stf_isGuide",
};

const GAME_SET_MODE GAME_SET_MODE_TETRIS = {
    0,
    "俄罗斯方块",
    "Tetris",
    10,
    20,
    1,
    {{10, 20}, {11, 12}, {13, 20}, {15, 20}, {18, 20}, {22, 20}, {27, 20}},
    "paihangbangtetris",
    "st_bestScore",
    "st_currentScore",
    "st_bSave",
    "st_arrays",
    "st_shapeId",
    "st_isGuide",
};

const GAME_SET_MODE_EX GAME_SET_MODE_STANDARD = {
    1,
    "standard",
    0,
    "标准模式",
    "standard mode",
    0,
    5,
    {"loadOldSave", "SaveBestLevel", "starBestScore", "SaveLevel", "SaveLevelScore", "SaveScore",
     "SaveScorePre", "SaveHP", "SaveHPPre", "SaveReadCount", "SaveReadCostGlod", "SaveProgressTime",
     "SaveProgressFiles", "SavePosition", "SavePositionPre", "BuyItemMagicColor", "BuyItemLucky",
     "BuyItemRefresh", "BuyItemUndo", "BuyItemBreak", "BuyItemRetry", "BuyItemMagicColorLevel",
     "BuyItemLuckyLevel", "BuyItemRefreshLevel", "BuyItemUndoLevel", "BuyItemBreakLevel",
     "BuyItemRetryLevel"},
};
// This counts the enum, not the texts above. A new key needs its text at the same position in the
// list, or that position stays null.
static_assert(KEY_COUNT_SET == 27, "every stored-key name has its position");

// Filled while the library loads, before any scene exists: cleared, then the drag-and-drop record.
GAME_SET_MODE CurGameSet = [] {
    GAME_SET_MODE record{};
    record = GAME_SET_MODE_FREE;
    return record;
}();
