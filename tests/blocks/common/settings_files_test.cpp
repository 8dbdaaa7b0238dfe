/*
 * Checks the two small settings files of the block games down to their bytes. A test builds a
 * config on a file in a BlocksTempDir, changes values through the setters and calls
 * CFileRD::FlushAll before it looks at the raw file, since the setters only hand the record to a
 * writer. Damaged files are written by hand to see that the defaults take over.
 */
#include <gtest/gtest.h>

#include <string>

#include "blocks/blocks_tempdir.h"
#include "blocks/common/PropConfig.h"
#include "blocks/common/TetrisConfig.h"
#include "common/CFileRD.h"
#include "support/FileReplaceCounter.h"

using blocks_test::BlocksTempDir;

namespace {

const char kTetris[] = "TetrisConfig.dat";
const char kProp[] = "PropConfig.dat";

void expectTetrisDefaults(const TetrisConfig& config) {
    EXPECT_EQ(config.getPlayMode(), TetrisConfig::PLAY_BOTH);
    EXPECT_EQ(config.getSoundState(), 1);
    EXPECT_EQ(config.getForecast(), 1);
    EXPECT_EQ(config.getBestScore(), 0);
}

}  // namespace

TEST(TetrisConfigFile, firstStartSeesDefaultsAndWritesNothingUntilAValueChanges) {
    BlocksTempDir dir;
    TetrisConfig config(kTetris);
    expectTetrisDefaults(config);
    EXPECT_TRUE(config.setSoundState(1));  // its current value
    // 2 is PLAY_BOTH, the default, so this is no change either. The setter still returns true,
    // which therefore does not mean that something was written.
    EXPECT_TRUE(config.setPlayMode(2));
    // Without the flush an empty file could just mean that the write was still waiting.
    CFileRD::FlushAll();
    EXPECT_EQ(dir.readRaw(kTetris), "") << "no record before a value changes";
}

TEST(TetrisConfigFile, aChangeRewritesTheWholeSixteenByteRecord) {
    BlocksTempDir dir;
    {
        TetrisConfig config(kTetris);
        EXPECT_TRUE(config.setSoundState(0));
        CFileRD::FlushAll();  // the record goes to the file's writer
        // The words are play mode, sound, forecast and best score, four bytes each. Only the sound
        // was changed; the other three are written with their defaults.
        EXPECT_EQ(dir.readRaw(kTetris), BlocksTempDir::record(BlocksTempDir::words({2, 0, 1, 0})));
        EXPECT_TRUE(config.setBestScore(1234));
        EXPECT_TRUE(config.setPlayMode(TetrisConfig::PLAY_BOTTOM));
    }
    // The config is gone by now, so its last two changes must reach the file without it.
    CFileRD::FlushAll();
    EXPECT_EQ(dir.readRaw(kTetris), BlocksTempDir::record(BlocksTempDir::words({3, 0, 1, 1234})));
    TetrisConfig again(kTetris);
    EXPECT_EQ(again.getPlayMode(), 3);
    EXPECT_EQ(again.getSoundState(), 0);
    EXPECT_EQ(again.getForecast(), 1);
    EXPECT_EQ(again.getBestScore(), 1234);
}

TEST(TetrisConfigFile, settingAValueToWhatItIsWritesNothing) {
    BlocksTempDir dir;
    TetrisConfig config(kTetris);
    config.setSoundState(0);
    CFileRD::FlushAll();
    // Made after the first record was flushed, so that write is not counted.
    support::FileReplaceCounter writes(dir.path(), kTetris);
    ASSERT_TRUE(writes.ok());
    config.setSoundState(0);
    config.setPlayMode(TetrisConfig::PLAY_BOTH);
    config.setBestScore(0);
    CFileRD::FlushAll();
    EXPECT_EQ(writes.count(), 0);
    config.setBestScore(10);
    CFileRD::FlushAll();
    EXPECT_EQ(writes.count(), 1);
}

TEST(TetrisConfigFile, recordOfWrongLengthNoEndMarkOrValuesOutOfRangeIsIgnored) {
    // The records hold 0 where the defaults are not 0, and mostly a best score of 5, so a record
    // taken by mistake differs from the defaults.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"12 bytes", BlocksTempDir::record(BlocksTempDir::words({0, 0, 0}))},
        {"20 bytes", BlocksTempDir::record(BlocksTempDir::words({0, 0, 0, 5, 0}))},
        {"no end mark", BlocksTempDir::record(BlocksTempDir::words({0, 0, 0, 5}), false)},
        {"cut short", BlocksTempDir::record(BlocksTempDir::words({0, 0, 0, 5})).substr(0, 12)},
        {"play mode 4", BlocksTempDir::record(BlocksTempDir::words({4, 0, 0, 5}))},
        {"sound 2", BlocksTempDir::record(BlocksTempDir::words({0, 2, 0, 5}))},
        {"shadow -1", BlocksTempDir::record(BlocksTempDir::words({0, 0, -1, 5}))},
        {"best below 0", BlocksTempDir::record(BlocksTempDir::words({0, 0, 0, -5}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlocksTempDir dir;
        dir.writeRaw(kTetris, c.bytes);
        {
            TetrisConfig config(kTetris);
            // One value out of range drops the whole record, including the fields that are valid.
            expectTetrisDefaults(config);
            config.setBestScore(7);
        }
        // No FlushAll comes in between, so the new config has to see the 7 without one.
        TetrisConfig again(kTetris);
        EXPECT_EQ(again.getBestScore(), 7) << "the next change writes a whole 16-byte record";
        EXPECT_EQ(again.getPlayMode(), TetrisConfig::PLAY_BOTH);
    }
}

TEST(TetrisConfigFile, wholeRecordIsTakenAsStored) {
    BlocksTempDir dir;
    // Zero is a valid value in the first three words, and it must win over defaults that are not
    // zero.
    dir.writeRaw(kTetris, BlocksTempDir::record(BlocksTempDir::words({0, 0, 0, 900})));
    TetrisConfig config(kTetris);
    EXPECT_EQ(config.getPlayMode(), TetrisConfig::PLAY_LEFT);
    EXPECT_EQ(config.getSoundState(), 0);
    EXPECT_EQ(config.getForecast(), 0);
    EXPECT_EQ(config.getBestScore(), 900);
}

TEST(TetrisConfigFile, soundSwitchedOffInOneGameIsOffForEveryBlockGame) {
    BlocksTempDir dir;
    TetrisConfig::instance()->setSoundState(0);
    EXPECT_EQ(TetrisConfig::instance()->getSoundState(), 0);
    // A separate object on kTetris sees the change, so instance() must work on that same file.
    EXPECT_EQ(TetrisConfig(kTetris).getSoundState(), 0) << "the shared record holds it";
}

TEST(PropConfigFile, countersStartAtZeroAndAChangeRewritesSixtyFourBytes) {
    BlocksTempDir dir;
    {
        PropConfig config(kProp);
        EXPECT_EQ(config.getAddCell(), 0);
        EXPECT_EQ(config.getDelCell(), 0);
        EXPECT_TRUE(config.setDelCell(0));
        CFileRD::FlushAll();
        EXPECT_EQ(dir.readRaw(kProp), "");
        EXPECT_TRUE(config.setAddCell(2));
        EXPECT_TRUE(config.setDelCell(1));
    }
    CFileRD::FlushAll();
    // Sixteen words of four bytes: the add counter, the delete counter and fourteen zeros that
    // fill up the record.
    EXPECT_EQ(dir.readRaw(kProp), BlocksTempDir::record(BlocksTempDir::words({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    PropConfig again(kProp);
    EXPECT_EQ(again.getAddCell(), 2);
    EXPECT_EQ(again.getDelCell(), 1);
}

TEST(PropConfigFile, recordOfWrongLengthNoEndMarkOrCountersOutOfRangeIsIgnored) {
    const std::string good = BlocksTempDir::words({1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Counters default to 0, so the damaged records carry a value other than 0 that would show if
    // it were taken.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"16 bytes", BlocksTempDir::record(good.substr(0, 16))},
        {"no end mark", BlocksTempDir::record(good, false)},
        {"fill count 4", BlocksTempDir::record(BlocksTempDir::words({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))},
        {"empty count -1", BlocksTempDir::record(BlocksTempDir::words({0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlocksTempDir dir;
        dir.writeRaw(kProp, c.bytes);
        PropConfig config(kProp);
        EXPECT_EQ(config.getAddCell(), 0);
        EXPECT_EQ(config.getDelCell(), 0);
    }
    // The same payload with its framing whole is accepted, so the first two cases were refused for
    // their damage and not for their values.
    BlocksTempDir dir;
    dir.writeRaw(kProp, BlocksTempDir::record(good));
    PropConfig config(kProp);
    EXPECT_EQ(config.getAddCell(), 1);
    EXPECT_EQ(config.getDelCell(), 2);
}
