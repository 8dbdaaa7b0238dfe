// The colour-path bookkeeping around a board and the screens that show it: a won pass (cleared
// count, unlocks, first-win gold), next pass, the hint offer and the shop against the one purse,
// the video reward, the guide's step filter, the pass chooser's stored page, the clocks, and the
// back key over the pop-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "common/PUB_Time.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "pathlink/GlimVaneChooseLevelScene.h"
#include "pathlink/GlimVaneChoosePassLayer.h"
#include "pathlink/GlimVaneChoosePassScene.h"
#include "pathlink/GlimVaneGameLayer.h"
#include "pathlink/GlimVaneGameScene.h"
#include "pathlink/GlimVaneLevelFile.h"
#include "pathlink/GlimVanePlayFlow.h"
#include "pathlink/GlimVaneShopLayer.h"
#include "pathlink_support.h"
#include "shell/MyUserHelper.h"

namespace {

// Every test arranges its case through these two process-wide objects: progress goes into the
// settings under string keys, and gold into the purse. A scene or layer takes what it needs when
// it is created, so the keys have to be written before the create call.
engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
ns_common::MyUserHelper* purse() { return ns_common::MyUserHelper::getInstance(); }

// Google Test builds a new fixture for each test, so each has its own driver, constructed before
// SetUp runs. The level folders are set first because boards load from them, and the purse starts
// at zero so that the gold expected later is an absolute sum.
class PathFlow : public ::testing::Test {
protected:
    void SetUp() override {
        pathlink_test::usePackagedLevels();
        purse()->setTotalUserGold(0);
    }
    engine::testing::TestDriver driver;
};

TEST_F(PathFlow, AWinRaisesTheClearedCountOnlyForTheNextUnclearedPass) {
    // Levels and passes count from zero, so 3 cleared means passes 0 to 2 are won and pass 3 is
    // next. Winning pass 3 gives 4, while replaying pass 1 or winning pass 7 out of turn leaves 3.
    // The last two rows hold the count at 50, first on reaching the end and then on a replay of
    // the last pass.
    const struct {
        int cleared, passes, won, after;
    } cases[] = {{3, 50, 3, 4}, {3, 50, 1, 3}, {3, 50, 7, 3}, {49, 50, 49, 50}, {50, 50, 49, 50}};
    for (const auto& c : cases) {
        // The two keys number the same level differently: the cleared count ends in the level's
        // index, the pass count in the index plus one. Level 0 therefore uses has_pass_num_0 but
        // pass_num_1.
        settings()->setIntegerForKey("glim_vane_has_pass_num_0", c.cleared);
        settings()->setIntegerForKey("glim_vane_pass_num_1", c.passes);
        GlimVanePlayFlow::bookWin(0, c.won);
        EXPECT_EQ(GlimVanePlayFlow::clearedCount(0), c.after) << c.cleared << " cleared, pass " << c.won << " won";
    }
}

TEST_F(PathFlow, WinningPassNineteenOfAHardLevelOpensTheNextOne) {
    // The next level opens when pass 19, counted from zero, is won on the highest open level. Pass
    // 18 is one short, a win on a lower level changes nothing however high its pass, and level 4
    // is the last, so the value stays at 4.
    const struct {
        int open, level, pass, after;
    } cases[] = {
        {2, 2, 19, 3}, {2, 2, 18, 2}, {2, 1, 30, 2}, {2, 0, 40, 2}, {3, 3, 19, 4}, {3, 2, 25, 3}, {4, 4, 30, 4},
    };
    for (const auto& c : cases) {
        settings()->setIntegerForKey("glim_vane_open_level", c.open);
        GlimVanePlayFlow::bookWin(c.level, c.pass);
        EXPECT_EQ(GlimVanePlayFlow::openLevel(), c.after) << "level " << c.level << " pass " << c.pass;
    }
}

TEST_F(PathFlow, TheFirstWinOfAPassPaysTheBoardSizeOnce) {
    // The payment is remembered per level and pass together. Level 4 pays 10 and level 0 pays 5,
    // so the three calls add 10, 0 and 5, which makes the 15 in the purse at the end.
    EXPECT_EQ(GlimVanePlayFlow::payFirstWin(4, 7), 10);
    EXPECT_EQ(purse()->getTotalUserGold(), 10);
    EXPECT_EQ(GlimVanePlayFlow::payFirstWin(4, 7), 0) << "a second win of the pass";
    EXPECT_EQ(GlimVanePlayFlow::payFirstWin(0, 7), 5) << "another level's pass of the same number";
    EXPECT_EQ(purse()->getTotalUserGold(), 15);
}

TEST_F(PathFlow, NextGoesOnWithinALevelThenToTheNextLevelAndStopsAfterTheLast) {
    settings()->setIntegerForKey("glim_vane_open_level", 3);
    // Inside a level the pass simply goes up by one, and nextPass also stores the result, which is
    // why chosenPass reads 13 without a separate write.
    GlimVanePlayFlow::Next n = GlimVanePlayFlow::nextPass(3, 12);
    EXPECT_EQ(n.level, 3);
    EXPECT_EQ(n.pass, 13);
    EXPECT_EQ(GlimVanePlayFlow::chosenPass(), 13);
    // Pass 49 is the last one of level 3, so the step goes to pass 0 of level 4. It also raises
    // the open level from 3 to 4 and records level 4 as the last chosen, so three stored values
    // move together.
    n = GlimVanePlayFlow::nextPass(3, 49);
    EXPECT_EQ(n.level, 4);
    EXPECT_EQ(n.pass, 0);
    EXPECT_EQ(GlimVanePlayFlow::openLevel(), 4);
    EXPECT_EQ(settings()->getIntegerForKey("star_last_choose_level", -1), 4);
    // After the last pass of the last level there is nowhere to go: the result carries the allDone
    // flag and the stored level stays at 4 instead of running on to 5.
    n = GlimVanePlayFlow::nextPass(4, 49);
    EXPECT_TRUE(n.allDone);
    EXPECT_EQ(GlimVanePlayFlow::chosenLevel(), 4);
}

TEST_F(PathFlow, TheHintOfferAndTheShopTakeGoldFromThePurseTheyCheck) {
    // Rows come in pairs around each price: 9 gold fails and 10 succeeds for one hint, by the
    // offer or by tag 81, while 99 fails and 100 succeeds for the twelve hints of tag 82. A
    // refused buy must leave both gold and hints as they were, and 250 gold keeps 150 as change.
    const struct {
        int gold;
        int tag;  // 0: the hint offer
        bool bought;
        int goldAfter, hintsAfter;
    } cases[] = {
        {9, 0, false, 9, 0}, {10, 0, true, 0, 1}, {9, 81, false, 9, 0}, {10, 81, true, 0, 1},
        {99, 82, false, 99, 0}, {100, 82, true, 0, 12}, {250, 82, true, 150, 12},
    };
    for (const auto& c : cases) {
        purse()->setTotalUserGold(c.gold);
        GlimVanePlayFlow::setHintCount(0);
        const bool bought = c.tag == 0 ? GlimVanePlayFlow::buyOfferHint()
                                       : GlimVanePlayFlow::buyInShop(c.tag) == GlimVanePlayFlow::SHOP_BOUGHT;
        EXPECT_EQ(bought, c.bought) << c.gold << " gold, offer " << c.tag;
        EXPECT_EQ(purse()->getTotalUserGold(), c.goldAfter) << c.gold << " gold, offer " << c.tag;
        EXPECT_EQ(GlimVanePlayFlow::hintCount(), c.hintsAfter) << c.gold << " gold, offer " << c.tag;
    }
    // Starting from 8 hints and 20 gold, two buys at 10 each give 10 hints and an empty purse, so
    // the third is refused. This shows that each buy reads the current totals and not those of the
    // first.
    purse()->setTotalUserGold(20);
    GlimVanePlayFlow::setHintCount(8);
    ASSERT_EQ(GlimVanePlayFlow::buyInShop(81), GlimVanePlayFlow::SHOP_BOUGHT);
    ASSERT_EQ(GlimVanePlayFlow::buyInShop(81), GlimVanePlayFlow::SHOP_BOUGHT);
    EXPECT_EQ(GlimVanePlayFlow::hintCount(), 10) << "two buys in a row";
    EXPECT_EQ(GlimVanePlayFlow::buyInShop(81), GlimVanePlayFlow::SHOP_NO_GOLD);
}

TEST_F(PathFlow, AWatchedVideoPaysAHundredAndAnythingElseNothing) {
    // A result of 1 pays nothing and 0 pays the hundred. The purse is read after each call, so the
    // refused result is known to have added nothing before the paying one runs.
    EXPECT_FALSE(GlimVanePlayFlow::videoReward(1));
    EXPECT_EQ(purse()->getTotalUserGold(), 0);
    GlimVaneCoinVideoCallback(0);  // no play screen: the gold still comes
    EXPECT_EQ(purse()->getTotalUserGold(), 100);
}

TEST_F(PathFlow, TheGuideRefusesEveryCellButThoseOfItsStepsColour) {
    // The guide flag has to be stored before the scene is created, since the board starts in guide
    // mode from it.
    settings()->setBoolForKey("glim_vane_is_guide", true);
    GlimVaneGameScene* scene = GlimVaneGameScene::createScene();
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    GlimVaneBoard& board = scene->getGameLayer()->getBoard();
    ASSERT_TRUE(board.isGuide());
    // Cell rows count from the bottom, so (0, 4) is the top left cell of this board and (0, 0) the
    // bottom left. In step 0 the cells tried in column 0 are accepted and the two outside it are
    // refused; tap returns whether the touch was taken.
    const struct {
        int x, y;
        bool refused;
    } step0[] = {{1, 0, true}, {0, 0, false}, {0, 4, false}, {2, 2, true}};
    for (const auto& c : step0) {
        const pathlink_test::Point p = pathlink_test::at(board, c.x, c.y);
        EXPECT_EQ(driver.tap({p.x, p.y}), !c.refused) << c.x << "," << c.y;
    }
    // The masks are nodes named by column and row. One lies over the refused cell (1, 0) and none
    // over the allowed cell (0, 0), so what the player sees agrees with what the touch filter
    // does.
    EXPECT_TRUE(driver.find("gray_layer_1_0") != nullptr);
    EXPECT_TRUE(driver.find("gray_layer_0_0") == nullptr);
    // The red road from its top star down: step 1, the blue one, opens.
    pathlink_test::Point a = pathlink_test::at(board, 0, 4), b = pathlink_test::at(board, 0, 0);
    driver.drag({a.x, a.y}, {b.x, b.y}, 4);
    EXPECT_EQ(board.getGuideStep(), 1);
    a = pathlink_test::at(board, 0, 2);
    EXPECT_FALSE(driver.tap({a.x, a.y})) << "the finished red road is masked now";
    a = pathlink_test::at(board, 1, 4);
    EXPECT_TRUE(driver.tap({a.x, a.y}));
    EXPECT_TRUE(driver.find("gray_layer_0_2") != nullptr);
    // A drag that wanders off the blue cells draws nothing there.
    b = pathlink_test::at(board, 1, 2);
    // The drag starts on the blue cell (1, 4) and goes down column 1, whose next cells are not
    // part of this step. The road keeps just its starting cell, so the filter works during a move
    // as well as on the first touch.
    driver.drag({a.x, a.y}, {b.x, b.y}, 2);
    EXPECT_EQ(board.getRoad(1).size(), 1u);
}

TEST_F(PathFlow, ThePassChooserKeepsAStoredPagePastTheLastWithinItsPages) {
    // The page count rounds up: 60 passes still fit on two pages, while 80 need three. A stored
    // page is brought into the range from 0 to the count minus one, so 5 of two pages becomes 1,
    // -3 becomes 0, and 2 with a single page becomes 0.
    const struct {
        int passes, stored, page, pages;
    } cases[] = {{50, 5, 1, 2}, {50, -3, 0, 2}, {60, 1, 1, 2}, {1, 2, 0, 1}, {80, 2, 2, 3}};
    for (const auto& c : cases) {
        // The chosen level is 1, so its pass count and stored page are read from the keys ending
        // in 2.
        settings()->setIntegerForKey("glim_vane_choose_level", 1);
        settings()->setIntegerForKey("glim_vane_pass_num_2", c.passes);
        settings()->setIntegerForKey("choose_pass_cur_page_2", c.stored);
        GlimVaneChoosePassLayer* layer = GlimVaneChoosePassLayer::create();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getPageCount(), c.pages) << c.passes;
        EXPECT_EQ(layer->getCurrentPage(), c.page) << c.passes << " passes, page " << c.stored << " stored";
        // Page dots exist only when there is more than one page to choose from, so the row with a
        // single pass expects none.
        EXPECT_EQ(layer->getChildByName("img_cur_page_0") != nullptr, c.pages > 1) << c.passes;
    }
}

TEST_F(PathFlow, ThePassClockCountsTheFramesEvenWhenTheSystemClockJumps) {
    PUB_SetTestClock(2000000000);
    GlimVaneGameScene* scene = GlimVaneGameScene::createScene();
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    GlimVaneGameLayer* layer = scene->getGameLayer();
    // The extra 0.05 second keeps the frame total clear of a whole second, so rounding in the
    // summed frame times cannot leave the count at 2. The later steps inherit that margin: 5.05
    // reads 5 and 6.05 reads 6.
    driver.advance(3.05f);
    EXPECT_EQ(layer->getElapsedSeconds(), 3);
    PUB_SetTestClock(1000000000);  // the clock set back by years
    driver.advance(2.f);
    EXPECT_EQ(layer->getElapsedSeconds(), 5);
    // A year forward in milliseconds is 31,536,000,000, more than a 32-bit int holds, so the
    // product has to start from a long long. The pass clock still gains just the one second of
    // frames.
    PUB_AdvanceTestClock(3600LL * 1000 * 24 * 365);
    driver.advance(1.f);
    EXPECT_EQ(layer->getElapsedSeconds(), 6);
    // The test clock is global, so it is cleared here to keep the fixed time out of later tests.
    PUB_ClearTestClock();
}

TEST_F(PathFlow, TheBackKeyClosesAPopupAndResumesTheClockThenLeavesForThePasses) {
    GlimVaneGameScene* scene = GlimVaneGameScene::createScene();
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    GlimVaneGameLayer* layer = scene->getGameLayer();
    driver.advance(2.05f);
    driver.tap({80, 80});  // pause
    ASSERT_NE(scene->getChildByName(GlimVaneGameLayer::kStopLayer), nullptr);
    EXPECT_FALSE(layer->isGameTimeRunning());
    // Going to the background and back normally touches the clock too. With the pause pop-up still
    // open the return must not start it, or the player would lose time behind the pop-up.
    scene->EnterBackGround();
    scene->EnterForeGround();
    EXPECT_FALSE(layer->isGameTimeRunning()) << "coming back with the pause open";
    // Three seconds of frames pass with the pop-up open and the total stays at 2, so the clock is
    // really halted and does not catch up later.
    driver.advance(3.f);
    EXPECT_EQ(layer->getElapsedSeconds(), 2);
    driver.pressBack();
    EXPECT_EQ(scene->getChildByName(GlimVaneGameLayer::kStopLayer), nullptr);
    EXPECT_TRUE(layer->isGameTimeRunning());
    driver.tap({630, 80});  // the shop
    ASSERT_NE(scene->getChildByName(GlimVaneGameLayer::kShopLayer), nullptr);
    driver.pressBack();
    EXPECT_EQ(scene->getChildByName(GlimVaneGameLayer::kShopLayer), nullptr);
    EXPECT_TRUE(layer->isGameTimeRunning());
    // With no pop-up left, the same key leaves the play screen. The two frames let the scene
    // change take effect before the running scene is looked at.
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(dynamic_cast<GlimVaneChoosePassScene*>(driver.runningScene()), nullptr);
}

TEST_F(PathFlow, WinningOnTheScreenBooksThePassAndShowsTheEndPopupWithTheFirstWinGold) {
    settings()->setIntegerForKey("glim_vane_choose_level", 0);
    settings()->setIntegerForKey("glim_vane_choose_pass", 0);
    GlimVaneGameScene* scene = GlimVaneGameScene::createScene();
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    GlimVaneBoard& board = scene->getGameLayer()->getBoard();
    // Each straight stretch of a solution is a drag of its own, starting where the previous one
    // ended, so the road is carried on over several touches. A path through (0,0), (0,1), (0,2),
    // (1,2) has the corners (0,0), (0,2), (1,2) and takes two drags.
    for (int c = 0; c < board.getColourCount(); ++c) {
        const auto cells = pathlink_test::corners(board.getSolutionPath(c));
        for (size_t k = 0; k + 1 < cells.size(); ++k) {
            const pathlink_test::Point a = pathlink_test::at(board, cells[k].x, cells[k].y);
            const pathlink_test::Point b = pathlink_test::at(board, cells[k + 1].x, cells[k + 1].y);
            driver.drag({a.x, a.y}, {b.x, b.y}, 3);
        }
    }
    ASSERT_TRUE(board.isGameOver());
    // The win is booked as soon as the last road is closed, before the end pop-up is waited for.
    // Leaving the screen in between therefore does not cost the player the pass.
    EXPECT_EQ(GlimVanePlayFlow::clearedCount(0), 1);
    driver.advance(0.6f);
    ASSERT_NE(scene->getChildByName(GlimVaneGameLayer::kEndLayer), nullptr);
    EXPECT_EQ(purse()->getTotalUserGold(), 5);
    // This asks the board directly and not through the driver, so the refusal comes from the board
    // itself and not from the pop-up lying over it.
    EXPECT_FALSE(board.onTouchBegan(82, 250) == GlimVaneBoard::TOUCH_CLAIMED) << "a won board takes no touch";
    driver.tap({220, 500});  // replay: the same pass again, no more gold when won again
    // The board reference taken before the win is still used after the replay, so the test relies
    // on the layer resetting the same board object in place.
    EXPECT_EQ(scene->getChildByName(GlimVaneGameLayer::kEndLayer), nullptr);
    EXPECT_FALSE(board.isGameOver());
    EXPECT_EQ(board.getLinkedCount(), 0);
}

}  // namespace

namespace {

// Adds nothing to the fixture; the separate name groups the chooser tests in a suite of their own
// with the same set-up.
class PathChoosers : public PathFlow {};

TEST_F(PathChoosers, ASwipeOfFiftyPointsTurnsOnePageAndAShorterOneSlidesBack) {
    // A move of exactly 50 points turns the page and 49 does not, in both directions. At the ends
    // even a long swipe has no page to go to: -300 on page 1 and 120 on page 0 stay where they
    // are.
    const struct {
        float dx;
        int startPage, page;
    } cases[] = {{-49, 0, 0}, {-50, 0, 1}, {-300, 1, 1}, {50, 1, 0}, {49, 1, 1}, {120, 0, 0}};
    for (const auto& c : cases) {
        settings()->setIntegerForKey("glim_vane_choose_level", 0);
        settings()->setIntegerForKey("choose_pass_cur_page_1", c.startPage);
        GlimVaneChoosePassScene* scene = GlimVaneChoosePassScene::create();
        ASSERT_NE(scene, nullptr);
        driver.runScene(scene);
        // From the empty band between the pass rows and the page dots.
        driver.drag({400, 130}, {400 + c.dx, 130}, 5);
        // The page slides after the finger lifts, so some frames must run before its resting
        // position can be compared with zero.
        driver.step(30);
        auto* layer = dynamic_cast<GlimVaneChoosePassLayer*>(scene->getChildren().back());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getCurrentPage(), c.page) << c.dx << " from page " << c.startPage;
        engine::Node* holder = layer->getChildByName(c.page == 0 ? "pass_page_0" : "pass_page_1");
        ASSERT_NE(holder, nullptr);
        EXPECT_FLOAT_EQ(holder->getPositionX(), 0.f) << "the shown page settles in place";
        EXPECT_EQ(settings()->getIntegerForKey("choose_pass_cur_page_1", -1), c.page);
    }
}

TEST_F(PathChoosers, TheLevelChooserTakesAnUnpackedPackAndMarksTheOpenLevelsThatGrew) {
    // The updater has unpacked a pack into the update folder.
    settings()->setIntegerForKey("glimVane_update_updateGetData", 1);
    const std::string folder = driver.writablePath() + GlimVaneLevelFile::kUpdateFolder;
    engine::FileUtils::getInstance()->createDirectory(folder);
    // The number in each record key is the one in the map file name, and 8 and 9 belong to levels
    // 2 and 3. The temporary streams close at the end of their statements, so the files are
    // complete before the scene reads them.
    std::ofstream(folder + GlimVaneLevelFile::kUpdateRecord) << "version=1.1\ncurPassNum_8=80\ncurPassNum_9=90\n";
    for (const char* file : {"glimVaneMap8_0.json", "glimVaneMap9_0.json"}) std::ofstream(folder + file) << "[0]";
    GlimVaneChooseLevelScene* scene = GlimVaneChooseLevelScene::create();
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    EXPECT_NE(driver.find("img_new_update_2"), nullptr);
    EXPECT_EQ(driver.find("img_new_update_3"), nullptr) << "level 3 is still locked";
    // Both levels take their new pass counts, including the locked level 3. Only the "new" mark
    // depends on the level being open.
    EXPECT_EQ(GlimVanePlayFlow::passCount(2), 80);
    EXPECT_EQ(GlimVanePlayFlow::passCount(3), 90);
}

TEST_F(PathChoosers, TheFirstChoiceOfALevelOpensTheGuideOnceAndLockedLevelsTakeNoTouch) {
    GlimVaneChooseLevelScene* scene = GlimVaneChooseLevelScene::create();
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    driver.tap({360, 550});  // challenge: locked
    driver.step(2);
    EXPECT_EQ(driver.runningScene(), scene);
    driver.tap({360, 850});  // medium
    driver.step(2);
    auto* game = dynamic_cast<GlimVaneGameScene*>(driver.runningScene());
    ASSERT_NE(game, nullptr) << "the first choice opens the guide";
    EXPECT_TRUE(game->getGameLayer()->getBoard().isGuide());
    EXPECT_EQ(GlimVanePlayFlow::chosenLevel(), 1);
    driver.tap({610, 1215});  // skip
    driver.step(2);
    EXPECT_NE(dynamic_cast<GlimVaneChoosePassScene*>(driver.runningScene()), nullptr);
    // The default passed here is true, so a false result proves that skipping the guide stored the
    // flag. The second visit then goes straight to the pass chooser.
    EXPECT_FALSE(settings()->getBoolForKey("glim_vane_is_guide", true));
    driver.runScene(GlimVaneChooseLevelScene::create());
    driver.tap({360, 1000});  // easy, after the first play
    driver.step(2);
    EXPECT_NE(dynamic_cast<GlimVaneChoosePassScene*>(driver.runningScene()), nullptr);
}

}  // namespace

namespace {

TEST_F(PathFlow, TheHintButtonDrawsOneColourOrOffersAHintForGold) {
    GlimVanePlayFlow::setHintCount(1);
    GlimVaneGameScene* scene = GlimVaneGameScene::createScene();
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    GlimVaneGameLayer* layer = scene->getGameLayer();
    GlimVaneBoard& board = layer->getBoard();
    // The hint is paid for when it starts, not when it finishes, so the count is already 0 while
    // the road is still being drawn.
    driver.tap({440, 80});
    EXPECT_TRUE(board.isHintRunning());
    EXPECT_EQ(GlimVanePlayFlow::hintCount(), 0);
    driver.advance(2.f);
    EXPECT_FALSE(board.isHintRunning());
    EXPECT_TRUE(board.checkColorIsLinkHint(0));
    EXPECT_NE(driver.find("glim_vane_right_first_0"), nullptr);
    EXPECT_EQ(driver.find("star_hint_run_road_1"), nullptr) << "no growing bar is left behind";

    purse()->setTotalUserGold(9);
    driver.tap({440, 80});  // no hint left: the offer
    ASSERT_NE(scene->getChildByName(GlimVaneGameLayer::kHintLayer), nullptr);
    EXPECT_FALSE(layer->isGameTimeRunning());
    // The log is emptied just before the buy, so the toast found afterwards can only come from
    // this attempt. A refused buy still closes the offer and restarts the clock.
    engine::testing::TestDriver::clearLog();
    driver.tap({235, 560});  // buy one
    EXPECT_EQ(scene->getChildByName(GlimVaneGameLayer::kHintLayer), nullptr);
    EXPECT_TRUE(layer->isGameTimeRunning());
    EXPECT_TRUE(engine::testing::TestDriver::logContains("showHint=Not enough gold")) << "the not-enough-gold toast";
    EXPECT_EQ(purse()->getTotalUserGold(), 9);
    EXPECT_FALSE(board.isHintRunning());

    purse()->setTotalUserGold(10);
    driver.tap({440, 80});
    driver.tap({235, 560});
    EXPECT_EQ(purse()->getTotalUserGold(), 0);
    EXPECT_TRUE(board.isHintRunning()) << "the bought hint is used at once";
    // Colour 0 was linked by the first hint, so the next one takes colour 1. The bought hint is
    // added and spent in the same step, which is why the count ends at 0 with the purse empty.
    EXPECT_EQ(board.getHintColour(), 1);
    driver.advance(2.f);
    EXPECT_EQ(GlimVanePlayFlow::hintCount(), 0);
}

}  // namespace

namespace {

// Counts matching log lines, not matches: a line that holds the text twice still counts once.
int logLines(const std::string& text) {
    int n = 0;
    for (const std::string& line : engine::Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

TEST_F(PathFlow, OutOfRangeStoredProgressOpensAPlayableBoardWithClampedCounters) {
    const int kMax = 2147483647;
    // The first numbers are what is stored and the last two are what must be played. Level -3
    // becomes 0 and level 5 becomes 4, and the largest int as a pass becomes 49, the last of level
    // 0's fifty passes.
    const struct {
        const char* what;
        int level, pass, passes, cleared;
        int playedLevel, playedPass;
    } cases[] = {
        {"a level below the first", -3, 0, 50, 0, 0, 0},
        {"a level past the last", 5, 0, 50, 0, 4, 0},
        {"a pass below the first", 0, -1, 50, 0, 0, 0},
        {"a pass past the level's passes", 0, kMax, 50, 0, 0, 49},
        {"a pass count past any level file", 1, 3, kMax, kMax, 1, 3},
        {"a pass count below one", 1, 0, -7, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings()->setIntegerForKey("glim_vane_choose_level", c.level);
        settings()->setIntegerForKey("glim_vane_choose_pass", c.pass);
        // The pass count and cleared count always go to level 1's keys, even in rows that play
        // another level. The range checks below therefore look at level 1 each time.
        settings()->setIntegerForKey("glim_vane_pass_num_2", c.passes);
        settings()->setIntegerForKey("glim_vane_has_pass_num_1", c.cleared);
        engine::Log::clear();
        GlimVaneGameScene* scene = GlimVaneGameScene::createScene();
        ASSERT_NE(scene, nullptr);
        driver.runScene(scene);
        GlimVaneGameLayer* layer = scene->getGameLayer();
        EXPECT_EQ(layer->getBoard().getSide(), GlimVaneLevelFile::boardSize(c.playedLevel));
        auto* shown = dynamic_cast<engine::ui::TextAtlas*>(
            engine::ui::Helper::seekWidgetByName(layer->getLayerWidget(), "AtlasLabel_pass"));
        ASSERT_NE(shown, nullptr);
        const int pass = c.playedPass + 1;
        // The label counts from one and pads to two digits, so pass 0 shows as "01" and pass 49 as
        // "50".
        EXPECT_EQ(shown->getString(), (pass < 10 ? "0" : "") + std::to_string(pass));
        EXPECT_GT(layer->getBoard().getColourCount(), 0) << "the board has its stars";
        EXPECT_LE(GlimVanePlayFlow::passCount(1), GlimVaneLevelFile::MAX_PASSES);
        EXPECT_GE(GlimVanePlayFlow::passCount(1), 1);
        EXPECT_LE(GlimVanePlayFlow::clearedCount(1), GlimVanePlayFlow::passCount(1));
        EXPECT_GE(logLines("is out of range"), 1) << "each value mended says so once";
        // Reading the values again after the log is cleared must be silent. That holds only if the
        // corrected values were written back, not just corrected for the one read.
        engine::Log::clear();
        GlimVanePlayFlow::chosenPass();
        GlimVanePlayFlow::passCount(1);
        EXPECT_EQ(logLines("is out of range"), 0) << "mended in the store";
    }
}

TEST_F(PathFlow, AHugeDownloadedPassCountIsBoundByTheLevelFilesWithOneLogLine) {
    const std::string folder = driver.writablePath() + GlimVaneLevelFile::kUpdateFolder;
    engine::FileUtils::getInstance()->createDirectory(folder);
    // The record claims far more than the files can supply. Each file counts for fifty passes, so
    // level 0 is cut from 1000000 to 150 and level 1 from 120 to 100, with one log line for each
    // level that was cut.
    std::ofstream(folder + GlimVaneLevelFile::kUpdateRecord) << "version=9\ncurPassNum_5=1000000\ncurPassNum_6=120\n";
    for (const char* file : {"glimVaneMap5_0.json", "glimVaneMap5_1.json", "glimVaneMap6_0.json"})
        std::ofstream(folder + file) << "[0]";
    engine::Log::clear();
    ASSERT_TRUE(GlimVaneLevelFile::applyUpdateRecord(folder, nullptr));
    EXPECT_EQ(GlimVanePlayFlow::passCount(0), 150) << "the packaged file and two update files";
    EXPECT_EQ(GlimVanePlayFlow::passCount(1), 100);
    EXPECT_EQ(logLines("its files hold"), 2);
    // With files 0 to 29 beside the packaged one, the files alone would allow 31 times 50, or 1550
    // passes. The fixed maximum for a level has to be applied on top of the file limit.
    for (int k = 2; k < 30; ++k) std::ofstream(folder + "glimVaneMap5_" + std::to_string(k) + ".json") << "[0]";
    ASSERT_TRUE(GlimVaneLevelFile::applyUpdateRecord(folder, nullptr));
    EXPECT_EQ(GlimVanePlayFlow::passCount(0), GlimVaneLevelFile::MAX_PASSES) << "and never past the most a level has";
}

TEST_F(PathFlow, ThePassChooserBuildsOnlyThePagesThatCanBeSeen) {
    settings()->setIntegerForKey("glim_vane_choose_level", 0);
    settings()->setIntegerForKey("glim_vane_pass_num_1", GlimVaneLevelFile::MAX_PASSES);
    settings()->setIntegerForKey("choose_pass_cur_page_1", 10);
    GlimVaneChoosePassScene* scene = GlimVaneChoosePassScene::create();
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    auto* layer = dynamic_cast<GlimVaneChoosePassLayer*>(scene->getChildren().back());
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getPageCount(), 34);
    // Returns -1 when a page has no holder at all, so the zeros expected below mean a holder that
    // exists but has not been filled.
    auto passesOn = [layer](int page) {
        engine::Node* holder = layer->getChildByName("pass_page_" + std::to_string(page));
        return holder ? static_cast<int>(holder->getChildrenCount()) : -1;
    };
    EXPECT_EQ(passesOn(0), 0);
    EXPECT_GT(passesOn(9), 0);
    EXPECT_GT(passesOn(10), 0);
    EXPECT_GT(passesOn(11), 0);
    EXPECT_EQ(passesOn(12), 0);
    // A move of 100 points to the left passes the 50 needed for a turn, so page 11 becomes current
    // and its neighbour 12 has to be filled in.
    driver.drag({400, 130}, {300, 130}, 5);
    driver.step(60);
    EXPECT_EQ(layer->getCurrentPage(), 11);
    EXPECT_GT(passesOn(12), 0) << "the page a swipe uncovers next is built";
}

}  // namespace
