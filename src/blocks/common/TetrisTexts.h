#pragma once
// Texts of the block games from the string table "TetrisContent.xml", each in a global named
// like its key. They hold the empty text until the table is loaded.
#include <string>

// Texts of the games and the leaderboard.
extern const char* Ln_GetScore_Hint;
extern const char* Ln_GameOver_Hint;
extern const char* Ln_Reward;
extern const char* Ln_ItemPrice;
extern const char* Ln_NoGold;
extern const char* Ln_ChangeColor;
extern const char* Ln_StartUse;
extern const char* Ln_CantUseLucky;
extern const char* Ln_UseLucky;
extern const char* Ln_CantUseOnStart;
extern const char* Ln_CantUseRepeat;
extern const char* Ln_BeyondTimes;
extern const char* Ln_MaxNewName;
extern const char* Ln_Loading;
extern const char* Ln_EmptyNewName;
extern const char* Ln_WriteRecordFild;

// Texts of the items and the prop offers.
extern const char* Ln_MagicClolrName;
extern const char* Ln_MagicClolrInfo;
extern const char* Ln_LuckyName;
extern const char* Ln_LuckyInfo;
extern const char* Ln_UndoName;
extern const char* Ln_UndoInfo;
extern const char* Ln_HammerName;
extern const char* Ln_HammerInfo;
extern const char* Ln_RetryName;
extern const char* Ln_RetryInfo;
extern const char* Ln_RefreshBlockName;
extern const char* Ln_RefreshBlockInfo;
extern const char* Ln_AddBlockName;
extern const char* Ln_AddBlockInfo;
extern const char* Ln_DeleteBlockName;
extern const char* Ln_DeleteBlockInfo;
extern const char* Ln_PopALiveInfo;
extern const char* Ln_GameItemMemo;

// The keys of each start-up loader, in loading order, with the text each fills.
struct TetrisTextEntry {
    const char* key;
    const char** text;
};
extern const TetrisTextEntry TetrisDictTexts[];
extern const int TetrisDictTextCount;
extern const TetrisTextEntry GameItemLangTexts[];
extern const int GameItemLangTextCount;

// Copies the loaded item texts into the six item records.
void fillGameItemRecords();

// A table text with its number put in place of the first "%d". The texts come from resource
// files, so they are never handed to printf: any other "%" stays as it is.
std::string TetrisTextWithNumber(const char* text, int number);
