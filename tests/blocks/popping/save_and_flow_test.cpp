// The block-popping game's save file, resume, progress records after a share, the level flow
// around them (interstitials, game over, the back key) and damaged saves.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>

#include "android/native/ShareKit.h"
#include "blocks/common/CFreeOver.h"
#include "blocks/common/CFreePause.h"
#include "blocks/common/GameRecord.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "screen_support.h"
#include "shell/CStartScene.h"

namespace {

using popping_test::PopScreen;
using popping_test::rows;

// The result is ten strings of ten cells, top row first, the order rows() gives. {"bbg", "ryy"}
// becomes eight rows of dots, then "bbg.......", then "ryy.......". Pass at most ten lines of at
// most ten characters: both subtractions are unsigned and would wrap round to a huge length.
std::vector<std::string> grid(const std::vector<std::string>& bottomLines) {
    std::vector<std::string> out(10 - bottomLines.size(), "..........");
    for (const std::string& line : bottomLines) out.push_back(line + std::string(10 - line.size(), '.'));
    return out;
}

// Counts lines, not occurrences: a line holding the text twice adds one. The log is read as it
// stands, so clear it before the step being measured.
int logLines(const std::string& text) {
    int n = 0;
    for (const std::string& line : engine::Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

class PopSave : public PopScreen {
protected:
    // EXPECT is used because gtest's ASSERT macros need a function returning void. A payload that
    // isn't an object therefore fails the test but still returns a document. Parse copies the
    // strings into the document, so it outlives the local payload.
    rapidjson::Document saved() {
        rapidjson::Document doc;
        const std::string payload = savedPayload();
        doc.Parse(payload.c_str(), payload.size());
        EXPECT_TRUE(doc.IsObject()) << payload;
        return doc;
    }
    // A snapshot is comma-separated with no comma at the end, so "3,3,3" has two commas and three
    // entries. Empty text has to be handled apart, or it would count as one.
    static int entries(const std::string& snapshot) {
        return snapshot.empty() ? 0 : static_cast<int>(std::count(snapshot.begin(), snapshot.end(), ',')) + 1;
    }
    // A level whose target the given grid cannot reach from the score.
    static int levelAbove(int score) {
        // A target equal to the score counts as reachable, so the search moves past it. With
        // targets of 1000 and 2500 for levels 1 and 2, a score of 1000 gives level 2 and 2500
        // gives a level above 2.
        int level = 1;
        while (getLevelScore(level) <= score) ++level;
        return level;
    }
};

TEST_F(PopSave, aNewLevelIsSavedAtTheEndOfItsBannerAndTheFirstTapSavesTheSameBoardTwice) {
    openNew();
    closeScene();
    rapidjson::Document doc = saved();
    EXPECT_STREQ(doc["SavePositionPre"].GetString(), "");
    // Copied into a string because doc is assigned again below, which frees the text GetString()
    // points to.
    const std::string banner = doc["SavePosition"].GetString();
    EXPECT_EQ(entries(banner), 100);
    const char* order[] = {"SavePositionPre", "SavePosition", "SaveScore", "SaveScorePre", "SaveHP", "SaveHPPre"};
    int i = 0;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it, ++i) EXPECT_STREQ(it->name.GetString(), order[i]);
    EXPECT_EQ(i, 6);

    // Is_Continue has to be set before the screen opens, because opening reads it to choose
    // between resuming and a new level.
    Is_Continue = true;
    open();
    driver.advance(0.5f);
    EXPECT_EQ(game->board().snapshotText(), banner) << "resuming rebuilds the saved board";
    tapCell(4, 4);
    closeScene();
    doc = saved();
    // Neither member shows the effect of the tap: the scene is closed straight after it, and both
    // still hold the board as it stood at the end of the banner.
    EXPECT_EQ(std::string(doc["SavePositionPre"].GetString()), banner);
    EXPECT_EQ(std::string(doc["SavePosition"].GetString()), banner);
}

TEST_F(PopSave, resumingTakesTheBoardScoreLevelAndCountersWithoutBannerOrInterstitial) {
    // The counters are stored before the screen opens because they are read on entry. Their
    // different values, 2 and 1, would show up a mix-up between the per-game and the per-level
    // count.
    settings()->setIntegerForKey("BuyItemUndo", 2);
    settings()->setIntegerForKey("BuyItemRefreshLevel", 1);
    driver.clearLog();
    // Level 5 is chosen on purpose: the table below shows that a new level 5 does bring an
    // interstitial, so its absence here comes from resuming and not from the level number.
    openOn(grid({"bbg", "ryy"}), 300, 5);
    EXPECT_EQ(Cur_Level, 5);
    EXPECT_EQ(game->getTotalScore(), 300);
    EXPECT_EQ(game->getTargetScore(), getLevelScore(5));
    EXPECT_EQ(rows(game->board()), grid({"bbg", "ryy"}));
    EXPECT_EQ(game->getItemCount(PlayScene::ITEM_UNDO), 2);
    EXPECT_EQ(game->getItemLevelCount(PlayScene::ITEM_REFRESH), 1);
    EXPECT_FALSE(driver.logContains("showInterstitialStatic")) << "no interstitial when resuming";
    // Opening uses the flag up. If it stayed set, the next screen opened would resume as well.
    EXPECT_FALSE(Is_Continue);

    const struct {
        int level;
        bool interstitial;
    } levels[] = {{4, false}, {5, true}, {6, false}, {7, false}, {8, true}, {11, true}};
    // The cases fix both the start and the rhythm: nothing at 4, then 5, 8 and 11 with two quiet
    // levels between 5 and 8. The log is cleared in each round, or the interstitial of level 5
    // would still be found at level 6.
    for (const auto& c : levels) {
        SCOPED_TRACE(c.level);
        closeScene();
        Cur_Level = c.level;
        driver.clearLog();
        openNew();
        EXPECT_EQ(driver.logContains("showInterstitialStatic"), c.interstitial);
        EXPECT_EQ(dynamic_cast<engine::ui::TextAtlas*>(widget("level_num"))->getString(), std::to_string(c.level));
        EXPECT_EQ(settings()->getIntegerForKey("SaveLevel", 0), c.level);
    }
}

// Each case gives the file's whole content and the score and block count expected after resuming.
// A member that can't be used falls back alone: the short snapshot keeps its 77 points and fills
// just three cells. In "9,4,-7,4,x" only the two 4s become blocks, and with no SaveScore the score
// is 0.
TEST_F(PopSave, aDamagedSaveResumesOnANewBoardWithNoScore) {
    const struct {
        const char* name;
        std::string file;
        int score;
        int blocks;
    } cases[] = {
        {"no file", "", 0, 100},
        {"an empty payload", blocks_test::BlocksTempDir::record(""), 0, 100},
        {"a cut record", blocks_test::BlocksTempDir::record("{\"SaveScore\":5}", false), 0, 100},
        {"not JSON", blocks_test::BlocksTempDir::record("SaveScore=5"), 0, 100},
        {"a JSON list", blocks_test::BlocksTempDir::record("[1,2,3]"), 0, 100},
        {"members of the wrong type", blocks_test::BlocksTempDir::record("{\"SaveScore\":\"77\",\"SavePosition\":5}"), 0, 100},
        {"a short snapshot", blocks_test::BlocksTempDir::record("{\"SaveScore\":77,\"SavePosition\":\"3,3,3\"}"), 77, 3},
        {"colours out of range", blocks_test::BlocksTempDir::record("{\"SavePosition\":\"9,4,-7,4,x\"}"), 0, 2},
        // Deeper than the stack of a recursive parse takes.
        {"131,000 nested lists", blocks_test::BlocksTempDir::record(std::string(131000, '[')), 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is closed before the file is replaced, so no game from the round before is
        // running while the new content is put in place.
        closeScene();
        // Empty content stands for no file at all, so the save is deleted instead of being written
        // with zero bytes. The case of an empty payload is different: it still has a record around
        // it.
        if (c.file.empty())
            std::remove((dir.path() + "standard.data").c_str());
        else
            dir.writeRaw("standard.data", c.file);
        Is_Continue = true;
        open();
        driver.advance(0.5f);
        EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
        EXPECT_EQ(game->getTotalScore(), c.score);
        EXPECT_EQ(game->board().blockCount(), c.blocks);
        // The blocks on screen must match the model, also for boards that were only partly filled.
        EXPECT_EQ(shownRows(), rows(game->board()));
    }
}

// The unreadable bytes have to survive unchanged under the name with ".damaged" added, while play
// goes on with a new board. The log is cleared after the file is written, so the one line counted
// comes from this opening.
TEST_F(PopSave, aSaveThatDoesNotReadIsSetAsideOnceWithOneLogLine) {
    closeScene();
    const std::string deep = blocks_test::BlocksTempDir::record(std::string(131000, '['));
    dir.writeRaw("standard.data", deep);
    driver.clearLog();
    Is_Continue = true;
    open();
    driver.advance(0.5f);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING) << "the game plays on a new board";
    EXPECT_EQ(dir.readRaw("standard.data.damaged"), deep);
    EXPECT_EQ(logLines("set aside"), 1);
}

// A snapshot lists the cells column by column, each from the bottom up, with -1 for an empty cell.
// Here column 0 holds colours 0 and 2 with a gap between, and colour 3 stands alone in column 2.
// After settling, the 2 is at row 1 and the 3 has moved to column 1. Settling earns no points, so
// the score is still 77.
TEST_F(PopSave, blocksSavedOverEmptyCellsFallAsAfterAPopAndTheScoreStays) {
    closeScene();
    // Column 0: a block, a gap, a block; column 1 empty; column 2 one block.
    std::string cells = "0,-1,2,-1,-1,-1,-1,-1,-1,-1";
    cells += ",-1,-1,-1,-1,-1,-1,-1,-1,-1,-1";
    cells += ",3,-1,-1,-1,-1,-1,-1,-1,-1,-1";
    // Fills up the other seven columns, so that the snapshot has its full 100 entries and only the
    // gaps are unusual.
    for (int c = 3; c < 10; ++c) cells += ",-1,-1,-1,-1,-1,-1,-1,-1,-1,-1";
    dir.writeRaw("standard.data",
                 blocks_test::BlocksTempDir::record("{\"SavePosition\":\"" + cells + "\",\"SaveScore\":77}"));
    driver.clearLog();
    Is_Continue = true;
    open();
    driver.advance(0.5f);
    const PopBoard& board = game->board();
    EXPECT_EQ(game->getTotalScore(), 77);
    EXPECT_EQ(board.blockCount(), 3);
    EXPECT_EQ(board.colourAt(0, 0), 0);
    EXPECT_EQ(board.colourAt(0, 1), 2) << "the block fell into the gap";
    EXPECT_EQ(board.colourAt(1, 0), 3) << "the empty column closed";
    EXPECT_EQ(board.colourAt(2, 0), PopBoard::EMPTY);
    EXPECT_EQ(logLines("blocks over empty cells"), 1);
    EXPECT_EQ(shownRows(), rows(board));
}

TEST_F(PopSave, gameOverPaysAThousandthOfTheScoreAndEmptiesTheSave) {
    // The numbers lead to an exact total: 11525, plus 20 for the pair of g, plus a bonus of 800
    // for the two blocks left, makes 12345. The target lies above 13000, so the bonus can't pass
    // the level and the revive offer must come.
    const int level = levelAbove(13000);
    openOn(grid({"gg", "yr"}), 11525, level);
    const int best = game->getBestScore();
    tapCell(0, 1);
    // Long enough for the removal, the bonus and the clear-out, after which the offer appears.
    driver.advance(3.5f);
    CPopAlive* offer = revivePopUp();
    ASSERT_NE(offer, nullptr);
    // The purse is set after the offer is up and before giving up, so the difference is the payout
    // alone: 12345 / 1000 rounded down is 12.
    purse()->setTotalUserGold(7);
    driver.advance(1.0f);
    driver.clearLog();
    ASSERT_TRUE(tapWidget(offer->getGiveUpButton()));
    EXPECT_EQ(purse()->getTotalUserGold(), 7 + 12) << "12345 pays 12 gold";
    EXPECT_EQ(getGameState(), GAMESTATE_OVER);
    EXPECT_EQ(Cur_Level, 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(settings()->getIntegerForKey("SaveLevel", -1), 0);
    EXPECT_EQ(settings()->getIntegerForKey("SaveLevelScore", -1), 0);
    // The best level is stored only if this game at least equalled the earlier best score, which
    // is why that score was read before the tap.
    EXPECT_EQ(settings()->getIntegerForKey("SaveBestLevel", 0), best <= 12345 ? level : 0);
    CFreeOver* over = dynamic_cast<CFreeOver*>(game->getChildByName("CFreeOver"));
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getScore(), 12345);
    EXPECT_EQ(over->getGold(), 12);
    closeScene();
    rapidjson::Document doc = saved();
    EXPECT_STREQ(doc["SavePosition"].GetString(), "");
    EXPECT_STREQ(doc["SavePositionPre"].GetString(), "");
}

TEST_F(PopSave, theGameOverReplayAndThePauseDialogLeadBackIntoPlay) {
    // 5000 plus 20 plus 800 makes 5820, still under the target above 6000, so this game too ends
    // at the revive offer.
    openOn(grid({"gg", "yr"}), 5000, levelAbove(6000));
    tapCell(0, 1);
    driver.advance(3.5f);
    CPopAlive* offer = revivePopUp();
    ASSERT_NE(offer, nullptr);
    driver.advance(1.0f);
    ASSERT_TRUE(tapWidget(offer->getGiveUpButton()));
    CFreeOver* over = dynamic_cast<CFreeOver*>(game->getChildByName("CFreeOver"));
    ASSERT_NE(over, nullptr);
    over->onButton(CFreeOver::TAG_REPLAY);
    // Covers the new level's banner. Taps and the back key's pause only count once the state is
    // GAMESTATE_PLAYING.
    driver.advance(2.6f);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
    EXPECT_EQ(Cur_Level, 1);
    EXPECT_EQ(game->getTotalScore(), 0) << "replay starts a new game";
    EXPECT_EQ(game->board().blockCount(), 100);

    driver.pressBack();
    CFreePause* pause = dynamic_cast<CFreePause*>(game->getChildByName("CFreePause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(getGameState(), GAMESTATE_PAUSED);
    pause->onButton(CFreePause::TAG_CONTINUE);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
    tapCell(0, 0);
    settle();
    driver.pressBack();
    // Looked up again, since the pointer from the first pause belongs to a dialog that has been
    // closed.
    pause = dynamic_cast<CFreePause*>(game->getChildByName("CFreePause"));
    ASSERT_NE(pause, nullptr);
    pause->onButton(CFreePause::TAG_REPLAY);
    driver.advance(2.6f);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
    EXPECT_EQ(game->getTotalScore(), 0);
}

TEST_F(PopSave, theBackKeyActsByState) {
    // The help pages depend on the stored best score, so it has to be 0 before the screen opens.
    settings()->setIntegerForKey("starBestScore", 0);
    open();
    ASSERT_NE(game->getChildByName("GuideUiLayer") ? game->getChildByName("GuideUiLayer") : nullptr, nullptr)
        << "no best score yet: the help pages open first";
    driver.pressBack();
    EXPECT_EQ(getGameState(), GAMESTATE_SETUP) << "the back key closed the help pages only";
    driver.pressBack();
    EXPECT_EQ(getGameState(), GAMESTATE_SETUP) << "nothing during the banner";
    driver.advance(2.6f);
    driver.pressBack();
    EXPECT_EQ(getGameState(), GAMESTATE_PAUSED);
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr) << "paused: home";
    EXPECT_EQ(PlayScene::getInstance(), nullptr);
    // The play scene went with the change to the start scene, so the fixture's pointer is cleared
    // and nothing later reaches through it.
    game = nullptr;
}

TEST_F(PopSave, theGoldShownStopsAtSevenNines) {
    openOn(grid({"bg"}));
    const struct {
        int gold;
        const char* shown;
    } cases[] = {{0, " 0"}, {9999999, " 9999999"}, {12000000, " 9999999"}};
    for (const auto& c : cases) {
        purse()->setTotalUserGold(c.gold);
        // The label catches up with the purse on the next frame, not at the moment the gold is
        // set.
        driver.step(1);
        EXPECT_EQ(dynamic_cast<engine::ui::TextAtlas*>(widget("gold_num"))->getString(), c.shown) << c.gold;
    }
}

TEST_F(PopSave, leavingAndComingBackKeepsTheLevelButStartsTheScoreAtNothing) {
    Cur_Level = 3;
    openNew();
    closeScene();
    // A second new opening without Is_Continue: the level comes from the global Cur_Level, which
    // outlives the scene, while the score belongs to the game that was closed.
    openNew();
    EXPECT_EQ(Cur_Level, 3);
    EXPECT_EQ(game->getTotalScore(), 0);
    EXPECT_EQ(game->getItemCount(PlayScene::ITEM_LUCKY), 0);
}

class PopRecords : public PopScreen {
protected:
    // ShareKit keeps its answer and its calls between tests, so it is reset on both sides of each
    // one. The hint text is replaced by a fixed word that can be found in the log whatever the
    // language.
    void SetUp() override {
        PopScreen::SetUp();
        ShareKit::reset();
        Ln_WriteRecordFild = "write-failed";
    }
    void TearDown() override {
        PopScreen::TearDown();
        ShareKit::reset();
    }
};

TEST_F(PopRecords, aSuccessfulShareWritesAProgressRecordAndAFailedOneOnlyTellsSo) {
    openOn(grid({"bbg", "ryy"}), 400, 2);
    ShareKit::Answer fail;
    fail.state = ShareKit::STATE_FAIL;
    ShareKit::setShareAnswer(fail);
    driver.clearLog();
    game->sharePlatForm(1);
    // The answer to a share is handled on a later frame, so the result is only checked after
    // stepping.
    driver.step(2);
    EXPECT_TRUE(driver.logContains("showHint=write-failed"));
    EXPECT_EQ(game->getRecordFileName(), "");

    // A default Answer means success. The failed attempt's call is cleared too, so the call
    // examined below belongs to the second share.
    ShareKit::setShareAnswer(ShareKit::Answer());
    ShareKit::clearCalls();
    game->sharePlatForm(1);
    driver.step(2);
    const std::string name = game->getRecordFileName();
    EXPECT_EQ(name.rfind("standard_", 0), 0u) << name;
    EXPECT_TRUE(dir.exists(name));
    EXPECT_NE(dir.readRaw(name).find("\"SaveReadCount\":1"), std::string::npos);
    EXPECT_NE(settings()->getStringForKey("SaveProgressFiles", "").find(name), std::string::npos);
    ASSERT_FALSE(ShareKit::calls().empty());
    const ShareKit::Call call = ShareKit::calls().back();
    EXPECT_EQ(call.method, "showShareView");
    EXPECT_EQ(call.platform, 23);

    // The record reads back into a new level with its score and counters.
    g_recordFileName = name;
    // loadRecord() takes the file from g_recordFileName. Level and score come back, but the board
    // is a new one: 100 blocks instead of the six that were on it when the record was written.
    game->loadRecord();
    driver.advance(2.6f);
    EXPECT_EQ(Cur_Level, 2);
    EXPECT_EQ(game->getTotalScore(), 400);
    EXPECT_EQ(game->board().blockCount(), 100);

    // With records listed, the read-record dialog opens after entry; a new game starts level 1.
    closeScene();
    open();
    driver.advance(2.6f);
    engine::ui::Widget* dialog = widget("pl_readRecord");
    ASSERT_TRUE(dialog->isVisible());
    // The board takes no taps while the dialog is open, so a choice in the dialog can't also
    // remove blocks.
    EXPECT_FALSE(game->isTouchEnabled());
    ASSERT_TRUE(tapWidget(engine::ui::Helper::seekWidgetByName(dialog, "btn_newGame")));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Cur_Level, 1);
    EXPECT_EQ(game->getTotalScore(), 0);
}

TEST_F(PopRecords, theShareTextCarriesThePlayerIdOnlyWhenThereIsOne) {
    openOn(grid({"bbg"}));
    game->sharePlatForm(2);
    driver.step(2);
    ASSERT_FALSE(ShareKit::calls().empty());
    const ShareKit::Call call = ShareKit::calls().back();
    EXPECT_EQ(call.platform, 1);
    // All the entries are joined so that one search covers every field of the shared content,
    // whichever of them would carry the id.
    std::string all;
    for (const auto& entry : call.content.entries()) all += entry.text + "\n";
    EXPECT_EQ(all.find("ID"), std::string::npos) << all;
    ShareKit::clearCalls();
    game->sharePlatForm(7);
    driver.step(2);
    EXPECT_TRUE(ShareKit::calls().empty()) << "an unknown kind shares nothing";
}

}  // namespace
