#pragma once
// Items of the block-popping game: their records, the price of the next use and the use limit.
#include <string>

struct GAME_ITEM {
    std::string key;
    std::string name;  // dialog title
    std::string info;  // what the item does
    std::string note;  // the dialog's note line
    int basePrice = 0;
    int priceStep = 0;  // added per earlier use; GAME_ITEM_STEP_DOUBLE doubles the price instead
    std::string picture;  // empty for none
};

// A price step that doubles the price with every use.
constexpr int GAME_ITEM_STEP_DOUBLE = -2;

// Keys, prices and pictures are built in; the texts are filled once the block games' texts are
// loaded at start-up.
extern GAME_ITEM GAME_ITEM_MAGICCOLOR;
extern GAME_ITEM GAME_ITEM_LUCKY;
extern GAME_ITEM GAME_ITEM_REFRESH;
extern GAME_ITEM GAME_ITEM_UNDO;
extern GAME_ITEM GAME_ITEM_BREAK;
extern GAME_ITEM GAME_ITEM_RETRY;

// Gold price of the next use after `uses` earlier ones.
int GetItemPrice(GAME_ITEM item, int uses);

// 1 while uses is below limit; otherwise 0, with the limit toast for every item but retry.
int CheckGameItemUse(GAME_ITEM item, int uses, int limit);
