/*
 * Takes tetromino games through their save file and checks what comes back. A TetrisWell fills a
 * TetrisSaveRecord, TetrisSaveFile writes it framed to disk, and a second TetrisSaveFile reads it
 * for a new well. Other tests skip the well and build records or raw file bytes directly, to pin
 * the byte layout and the conditions under which HasSaveGame offers a game. The writing object
 * goes out of scope before the file is read again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blocks/blocks_tempdir.h"
#include "common/PUB_Random.h"
#include "tetris_support.h"

using blocks_test::BlocksTempDir;
using tetris_test::dropAt;
using tetris_test::recordOf;
using tetris_test::rowsOf;

namespace {

const char kSave[] = "CTetrisGame.dat";

// Gives the bare encoded record without the framing that BlocksTempDir::record adds. The length is
// passed explicitly because the bytes contain zeros, which would end a C string early.
std::string payloadOf(const TetrisSaveRecord& record) {
    uint8_t bytes[TETRIS_SAVE_SIZE];
    TetrisSaveEncode(record, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), TETRIS_SAVE_SIZE);
}

}  // namespace

TEST(TetrisSave, aGameSavedAndReloadedComesBackWithTheSameWellPiecesAndCounts) {
    BlocksTempDir dir;
    PUB_SeedRandom(11);
    TetrisWell played;
    played.newGame();
    for (int x : {0, 3, 6, 2, 5, 0}) ASSERT_TRUE(dropAt(played, x));
    // Moves the new piece off its entry column, so the x compared below has to come from the file
    // and not from a fresh start.
    played.MoveRight(1);
    TetrisSaveRecord saved;
    played.toRecord(&saved);
    { TetrisSaveFile(kSave).save(saved); }

    // A separate object does the reading; the one that saved was destroyed at the end of its
    // block.
    TetrisSaveFile file(kSave);
    ASSERT_TRUE(file.HasSaveGame());
    TetrisSaveRecord read;
    ASSERT_TRUE(file.load(&read));
    TetrisWell resumed;
    resumed.fromRecord(read);
    EXPECT_EQ(rowsOf(resumed, 20), rowsOf(played, 20));
    EXPECT_EQ(resumed.getX(), played.getX());
    EXPECT_EQ(resumed.getY(), played.getY());
    EXPECT_EQ(std::memcmp(resumed.getCurrent().cells, played.getCurrent().cells, 16), 0);
    EXPECT_EQ(std::memcmp(resumed.getNext().cells, played.getNext().cells, 16), 0);
    EXPECT_EQ(resumed.getCurrent().width, played.getCurrent().width);
    EXPECT_EQ(resumed.getCurrent().height, played.getCurrent().height);
    EXPECT_EQ(resumed.getScore(), played.getScore());
    EXPECT_EQ(resumed.getLines(), played.getLines());
    EXPECT_EQ(resumed.getLevel(), played.getLevel());
    EXPECT_EQ(resumed.getState(), TetrisWell::STATE_PAUSED) << "a reloaded game waits for continue";
}

TEST(TetrisSave, theRecordIsLaidOutByteForByteWithLittleEndianWords) {
    // The offsets below follow from the sizes: 20 rows of 10 cells take bytes 0 to 199, x and y
    // four bytes each, the two pieces 16 bytes each from 208 and 224, and lines, score and level
    // end at 252. The line count 0x01020304 has four different bytes, so a wrong byte order cannot
    // pass unnoticed.
    TetrisSaveRecord r = recordOf({"12........"}, 3, 17, {"5"}, 0x01020304, 250, 2);
    const std::string p = payloadOf(r);
    ASSERT_EQ(p.size(), 252u);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p.substr(200, 4), BlocksTempDir::words({3}));
    EXPECT_EQ(p.substr(204, 4), BlocksTempDir::words({17}));
    EXPECT_EQ(p[208], 5) << "current piece cell (0, 0)";
    EXPECT_EQ(p[224], 5) << "next piece cell (0, 0)";
    EXPECT_EQ(p.substr(240, 12), BlocksTempDir::words({0x01020304, 250, 2}));
}

TEST(TetrisSave, aDamagedOrForeignRecordIsNotOfferedForContinuing) {
    const TetrisSaveRecord good = recordOf({"1.1.1....."}, 4, 19, {"44", "44"});
    // Changes one field in a copy of the good record, so a refusal can only come from that field.
    // The parameter is a plain function pointer, which is why the lambdas passed in capture
    // nothing.
    auto with = [&](void (*change)(TetrisSaveRecord&)) {
        TetrisSaveRecord r = good;
        change(r);
        return payloadOf(r);
    };
    // The position cases sit just outside the limits. The piece is two cells wide, so x = 9 would
    // need column 10, while the last one is 9. At y = 20 even its lowest row is above top row 19,
    // whereas the good record's y = 19 still has one row inside.
    struct Case {
        const char* what;
        std::string file;
        bool offered;
    } cases[] = {
        {"a whole record", BlocksTempDir::record(payloadOf(good)), true},
        {"251 bytes", BlocksTempDir::record(payloadOf(good).substr(0, 251)), false},
        {"253 bytes", BlocksTempDir::record(payloadOf(good) + "x"), false},
        {"no end mark", BlocksTempDir::record(payloadOf(good), false), false},
        {"the one byte of a finished game", BlocksTempDir::record("\x2a"), false},
        {"a negative well cell", BlocksTempDir::record(with([](TetrisSaveRecord& r) { r.grid[3][3] = -2; })), false},
        {"a negative piece cell",
         BlocksTempDir::record(with([](TetrisSaveRecord& r) { r.current[0][0] = -1; })), false},
        {"the piece left of the well", BlocksTempDir::record(with([](TetrisSaveRecord& r) { r.x = -1; })), false},
        {"the piece past the right wall", BlocksTempDir::record(with([](TetrisSaveRecord& r) { r.x = 9; })), false},
        {"the piece below the floor", BlocksTempDir::record(with([](TetrisSaveRecord& r) { r.y = -1; })), false},
        {"the piece wholly above the well", BlocksTempDir::record(with([](TetrisSaveRecord& r) { r.y = 20; })),
         false},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps the previous case's file out of the answer.
        BlocksTempDir dir;
        dir.writeRaw(kSave, c.file);
        TetrisSaveFile file(kSave);
        EXPECT_EQ(file.HasSaveGame(), c.offered) << c.what;
    }
}

TEST(TetrisSave, reloadingFoldsHighValuesOntoTheColoursAndKeepsAPieceStickingOutAboveTheWell) {
    TetrisSaveRecord r = recordOf({"7........."}, 4, 19, {"44", "44"});
    TetrisWell well;
    well.fromRecord(r);
    EXPECT_EQ(well.getCell(0, 0), 3) << "7 mod 5 + 1";
    EXPECT_EQ(well.getY(), 19) << "the upper row of the piece stands above the well";
    EXPECT_EQ(well.getCurrent().height, 2);
}

TEST(TetrisSave, afterAGameOverTheRecordIsOneByteAndNoContinueIsOffered) {
    BlocksTempDir dir;
    {
        TetrisSaveFile file(kSave);
        file.save(recordOf({}, 4, 10));
        // Only the low byte of the value is kept: 0x1234 leaves the single byte 0x34, which
        // replaces the whole record saved just before.
        file.invalidate(0x1234);
    }
    EXPECT_EQ(dir.readRaw(kSave), BlocksTempDir::record("\x34"));
    TetrisSaveFile reopened(kSave);
    EXPECT_FALSE(reopened.HasSaveGame());
}
