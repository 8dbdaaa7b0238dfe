// The game screen: a tap played through its animations, the continue offer taken by gold or a
// video or declined, the end board with its score and reward, restarts, the number change bought
// and merged, the buttons that must do nothing, and the way home.
#include <string>
#include <vector>

#include "addone/AddOneSaveFile.h"
#include "common/QuenzilAd.h"
#include "engine/ClippingNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "screen_support.h"
#include "shell/CStartScene.h"

using addone_test::AddOneScreen;
using addone_test::spreadBoard;

namespace {

// Plays whole games on the screen from prepared positions, comparing three views of them: the
// model behind game->board(), the tiles and widgets shown, and the saved record. openOn writes a
// record and enters the game, spendHitPoints brings on the continue offer, and finishTurn or
// driver.advance lets animations and delays pass before results are read. Gold, the stored best
// and the continue flag live outside the game object, so tests set those they depend on before
// opening. In this position the 2 at (1, 0) becomes a group of three once it turns into a 3.
const std::vector<std::string> kTwoBetweenThrees = {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"};

// One purse serves the whole process, so a test sets the gold it needs before it opens the game.
ns_common::MyUserHelper* purse() { return ns_common::MyUserHelper::getInstance(); }

// Opens the record anew on each call, so it reports what has been written and not what the game
// holds in memory. An empty position means there is no game to resume.
std::string savedPosition() { return AddOneSaveFile::open("ADDONE.data")->readGameData().position; }

// Adds the steps that lead to the continue offer. They suit spreadBoard, where these taps form no
// group; on kTwoBetweenThrees a tap could start a merge turn.
class AddOneScreenFlow : public AddOneScreen {
protected:
    // Taps without a group until the hit points are gone.
    void spendHitPoints() {
        // Walks along the middle row, one tap per column, and stops as soon as the points are
        // gone. Five taps are just enough for a full five hit points.
        for (int i = 0; i < 5 && game->board().getHitPoints() > 0; ++i) tapCell(i, 2);
    }
    // The dialog stays in the layout while closed, so tests ask whether it is visible and not
    // whether it exists.
    engine::ui::Widget* offer() { return widget(game->getLayoutRoot(), "dl_resurgence"); }
};

TEST_F(AddOneScreenFlow, aMergeIsPlayedToTheEndAndTheScreenShowsTheModelsBoard) {
    openOn(kTwoBetweenThrees, 4);
    tapCell(1, 0);
    EXPECT_TRUE(game->isTurnRunning());
    // Copied while the turn is still running, so that the tap at (3, 3) can be shown to change
    // nothing.
    const std::vector<std::string> after = addone_test::rowsOf(game->board());
    tapCell(3, 3);
    EXPECT_EQ(addone_test::rowsOf(game->board()), after) << "taps wait for the end of the turn";
    finishTurn();
    EXPECT_EQ(shownRows(), addone_test::rowsOf(game->board()));
    // The three 3s alone are worth 9. Tiles that fall or refill may form further groups in the
    // same turn, hence a lower bound and not an exact score.
    EXPECT_GE(game->board().getScore(), 9);
    auto* score = dynamic_cast<engine::ui::TextAtlas*>(widget(game->getLayoutRoot(), "txt_score_num"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), std::to_string(game->board().getScore()));
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            ASSERT_NE(game->tileAt(c, r), nullptr);
            // Tiles rest on the centres of their cells: the grid starts at (30, 151) with a pitch
            // of 132, so half a cell further gives (96, 217). Tile (4, 4) must end at (624, 745),
            // with no offset left over from its fall.
            EXPECT_EQ(game->tileAt(c, r)->getPosition(), engine::Vec2(96 + 132 * c, 217 + 132 * r)) << c << "," << r;
        }
}

TEST_F(AddOneScreenFlow, outOfHitPointsTheOfferIsDeclinedAndTheEndBoardComesASecondLater) {
    purse()->setTotalUserGold(10);
    // The rules wrote the score as the best when it was made.
    engine::UserDefault::getInstance()->setIntegerForKey("bestScoreADDONE", 700);
    // The score equals the stored best, so the end board must show the new-best mark, and 700 /
    // 500 pays one gold.
    openOn(spreadBoard(), 2, 700);
    spendHitPoints();
    ASSERT_TRUE(offer()->isVisible());
    auto* gold = dynamic_cast<engine::ui::Text*>(widget(offer(), "text_gold"));
    ASSERT_NE(gold, nullptr);
    // The offer shows the gold the player owns, here 10, which is too little to pay for a
    // continue.
    EXPECT_EQ(gold->getString(), "10");
    ASSERT_TRUE(tapWidget(dialogButton("dl_resurgence", "btn_cancel")));
    EXPECT_FALSE(offer()->isVisible());
    EXPECT_EQ(game->getGameState(), GAME_STATE_OVER);
    // Checked before the end board appears: the record is emptied at the moment of declining, so
    // leaving during the delay cannot bring the finished game back.
    EXPECT_EQ(savedPosition(), "") << "the declined continue is saved as no game";
    // The two advances bracket the one-second delay: nothing at 0.9, the board present by 1.1.
    driver.advance(0.9f);
    EXPECT_EQ(overBoard(), nullptr);
    driver.advance(0.2f);
    N2048_OverScene* over = overBoard();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getScore(), 700);
    EXPECT_EQ(purse()->getTotalUserGold(), 10 + 700 / 500) << "the reward is paid";
    auto* reward = dynamic_cast<engine::ui::Text*>(widget(over, "txt_reward_gold"));
    ASSERT_NE(reward, nullptr);
    EXPECT_NE(reward->getString().find('1'), std::string::npos) << reward->getString();
    EXPECT_TRUE(reward->isVisible());
    EXPECT_FALSE(widget(over, "txt_beat")->isVisible()) << "no rank answer";
    EXPECT_TRUE(widget(over, "btn_NewMark")->isVisible()) << "the score is the best";
    // This point is the centre of cell (0, 0). The driver must report the touch as taken while the
    // number below it stays as it was.
    EXPECT_TRUE(driver.tap(engine::Vec2(96, 217)));
    EXPECT_EQ(game->board().getNumber(0, 0), 10) << "the end board takes every touch";
}

TEST_F(AddOneScreenFlow, theContinueByGoldOrVideoRefillsTheHitPointsOnce) {
    // Both ways end with an empty purse, so one check serves them: 50 gold is exactly the price,
    // and the video costs nothing from a purse of 0.
    struct Case {
        const char* name;
        int gold;
        bool video;
    } cases[] = {{"exactly 50 gold", 50, false}, {"a watched video", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        purse()->setTotalUserGold(c.gold);
        // A game whose continue has not been offered yet.
        engine::UserDefault::getInstance()->setBoolForKey("ClickMeAddOneResurgence", true);
        // With a single hit point, the first tap already brings up the offer.
        openOn(spreadBoard(), 1);
        spendHitPoints();
        ASSERT_TRUE(offer()->isVisible());
        if (c.video) {
            // The callback is static and carries just a result: 0 must leave the offer open, 1
            // grants the continue. Frames are stepped after each call so the game can act on it.
            ClickMeAddOneScene::videoCallback(0);
            driver.step(2);
            EXPECT_TRUE(offer()->isVisible()) << "a video not watched to its end gives nothing";
            ClickMeAddOneScene::videoCallback(1);
            driver.step(1);
        } else {
            ASSERT_TRUE(tapWidget(dialogButton("dl_resurgence", "btn_gold")));
        }
        EXPECT_FALSE(offer()->isVisible());
        EXPECT_EQ(game->board().getHitPoints(), 5);
        EXPECT_EQ(purse()->getTotalUserGold(), 0);
        EXPECT_TRUE(game->board().isInputEnabled());
        // The refilled five points are spent in the same game. The used continue must now lead
        // straight to the end, with no second offer.
        spendHitPoints();
        EXPECT_FALSE(offer()->isVisible()) << "the continue is offered once a game";
        EXPECT_EQ(game->getGameState(), GAME_STATE_OVER);
        driver.advance(1.1f);
        EXPECT_NE(overBoard(), nullptr);
    }
}

TEST_F(AddOneScreenFlow, tooLittleGoldKeepsTheOfferOpen) {
    // One below the price of 50, the closest amount that must be refused.
    purse()->setTotalUserGold(49);
    openOn(spreadBoard(), 1);
    spendHitPoints();
    // Emptied so that a toast found below comes from this tap.
    driver.clearLog();
    ASSERT_TRUE(tapWidget(dialogButton("dl_resurgence", "btn_gold")));
    EXPECT_TRUE(offer()->isVisible());
    EXPECT_EQ(purse()->getTotalUserGold(), 49);
    EXPECT_TRUE(driver.logContains("showHint=")) << "the no-gold toast";
}

TEST_F(AddOneScreenFlow, restartFromTheEndBoardStartsANewGameOnTheSameLayer) {
    // Starts with a score of 40 so that the 0 expected after the restart shows a real reset.
    openOn(spreadBoard(), 1, 40);
    spendHitPoints();
    tapWidget(dialogButton("dl_resurgence", "btn_cancel"));
    driver.advance(1.1f);
    N2048_OverScene* over = overBoard();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(tapWidget(widget(over, "btn_restart")));
    driver.step(1);
    EXPECT_EQ(overBoard(), nullptr);
    // The pointer is the same as before, so the layer was reset in place and not replaced by
    // another.
    EXPECT_EQ(findGame(), game);
    EXPECT_EQ(game->getGameState(), GAME_STATE_PLAYING);
    EXPECT_EQ(game->board().getScore(), 0);
    EXPECT_EQ(game->board().getHitPoints(), 5);
    EXPECT_EQ(savedPosition(), "") << "nothing to resume until the new game's first step";
}

TEST_F(AddOneScreenFlow, theRestartQuestionRestartsOrCancelsAndStaysShutWhileNotPlaying) {
    openOn(spreadBoard(), 3, 25);
    engine::ui::Widget* question = widget(game->getLayoutRoot(), "dl_restart");
    engine::ui::Widget* restart = widget(game->getLayoutRoot(), "btn_restart");
    tapWidget(restart);
    ASSERT_TRUE(question->isVisible());
    // Asking the question pauses the game, and cancelling has to bring back both the playing state
    // and the untouched score of 25.
    EXPECT_EQ(game->getGameState(), GAME_STATE_PAUSED);
    tapWidget(dialogButton("dl_restart", "btn_cancel"));
    EXPECT_FALSE(question->isVisible());
    EXPECT_EQ(game->getGameState(), GAME_STATE_PLAYING);
    EXPECT_EQ(game->board().getScore(), 25);

    // With the help pages open the game is not in its playing state, so the restart button must
    // not put its question on top of them.
    tapWidget(widget(game->getLayoutRoot(), "btn_help"));
    tapWidget(restart);
    EXPECT_FALSE(question->isVisible()) << "not while the help pages are open";
    driver.pressBack();  // leaves; come back for the rest
    driver.step(2);
    open();
    // open() built another game, so the widgets are looked up again; the earlier pointers belong
    // to the screen that was left.
    restart = widget(game->getLayoutRoot(), "btn_restart");
    question = widget(game->getLayoutRoot(), "dl_restart");
    tapWidget(restart);
    ASSERT_TRUE(question->isVisible());
    tapWidget(dialogButton("dl_restart", "btn_ok"));
    EXPECT_FALSE(question->isVisible());
    EXPECT_EQ(game->board().getScore(), 0);
    EXPECT_EQ(game->board().getHitPoints(), 5);
    EXPECT_EQ(shownRows(), addone_test::rowsOf(game->board()));
}

TEST_F(AddOneScreenFlow, aBoughtNumberChangeMergesWithoutTheHitPointOfItsFirstMerge) {
    purse()->setTotalUserGold(100);
    openOn(kTwoBetweenThrees, 3);
    // The counter is stored and shared, so its value beforehand is kept and the test checks the
    // difference.
    const int presses = engine::UserDefault::getInstance()->getIntegerForKey("BuyItemCount", 0);
    engine::ui::Widget* item = widget(game->getLayoutRoot(), "btn_magiccolor");
    ASSERT_TRUE(tapWidget(item));
    N2048_GameItemUI* dialog = game->getItemDialog();
    ASSERT_TRUE(dialog->isVisible());
    // Counted when the button opens the dialog, before anything is paid, so a cancelled purchase
    // counts too.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("BuyItemCount", 0), presses + 1);
    auto* price = dynamic_cast<engine::ui::Text*>(widget(dialog, "txt_item_price"));
    EXPECT_NE(price->getString().find("40"), std::string::npos) << price->getString();
    ASSERT_TRUE(tapWidget(widget(dialog, "btn_ok")));
    EXPECT_FALSE(dialog->isVisible());
    // The price of 40 is taken on confirming, 100 - 40 = 60, before a tile or a new number has
    // been chosen.
    EXPECT_EQ(purse()->getTotalUserGold(), 60);
    ASSERT_TRUE(game->getOverlay()->isVisible());

    // The tile at (1, 0) is picked by the lower left part of its cell.
    driver.tap(engine::Vec2(30 + 132 + 20, 151 + 20));
    ASSERT_TRUE(game->tileAt(1, 0)->isSelected());
    engine::Node* panel = game->getLayoutRoot()->getChildByName("LayerChangeColor");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    // The tags of the panel's buttons are the numbers they give. The picked tile holds a 2, so the
    // button tagged 2 is the one switched off.
    auto* own = dynamic_cast<engine::ui::Button*>(panel->getChildByTag(2));
    EXPECT_FALSE(own->isEnabled()) << "the tile's own number cannot be chosen";
    tapWidget(own);
    EXPECT_EQ(game->board().getNumber(1, 0), 2);

    // Turning the 2 into a 3 completes the same row of three as a tap would, so a turn starts at
    // once.
    ASSERT_TRUE(tapWidget(panel->getChildByTag(3)));
    EXPECT_FALSE(game->getOverlay()->isVisible());
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(game->isTurnRunning());
    finishTurn();
    EXPECT_EQ(shownRows(), addone_test::rowsOf(game->board()));
    EXPECT_GE(game->board().getScore(), 9);
    EXPECT_EQ(game->board().getChangeNumberUses(), 1);
}

TEST_F(AddOneScreenFlow, theChangeNumberButtonIsOffAfterThreeUsesUntilTheNextGame) {
    purse()->setTotalUserGold(1000);
    openOn(spreadBoard(), 5);
    auto* item = dynamic_cast<engine::ui::Button*>(widget(game->getLayoutRoot(), "btn_magiccolor"));
    for (int use = 0; use < 3; ++use) {
        // Checked before each use, which shows the button goes off after the third and not
        // earlier.
        ASSERT_TRUE(item->isEnabled()) << use;
        tapWidget(item);
        tapWidget(widget(game->getItemDialog(), "btn_ok"));
        driver.tap(engine::Vec2(30 + 20, 151 + 20));
        // Picks 1, 2 and 3 in turn. If the tile already holds that number its button is disabled,
        // so 5 is taken instead; otherwise the use would not be completed.
        tapWidget(game->getLayoutRoot()
                      ->getChildByName("LayerChangeColor")
                      ->getChildByTag(use + 1 == game->tileAt(0, 0)->getNumber() ? 5 : use + 1));
    }
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->getOpacity(), 120);
    EXPECT_EQ(purse()->getTotalUserGold(), 1000 - 3 * 40);
    // A new game clears the count of uses. The item pointer stays good because a restart keeps the
    // same layer and its widgets.
    tapWidget(widget(game->getLayoutRoot(), "btn_restart"));
    tapWidget(dialogButton("dl_restart", "btn_ok"));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->getOpacity(), 255);
}

TEST_F(AddOneScreenFlow, theBackKeyGoesHomeAndReEntryResumesTheLastSavedBoard) {
    openOn(spreadBoard(), 4);
    tapCell(2, 2);
    // Copied before leaving, because the game and its board go away with the scene.
    const std::vector<std::string> rows = addone_test::rowsOf(game->board());
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
    // open() and not openOn, which would write a new record over the one being tested.
    open();
    EXPECT_EQ(shownRows(), rows);
    // Started with 4 and spent one on the tap, so 3 shows that the record was saved after that tap
    // and not taken from the opening position.
    EXPECT_EQ(game->board().getHitPoints(), 3);
}

}  // namespace
