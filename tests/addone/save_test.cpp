// The save file "ADDONE.data": resuming a left game, what is written back unchanged, the saves
// that count as no game, the continue and its refusal, and the best score outside the save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addone/AddOneBoard.h"
#include "addone_support.h"
#include "common/PUB_Random.h"
#include "engine/UserDefault.h"

using addone_test::AddOneTempDir;
using addone_test::positionOf;
using addone_test::rowsOf;
using addone_test::spreadBoard;
using addone_test::startOn;

namespace {

const char kSave[] = "ADDONE.data";

// Spends every hit point on taps that make no group.
AddOneBoard::OverOutcome tapUntilOutOfHitPoints(AddOneBoard& board) {
    // Taps row 2 from left to right, one tap a column. On the spread board neighbours are at least
    // 10 apart, so adding one to each makes no group, and five taps are enough because hit points
    // stop at 5. The result stays OVER_NOT_YET if some are left after that.
    AddOneBoard::OverOutcome over = AddOneBoard::OVER_NOT_YET;
    for (int i = 0; i < 5 && over == AddOneBoard::OVER_NOT_YET; ++i) {
        const AddOneBoard::Turn turn = board.tap(i, 2);
        EXPECT_TRUE(turn.merges.empty());
        over = turn.over;
    }
    return over;
}

// The position the next entry would read: the save file's latest record, pending or written.
std::string savedPosition() { return AddOneSaveFile::open(kSave)->readGameData().position; }

// The hit points are the last of the 26 values, so they follow the last comma. The word returned
// for an empty position can't be mistaken for a number.
std::string savedHitPoints() {
    const std::string p = savedPosition();
    return p.empty() ? "<none>" : p.substr(p.rfind(',') + 1);
}

TEST(AddOneSave, aLeftGameResumesWithItsBoardHitPointsScoreAndNumberChanges) {
    AddOneTempDir dir;
    PUB_SeedRandom(21);
    // Kept outside the block, because the first board must be gone before a second one reads the
    // save.
    std::vector<std::string> rows;
    int hp = 0, score = 0;
    {
        AddOneBoard board;
        EXPECT_FALSE(board.initGame(false)) << "no save yet";
        // Walks the board row by row from the bottom until a merge scores, so that the save holds
        // a score other than 0.
        for (int i = 0; i < 40 && board.getScore() == 0; ++i) {
            if (!board.tap(i % 5, (i / 5) % 5).merges.empty()) board.finishTurn();
            // The hit points may run out before a group forms; the continue refills them and the
            // walk goes on.
            if (board.getHitPoints() == 0) board.continueAfterVideo();
        }
        ASSERT_GT(board.getScore(), 0);
        board.setGoldShown(500);
        ASSERT_EQ(board.buyChangeNumber(), AddOneBoard::ITEM_BOUGHT);
        // Plays on after the purchase and ends any turn it starts, so the values noted next belong
        // to a settled board.
        if (!board.tap(4, 4).merges.empty()) board.finishTurn();
        rows = rowsOf(board);
        hp = board.getHitPoints();
        score = board.getScore();
    }  // leaving the screen finishes the deferred write
    AddOneBoard resumed;
    EXPECT_TRUE(resumed.initGame(false));
    EXPECT_EQ(rowsOf(resumed), rows);
    EXPECT_EQ(resumed.getHitPoints(), hp);
    EXPECT_EQ(resumed.getScore(), score);
    EXPECT_EQ(Cur_TotalScore, score);
    EXPECT_EQ(resumed.getChangeNumberUses(), 1);
}

TEST(AddOneSave, theSaveIsCompactJsonAndCarriesTheUnreadMembersBackUnchanged) {
    AddOneTempDir dir;
    const std::string position = positionOf(spreadBoard(), 4);
    // Members the game has no use for are given values of their own, so that a dropped or reset
    // one shows up in the exact comparison at the end.
    dir.writeRaw(kSave, AddOneTempDir::record("{\"positionPreADDONE\":\"old\",\"positionADDONE\":\"" + position +
                                              "\",\"curscoreADDONE\":77,\"targetADDONE\":33,"
                                              "\"costtimeADDONE\":1.5,\"stepcountADDONE\":7}"));
    {
        AddOneBoard board;
        ASSERT_TRUE(board.initGame(false));
        EXPECT_EQ(board.getScore(), 77);
        // Makes no group on this board, so the score must stay 77 while the position changes.
        board.tap(0, 0);
    }
    AddOnePosition expected;
    ASSERT_TRUE(AddOneSaveFile::parsePosition(position, expected));
    // Index 0 is column 0 of the bottom row: 10 + 1 = 11 after the tap, which also takes the hit
    // points from 4 to 3.
    expected.numbers[0] = 11;
    expected.hitPoints = 3;
    // Compares the text as a whole, so the order of the members and the absence of spaces count
    // too. The file is read after the board's block has closed and the deferred write is done.
    EXPECT_EQ(AddOneTempDir::payloadOf(dir.readRaw(kSave)),
              "{\"positionPreADDONE\":\"old\",\"positionADDONE\":\"" + AddOneSaveFile::positionText(expected) +
                  "\",\"curscoreADDONE\":77,\"targetADDONE\":33,\"costtimeADDONE\":1.5,\"stepcountADDONE\":7}");
}

TEST(AddOneSave, savesThatAreNoWholeGameStartANewGameWithScoreZero) {
    const std::string good = positionOf(spreadBoard(), 5);
    // Puts a position into an otherwise sound record with a score of 50, so the position alone
    // decides whether the game resumes.
    auto withPosition = [](const std::string& p) {
        return AddOneTempDir::record("{\"positionADDONE\":\"" + p + "\",\"curscoreADDONE\":50}");
    };
    // Cuts the first tile off, leaving 24 tiles and the hit points: 25 values where 26 are needed.
    const std::string cells24 = good.substr(good.find(',') + 1);
    struct Case {
        const char* name;
        std::string raw;
    } cases[] = {
        {"no end mark", AddOneTempDir::record("{\"positionADDONE\":\"" + good + "\",\"curscoreADDONE\":50}", false)},
        {"empty payload", AddOneTempDir::record("")},
        {"not JSON", AddOneTempDir::record("positionADDONE=" + good)},
        {"a JSON array", AddOneTempDir::record("[\"" + good + "\"]")},
        {"position not a string", AddOneTempDir::record("{\"positionADDONE\":5,\"curscoreADDONE\":50}")},
        {"empty position", withPosition("")},
        {"only 25 values", withPosition(cells24)},
        {"27 values", withPosition(good + ",1")},
        {"an empty cell", withPosition("-1" + good.substr(good.find(',')))},
        {"a zero tile", withPosition("0" + good.substr(good.find(',')))},
        {"a word for a tile", withPosition("ten" + good.substr(good.find(',')))},
        {"a missing value", withPosition("," + good.substr(good.find(',') + 1))},
        {"hit points 6", withPosition(good.substr(0, good.rfind(',')) + ",6")},
        {"hit points -1", withPosition(good.substr(0, good.rfind(',')) + ",-1")},
        {"a space in a value", withPosition(" " + good)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so no save from the case before can be found.
        AddOneTempDir dir;
        dir.writeRaw(kSave, c.raw);
        AddOneBoard board;
        EXPECT_FALSE(board.initGame(false));
        // The score of 50 must not slip through when the position beside it is refused.
        EXPECT_EQ(board.getScore(), 0);
        EXPECT_EQ(board.getHitPoints(), 5);
        EXPECT_EQ(board.getBlockCount(), 25);
        EXPECT_TRUE(board.isInputEnabled());
    }
    // The counter-check: the same wrapper with the untouched position resumes, so the refusals
    // above come from what each case changed.
    AddOneTempDir dir;
    dir.writeRaw(kSave, withPosition(good));
    AddOneBoard board;
    EXPECT_TRUE(board.initGame(false)) << "the same save with a whole position resumes";
    EXPECT_EQ(board.getScore(), 50);
}

TEST(AddOneSave, theContinueIsOfferedOnceAndADeclinedOneEndsTheGameForGood) {
    AddOneTempDir dir;
    {
        AddOneBoard board;
        // Two hit points mean that two taps are enough to bring up the offer.
        startOn(board, spreadBoard(), 2);
        EXPECT_EQ(tapUntilOutOfHitPoints(board), AddOneBoard::OVER_CONTINUE_OFFERED);
        EXPECT_FALSE(board.isInputEnabled());
        // An open offer is no end of the game: the state stays at playing and just the input is
        // off.
        EXPECT_EQ(board.getGameState(), GAME_STATE_PLAYING);
        // The continue counts as spent once it is offered, before the player has answered.
        EXPECT_FALSE(AddOneBoard::isContinueAvailable());
        EXPECT_EQ(savedHitPoints(), "0") << "saved with no hit points";
        board.declineContinue();
        EXPECT_EQ(board.getGameState(), GAME_STATE_OVER);
        // Declining empties the saved position, which a moment ago still held a game with no hit
        // points.
        EXPECT_EQ(savedPosition(), "");
    }
    AddOneBoard again;
    EXPECT_FALSE(again.initGame(false)) << "a declined continue leaves nothing to resume";
    EXPECT_EQ(again.getHitPoints(), 5);
    EXPECT_TRUE(AddOneBoard::isContinueAvailable()) << "a new game has its continue again";
}

TEST(AddOneSave, theContinueByGoldOrVideoRefillsHitPointsAndTheNextRunOutEndsTheGame) {
    struct Case {
        const char* name;
        int gold;
        bool video;
        bool continued;
        int goldChange;
    } cases[] = {
        {"exactly 50 gold", 50, false, true, -50},
        {"49 gold keeps the offer open", 49, false, false, 0},
        {"a watched video", 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddOneTempDir dir;
        AddOneBoard board;
        // With one hit point left, the single tap below leads straight to the offer.
        board.setGoldShown(c.gold);
        startOn(board, spreadBoard(), 1);
        ASSERT_EQ(board.tap(0, 0).over, AddOneBoard::OVER_CONTINUE_OFFERED);
        if (c.video) {
            board.continueAfterVideo();
        } else {
            // The price is 50, so 49 is one short and must be refused without any change to the
            // purse.
            EXPECT_EQ(board.continueWithGold(), c.continued);
        }
        EXPECT_EQ(board.takeGoldChange(), c.goldChange) << "what the screen takes from the purse";
        EXPECT_EQ(board.takeGoldChange(), 0) << "taken once";
        // A refused purchase leaves the offer standing, with no hit points and no input, so there
        // is no further play to check.
        if (!c.continued) {
            EXPECT_EQ(board.getHitPoints(), 0);
            EXPECT_FALSE(board.isInputEnabled());
            continue;
        }
        EXPECT_EQ(board.getHitPoints(), 5);
        EXPECT_TRUE(board.isInputEnabled());
        // The refilled hit points are in the save at once, without waiting for another tap.
        EXPECT_EQ(savedHitPoints(), "5");
        // The continue is spent by now, so the five new hit points lead to the end and not to a
        // second offer.
        EXPECT_EQ(tapUntilOutOfHitPoints(board), AddOneBoard::OVER_GAME_OVER);
        EXPECT_EQ(board.getGameState(), GAME_STATE_OVER);
        EXPECT_EQ(savedPosition(), "") << "a game that ends without an offer is not resumed";
    }
}

TEST(AddOneSave, aResumedGameKeepsItsSpentContinue) {
    AddOneTempDir dir;
    {
        AddOneBoard board;
        startOn(board, spreadBoard(), 1);
        ASSERT_EQ(board.tap(0, 0).over, AddOneBoard::OVER_CONTINUE_OFFERED);
        board.continueAfterVideo();
        // Costs one of the five refilled hit points, so the resumed game has four taps left before
        // it ends.
        board.tap(1, 1);
    }
    AddOneBoard resumed;
    ASSERT_TRUE(resumed.initGame(false));
    // Were the spent continue forgotten on resuming, this would come back as another offer.
    EXPECT_EQ(tapUntilOutOfHitPoints(resumed), AddOneBoard::OVER_GAME_OVER);
}

TEST(AddOneSave, theBestScoreLivesInTheSettingsAndSurvivesARestart) {
    AddOneTempDir dir;
    AddOneBoard board;
    startOn(board, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"}, 5);
    board.tap(1, 0);
    board.finishTurn();
    const int best = board.getBestScore();
    // The first merge gives 3 x 3 = 9, and a chain may add more, so 9 is a lower bound.
    ASSERT_GE(best, 9);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("bestScoreADDONE", 0), best);
    // No member of the save mentions the best score, so emptying the save can't lose it.
    EXPECT_EQ(AddOneTempDir::payloadOf(dir.readRaw(kSave)).find("best"), std::string::npos);
    // Starts over on the same board object: the score goes back to 0 while the best score stays.
    board.restart();
    EXPECT_EQ(board.getScore(), 0);
    EXPECT_EQ(board.getBestScore(), best);
    EXPECT_EQ(board.getGameState(), GAME_STATE_PLAYING);
    EXPECT_EQ(savedPosition(), "") << "the restart dropped the saved game; the new one is saved from its first step";
}

}  // namespace
