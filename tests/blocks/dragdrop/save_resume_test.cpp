/*
 * Checks that a FreeBoard game written to the save file comes back unchanged, and that a file
 * which cannot be used gives a fresh game instead. Saving is deferred, so the tests put the first
 * board in an inner scope: its destruction finishes the write before the file is read or a second
 * board opens it. initData(false) resumes from the file, initData(true) starts a new game that
 * keeps the stored best, and the form with a record loads that record and saves it. The temporary
 * directory must outlive the boards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/blocks_tempdir.h"
#include "common/PUB_Random.h"
#include "free_board_support.h"

using blocks_test::BlocksTempDir;
using free_test::cellsOf;
using free_test::recordOf;
using free_test::trayIds;

namespace {

const char kSave[] = "data.json";

// Places the first tray shape that fits at its first free place; false when none fits.
bool playFirstFit(FreeBoard& board) {
    // Searches slots from 1 to 3, then rows from the bottom and columns from the left, so one seed
    // gives one course of play. moveIsSuccess only asks; isEffectiveMove makes the move.
    for (int slot = 1; slot <= 3; ++slot) {
        Shapes* s = board.getTrayShape(slot);
        if (!s) continue;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (board.moveIsSuccess(r, c, s)) return board.isEffectiveMove(slot, r, c).placed;
    }
    return false;
}

// Strips the four bytes before the payload and the four after it: a 20-byte file gives bytes 4 to
// 15. Below 8 bytes the subtraction would wrap around, so such a file gives an empty string.
std::string payloadOf(const std::string& raw) { return raw.size() < 8 ? "" : raw.substr(4, raw.size() - 8); }

}  // namespace

TEST(FreeSave, aGameLeftAndResumedComesBackWithTheSameBoardScoreAndTray) {
    BlocksTempDir dir;
    PUB_SeedRandom(7);
    // Kept outside the inner scope because the board they are read from is gone when they are
    // compared.
    std::vector<int> cells, tray;
    int score = 0, best = 0;
    {
        FreeBoard board;
        board.initData(false);
        // Twelve moves use up four trays of three, so the saved state includes shapes dealt during
        // play.
        for (int i = 0; i < 12; ++i) ASSERT_TRUE(playFirstFit(board));
        cells = cellsOf(board);
        tray = trayIds(board);
        score = board.getScore();
        best = board.getBestScore();
        ASSERT_GT(score, 0);
    }  // leaving the screen finishes the deferred write
    FreeBoard resumed;
    EXPECT_FALSE(resumed.initData(false));
    EXPECT_EQ(cellsOf(resumed), cells);
    EXPECT_EQ(trayIds(resumed), tray);
    EXPECT_EQ(resumed.getScore(), score);
    EXPECT_EQ(resumed.getBestScore(), best);
}

TEST(FreeSave, saveIsCompactJsonWithTheRunningRecordsKeysInOrder) {
    BlocksTempDir dir;
    {
        FreeBoard board;
        board.initData(recordOf({"..........", "..........", "..........", "..........", "..........",
                                 "..........", "..........", "..........", "..........", "3........."},
                                {2, 0, 35}, 12, 40),
                       false);
    }
    // Cells are stored as row * 10 + column from the bottom row, so the 3 in the last string comes
    // first and the loop adds the other 99. An empty slot is written as 0.
    std::string expected = "{\"stf_bSave\":true,\"st_currentScore\":12,\"st_bestScore\":40,\"stf_arrays\":[3";
    for (int i = 1; i < 100; ++i) expected += ",0";
    expected += "],\"stf_shapeId\":[2,0,35]}";
    EXPECT_EQ(payloadOf(dir.readRaw(kSave)), expected);
}

TEST(FreeSave, newGameFromTheSaveKeepsTheStoredBestScore) {
    BlocksTempDir dir;
    {
        FreeBoard board;
        board.initData(recordOf({"1........."}, {1, 1, 1}, 70, 800), false);
    }
    FreeBoard board;
    // The stored score of 70 and the filled cell are dropped; only the best of 800 is carried
    // over.
    board.initData(true);
    EXPECT_EQ(board.getScore(), 0);
    EXPECT_EQ(board.getBestScore(), 800);
    EXPECT_FALSE(board.hasFilledCell());
}

TEST(FreeSave, savedColoursAboveFiveFoldOntoTheColours) {
    BlocksTempDir dir;
    SAVE_DATA_VALUE r = recordOf({}, {1, 1, 1});
    r.cells[0] = 6;
    r.cells[1] = 7;
    r.cells[2] = 10;
    FreeBoard board;
    board.initData(r, false);
    // The results match v % 5 + 1: 6 gives 2, 7 gives 3 and 10 gives 1, so a loaded cell stays
    // within the colours 1 to 5.
    EXPECT_EQ(board.getCell(0, 0), 2);
    EXPECT_EQ(board.getCell(0, 1), 3);
    EXPECT_EQ(board.getCell(0, 2), 1);
}

TEST(FreeSave, aSavedTrayWithNoShapesIsDealtAfreshByTheMoveCheck) {
    BlocksTempDir dir;
    {
        FreeBoard board;
        board.initData(recordOf({"1........."}, {0, 0, 0}, 5), false);
        // The saved copy and the live tray differ here: the copy still holds the zeros from the
        // record while the tray has three new shapes.
        EXPECT_EQ(board.getLocalData().shapeIds[0], 0) << "saved before the check deals";
        EXPECT_EQ(board.getTrayCount(), 3);
        EXPECT_EQ(board.getScore(), 5);
    }
}

TEST(FreeSave, damagedOrForeignSaveStartsAFreshGame) {
    // The defaults of 55 and 300 let a case spoil one field and keep the rest. A score of 0
    // afterwards then shows that nothing of the old game was taken.
    auto json = [](const std::string& cells, const std::string& ids, const std::string& score = "55",
                   const std::string& best = "300") {
        return "{\"stf_bSave\":true,\"st_currentScore\":" + score + ",\"st_bestScore\":" + best +
               ",\"stf_arrays\":[" + cells + "],\"stf_shapeId\":[" + ids + "]}";
    };
    struct Case {
        const char* what;
        std::string bytes;
        // A file that cannot be read as a record gives 0. When the scores are plausible and only a
        // cell or a shape id is bad, 300 is kept. The cell 200 would turn into -56 in a signed
        // byte. A score of 2147483600 is 47 below the int limit, less than one good move can add.
        int best;  // the best score the fresh game keeps
    } cases[] = {
        {"empty file", "", 0},
        {"no end mark", BlocksTempDir::record(json("1,2,3", "1,2,3"), false), 0},
        {"cut inside the payload", BlocksTempDir::record(json("1,2,3", "1,2,3")).substr(0, 30), 0},
        {"not JSON", BlocksTempDir::record("saved=1;score=55"), 0},
        {"a JSON array", BlocksTempDir::record("[true,55,300]"), 0},
        {"shape id beyond the table", BlocksTempDir::record(json("1,2,3", "1,46,3")), 300},
        {"negative shape id", BlocksTempDir::record(json("1,2,3", "-1,2,3")), 300},
        {"negative cell", BlocksTempDir::record(json("1,-2,3", "1,2,3")), 300},
        {"cell that cuts to a negative byte", BlocksTempDir::record(json("1,200,3", "1,2,3")), 300},
        {"cell that is text", BlocksTempDir::record(json("1,\"x\",3", "1,2,3")), 300},
        {"shape id that is a float", BlocksTempDir::record(json("1,2,3", "1.5,2,3")), 300},
        // Scores no game reaches: the file is damaged and its best is not kept either.
        {"negative score", BlocksTempDir::record(json("1,2,3", "1,2,3", "-500")), 0},
        {"score near the int limit", BlocksTempDir::record(json("1,2,3", "1,2,3", "2147483600")), 0},
        {"negative best", BlocksTempDir::record(json("1,2,3", "1,2,3", "55", "-1")), 0},
        {"best past a billion", BlocksTempDir::record(json("1,2,3", "1,2,3", "55", "1000000001")), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so the fresh game saved by one case cannot be read by the
        // next.
        BlocksTempDir dir;
        dir.writeRaw(kSave, c.bytes);
        FreeBoard board;
        board.initData(false);
        EXPECT_EQ(board.getScore(), 0);
        EXPECT_EQ(board.getBestScore(), c.best);
        EXPECT_FALSE(board.hasFilledCell());
        EXPECT_EQ(board.getTrayCount(), 3);
        for (int slot = 1; slot <= 3; ++slot) {
            const int id = board.getTrayShape(slot)->id;
            // These are the ids in the draw list, so a bad id from the file, such as 46 or -1,
            // cannot have reached the tray.
            EXPECT_TRUE((id >= 1 && id <= 12) || (id >= 29 && id <= 35)) << id;
        }
    }
}

TEST(FreeSave, aFinishedGameIsNotBroughtBackByAnOlderDeferredSave) {
    BlocksTempDir dir;
    {
        FreeBoard board;
        // Entering saves the game under way through the deferred writer...
        ASSERT_TRUE(board.initData(free_test::recordWithHoles(free_test::isolatedHoles(), {2, 3, 10}), false));
        // ...and the game ends at once, before the writer thread has run.
        ASSERT_TRUE(board.gameover());
    }
    FreeBoard reopened;
    // Looks at the loaded record before any initData, which would save a game of its own.
    EXPECT_EQ(reopened.getLocalData().saved, 0);
}
