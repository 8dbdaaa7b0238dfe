#pragma once
// Items of the click-plus-one game: their records, the price of the next use, the use limit, the
// item-button counter and the reward gold of a finished game.

// Passed by value. The texts point at constant or loaded zero-terminated strings; copies keep the
// very key text, which the doubling price rule recognises.
struct N2048_GAME_ITEM {
    const char* key;
    const char* name;
    const char* info;
    const char* note;
    int basePrice;
    int priceStep;
    const char* picture;  // empty for none
};

extern N2048_GAME_ITEM GAME_ITEM_PAUSETIME;
extern N2048_GAME_ITEM GAME_ITEM_HALF;
extern N2048_GAME_ITEM N2048_GAME_ITEM_UNDO;
extern N2048_GAME_ITEM N2048_GAME_ITEM_MAGICCOLOR;
extern N2048_GAME_ITEM N2048_GAME_ITEM_BREAK;
extern N2048_GAME_ITEM N2048_GAME_ITEM_REFRESH;

// Uses of an item allowed in one game.
constexpr int N2048_ITEM_USE_LIMIT = 3;

// Gold for the next use after `uses` earlier ones: the pause-time item doubles, the others add
// their step.
int N2048_GetItemPrice(N2048_GAME_ITEM item, int uses);
bool N2048_CheckGameItemUse(N2048_GAME_ITEM item, int uses);
// Item-button presses, counted in the key the block games count in too.
int N2048_getUseGameItemCount();
void N2048_updateUseGameItemCount(int n);
// Gold paid for a finished game, by the running mode record's id.
int N2048_calRewardGold(int score);
