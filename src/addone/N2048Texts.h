#pragma once
// Texts of the click-plus-one game from its string table "N2048Content.xml" (the copy of the
// system language, through the search paths), each in a global named like its key. They hold the
// empty text until the table is loaded; the game screen loads it before it shows anything.

extern const char* N2048_Ln_ItemPrice;   // one number: the price
extern const char* N2048_Ln_RewardGold;  // one number: the gold
extern const char* N2048_Ln_NoGold;
extern const char* N2048_Ln_CantUseGameItem;
extern const char* N2048_Ln_ThisTimeScoreStr;
extern const char* N2048_Ln_BeatCountStr;  // one number: the percentage

// Loads the table once per run into the globals and the item records' name, info and note; when
// the table is missing nothing changes and a later call tries again.
void N2048_initAppLangDict();
// Whether the table has been loaded in this run.
bool N2048_isLangDictLoaded();
