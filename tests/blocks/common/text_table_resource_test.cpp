/*
 * Guards the shipped language tables and the step that copies texts into the item records. The
 * first test opens the real XML file of each listed language and looks up every key in the two
 * entry lists the loaders use. The second sets the text variables by hand and calls
 * fillGameItemRecords, so it needs no file.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <string>

#include "blocks/common/GameItem.h"
#include "blocks/common/TetrisTexts.h"

namespace {

// GAME_RES_ROOT wins, then GAME_SOURCE_DIR with "/res" added, then the path of this source file
// cut at its last "/tests/". With only GAME_SOURCE_DIR=/src set, "en" gives
// /src/res/PublicRes/en/TetrisContent.xml.
std::string tablePath(const char* language) {
    const char* root = std::getenv("GAME_RES_ROOT");
    const char* source = std::getenv("GAME_SOURCE_DIR");
    std::string res = root ? root : source ? std::string(source) + "/res" : "";
    if (res.empty()) {
        // Without the test environment: the repository this file sits in.
        const std::string here = __FILE__;
        res = here.substr(0, here.rfind("/tests/")) + "/res";
    }
    return res + "/PublicRes/" + language + "/TetrisContent.xml";
}

}  // namespace

TEST(TetrisTextTable, everyLanguageTableHoldsEveryKeyTheLoadersRead) {
    for (const char* language : {"zh", "en"}) {
        SCOPED_TRACE(language);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(tablePath(language).c_str()), tinyxml2::XML_SUCCESS) << tablePath(language);
        const tinyxml2::XMLElement* root = doc.RootElement();
        ASSERT_NE(root, nullptr);
        // A failed ASSERT leaves just this lambda, so the other list and the next language are
        // still checked. An element that is present but empty fails too, because GetText then
        // returns null.
        auto check = [&](const TetrisTextEntry* entries, int count) {
            for (int i = 0; i < count; ++i) {
                const tinyxml2::XMLElement* e = root->FirstChildElement(entries[i].key);
                ASSERT_NE(e, nullptr) << entries[i].key;
                ASSERT_NE(e->GetText(), nullptr) << entries[i].key;
            }
        };
        check(TetrisDictTexts, TetrisDictTextCount);
        check(GameItemLangTexts, GameItemLangTextCount);
    }
}

TEST(TetrisTextTable, itemRecordsTakeTheLoadedTextsTheRedealOfferShows) {
    const char* name = "Redeal";
    const char* info = "Three new shapes";
    const char* memo = "Get gold";
    Ln_RefreshBlockName = name;
    Ln_RefreshBlockInfo = info;
    Ln_GameItemMemo = memo;
    fillGameItemRecords();
    EXPECT_EQ(GAME_ITEM_REFRESH.name, name);
    EXPECT_EQ(GAME_ITEM_REFRESH.info, info);
    EXPECT_EQ(GAME_ITEM_UNDO.note, memo) << "every item's note is the memo text";
    EXPECT_EQ(GAME_ITEM_REFRESH.basePrice, 20) << "prices stay built in";
}
