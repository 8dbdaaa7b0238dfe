/*
 * Checks the level targets, the progress record file, the move of an old best score into
 * UserDefault and the item-use counter. The record tests write a known _save_data_ through
 * GameRecord, then look at the raw file, the list of saves or what readRecord gives back. Tests
 * that touch storage make a BlocksTempDir first, because they expect files and keys to start out
 * empty. The best-score tests fill and close the old database before initBestScore runs.
 */
#include <climits>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <rapidjson/document.h>

#include "blocks/blocks_tempdir.h"
#include "blocks/common/GameRecord.h"
#include "engine/FileUtils.h"
#include "engine/LocalStorage.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using blocks_test::BlocksTempDir;

namespace {

// Counts start at 1 and levels at 10, so a count read back as a level is noticed. readCost is not
// set, as the writer works it out from the score and the read count.
_save_data_ sample() {
    _save_data_ d;
    d.position = "1,2,3;4,5";
    d.score = 1250;
    d.hp = 3;
    d.level = 4;
    for (int i = 0; i < SAVE_DATA_ITEMS; ++i) {
        d.itemCount[i] = i + 1;
        d.itemLevel[i] = 10 + i;
    }
    d.readCount = 1;
    std::strcpy(d.time, "2026-1-2 8:4");
    return d;
}

// Cuts four bytes of framing from either end, so 30 raw bytes give a payload of 22. The size test
// comes first because raw.size() - 8 is unsigned and would wrap round for a shorter string.
std::string payloadOf(const std::string& raw) { return raw.size() < 8 ? "" : raw.substr(4, raw.size() - 8); }

}  // namespace

TEST(LevelTargets, targetsGrowInGroupsOfLongerHigherSteps) {
    const int firstTen[] = {1000, 2500, 4000, 6000, 8000, 10500, 13000, 15500, 18500, 21500};
    for (int level = 1; level <= 10; ++level) EXPECT_EQ(getLevelScore(level), firstTen[level - 1]) << level;
    // Levels 0 and -3 give the target of level 2, not the 1000 of level 1.
    EXPECT_EQ(getLevelScore(0), 2500);
    EXPECT_EQ(getLevelScore(-3), 2500);

    // Steps after level 2: one of 1500, two of 2000, three of 2500, ...
    int expected = 2500, step = 1500, groupLength = 1, inGroup = 0;
    // Level 3 adds 1500 and gives 4000, which fills the group of one. Levels 4 and 5 then add 2000
    // (6000, 8000) and levels 6 to 8 add 2500 (10500, 13000, 15500). The running sum checks the
    // function by a separate route up to level 70.
    for (int level = 3; level <= 70; ++level) {
        expected += step;
        if (++inGroup == groupLength) {
            ++groupLength;
            inGroup = 0;
            step += 500;
        }
        EXPECT_EQ(getLevelScore(level), expected) << level;
    }
    EXPECT_EQ(getLevelScore(11), 24500);
    EXPECT_EQ(getLevelScore(12), 27500) << "the four steps of 3000 end at level 12";
    EXPECT_EQ(getLevelScore(13), 31000);
}

TEST(LevelTargets, rewardAndReadBackCostUseWholeDivisions) {
    // The division comes first: 1250 / 100 is cut to 12 and then doubled. Multiplying first would
    // give 25.
    EXPECT_EQ(GameRecord::readRecordCostGlod(1250, 2), 24);
    EXPECT_EQ(GameRecord::readRecordCostGlod(99, 5), 0);
    // INT_MAX / 100 is 21474836, and a thousand times that no longer fits an int, so the cost has
    // to stop at INT_MAX.
    EXPECT_EQ(GameRecord::readRecordCostGlod(INT_MAX, 1000), INT_MAX) << "a damaged record's cost wrapped round";
    // One gold is paid per whole 1000 points, so 999 gives nothing and 12500 gives 12.
    EXPECT_EQ(calRewardGold(999), 0);
    EXPECT_EQ(calRewardGold(12500), 12);
}

TEST(ProgressRecord, writtenRecordReadsBackWithReadCountAndCostMovedOn) {
    BlocksTempDir dir;
    auto record = GameRecord::createRecord("p1.rec", PROGRESS_TYPE_GAME);
    EXPECT_EQ(record->writeRecord(sample(), false), 1);

    rapidjson::Document doc;
    doc.Parse(payloadOf(dir.readRaw("p1.rec")).c_str());
    ASSERT_TRUE(doc.IsObject());
    // The sample goes in with a read count of 1. The writer stores 2, and works out the cost from
    // the new count: 12 * 2 = 24.
    EXPECT_EQ(doc["SaveReadCount"].GetInt(), 2);
    EXPECT_EQ(doc["SaveReadCostGlod"].GetInt(), 24);
    const char* order[] = {"SavePosition", "SaveScore", "SaveHP", "BuyItemMagicColor", "BuyItemLucky", "BuyItemRefresh",
                           "BuyItemUndo", "BuyItemBreak", "BuyItemRetry", "BuyItemMagicColorLevel", "BuyItemLuckyLevel",
                           "BuyItemRefreshLevel", "BuyItemUndoLevel", "BuyItemBreakLevel", "BuyItemRetryLevel",
                           "SaveLevel", "SaveReadCount", "SaveReadCostGlod", "SaveProgressTime"};
    int i = 0;
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m, ++i) {
        // This has to be an ASSERT, which leaves the test: with a twentieth member the next line
        // would read past the end of order.
        ASSERT_LT(i, 19);
        EXPECT_STREQ(m->name.GetString(), order[i]);
    }
    EXPECT_EQ(i, 19);

    _save_data_ back;
    EXPECT_EQ(record->readRecord(back), 1);
    const _save_data_ in = sample();
    EXPECT_EQ(back.position, in.position);
    EXPECT_EQ(back.score, in.score);
    EXPECT_EQ(back.hp, in.hp);
    EXPECT_EQ(back.level, in.level);
    for (int k = 0; k < SAVE_DATA_ITEMS; ++k) {
        EXPECT_EQ(back.itemCount[k], in.itemCount[k]);
        EXPECT_EQ(back.itemLevel[k], in.itemLevel[k]);
    }
    // Only writing moves the count on; the 2 in the file comes back as 2.
    EXPECT_EQ(back.readCount, 2);
    EXPECT_EQ(back.readCost, 24);
    EXPECT_STREQ(back.time, in.time);
}

TEST(ProgressRecord, aFreshRecordCostsItsScoreOverAHundred) {
    BlocksTempDir dir;
    _save_data_ d = sample();
    d.readCount = 0;
    auto record = GameRecord::createRecord("p.rec", PROGRESS_TYPE_GAME);
    ASSERT_EQ(record->writeRecord(d, true), 1);
    _save_data_ back;
    ASSERT_EQ(record->readRecord(back), 1);
    EXPECT_EQ(back.readCount, 1);
    // The count goes from 0 to 1 on writing, so the cost is 12 * 1.
    EXPECT_EQ(back.readCost, 12);
}

TEST(ProgressRecord, newRecordsAreListedNewestFirstAndListedOnesAreNotAddedAgain) {
    BlocksTempDir dir;
    for (const char* name : {"first", "second", "third"}) {
        EXPECT_EQ(GameRecord::createRecord(name, PROGRESS_TYPE_GAME)->writeRecord(sample(), false), 1);
    }
    // Writing a name that is already listed neither repeats it nor moves it to the front.
    EXPECT_EQ(GameRecord::createRecord("second", PROGRESS_TYPE_GAME)->writeRecord(sample(), true), 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("SaveProgressFiles"), "third||second||first");
}

TEST(ProgressRecord, recordThatCouldNotBeWrittenIsReportedAndNotListed) {
    BlocksTempDir dir;
    auto record = GameRecord::createRecord("no-such-folder/p.rec", PROGRESS_TYPE_GAME);
    // A name may enter the list only after its file was written, otherwise the list would offer a
    // save that cannot be read.
    EXPECT_EQ(record->writeRecord(sample(), false), 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("SaveProgressFiles"), "");
}

TEST(ProgressRecord, missingDamagedOrForeignFilesReadAsNoRecord) {
    // The result is 0 when the bytes yield no payload at all, and -1 when there is a payload but
    // it is not a JSON object.
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"empty file", "", 0},
        {"no end mark", BlocksTempDir::record("{\"SaveScore\":5}", false), 0},
        {"empty payload", BlocksTempDir::record(""), 0},
        {"not JSON", BlocksTempDir::record("score=5;"), -1},
        {"JSON array", BlocksTempDir::record("[1,2,3]"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlocksTempDir dir;
        dir.writeRaw("p.rec", c.bytes);
        // Starts from the sample's score of 1250 and level 4, so the defaults seen after -1 must
        // have been put there by readRecord.
        _save_data_ back = sample();
        EXPECT_EQ(GameRecord::createRecord("p.rec", PROGRESS_TYPE_GAME)->readRecord(back), c.result);
        if (c.result == -1) {
            EXPECT_EQ(back.score, 0) << "the defaults are left in data";
            EXPECT_EQ(back.level, 1);
            EXPECT_STREQ(back.time, "2000-01-01 00:00");
        }
    }
}

TEST(ProgressRecord, membersMissingOrOfAnotherTypeTakeTheirDefaults) {
    BlocksTempDir dir;
    // SaveScore is text here, and rapidjson's GetInt asserts on a value that is not an int, so the
    // reader has to test the type first. One bad member does not spoil the record: SaveHP is still
    // taken.
    dir.writeRaw("p.rec", BlocksTempDir::record("{\"SaveScore\":\"many\",\"SaveHP\":2,\"SaveProgressTime\":"
                                                "\"0123456789012345678901234567890123456789012345678901234567890123\"}"));
    _save_data_ back;
    ASSERT_EQ(GameRecord::createRecord("p.rec", PROGRESS_TYPE_GAME)->readRecord(back), 1);
    EXPECT_EQ(back.score, 0);
    EXPECT_EQ(back.hp, 2);
    EXPECT_EQ(back.level, 1);
    EXPECT_EQ(back.position, "");
    // The field keeps 55 characters and the terminator, so a longer text in the file must not run
    // over its end.
    EXPECT_EQ(std::strlen(back.time), 55u) << "the time is cut to its field";
}

TEST(ProgressRecord, recordOfAnotherKindWritesAndReadsNothing) {
    BlocksTempDir dir;
    // A kind other than PROGRESS_TYPE_GAME makes writing return 0, yet reading returns 1 and
    // leaves the data as it was. A caller cannot tell from that 1 alone that the data was filled.
    auto record = GameRecord::createRecord("p.rec", static_cast<PROGRESS_TYPES>(2));
    EXPECT_EQ(record->writeRecord(sample(), false), 0);
    _save_data_ back;
    back.score = 77;
    EXPECT_EQ(record->readRecord(back), 1);
    EXPECT_EQ(back.score, 77);
    EXPECT_EQ(dir.readRaw("p.rec"), "");
}

TEST(ProgressRecord, fileInUseTestOpensOrCreatesAndLogsTheOutcome) {
    BlocksTempDir dir;
    // Cleared so that lines logged by earlier tests cannot satisfy the checks below.
    engine::Log::clear();
    // True means the file could be opened or created, and it goes with the log text "not In Use".
    // Asking has a side effect: the file exists afterwards.
    EXPECT_TRUE(GameRecord::isInUse("x.rec"));
    EXPECT_TRUE(dir.exists("x.rec"));
    EXPECT_TRUE(engine::Log::contains("not In Use time = "));
    EXPECT_TRUE(engine::Log::contains("Line = 264"));
    EXPECT_FALSE(GameRecord::isInUse("no-such-folder/x.rec"));
    EXPECT_TRUE(engine::Log::contains("Line = 268"));
}

TEST(OldBestScore, movedOnceFromTheLocalStorageDatabase) {
    BlocksTempDir dir;
    const std::string db = dir.path() + "jsb.sqlite";
    ASSERT_TRUE(engine::localStorageInit(db));
    engine::localStorageSetItem("starBestScore", "4321");
    // Closed again so that initBestScore finds the database as a finished earlier run would leave
    // it.
    engine::localStorageFree();

    initBestScore();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("starBestScore", 0), 4321);
    // Read with a default of 1, so the 0 shows that the key was really stored.
    EXPECT_EQ(store->getIntegerForKey("loadOldSave", 1), 0);

    // The database still holds 4321 while loadOldSave is 0, so a second import would bring 4321
    // back.
    store->setIntegerForKey("starBestScore", 0);
    initBestScore();
    EXPECT_EQ(store->getIntegerForKey("starBestScore", 0), 0) << "a second run does nothing";
}

TEST(OldBestScore, textThatIsNotANumberGivesZeroAndAMissingItemKeepsTheStoredScore) {
    {
        BlocksTempDir dir;
        ASSERT_TRUE(engine::localStorageInit(dir.path() + "jsb.sqlite"));
        // Starts with digits on purpose: a parser that stops at the first bad character would give
        // 12, where 0 is wanted.
        engine::localStorageSetItem("starBestScore", "12x");
        engine::localStorageFree();
        initBestScore();
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("starBestScore", -1), 0);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("loadOldSave", 1), 0);
    }
    {
        BlocksTempDir dir;
        initBestScore();
        // The default of -1 tells a stored 0 from a missing key: with no old database a score of 0
        // is still written.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("starBestScore", -1), 0);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("loadOldSave", 1), 0);
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(dir.path() + "jsb.sqlite"))
            << "without an old database none is made";
    }
    {
        BlocksTempDir dir;
        engine::UserDefault::getInstance()->setIntegerForKey("starBestScore", 50);
        ASSERT_TRUE(engine::localStorageInit(dir.path() + "jsb.sqlite"));
        engine::localStorageSetItem("starBestScore", "9999");
        engine::localStorageFree();
        initBestScore();
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("starBestScore", -1), 50)
            << "a best score already stored is kept";
    }
}

TEST(ItemUseCounter, countsUpFromZeroInTheSharedKey) {
    BlocksTempDir dir;
    EXPECT_EQ(getUseGameItemCount(), 0);
    // The argument is an amount to add, not a new value: 0 + 1 + 2 gives the 3 below.
    updateUseGameItemCount(1);
    updateUseGameItemCount(2);
    EXPECT_EQ(getUseGameItemCount(), 3);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("BuyItemCount"), 3);
}
