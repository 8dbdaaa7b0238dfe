#pragma once
// Constants of the click-plus-one game: its name, stored keys, board size and leaderboard, and
// the running copy every part of the game reads.
#include <cstdint>

// Plain constant data: the texts point at string literals.
struct N2048_GAME_SET_MODE {
    int32_t id;            // also picks the reward divisor
    const char* modeName;  // the save file is "<mode name>.data"; analytics label
    const char* titleZh;
    const char* titleEn;
    const char* icon;
    const char* iconEn;
    const char* keyBestScore;     // settings store
    const char* keyCurrentScore;  // members of the JSON save
    const char* keyTarget;
    const char* keyPosition;
    const char* keyPositionPre;
    const char* keyCostTime;
    const char* keyStepCount;
    const char* keyLoadOld;
    const char* keyBuyRefresh;
    const char* keyBuyChangeNumber;  // settings store: number changes used in the saved game
    const char* keyBuyHammer;
    const char* keyBuyUndo;
    const char* keyBuyHalf;
    const char* keyBuyPauseTime;
    int32_t reserved;
    int32_t columns;
    int32_t rows;
    int32_t rankId;  // board number on the score service
};
// 5 words and 19 texts: 96 bytes in the device's 32-bit build, no padding anywhere.
static_assert(sizeof(void*) != 4 || sizeof(N2048_GAME_SET_MODE) == 96, "mode record layout");

extern const N2048_GAME_SET_MODE GAME_SET_MODE_ADDONE;
// A copy of GAME_SET_MODE_ADDONE from the moment the library loads; the game screen copies it
// again whenever the game is opened.
extern N2048_GAME_SET_MODE N2048_CurGameSet;
