// The block-popping screen playing the rules: taps remove groups with their points, blocks fall
// and columns close on screen as in the model, the level ends with its bonus and the revive
// offer, the score lines and praise, and steps still waiting when a board is thrown away.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "screen_support.h"

namespace {

using popping_test::PopScreen;

// Dots are only added at the end of a line; spaces inside it are kept. "bbg      p" already has
// ten characters, so it stays as written and puts the p in column 9.
std::vector<std::string> grid(const std::vector<std::string>& bottomLines) {
    std::vector<std::string> out(10 - bottomLines.size(), "..........");
    for (const std::string& line : bottomLines) out.push_back(line + std::string(10 - line.size(), '.'));
    return out;
}

class PopScreenRules : public PopScreen {};

TEST_F(PopScreenRules, tapsScoreTheGroupAndTheScreenFollowsTheFallAndCloseToTheLevelEnd) {
    // The b group has three blocks, (0,0), (0,1) and (1,1), worth 45. The r then drops to the
    // bottom of column 0, and the p column slides from column 9 to column 3, since columns 3 to 8
    // are empty.
    openOn(grid({"r", "bbg      p", "bgy      p"}));
    tapCell(0, 0);
    EXPECT_FALSE(game->isTouchEnabled()) << "taps wait for the removal";
    settle();
    EXPECT_EQ(game->getTotalScore(), 45);
    EXPECT_EQ(settings()->getIntegerForKey("starBestScore", 0), 45) << "the best follows the total at once";
    EXPECT_EQ(shownRows(), grid({"..gp", "rgyp"}));
    for (int col = 0; col < 4; ++col) {
        StarSprite* star = game->starAt(col, 0);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->getPosition(), PlayScene::getCellPosition(col, 0)) << "every block stands in its cell";
    }
    // Holds the total from before the latest pop, not the current one: 0 after the first group,
    // and 45 after the second although the total has moved on by then.
    EXPECT_EQ(game->board().getScoreBeforePop(), 0);

    // The two p blocks now stand in column 3. They bring 20 points, 45 + 20 = 65, and leave r, g,
    // y and g with no equal neighbours, which ends the level. The limit of 600 makes the test fail
    // instead of running for ever if the end never comes.
    tapCell(3, 0);
    ASSERT_TRUE(driver.stepUntil([this] { return getGameState() == GAMESTATE_LEVEL_END; }, 600));
    EXPECT_EQ(game->getTotalScore(), 65 + 600) << "four blocks left: a bonus of 600 at once";
    ASSERT_TRUE(widget("pl_gameitems"));
    // The blocks-left line has no getter, so it is found by exclusion: a visible child of the
    // layout at height 900 that has pieces and isn't the tip line. If none is found, the start
    // stays at 1e9 and the check fails.
    float surplusStart = 1e9f;
    for (engine::Node* n : game->getLayout()->getChildren())
        if (n != game->getTipLine() && n->isVisible() && n->getPosition().y == 900 && !n->getChildren().empty())
            for (engine::Node* piece : n->getChildren()) surplusStart = std::min(surplusStart, piece->getPosition().x);
    EXPECT_EQ(surplusStart, 20) << "the blocks-left line starts at 20 on a system that is not Chinese";
    EXPECT_EQ(game->board().getScoreBeforePop(), 45);
    driver.advance(2.5f);
    EXPECT_EQ(revivePopUp(), nullptr) << "the clear-out runs first";
    driver.advance(0.7f);
    CPopAlive* offer = revivePopUp();
    ASSERT_NE(offer, nullptr) << "below the target of 1000 the revive is offered";
    EXPECT_EQ(getGameState(), GAMESTATE_LEVEL_END);
    EXPECT_EQ(game->board().blockCount(), 0);

    // Exactly the price of a revive, so the purse must end at 0.
    purse()->setTotalUserGold(100);
    driver.advance(1.0f);
    ASSERT_TRUE(tapWidget(offer->getReviveButton()));
    EXPECT_EQ(purse()->getTotalUserGold(), 0);
    EXPECT_EQ(settings()->getIntegerForKey("BuyItemRetry", 0), 1);
    EXPECT_EQ(Cur_Level, 2) << "a revive counts the level as passed";
    driver.advance(2.6f);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
    EXPECT_EQ(game->board().blockCount(), 100);
    EXPECT_EQ(game->getTotalScore(), 665) << "the score carries over";
    EXPECT_EQ(game->getTargetScore(), 2500);
    EXPECT_EQ(static_cast<engine::ui::TextAtlas*>(widget("target_num"))->getString(), "2500");
}

TEST_F(PopScreenRules, theBonusAloneCanReachTheTargetAndPassTheLevel) {
    // 900 + 20 for the pair = 920, and the bonus of 800 for the two blocks left makes 1720. The
    // total has the bonus at once, but the level is only marked as passed when the bonus line
    // arrives, between 2.5 and 2.9 seconds after the end. Code that reads isLevelPassed() earlier
    // gets false.
    openOn(grid({"gg", "yr"}), 900);
    tapCell(0, 1);
    ASSERT_TRUE(driver.stepUntil([this] { return getGameState() == GAMESTATE_LEVEL_END; }, 600));
    EXPECT_FALSE(game->board().isLevelPassed()) << "920 is still below 1000";
    EXPECT_EQ(game->getTotalScore(), 1720) << "the bonus is counted at once";
    driver.advance(2.5f);
    EXPECT_FALSE(game->board().isLevelPassed()) << "the bonus line is still on its way";
    driver.advance(0.4f);
    EXPECT_TRUE(game->board().isLevelPassed()) << "the bonus of 800 passes it";
    EXPECT_TRUE(game->getPassedMark()->isVisible());
    driver.advance(0.3f);
    EXPECT_EQ(revivePopUp(), nullptr);
    EXPECT_EQ(Cur_Level, 2);
    EXPECT_EQ(Cur_LevelScore, 1720);
}

TEST_F(PopScreenRules, theReviveChoicesFollowTheRevivesUsed) {
    // Without the platform's videos only the gold revive can be offered.
    const struct {
        int count;
        bool made;
        bool goldButton;
    } cases[] = {{0, true, true}, {1, false, false}, {2, true, true}, {3, false, false}};
    openOn(grid({"bg"}));
    for (const auto& c : cases) {
        // create() returns null when it has no way of reviving to offer, here after one or three
        // revives, so its result must be checked before use.
        SCOPED_TRACE(c.count);
        CPopAlive* pop = CPopAlive::create(1, c.count);
        EXPECT_EQ(pop != nullptr, c.made);
        if (!pop) continue;
        EXPECT_EQ(pop->getReviveButton() != nullptr, c.goldButton);
        EXPECT_EQ(pop->getVideoButton(), nullptr);
    }
}

class PopAliveCodes : public PopScreen {
protected:
    void SetUp() override {
        PopScreen::SetUp();
        openOn(grid({"bg"}));
        // Offers are hung on a node of their own, so its number of children tells whether an offer
        // has closed itself.
        holder = engine::Node::create();
        game->addChild(holder);
        codes.clear();
    }
    // Gives back an offer that is on screen and ready for taps. The receiver is set before the
    // offer is added, so no code can be lost.
    CPopAlive* offer(int count) {
        CPopAlive* pop = CPopAlive::create(1, count);
        EXPECT_NE(pop, nullptr);
        if (!pop) return nullptr;
        pop->setCallbackFunc(this->receiver(), &Receiver::onCode);
        holder->addChild(pop, 100);
        driver.advance(1.1f);
        return pop;
    }
    struct Receiver : engine::Ref {
        std::vector<int>* codes = nullptr;
        // The code arrives as a pointer to an int and is copied at once, so nothing here depends
        // on how long that int lives.
        void onCode(engine::Node*, void* code) { codes->push_back(*static_cast<int*>(code)); }
    };
    Receiver* receiver() {
        m_receiver.codes = &codes;
        return &m_receiver;
    }
    engine::Node* holder = nullptr;
    std::vector<int> codes;
    Receiver m_receiver;
};

TEST_F(PopAliveCodes, theGoldReviveNeedsAHundredGoldAndEachWayReportsItsCodeOnce) {
    // 99 and 100 are the two sides of the price. The comparison with a whole vector also checks
    // the count: a code reported twice would fail.
    const struct {
        int gold;
        bool reported;
    } gold[] = {{99, false}, {100, true}};
    for (const auto& c : gold) {
        SCOPED_TRACE(c.gold);
        purse()->setTotalUserGold(c.gold);
        codes.clear();
        CPopAlive* pop = offer(0);
        ASSERT_NE(pop, nullptr);
        driver.clearLog();
        ASSERT_TRUE(tapWidget(pop->getReviveButton()));
        EXPECT_EQ(codes, c.reported ? std::vector<int>{101} : std::vector<int>{});
        EXPECT_EQ(driver.logContains("showHint=gold not enough"), !c.reported);
        EXPECT_EQ(holder->getChildren().size(), c.reported ? 0u : 1u) << "the offer stays open without the gold";
        // Removes the offer that stayed open in the 99 round. Otherwise it would still be counted
        // as a child in the next one.
        holder->removeAllChildren();
    }
    // The pop-up only checks the gold and reports 101. Taking the 100 is left to the screen that
    // receives the code.
    EXPECT_EQ(purse()->getTotalUserGold(), 100) << "the pop-up itself takes no gold";

    codes.clear();
    CPopAlive* pop = offer(0);
    ASSERT_TRUE(tapWidget(pop->getGiveUpButton()));
    EXPECT_EQ(codes, std::vector<int>{102});

    codes.clear();
    pop = offer(2);
    // The callback is static and gets no pop-up, so the open offer only learns of the result on a
    // later frame. That is why frames are stepped before the codes are checked.
    CPopAlive::videoCallback(0);
    driver.step(2);
    EXPECT_TRUE(codes.empty()) << "a video not watched to its end gives nothing";
    CPopAlive::videoCallback(1);
    driver.step(3);
    EXPECT_EQ(codes, std::vector<int>{103});
    // The reward is used up once reported, so none is left over for the next offer.
    EXPECT_EQ(g_popAliveReward, 0);
}

// The picture is that of the highest step reached, so 9 still has the one for 8 and 30 the one for
// 24. Below 8 there is none, and callers must expect null.
TEST_F(PopScreenRules, praiseGoesToGroupsOfEightAndMore) {
    const struct {
        int count;
        const char* picture;
    } cases[] = {{2, nullptr},
                 {7, nullptr},
                 {8, "str/ico_good_str.png"},
                 {9, "str/ico_good_str.png"},
                 {10, "str/ico_praise_str.png"},
                 {12, "str/ico_cool_strl.png"},
                 {14, "str/ico_smart_str.png"},
                 {16, "str/ico_amazing_str.png"},
                 {18, "str/ico_soCool_str.png"},
                 {20, "str/ico_handsome_str.png"},
                 {22, "str/ico_miracle_str.png"},
                 {24, "str/ico_superMan_str.png"},
                 {30, "str/ico_superMan_str.png"}};
    for (const auto& c : cases) {
        const char* picture = PlayScene::praisePicture(c.count);
        EXPECT_STREQ(picture ? picture : "", c.picture ? c.picture : "") << c.count;
    }
    // The bottom row alternates r and g so that nothing in it joins a group, and the b row alone
    // sets the size: seven here, eight in the next board.
    openOn(grid({"bbbbbbbg", "rgrgrgrp"}));
    EXPECT_FALSE(game->getPraise()->isVisible());
    tapCell(0, 1);
    EXPECT_FALSE(game->getPraise()->isVisible()) << "seven blocks earn no praise";
    settle();
    openOn(grid({"bbbbbbbb", "rgrgrgrg"}));
    tapCell(0, 1);
    EXPECT_TRUE(game->getPraise()->isVisible());
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(game->getPraise()->getPosition().x, visible.width / 2 + 0, 0.5f) << "at the centre, whatever the tap";
}

TEST_F(PopScreenRules, theTipLineIsCentredAndTheBigScoreStaysOnScreen) {
    openOn(grid({"bg"}));
    game->addScoreTips(2, 20, g_starColorValues[0], 0);
    engine::Node* line = game->getTipLine();
    // The pieces' positions are relative to the line, so the outer edges are collected first, and
    // the middle between them is added to the line's own position.
    float left = 1e9f, right = -1e9f;
    for (engine::Node* piece : line->getChildren()) {
        left = std::min(left, piece->getPosition().x);
        right = std::max(right, piece->getPosition().x + piece->getContentSize().width);
    }
    ASSERT_EQ(line->getChildren().size(), 5u);
    EXPECT_NEAR(line->getPosition().x + (left + right) / 2, 360, 0.5f);

    const float W = engine::Director::getInstance()->getVisibleSize().width;
    engine::Node* big = game->getBigScore();
    // One point near each edge, so that both limits apply. On the left x stops at half the label's
    // width, on the right at a full width from the edge.
    game->addScores(engine::Vec2(10, 500), 20, g_starColorValues[1]);
    const float width = big->getContentSize().width;
    EXPECT_NEAR(big->getPosition().x, width / 2, 0.5f);
    game->addScores(engine::Vec2(W, 500), 20, g_starColorValues[1]);
    EXPECT_NEAR(big->getPosition().x, W - width, 0.5f);
}

// Steps still waiting when a board is thrown away must not touch the blocks that went with it,
// nor end the board that replaced it.
TEST_F(PopScreenRules, aResetOrLeavingWhileStepsWaitLeavesTheNewBoardAlone) {
    const std::vector<std::string> big = grid({"bbbbb", "bbbbb", "rgrgrp"});
    openOn(big);
    tapCell(0, 1);
    driver.step(3);
    // Sixteen blocks, ten of them in the b group. A count strictly between 6 and 16 proves that
    // removals have begun and aren't finished, the only state in which the reset below tests
    // anything.
    ASSERT_LT(game->board().blockCount(), 16);
    ASSERT_GT(game->board().blockCount(), 6) << "removals are still waiting";
    game->resetGame();
    driver.advance(3.0f);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
    EXPECT_EQ(game->board().blockCount(), 100);
    EXPECT_EQ(game->getTotalScore(), 0);
    shownRows();
    // Counted on the node itself and not through the model, because a block left over from the old
    // board would be unknown to the new one.
    int stars = 0;
    for (engine::Node* child : game->getEffectsNode()->getChildren())
        if (dynamic_cast<StarSprite*>(child)) ++stars;
    EXPECT_EQ(stars, 100) << "no block of the old board is left on screen";

    // A reset during the clear-out: the old level's decision never comes.
    openOn(grid({"gg", "yr"}));
    tapCell(0, 1);
    ASSERT_TRUE(driver.stepUntil([this] { return getGameState() == GAMESTATE_LEVEL_END; }, 600));
    game->resetGame();
    // The offer would have come about three seconds after the level end, so five seconds show that
    // the reset cancelled it and didn't merely delay it.
    driver.advance(5.0f);
    EXPECT_EQ(revivePopUp(), nullptr);
    EXPECT_EQ(getGameState(), GAMESTATE_PLAYING);
    EXPECT_EQ(Cur_Level, 1);
    EXPECT_EQ(game->board().blockCount(), 100);

    // Leaving with removals waiting.
    openOn(big);
    tapCell(0, 1);
    driver.step(2);
    closeScene();
    // Time runs on with the scene gone, so that a removal still waiting would fall due now and
    // reach blocks that no longer exist.
    driver.advance(2.0f);
    EXPECT_EQ(PlayScene::getInstance(), nullptr);
}

}  // namespace
