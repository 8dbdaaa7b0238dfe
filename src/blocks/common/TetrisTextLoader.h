#pragma once
// The start-up loaders of the block games' texts: each reads its keys from the string table
// "TetrisContent.xml" (the copy of the system language, through the search paths) into the
// globals of TetrisTexts.h. Called once, on the main thread, after the search paths are set:
// initTetrisDict first, then initGameItemLangDict, which also fills the item records from the
// texts it loaded.
void initTetrisDict();
void initGameItemLangDict();
