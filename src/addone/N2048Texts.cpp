/*
 * Maps keys of an XML string table onto plain C-string globals and onto the name, info and note
 * fields of the game item records. The load walks a fixed slot array, looks up each key and writes
 * the resulting pointer through the slot's address. The strings themselves live in a process-long
 * list, so readers can hold the raw pointers without owning anything.
 */
#include "addone/N2048Texts.h"

#include <list>
#include <string>

#include "addone/N2048GameItem.h"
#include "engine/Log.h"
#include "shell/XMLFileUnit.h"

const char* N2048_Ln_ItemPrice = "";
const char* N2048_Ln_RewardGold = "";
const char* N2048_Ln_NoGold = "";
const char* N2048_Ln_CantUseGameItem = "";
const char* N2048_Ln_ThisTimeScoreStr = "";
const char* N2048_Ln_BeatCountStr = "";

namespace {

const char* const kTextTable = "N2048Content.xml";
bool g_loaded = false;

struct TextSlot {
    const char* key;
    const char** text;
};

// Pairs a table key with the address of the pointer to fill. A new text needs its global or record
// field plus a row here; without the row the load does not touch it.
const TextSlot kSlots[] = {
    {"N2048_Ln_ItemPrice", &N2048_Ln_ItemPrice},
    {"N2048_Ln_RewardGold", &N2048_Ln_RewardGold},
    {"N2048_Ln_NoGold", &N2048_Ln_NoGold},
    {"N2048_Ln_CantUseGameItem", &N2048_Ln_CantUseGameItem},
    {"N2048_Ln_ThisTimeScoreStr", &N2048_Ln_ThisTimeScoreStr},
    {"N2048_Ln_BeatCountStr", &N2048_Ln_BeatCountStr},
    {"N2048_Ln_ReFreshName", &N2048_GAME_ITEM_REFRESH.name},
    {"N2048_Ln_ReFreshInfo", &N2048_GAME_ITEM_REFRESH.info},
    {"N2048_Ln_ReFreshMemo", &N2048_GAME_ITEM_REFRESH.note},
    {"N2048_Ln_BreakName", &N2048_GAME_ITEM_BREAK.name},
    {"N2048_Ln_BreakInfo", &N2048_GAME_ITEM_BREAK.info},
    {"N2048_Ln_BreakMemo", &N2048_GAME_ITEM_BREAK.note},
    {"N2048_Ln_ColorName", &N2048_GAME_ITEM_MAGICCOLOR.name},
    {"N2048_Ln_ColorInfo", &N2048_GAME_ITEM_MAGICCOLOR.info},
    {"N2048_Ln_ColorMemo", &N2048_GAME_ITEM_MAGICCOLOR.note},
    {"N2048_Ln_UndoName", &N2048_GAME_ITEM_UNDO.name},
    {"N2048_Ln_UndoInfo", &N2048_GAME_ITEM_UNDO.info},
    {"N2048_Ln_UndoMemo", &N2048_GAME_ITEM_UNDO.note},
    {"N2048_Ln_HalfName", &GAME_ITEM_HALF.name},
    {"N2048_Ln_HalfInfo", &GAME_ITEM_HALF.info},
    {"N2048_Ln_HalfMemo", &GAME_ITEM_HALF.note},
    {"N2048_Ln_PauseName", &GAME_ITEM_PAUSETIME.name},
    {"N2048_Ln_PauseInfo", &GAME_ITEM_PAUSETIME.info},
    {"N2048_Ln_PauseMemo", &GAME_ITEM_PAUSETIME.note},
};

// The loaded texts stay for the life of the process: the game keeps the pointers.
const char* keepText(std::string text) {
    // A list keeps its nodes in place as it grows, so pointers handed out earlier stay valid. A
    // vector could move its strings on growth and leave those pointers dangling.
    static std::list<std::string> texts;
    texts.push_back(std::move(text));
    return texts.back().c_str();
}

}  // namespace

void N2048_initAppLangDict() {
    if (g_loaded) return;
    XMLFileUnit table;
    if (!table.init(kTextTable)) {
        engine::log("N2048Texts: no string table %s", kTextTable);
        return;
    }
    for (const TextSlot& slot : kSlots) *slot.text = keepText(table.getStringByKey(slot.key));
    // Set after the loop, so the early return for a missing table leaves it false.
    g_loaded = true;
}

bool N2048_isLangDictLoaded() { return g_loaded; }
