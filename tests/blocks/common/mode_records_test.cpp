/*
 * Checks the constant mode records that set up the block games: board size, rank fields, weighted
 * shape list and save-key names. The shape tests go through summarise, which boils a record's pair
 * array down to a count, a total and two flags, so a changed weight or id shows up as a wrong
 * number. The key tests compare literal strings, so renaming a key fails here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blocks/common/GameSetMode.h"
#include "blocks/common/Myshape.h"

namespace {

// The flags start true and are and-ed down, so a list with no used pair leaves idsInTable true and
// only count shows it is empty.
struct PairSummary {
    int count = 0;
    int total = 0;
    bool zeroAfterUsed = true;  // every pair after the used ones is (0, 0)
    bool idsInTable = true;
};

// Walks the pairs as the tetromino game does: it stops at the first shape id below 1.
PairSummary summarise(const GAME_SET_MODE& mode) {
    PairSummary s;
    int i = 0;
    // The bound is tested before the element is read, so a record that fills its last pair still
    // ends the walk.
    for (; i < GAME_SET_MODE_SHAPE_PAIRS && mode.shapes[i].shapeId >= 1; ++i) {
        ++s.count;
        s.total += mode.shapes[i].weight;
        s.idsInTable = s.idsInTable && MyshapeRow(mode.shapes[i].shapeId) != nullptr;
    }
    // i carries on from the first loop, so the pair that stopped it is checked too: an id of 0
    // with a left-over weight clears the flag.
    for (; i < GAME_SET_MODE_SHAPE_PAIRS; ++i) {
        s.zeroAfterUsed = s.zeroAfterUsed && mode.shapes[i].shapeId == 0 && mode.shapes[i].weight == 0;
    }
    return s;
}

}  // namespace

TEST(ModeRecords, runningRecordIsTheDragAndDropRecordFromTheMomentTheLibraryLoads) {
    // memcmp compares pointer members by address, so equal text at another address would fail.
    // Nothing is called first, so initialisation alone has to fill the record.
    EXPECT_EQ(0, std::memcmp(&CurGameSet, &GAME_SET_MODE_FREE, sizeof CurGameSet));
    EXPECT_EQ(CurGameSet.id, 2);
    EXPECT_EQ(CurGameSet.columns, 10);
    EXPECT_EQ(CurGameSet.rows, 10);
    EXPECT_EQ(CurGameSet.rankId, 3);
    ASSERT_NE(CurGameSet.titleEn, nullptr);
    EXPECT_STRNE(CurGameSet.titleEn, "") << "the play-time events need a game name";
}

TEST(ModeRecords, dragAndDropDrawsNineteenShapesWeighingOneHundredNinety) {
    const PairSummary s = summarise(GAME_SET_MODE_FREE);
    EXPECT_EQ(s.count, 19);
    EXPECT_EQ(s.total, 190);
    EXPECT_TRUE(s.zeroAfterUsed);
    EXPECT_TRUE(s.idsInTable);
}

TEST(ModeRecords, tetrominoDrawsSevenPiecesWeighingOneHundredThirtyTwo) {
    const PairSummary s = summarise(GAME_SET_MODE_TETRIS);
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.total, 132);
    EXPECT_TRUE(s.zeroAfterUsed);
    EXPECT_TRUE(s.idsInTable);
    const int pieces[] = {10, 11, 13, 15, 18, 22, 27};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GAME_SET_MODE_TETRIS.shapes[i].shapeId, pieces[i]);
}

TEST(ModeRecords, saveKeysNameTheMembersOfEachGamesSave) {
    struct Case {
        const GAME_SET_MODE& mode;
        const char* keys[7];
    } cases[] = {
        {GAME_SET_MODE_FREE,
         {"paihangbang1010", "st_bestScore", "st_currentScore", "stf_bSave", "stf_arrays", "stf_shapeId", "stf_isGuide"}},
        {GAME_SET_MODE_TETRIS,
         {"paihangbangtetris", "st_bestScore", "st_currentScore", "st_bSave", "st_arrays", "st_shapeId", "st_isGuide"}},
    };
    for (const Case& c : cases) {
        // The order must match that of Case::keys, because the two lists are compared by index.
        const char* actual[7] = {c.mode.rankKey,  c.mode.keyBestScore, c.mode.keyCurrentScore, c.mode.keySaved,
                                 c.mode.keyCells, c.mode.keyShapeIds,  c.mode.keyGuide};
        for (int i = 0; i < 7; ++i) EXPECT_STREQ(actual[i], c.keys[i]);
    }
}

TEST(ModeRecords, blockPoppingRecordNamesStandardDataAndTwentySevenKeys) {
    const GAME_SET_MODE_EX& m = GAME_SET_MODE_STANDARD;
    EXPECT_EQ(m.id, 1);
    EXPECT_EQ(std::string(m.modeName) + ".data", "standard.data");
    EXPECT_EQ(m.startHP, 0);
    EXPECT_EQ(m.colorCount, 5);
    struct Case {
        // Looking the key up through the enum finds a string that is present but in the wrong
        // slot.
        GAME_SET_MODE_EX_KEY at;
        const char* key;
    } cases[] = {
        {KEY_LOAD_OLD_SAVE, "loadOldSave"},
        {KEY_STAR_BEST_SCORE, "starBestScore"},
        {KEY_SAVE_PROGRESS_FILES, "SaveProgressFiles"},
        {KEY_SAVE_POSITION_PRE, "SavePositionPre"},
        {KEY_BUY_ITEM_MAGIC_COLOR, "BuyItemMagicColor"},
        {KEY_BUY_ITEM_RETRY, "BuyItemRetry"},
        {KEY_BUY_ITEM_MAGIC_COLOR_LEVEL, "BuyItemMagicColorLevel"},
        {KEY_BUY_ITEM_RETRY_LEVEL, "BuyItemRetryLevel"},
    };
    for (const Case& c : cases) EXPECT_STREQ(m.keys[c.at], c.key);
    for (int i = 0; i < GAME_SET_MODE_EX_KEYS; ++i) {
        if (i < KEY_COUNT_SET) EXPECT_NE(m.keys[i], nullptr) << i;
        else EXPECT_EQ(m.keys[i], nullptr) << i;
    }
}
