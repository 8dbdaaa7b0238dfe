// The start-up loaders of the block games' texts: the table of the language folder, a key the
// table lacks, a missing table, and the item records filled from what was loaded.
#include <gtest/gtest.h>

#include <string>

#include "blocks/common/GameItem.h"
#include "blocks/common/TetrisTextLoader.h"
#include "blocks/common/TetrisTexts.h"
#include "engine/FileUtils.h"
#include "engine/testing/TestDriver.h"
#include "support/TempDir.h"

namespace {

class TetrisTextLoaderTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so dir already has its path when it is set as
    // the search path.
    TetrisTextLoaderTest() { engine::FileUtils::getInstance()->setSearchPaths({dir.path()}); }
    engine::testing::TestDriver driver;
    support::TempDir dir{"tetris-texts"};
};

TEST_F(TetrisTextLoaderTest, AKeyTheTableLacksGivesTheEmptyTextAndNothingElseChanges) {
    dir.write("TetrisContent.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<T>\n"
              "<Ln_GameOver_Hint>Full</Ln_GameOver_Hint>\n<Ln_BeyondTimes>No more</Ln_BeyondTimes>\n</T>\n");
    // A text set beforehand shows that the loader really overwrites the entry with an empty string
    // when the key is absent, instead of skipping it.
    Ln_NoGold = "before";
    initTetrisDict();
    EXPECT_STREQ(Ln_NoGold, "");
    EXPECT_STREQ(Ln_GameOver_Hint, "Full");
    EXPECT_STREQ(Ln_BeyondTimes, "No more");
}

TEST_F(TetrisTextLoaderTest, WithoutTheTableTheTextsStayAndTheItemsAreStillFilled) {
    Ln_NoGold = "kept";
    Ln_LuckyName = "lucky";
    // The old name must give way to the current value of Ln_LuckyName, so the records are filled
    // from the text variables even when no file could be read.
    GAME_ITEM_LUCKY.name = "old";
    initTetrisDict();
    initGameItemLangDict();
    EXPECT_STREQ(Ln_NoGold, "kept");
    EXPECT_EQ(GAME_ITEM_LUCKY.name, "lucky");
}

TEST_F(TetrisTextLoaderTest, TheItemRecordsCarryTheTextsLoadedBeforeThem) {
    dir.write("TetrisContent.xml",
              "<T><Ln_RefreshBlockName>Redeal</Ln_RefreshBlockName><Ln_RefreshBlockInfo>New shapes</Ln_RefreshBlockInfo>"
              "<Ln_GameItemMemo>Gold only</Ln_GameItemMemo></T>");
    // The texts have to be loaded before the item records are filled. The memo text ends up as the
    // note of an item, while the price does not come from the table.
    initTetrisDict();
    initGameItemLangDict();
    EXPECT_STREQ(Ln_RefreshBlockName, "Redeal");
    EXPECT_EQ(GAME_ITEM_REFRESH.name, "Redeal");
    EXPECT_EQ(GAME_ITEM_REFRESH.info, "New shapes");
    EXPECT_EQ(GAME_ITEM_BREAK.note, "Gold only");
    EXPECT_EQ(GAME_ITEM_REFRESH.basePrice, 20) << "prices are built in";
}

}  // namespace
