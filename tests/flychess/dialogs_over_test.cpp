// The result board: one row per playing seat by rank, "again", share and home.
#include <string>
#include <vector>

#include "common_chess_support.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CFlyOverLayer.h"
#include "shell/CStartScene.h"

namespace {

// Builds the result board from three arrays indexed by colour (rank, seat kind, seat number) and
// checks the rows it lays out and what its buttons do. Rows are found by colour tag and their
// pictures by child order, so both are part of what the tests fix. Restarts are counted by the
// game layer under the board, while leaving for the menu is seen in the driver's running scene.
class ResultBoard : public chess_test::ChessScreen {
protected:
    void SetUp() override {
        chess_test::ChessScreen::SetUp();
        // The player gave feedback from the rating prompt: no prompt covers the board's buttons.
        engine::UserDefault::getInstance()->setIntegerForKey("VYK_COMMENT_FEEDBACK", 1);
    }
    CFlyOverLayer* open(std::vector<int> ranks, std::vector<int> kinds, std::vector<int> numbers) {
        // create gets bare pointers without a length; every test here passes four entries per
        // array, one for each colour.
        CFlyOverLayer* board = CFlyOverLayer::create(ranks.data(), kinds.data(), numbers.data(), nullptr);
        EXPECT_NE(board, nullptr);
        if (board) layer->addChild(board, 999);
        return board;
    }
    // The rows: the board's sprites named by colour tag.
    static std::vector<engine::Sprite*> rows(CFlyOverLayer* board) {
        std::vector<engine::Sprite*> out;
        // The cast drops children that are not sprites, such as buttons. Counting rows this way
        // works only while the board has no other sprite as a direct child.
        for (engine::Node* child : board->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child)) out.push_back(s);
        return out;
    }
    static std::string picture(engine::Node* row, size_t i) {
        // The cast is unchecked, so child i of the row has to be a sprite.
        return static_cast<engine::Sprite*>(row->getChildren().at(i))->getPictureName();
    }
    bool isOpen() const { return layer->getChildByName("FlyOverLayer") != nullptr; }
};

TEST_F(ResultBoard, TwoPlayersTakeTheFirstTwoRowsWhateverTheirColours) {
    // Yellow and blue empty; green won, red came second.
    CFlyOverLayer* board = open({2, 0, 0, 1}, {0, 2, 2, 1}, {1, 0, 0, 1});
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getName(), "FlyOverLayer");
    std::vector<engine::Sprite*> r = rows(board);
    ASSERT_EQ(r.size(), 2u);
    engine::Node* green = board->getChildByTag(3);
    engine::Node* red = board->getChildByTag(0);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(red, nullptr);
    // The height follows the rank, not the colour: green has rank 1 and takes the top row, red has
    // rank 2 and takes the one below.
    EXPECT_EQ(green->getPosition(), engine::Vec2(360, 870));
    EXPECT_EQ(red->getPosition(), engine::Vec2(360, 710));
    // A computer winner: rank, plane, seat word, number.
    EXPECT_EQ(picture(green, 0), "PauseLayer/1.png");
    EXPECT_EQ(picture(green, 1), "FC_LudoScene/GreenAirplane.png");
    EXPECT_EQ(picture(green, 2), "PauseLayer/Dianniao.png");
    EXPECT_EQ(picture(green, 3), "PauseLayer/1.png");
    // These positions are relative to the row, so they hold for whichever row the seat lands in.
    EXPECT_EQ(green->getChildren()[0]->getPosition(), engine::Vec2(-72, 60));
    EXPECT_EQ(green->getChildren()[3]->getPosition(), engine::Vec2(242, 60));
    EXPECT_EQ(picture(red, 0), "PauseLayer/2.png");
    EXPECT_EQ(picture(red, 1), "FC_LudoScene/RedAirplane.png");
    EXPECT_EQ(picture(red, 2), "PauseLayer/Wanjia.png");
}

TEST_F(ResultBoard, FourPlayersFillTheRowsInRankOrder) {
    CFlyOverLayer* board = open({3, 1, 4, 2}, {0, 1, 1, 0}, {1, 1, 2, 2});
    // Indexed by colour, like the ranks {3, 1, 4, 2}: colour 0 is third and sits at 550, colour 1
    // is first at 870. The last step down is 150, not 160.
    const engine::Vec2 expected[4] = {{360, 550}, {360, 870}, {360, 400}, {360, 710}};
    for (int c = 0; c < 4; ++c) {
        engine::Node* row = board->getChildByTag(c);
        ASSERT_NE(row, nullptr) << c;
        EXPECT_EQ(row->getPosition(), expected[c]) << c;
        EXPECT_EQ(row->getLocalZOrder(), 2);
    }
    EXPECT_EQ(picture(board->getChildByTag(2), 3), "PauseLayer/2.png");
}

TEST_F(ResultBoard, UnrankedAndEmptySeatsHaveNoRow) {
    // Only colour 0 qualifies: colour 1 has rank 0, colour 2 has rank -1, and colour 3 has rank 2
    // but seat kind 2, which is empty.
    CFlyOverLayer* board = open({1, 0, -1, 2}, {1, 0, 0, 2}, {1, 1, 2, 3});
    EXPECT_EQ(rows(board).size(), 1u);
    EXPECT_NE(board->getChildByTag(0), nullptr);
}

TEST_F(ResultBoard, AgainRestartsTheGameUnderTheBoardAndRemovesIt) {
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        CFlyDefaultCfg::GetInstance()->SetGameId(variant);
        // One layer serves all three turns, so the count is reset to see exactly one restart for
        // each variant.
        layer->replays = 0;
        CFlyOverLayer* board = open({1, 2, 0, 0}, {0, 1, 2, 2}, {1, 1, 0, 0});
        ASSERT_TRUE(tapNode(widgetByTag(board, CFlyOverLayer::OVER_AGAIN)));
        EXPECT_EQ(layer->replays, 1);
        EXPECT_EQ(layer->lastFlag, 1);
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(ResultBoard, AgainDoesNothingForAnUnknownStoredVariant) {
    // 5 is outside the variants 0 to 2, so "again" must neither restart nor close the board.
    CFlyDefaultCfg::GetInstance()->SetGameId(5);
    CFlyOverLayer* board = open({1, 2, 0, 0}, {0, 1, 2, 2}, {1, 1, 0, 0});
    tapNode(widgetByTag(board, CFlyOverLayer::OVER_AGAIN));
    EXPECT_EQ(layer->replays, 0);
    EXPECT_TRUE(isOpen());
}

TEST_F(ResultBoard, ShareLeavesTheGameAndTheBoardAlone) {
    CFlyDefaultCfg::GetInstance()->SetGameId(0);
    CFlyOverLayer* board = open({1, 2, 0, 0}, {0, 1, 2, 2}, {1, 1, 0, 0});
    // Without the Java part the share switch is on.
    EXPECT_TRUE(widgetByTag(board, CFlyOverLayer::OVER_SHARE)->isVisible());
    ASSERT_TRUE(tapNode(widgetByTag(board, CFlyOverLayer::OVER_SHARE)));
    // A scene change shows only after a step, so without it the running scene check below would
    // prove nothing.
    driver.step(1);
    EXPECT_EQ(layer->replays, 0);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(driver.runningScene(), scene);
}

TEST_F(ResultBoard, HomeOpensTheStartMenuWithoutAnotherGame) {
    CFlyDefaultCfg::GetInstance()->SetGameId(0);
    CFlyOverLayer* board = open({1, 2, 0, 0}, {0, 1, 2, 2}, {1, 1, 0, 0});
    // Going home replaces the scene that holds the layer; this reference keeps the layer alive so
    // that its count can still be read afterwards.
    engine::RefPtr<chess_test::GameLayer> game(layer);
    ASSERT_TRUE(tapNode(widgetByTag(board, CFlyOverLayer::OVER_HOME)));
    driver.step(1);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
    EXPECT_EQ(game->replays, 0);
}

}  // namespace
