/*
 * Defines the text globals of the block games and the two tables that tie each global to its key.
 * A loader walks a table and writes through the stored addresses; fillGameItemRecords then hands
 * the item texts on to the item records. Code that shows a text with a number in it passes it
 * through TetrisTextWithNumber.
 */
#include "blocks/common/TetrisTexts.h"

#include <cstring>

#include "blocks/common/GameItem.h"

// Each global starts as a valid empty string, so it can be read before loading or when the table
// is missing.
const char* Ln_GetScore_Hint = "";
const char* Ln_GameOver_Hint = "";
const char* Ln_Reward = "";
const char* Ln_ItemPrice = "";
const char* Ln_NoGold = "";
const char* Ln_ChangeColor = "";
const char* Ln_StartUse = "";
const char* Ln_CantUseLucky = "";
const char* Ln_UseLucky = "";
const char* Ln_CantUseOnStart = "";
const char* Ln_CantUseRepeat = "";
const char* Ln_BeyondTimes = "";
const char* Ln_MaxNewName = "";
const char* Ln_Loading = "";
const char* Ln_EmptyNewName = "";
const char* Ln_WriteRecordFild = "";

const char* Ln_MagicClolrName = "";
const char* Ln_MagicClolrInfo = "";
const char* Ln_LuckyName = "";
const char* Ln_LuckyInfo = "";
const char* Ln_UndoName = "";
const char* Ln_UndoInfo = "";
const char* Ln_HammerName = "";
const char* Ln_HammerInfo = "";
const char* Ln_RetryName = "";
const char* Ln_RetryInfo = "";
const char* Ln_RefreshBlockName = "";
const char* Ln_RefreshBlockInfo = "";
const char* Ln_AddBlockName = "";
const char* Ln_AddBlockInfo = "";
const char* Ln_DeleteBlockName = "";
const char* Ln_DeleteBlockInfo = "";
const char* Ln_PopALiveInfo = "";
const char* Ln_GameItemMemo = "";

// The variable's own name becomes the key, so renaming a global also changes the key that is
// looked up in the string table.
#define TEXT_ENTRY(name) {#name, &name}

const TetrisTextEntry TetrisDictTexts[] = {
    TEXT_ENTRY(Ln_GetScore_Hint), TEXT_ENTRY(Ln_GameOver_Hint),  TEXT_ENTRY(Ln_Reward),
    TEXT_ENTRY(Ln_ItemPrice),     TEXT_ENTRY(Ln_NoGold),         TEXT_ENTRY(Ln_ChangeColor),
    TEXT_ENTRY(Ln_StartUse),      TEXT_ENTRY(Ln_CantUseLucky),   TEXT_ENTRY(Ln_UseLucky),
    TEXT_ENTRY(Ln_CantUseOnStart), TEXT_ENTRY(Ln_CantUseRepeat), TEXT_ENTRY(Ln_BeyondTimes),
    TEXT_ENTRY(Ln_MaxNewName),    TEXT_ENTRY(Ln_Loading),        TEXT_ENTRY(Ln_EmptyNewName),
    TEXT_ENTRY(Ln_WriteRecordFild),
};
// Counted here, where the array's length is known; the header declares it without one, so sizeof
// would not work for its users.
const int TetrisDictTextCount = sizeof TetrisDictTexts / sizeof TetrisDictTexts[0];

const TetrisTextEntry GameItemLangTexts[] = {
    TEXT_ENTRY(Ln_MagicClolrName),   TEXT_ENTRY(Ln_MagicClolrInfo),   TEXT_ENTRY(Ln_LuckyName),
    TEXT_ENTRY(Ln_LuckyInfo),        TEXT_ENTRY(Ln_UndoName),         TEXT_ENTRY(Ln_UndoInfo),
    TEXT_ENTRY(Ln_HammerName),       TEXT_ENTRY(Ln_HammerInfo),       TEXT_ENTRY(Ln_RetryName),
    TEXT_ENTRY(Ln_RetryInfo),        TEXT_ENTRY(Ln_RefreshBlockName), TEXT_ENTRY(Ln_RefreshBlockInfo),
    TEXT_ENTRY(Ln_AddBlockName),     TEXT_ENTRY(Ln_AddBlockInfo),     TEXT_ENTRY(Ln_DeleteBlockName),
    TEXT_ENTRY(Ln_DeleteBlockInfo),  TEXT_ENTRY(Ln_PopALiveInfo),     TEXT_ENTRY(Ln_GameItemMemo),
};
const int GameItemLangTextCount = sizeof GameItemLangTexts / sizeof GameItemLangTexts[0];

#undef TEXT_ENTRY

// Copies pointers, not characters, and takes their values at the time of the call. It therefore
// has to run after the item texts are loaded, and again if they are ever replaced. The note is the
// same text for all six records.
void fillGameItemRecords() {
    struct Texts {
        GAME_ITEM* item;
        const char* name;
        const char* info;
    };
    const Texts texts[] = {
        {&GAME_ITEM_MAGICCOLOR, Ln_MagicClolrName, Ln_MagicClolrInfo},
        {&GAME_ITEM_LUCKY, Ln_LuckyName, Ln_LuckyInfo},
        {&GAME_ITEM_REFRESH, Ln_RefreshBlockName, Ln_RefreshBlockInfo},
        {&GAME_ITEM_UNDO, Ln_UndoName, Ln_UndoInfo},
        {&GAME_ITEM_BREAK, Ln_HammerName, Ln_HammerInfo},
        {&GAME_ITEM_RETRY, Ln_RetryName, Ln_RetryInfo},
    };
    for (const Texts& t : texts) {
        t.item->name = t.name;
        t.item->info = t.info;
        t.item->note = Ln_GameItemMemo;
    }
}

// "Costs %d gold" with 20 gives "Costs 20 gold". A null text gives an empty string, a text without
// the mark comes back unchanged, and a second mark would stay as written.
std::string TetrisTextWithNumber(const char* text, int number) {
    std::string out = text ? text : "";
    const size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
    return out;
}
