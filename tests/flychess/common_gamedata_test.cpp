// The classic save: its JSON text, the round trip, saves without a plane list, damaged saves and
// write failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/CFileRD.h"
#include "engine/testing/TestDriver.h"
#include "flychess/CGameData.h"

namespace {

// Checks CGameData against a real record file in the test driver's writable folder. Planes and
// three game values go in through WriteData and come back through ReadData, either from a second
// object once the first has been destroyed or from the same object after a flush. Bad input is
// made by writing raw payloads with CFileRD and, in one case, cutting bytes off the finished file.
// ReadData answers 0 or -1, and the tests also pin down which output arguments must stay
// untouched.
class ClassicSave : public ::testing::Test {
protected:
    std::string path() const { return driver.writablePath() + "GameData.vyk"; }
    // A record with this payload, written as the record file writes it.
    void writeRecord(const std::string& payload) {
        CFileRD file("GameData.vyk");
        // A failed ASSERT leaves only this helper, so the calling test would go on with whatever
        // file is there.
        ASSERT_TRUE(file.Write(payload.data(), static_cast<int>(payload.size()), false));
    }
    static std::vector<AirplaneInfo> samplePlanes() {
        // Each entry is colour, airport id, status. Two planes share colour 0 and one has airport
        // -1, so repeated colours and negative ids go through the save too.
        return {{0, 101, 1}, {0, 1, 0}, {2, 257, 2}, {3, -1, 0}};
    }

    engine::testing::TestDriver driver;  // a fresh writable folder
};

TEST_F(ClassicSave, RoundTripKeepsMembersInOrderAndEveryPlane) {
    std::vector<AirplaneInfo> planes = samplePlanes();
    {
        CGameData save("GameData.vyk");
        // The 2, 5 and 0 become FlyerIndex, CurrentPoints and GameOverFlag; the last argument does
        // not show up in the text.
        ASSERT_EQ(save.WriteData("GameData", planes, 2, 5, 0, 1), 0);
    }
    CGameData again("GameData.vyk");
    std::vector<AirplaneInfo> read;
    // None of the saved values is -9, so a read that leaves these alone cannot pass.
    int flyer = -9, points = -9, over = -9;
    ASSERT_EQ(again.ReadData("GameData", read, flyer, points, over), 0);
    // The whole text is compared, so a changed member order fails here even if every value still
    // reads back.
    EXPECT_EQ(again.GetBuffer(),
              "{\"FlyerIndex\":2,\"CurrentPoints\":5,\"GameOverFlag\":0,\"GameData\":["
              "{\"AirplaneColor\":0,\"AirportId\":101,\"AirplaneStatus\":1},"
              "{\"AirplaneColor\":0,\"AirportId\":1,\"AirplaneStatus\":0},"
              "{\"AirplaneColor\":2,\"AirportId\":257,\"AirplaneStatus\":2},"
              "{\"AirplaneColor\":3,\"AirportId\":-1,\"AirplaneStatus\":0}]}");
    EXPECT_EQ(flyer, 2);
    EXPECT_EQ(points, 5);
    EXPECT_EQ(over, 0);
    ASSERT_EQ(read.size(), planes.size());
    for (size_t i = 0; i < planes.size(); ++i) {
        EXPECT_EQ(read[i].color, planes[i].color) << i;
        EXPECT_EQ(read[i].airportId, planes[i].airportId) << i;
        EXPECT_EQ(read[i].status, planes[i].status) << i;
    }
}

TEST_F(ClassicSave, DeferredWriteIsOnDiskOnceTheSaveObjectGoes) {
    std::vector<AirplaneInfo> planes = samplePlanes();
    {
        CGameData save("GameData.vyk");
        // The last argument is 0 here and 1 in the round trip. A result of 0 does not yet prove
        // that the file is written; the block's end destroys the object before the second one
        // reads.
        ASSERT_EQ(save.WriteData("GameData", planes, 1, -1, 1, 0), 0);
    }
    CGameData again("GameData.vyk");
    std::vector<AirplaneInfo> read;
    int flyer = 0, points = 0, over = 0;
    ASSERT_EQ(again.ReadData("GameData", read, flyer, points, over), 0);
    EXPECT_EQ(read.size(), planes.size());
    EXPECT_EQ(points, -1);
    EXPECT_EQ(over, 1);  // an ended game stays in the file, marked
}

TEST_F(ClassicSave, SaveWithoutThePlaneListReadsAsSuccessAndChangesNothing) {
    // The file's 3, 6 and 0 differ from the 7, 8 and 9 set below, so a partial copy made before
    // the missing list is noticed would show.
    writeRecord("{\"FlyerIndex\":3,\"CurrentPoints\":6,\"GameOverFlag\":0,\"Other\":[]}");
    CGameData save("GameData.vyk");
    std::vector<AirplaneInfo> read = {{1, 2, 3}};
    int flyer = 7, points = 8, over = 9;
    EXPECT_EQ(save.ReadData("GameData", read, flyer, points, over), 0);
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(flyer, 7);
    EXPECT_EQ(points, 8);
    EXPECT_EQ(over, 9);
}

TEST_F(ClassicSave, MissingEmptyOrDamagedSaveFailsSoANewGameStarts) {
    struct Case {
        const char* what;
        const char* payload;  // null: no file at all
        bool torn;            // the record's end mark is cut off
    } cases[] = {
        {"no file", nullptr, false},
        {"empty record", "", false},
        {"not JSON", "FlyerIndex=2", false},
        {"JSON cut short", "{\"FlyerIndex\":2,\"GameData\":[{\"AirplaneColor\"", false},
        {"array root", "[1,2,3]", false},
        {"text root", "\"GameData\"", false},
        {"record without end mark", "{\"FlyerIndex\":2}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a record, so one case cannot read another's payload. The result
        // is ignored because there may be nothing to remove.
        std::remove(path().c_str());
        // A null payload skips the write, while "" still writes a record with no payload bytes,
        // which keeps "no file" and "empty record" apart.
        if (c.payload) {
            writeRecord(c.payload);
            if (c.torn) {
                FILE* f = fopen(path().c_str(), "r+b");
                ASSERT_NE(f, nullptr);
                fseek(f, 0, SEEK_END);
                const long size = ftell(f);
                fclose(f);
                // The payload is whole JSON, so the failure must come from the two bytes cut off
                // the record's tail.
                ASSERT_EQ(truncate(path().c_str(), size - 2), 0);
            }
        }
        CGameData save("GameData.vyk");
        std::vector<AirplaneInfo> read;
        int flyer = 7, points = 8, over = 9;
        EXPECT_EQ(save.ReadData("GameData", read, flyer, points, over), -1);
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(flyer, 7);
    }
}

TEST_F(ClassicSave, ImmediateWriteThatFailsIsReportedByTheFlushAndKeepsTheOldSave) {
    std::vector<AirplaneInfo> planes = samplePlanes();
    CGameData save("GameData.vyk");
    ASSERT_EQ(save.WriteData("GameData", planes, 1, 4, 0, 1), 0);
    // The good save has to be on disk before the next write is made to fail, or there would be no
    // old save to keep.
    ASSERT_TRUE(CFileRD::FlushAll());
    // The record file writes beside the old record first; a directory in that place makes the
    // write fail.
    const std::string beside = path() + ".tmp";
    ASSERT_EQ(mkdir(beside.c_str(), 0700), 0);
    // One plane instead of four, and points -1 instead of 4, let the final read tell which of the
    // two saves survived.
    std::vector<AirplaneInfo> fewer(planes.begin(), planes.begin() + 1);
    ASSERT_EQ(save.WriteData("GameData", fewer, 0, -1, 1, 1), 0);  // handed to the file's writer
    EXPECT_FALSE(CFileRD::FlushAll());
    rmdir(beside.c_str());

    std::vector<AirplaneInfo> read;
    int flyer = 0, points = 0, over = 0;
    ASSERT_EQ(save.ReadData("GameData", read, flyer, points, over), 0);
    EXPECT_EQ(read.size(), planes.size());
    EXPECT_EQ(points, 4);
}

}  // namespace
