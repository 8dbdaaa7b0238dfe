#include "blocks/common/TetrisTextLoader.h"

#include <list>
#include <string>

#include "blocks/common/TetrisTexts.h"
#include "engine/Log.h"
#include "shell/XMLFileUnit.h"

namespace {

const char* const kTextTable = "TetrisContent.xml";

// The loaded texts stay for the life of the process: the games keep the pointers.
const char* keepText(std::string text) {
    static std::list<std::string> texts;
    texts.push_back(std::move(text));
    return texts.back().c_str();
}

// A key that the table lacks gives the empty text; without the table every text stays as it is.
void loadTexts(const TetrisTextEntry* entries, int count) {
    XMLFileUnit table;
    if (!table.init(kTextTable)) {
        engine::log("TetrisTexts: no string table %s", kTextTable);
        return;
    }
    for (int i = 0; i < count; ++i) *entries[i].text = keepText(table.getStringByKey(entries[i].key));
}

}  // namespace

void initTetrisDict() { loadTexts(TetrisDictTexts, TetrisDictTextCount); }

void initGameItemLangDict() {
    loadTexts(GameItemLangTexts, GameItemLangTextCount);
    fillGameItemRecords();
}
