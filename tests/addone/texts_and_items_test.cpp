// The game's string table and its item records: the packaged tables, loading once per run, a
// missing key or table, prices, the use limit, the item-button counter and the reward gold.
// Loading is once per process, so each case that loads relies on a process of its own.
#include <climits>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "addone/N2048GameItem.h"
#include "addone/N2048Texts.h"
#include "engine/FileUtils.h"
#include "engine/testing/TestDriver.h"
#include "support/TempDir.h"

namespace {

// Checks the string table by pointing the file search at a packaged language folder or a temporary
// one, calling N2048_initAppLangDict and reading the global texts and item records it fills. A
// successful load is final for the process, while a failed one leaves the built-in values and may
// be tried again, so the order of writing a table and loading it matters. The item tests need no
// table, since prices, limits and rewards come from code. The packaged tables are found through
// GAME_RES_ROOT or, without it, beside the tests folder of this source path.
std::string resRoot() {
    const char* root = std::getenv("GAME_RES_ROOT");
    if (root) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

// Moves on by one character after each match, so overlapping matches are counted as well.
int countOf(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

class N2048PackagedTable : public ::testing::TestWithParam<const char*> {};

// The texts are read after the load, because loading changes what the globals point to.
TEST_P(N2048PackagedTable, holdsEveryShownTextAndTheFormatsTakeOneNumber) {
    engine::testing::TestDriver driver;
    engine::FileUtils::getInstance()->setSearchPaths({resRoot() + "/clik_addone/" + GetParam() + "/"});
    N2048_initAppLangDict();
    ASSERT_TRUE(N2048_isLangDictLoaded());
    for (const char* text : {N2048_Ln_NoGold, N2048_Ln_CantUseGameItem, N2048_Ln_ThisTimeScoreStr})
        EXPECT_STRNE(text, "");
    for (const char* format : {N2048_Ln_ItemPrice, N2048_Ln_RewardGold, N2048_Ln_BeatCountStr}) {
        EXPECT_EQ(countOf(format, "%d"), 1) << format;
        // A plain count of percent signs is deliberately strict: even an escaped one fails, as
        // "%d%%" holds three.
        EXPECT_EQ(countOf(format, "%"), 1) << format << ": no other conversion";
    }
    for (const N2048_GAME_ITEM* item :
         {&GAME_ITEM_PAUSETIME, &GAME_ITEM_HALF, &N2048_GAME_ITEM_UNDO, &N2048_GAME_ITEM_MAGICCOLOR,
          &N2048_GAME_ITEM_BREAK, &N2048_GAME_ITEM_REFRESH}) {
        SCOPED_TRACE(item->key);
        EXPECT_STRNE(item->name, "");
        EXPECT_STRNE(item->info, "");
        EXPECT_STRNE(item->note, "");
    }
}

// Each value is the name of a language folder, so a further language needs its folder and its name
// here.
INSTANTIATE_TEST_SUITE_P(Languages, N2048PackagedTable, ::testing::Values("zh", "en"));

class N2048TextLoader : public ::testing::Test {
protected:
    // Members are built before this body runs, so dir already has a path. It is the sole search
    // path, which keeps the packaged table from being found when a test writes none.
    N2048TextLoader() { engine::FileUtils::getInstance()->setSearchPaths({dir.path()}); }
    engine::testing::TestDriver driver;
    support::TempDir dir{"n2048-texts"};
};

TEST_F(N2048TextLoader, theTableLoadsOncePerRunAndAMissingKeyGivesTheEmptyText) {
    // One key is enough for the load to succeed; the texts of the other keys then become empty
    // instead of keeping their built-in values.
    dir.write("N2048Content.xml", "<T><N2048_Ln_NoGold>Short</N2048_Ln_NoGold></T>");
    N2048_initAppLangDict();
    EXPECT_STREQ(N2048_Ln_NoGold, "Short");
    EXPECT_STREQ(N2048_GAME_ITEM_MAGICCOLOR.name, "") << "an item then shows an empty name";
    EXPECT_EQ(N2048_GAME_ITEM_MAGICCOLOR.basePrice, 40) << "prices are built in";

    // Rewrites the same file, so the old text below can be explained only by the second call not
    // reading it.
    dir.write("N2048Content.xml", "<T><N2048_Ln_NoGold>Changed</N2048_Ln_NoGold></T>");
    N2048_initAppLangDict();
    EXPECT_STREQ(N2048_Ln_NoGold, "Short") << "opening the game again reads nothing";
}

TEST_F(N2048TextLoader, withoutTheTableNothingChangesAndALaterCallTriesAgain) {
    N2048_initAppLangDict();
    EXPECT_FALSE(N2048_isLangDictLoaded());
    // The built-in name survives a failed load, unlike a missing key in a table that was found.
    EXPECT_STREQ(N2048_GAME_ITEM_BREAK.name, "锤子");
    dir.write("N2048Content.xml", "<T><N2048_Ln_BreakName>Hammer</N2048_Ln_BreakName></T>");
    N2048_initAppLangDict();
    EXPECT_TRUE(N2048_isLangDictLoaded());
    EXPECT_STREQ(N2048_GAME_ITEM_BREAK.name, "Hammer");
}

TEST(N2048Items, pricesGrowByStepExceptThePauseItemWhichDoubles) {
    // Most rows follow base + step * uses, such as 20, 30, 40 with a step of 10.
    // GAME_ITEM_PAUSETIME follows base * 2^uses instead: 20, 40, 80.
    const struct {
        const N2048_GAME_ITEM* item;
        int prices[3];
    } cases[] = {
        {&N2048_GAME_ITEM_MAGICCOLOR, {40, 40, 40}}, {&N2048_GAME_ITEM_BREAK, {20, 30, 40}},
        {&GAME_ITEM_HALF, {50, 100, 150}},           {&GAME_ITEM_PAUSETIME, {20, 40, 80}},
        {&N2048_GAME_ITEM_UNDO, {5, 5, 5}},          {&N2048_GAME_ITEM_REFRESH, {40, 40, 40}},
    };
    for (const auto& c : cases)
        for (int uses = 0; uses < 3; ++uses)
            EXPECT_EQ(N2048_GetItemPrice(*c.item, uses), c.prices[uses]) << c.item->key << " after " << uses;

    N2048_GAME_ITEM copy = GAME_ITEM_PAUSETIME;
    EXPECT_EQ(N2048_GetItemPrice(copy, 3), 160) << "a copy keeps the key's text and still doubles";
    // Same letters at another address. The doubling rule compares the key pointer and not its
    // text, so this copy stays at its base of 20 where the one before gave 20 * 8 = 160.
    char sameLetters[] = "pausetime";
    copy.key = sameLetters;
    EXPECT_EQ(N2048_GetItemPrice(copy, 3), 20) << "only the record's own key text doubles";
    // 20 * 2^30 is far beyond an int, so the price stops at INT_MAX. Wrapping round could make it
    // negative or cheap.
    EXPECT_EQ(N2048_GetItemPrice(GAME_ITEM_PAUSETIME, 30), INT_MAX) << "a doubled price wrapped round";
    EXPECT_EQ(N2048_GetItemPrice(GAME_ITEM_HALF, INT_MAX), INT_MAX) << "a stepped price wrapped round";
}

TEST(N2048Items, threeUsesAGameAndTheRewardIsScoreOver500) {
    for (int uses = 0; uses < 3; ++uses) EXPECT_TRUE(N2048_CheckGameItemUse(N2048_GAME_ITEM_MAGICCOLOR, uses));
    // The argument is the number of uses already made: 0, 1 and 2 allow another, 3 does not.
    EXPECT_FALSE(N2048_CheckGameItemUse(N2048_GAME_ITEM_MAGICCOLOR, 3));
    const int rewards[][2] = {{0, 0}, {499, 0}, {500, 1}, {1999, 3}};
    for (const auto& r : rewards) EXPECT_EQ(N2048_calRewardGold(r[0]), r[1]) << r[0];
}

TEST(N2048Items, itemButtonPressesAddUpInTheSharedCounter) {
    support::WritableTempDir dir;
    // Starting from 4 tells adding from overwriting: two presses must give 6, not 1 or 2.
    engine::UserDefault::getInstance()->setIntegerForKey("BuyItemCount", 4);
    N2048_updateUseGameItemCount(1);
    N2048_updateUseGameItemCount(1);
    EXPECT_EQ(N2048_getUseGameItemCount(), 6);
}

}  // namespace
