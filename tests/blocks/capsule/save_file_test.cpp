/*
 * Takes a bottle through its saved form and back, and checks which saved forms are refused. A game
 * goes from toRecord into a MarioGameArch, then to disk through MarioSaveFile, and returns through
 * ReadData, MarioSaveIsPlayable and fromRecord. The refusals come in two stages: ReadData turns
 * down a file of the wrong length or without its end mark, and MarioSaveIsPlayable turns down a
 * record whose values do not fit a running game. Tests that use the disk create a BlocksTempDir
 * before they touch a save file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blocks/blocks_tempdir.h"
#include "blocks/capsule/MarioSaveFile.h"
#include "common/PUB_Random.h"
#include "capsule_support.h"

using blocks_test::BlocksTempDir;
using capsule_test::playUntilSettled;
using capsule_test::rowsOf;

namespace {

const char kSave[] = "DrMario.data";

// Gives only the encoded record, always MARIO_SAVE_SIZE bytes. The length in front and the end
// mark behind are added by BlocksTempDir::record.
std::string payloadOf(const MarioGameArch& record) {
    std::vector<uint8_t> bytes(MARIO_SAVE_SIZE);
    MarioSaveEncode(record, bytes.data());
    return std::string(bytes.begin(), bytes.end());
}

// A hurdle-3 game a few capsules in, seeded.
MarioBottle playedGame() {
    // The seed has to come before the bottle, whose draws use the shared generator; the same six
    // capsules then come every time.
    PUB_SeedRandom(5);
    MarioBottle bottle;
    bottle.NewStart(3);
    for (int capsule = 0; capsule < 6; ++capsule) {
        // Every second capsule is turned, and the left moves run 0, 1, 2, 3, 0, 1, which spreads
        // the capsules over several columns and gives the save lying and upright ones.
        if (capsule % 2) bottle.rotate();
        for (int i = 0; i < capsule % 4; ++i) bottle.moveLeft();
        playUntilSettled(bottle);
    }
    return bottle;
}

}  // namespace

TEST(CapsuleSave, aGameSavedRestartedAndContinuedHasTheSameBottleCapsulesAndStock) {
    BlocksTempDir dir;
    MarioBottle played = playedGame();
    // Guards the setup: had the six capsules ended the game, there would be no falling capsule to
    // save.
    ASSERT_TRUE(played.isRunning());
    MarioGameArch record;
    played.toRecord(&record, 1);
    EXPECT_EQ(record.capsules[0].role, 1) << "the falling capsule is written first";
    EXPECT_EQ(record.capsules[1].role, 2) << "then the next one";
    ASSERT_TRUE(MarioSaveFile(kSave).WriteData(record));

    MarioGameArch read;
    ASSERT_EQ(MarioSaveFile(kSave).ReadData(&read), 0);
    ASSERT_TRUE(MarioSaveIsPlayable(read));
    MarioBottle continued;
    continued.fromRecord(read);
    // The rows show only colours and whether a cell is a virus, so the falling capsule's position,
    // rotation and parts are compared separately below.
    EXPECT_EQ(rowsOf(continued, 20), rowsOf(played, 20));
    EXPECT_EQ(continued.getStock(), played.getStock());
    EXPECT_EQ(continued.virusCount(), played.virusCount());
    const MarioBottle::Piece* a = continued.getFalling();
    const MarioBottle::Piece* b = played.getFalling();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->row, b->row);
    EXPECT_EQ(a->column, b->column);
    EXPECT_EQ(a->state, b->state);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(a->cells[r][c].used, b->cells[r][c].used);
            EXPECT_EQ(a->cells[r][c].colour, b->cells[r][c].colour);
            EXPECT_EQ(a->cells[r][c].part, b->cells[r][c].part);
        }
    EXPECT_EQ(continued.getNext()->cells[0][0].colour, played.getNext()->cells[0][0].colour);
    EXPECT_TRUE(continued.isRunning());
}

TEST(CapsuleSave, theRecordIsLaidOutAsLittleEndianWords) {
    MarioBottle bottle(capsule_test::numbersInOrder({0, 3, 2, 1, 2}));
    bottle.NewStart(1);  // viruses: the first at (0, 3) blue
    MarioGameArch record;
    bottle.toRecord(&record, 1);
    const std::string p = payloadOf(record);
    // The sections add up to this size: 8 bytes of state and stock, the capsules from offset 8 up
    // to 29608, and the viruses in the remaining 9600 bytes.
    ASSERT_EQ(p.size(), 39208u);
    EXPECT_EQ(p.substr(0, 8), BlocksTempDir::words({1, bottle.getStock()}));
    // The falling capsule at (20, 4), state 0, in use, role 1; its first cell (0, 0) at (20, 4).
    EXPECT_EQ(p.substr(8, 20), BlocksTempDir::words({20, 4, 0, 1, 1}));
    EXPECT_EQ(p.substr(28, 20), BlocksTempDir::words({0, 0, 1, 20, 4}));
    // The first virus record, at offset 29608.
    EXPECT_EQ(p.substr(29608, 16), BlocksTempDir::words({0, 3, 0, 1}));
    // A virus's position is stored twice. The second copy, 28 bytes into its record, is followed
    // by colour 2 for blue and kind 0 for virus.
    EXPECT_EQ(p.substr(29608 + 28, 16), BlocksTempDir::words({0, 3, 2, 0}));
}

TEST(CapsuleSave, aDamagedRecordOrOneWithoutAFallingCapsuleIsNotContinued) {
    MarioBottle bottle(capsule_test::numbersInOrder({0, 3, 2, 1, 2}));
    bottle.NewStart(1);
    MarioGameArch good;
    bottle.toRecord(&good, 1);
    // The undamaged record has to be playable, otherwise the refusals below would prove nothing
    // about the single change each case makes.
    ASSERT_TRUE(MarioSaveIsPlayable(good));
    // Each change breaks one rule and sits just past a limit where there is one: row 21 is one
    // above the entry row, column 10 one past the last column. The virus below the floor has both
    // copies of its row changed, so the two still agree and only the range is wrong.
    struct Case {
        const char* what;
        void (*change)(MarioGameArch&);
    } cases[] = {
        {"state 0", [](MarioGameArch& r) { r.state = 0; }},
        {"no falling capsule", [](MarioGameArch& r) { r.capsules[0].role = 0; r.capsules[0].inUse = 0; }},
        {"two falling capsules", [](MarioGameArch& r) { r.capsules[1].role = 1; }},
        {"a capsule row above the entry", [](MarioGameArch& r) { r.capsules[0].row = 21; }},
        {"a capsule column outside", [](MarioGameArch& r) { r.capsules[0].column = 10; }},
        {"a rotation state of 4", [](MarioGameArch& r) { r.capsules[0].state = 4; }},
        {"a role of 3", [](MarioGameArch& r) { r.capsules[1].role = 3; }},
        {"a cell colour of 3", [](MarioGameArch& r) { r.capsules[0].cells[0].colour = 3; }},
        {"a cell kind of virus", [](MarioGameArch& r) { r.capsules[0].cells[0].kind = 0; }},
        {"a cell part of 3", [](MarioGameArch& r) { r.capsules[0].cells[1].part = 3; }},
        {"a cell outside its matrix", [](MarioGameArch& r) { r.capsules[0].cells[0].matrixRow = 2; }},
        {"a cell away from its capsule", [](MarioGameArch& r) { r.capsules[0].cells[0].column = 7; }},
        {"a virus below the floor", [](MarioGameArch& r) { r.viruses[0].row = r.viruses[0].cellRow = -1; }},
        {"a virus colour of -1", [](MarioGameArch& r) { r.viruses[0].colour = -1; }},
        {"a virus kind of half", [](MarioGameArch& r) { r.viruses[0].kind = 1; }},
        {"two viruses in one cell", [](MarioGameArch& r) { r.viruses[1] = r.viruses[0]; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so damage does not carry over to the next one.
        MarioGameArch r = good;
        c.change(r);
        EXPECT_FALSE(MarioSaveIsPlayable(r)) << c.what;
    }

    // The length in front is taken from the payload given, so the short file correctly announces
    // 39207 bytes and the long one 39209. They are refused because that is not the record's size,
    // not because length and content disagree.
    struct FileCase {
        const char* what;
        std::string file;
    } files[] = {
        {"a payload one byte short", BlocksTempDir::record(payloadOf(good).substr(0, 39207))},
        {"a payload one byte long", BlocksTempDir::record(payloadOf(good) + "x")},
        {"no end mark", BlocksTempDir::record(payloadOf(good), false)},
    };
    for (const FileCase& f : files) {
        BlocksTempDir dir;
        dir.writeRaw(kSave, f.file);
        MarioGameArch read;
        EXPECT_EQ(MarioSaveFile(kSave).ReadData(&read), -1) << f.what;
        // State 0 is itself refused by MarioSaveIsPlayable, so a record left by a failed read
        // cannot be continued even if the -1 is ignored.
        EXPECT_EQ(read.state, 0) << f.what << ": the record is cleared";
    }
}

TEST(CapsuleSave, aCapsuleWithOneHalfClearedIsSavedAsOneSingleCell) {
    MarioBottle bottle;
    capsule_test::fill(bottle, {"RG........", "r.........", "r.........", "r........."});
    ASSERT_TRUE(bottle.TravalBroad());
    bottle.RemoveNodeVct();
    MarioGameArch record;
    bottle.toRecord(&record, 0);
    int singles = 0;
    for (const MarioCapsuleRecord& p : record.capsules) {
        // Skips unused slots as well as the falling and next capsules, which have roles 1 and 2;
        // role 0 marks a capsule lying in the bottle.
        if (!p.inUse || p.role != 0) continue;
        // The surviving green half was the right one of its capsule, yet it is saved in the first
        // cell with part 0, and the second cell is left unused.
        EXPECT_EQ(p.cells[1].inUse, 0);
        EXPECT_EQ(p.cells[0].part, 0);
        EXPECT_EQ(p.cells[0].colour, MarioBottle::GREEN);
        ++singles;
    }
    EXPECT_EQ(singles, 1);
}
