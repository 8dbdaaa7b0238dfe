// The hexagon cover play scene under the test driver: the first pass played through its guide to
// the end-of-pass pop-up with its unlock and best time, two hint awards open at once each keeping
// its own hints, and the back key closing the topmost pop-up.
#include <gtest/gtest.h>

#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "hexcover/CommonPopupQorvex.h"
#include "hexcover/QorvexGameLayer.h"
#include "hexcover/QorvexGameScene.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexVideoOffer.h"
#include "hexcover_support.h"
#include "shell/SceneRegistry.h"

namespace {

// The tests play whole passes through the real scene with taps, drags and the back key, and judge
// the result by the board, the open pop-ups and the stored keys. Two clocks are involved: the
// driver advances frames and animations, while play time follows a test clock that moves only when
// a test advances it, in milliseconds. A test therefore moves the test clock first and then runs
// frames, so that the timer picks the new time up. The fixture's scene and layer pointers are set
// by opening a scene, and the helpers rely on them.
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

class HexcoverScreen : public ::testing::Test {
protected:
    void SetUp() override {
        hexcover_test::useAppResources();
        // A fixed start makes elapsed times exact, so they can be compared with whole seconds.
        PUB_SetTestClock(1700000000);
    }
    // Without this the fixed time would stay in force for later tests in the same process.
    void TearDown() override { PUB_ClearTestClock(); }

    // The choice goes into the store as well as into the map path, so both name the same pass. The
    // frames at the end let the opening finish before a test touches the board. The helper returns
    // void because the ASSERT macros need that.
    void open(int level, int pass) {
        store()->setIntegerForKey(qorvex::kChooseLevel, level);
        store()->setIntegerForKey(qorvex::kChoosePass, pass);
        scene = QorvexGameScene::createSceneWithTmx(QorvexGameLayer::mapPathOf(level, pass));
        ASSERT_NE(scene, nullptr);
        driver.runScene(scene);
        layer = scene->gameLayer();
        driver.advance(1.5f);
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // Finds the button inside the given pop-up instead of the whole scene, so with two pop-ups
    // open that both have a "Button_left" the right one is tapped.
    void tapButton(CommonPopupQorvex* popup, const char* name) {
        ASSERT_NE(popup, nullptr);
        engine::Node* button = popup->child(name);
        ASSERT_NE(button, nullptr) << name;
        driver.tap(centreOf(button));
    }
    // The path is worked out from the current board, from the piece's lowest tray cell to its
    // solution place, allowing for the lift above the finger. The layer must be set and the piece
    // still be in the tray.
    void dragHome(int colour) {
        const hexcover_test::Drag d = hexcover_test::dragHome(layer->board(), colour);
        driver.drag(engine::Vec2(d.from.x, d.from.y), engine::Vec2(d.to.x, d.to.y), 4, 1);
        driver.step(2);
    }

    engine::testing::TestDriver driver;
    QorvexGameScene* scene = nullptr;
    QorvexGameLayer* layer = nullptr;
};

TEST_F(HexcoverScreen, TheGuidedFirstPassEndsWithThePopupTheUnlockAndTheBestTime) {
    open(0, 0);
    ASSERT_TRUE(layer->board().guideOn());
    EXPECT_EQ(store()->getIntegerForKey(qorvex::kHintTimes, 0), 5) << "the guide hands out five hints";
    // These are fixed finger paths, not computed ones, and they follow the order in which the
    // guide asks for the pieces. The check of the hint colour ties each path to its step.
    const struct {
        engine::Vec2 from, to;
        int colour;
    } steps[] = {{{299, 216}, {449, 779}, 4}, {{390, 202}, {317, 772}, 7}, {{486, 176}, {398, 610}, 8}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.colour);
        EXPECT_EQ(layer->board().hintColour(), step.colour) << "the hint shows the step's piece";
        // Three steps of 3000 ms give the nine seconds expected as best time; the frames run in
        // between add nothing to it.
        PUB_AdvanceTestClock(3000);
        driver.advance(1.f);  // the timer shows the new time
        driver.drag(step.from, step.to, 6, 1);
        driver.advance(0.3f);
        EXPECT_TRUE(layer->board().isColourInPlace(step.colour)) << "the finger's path drops the piece in place";
        // Once in place, a piece has as many sprites on the board as it had in the tray.
        EXPECT_EQ(layer->fullSprites(step.colour).size(), layer->traySprites(step.colour).size());
    }
    driver.advance(1.f);
    CommonPopupQorvex* over = CommonPopupQorvex::topmost(scene, "gameOverLayer");
    ASSERT_NE(over, nullptr) << "the end-of-pass pop-up";
    // The default is the opposite of the expected value, so the check fails unless the key was
    // really written.
    EXPECT_FALSE(store()->getBoolForKey(qorvex::kGameGuide, true));
    EXPECT_EQ(store()->getIntegerForKey("now_challenge_pass_0", 0), 1) << "the next pass is open";
    EXPECT_EQ(store()->getIntegerForKey("qorvex_min_pass_time_1_1", 0), 9) << "nine seconds on the tick";
    EXPECT_TRUE(store()->getBoolForKey(qorvex::kHasPopup, false));

    // Play again, slower: the better time stays.
    engine::Node* again = engine::ui::Helper::seekWidgetByTag(over->panel(), QorvexGameLayer::kPlayAgainTag);
    ASSERT_NE(again, nullptr);
    driver.tap(centreOf(again));
    driver.step(2);
    EXPECT_EQ(CommonPopupQorvex::topmost(scene), nullptr);
    EXPECT_FALSE(store()->getBoolForKey(qorvex::kHasPopup, true));
    EXPECT_FALSE(layer->board().guideOn()) << "the guide does not come back";
    // This round takes 3 x 10 = 30 seconds, slower than the stored 9. The guide is off now, so the
    // drags are computed from the board.
    for (int colour : {4, 7, 8}) {
        PUB_AdvanceTestClock(10000);
        driver.advance(1.f);
        dragHome(colour);
    }
    driver.advance(1.f);
    EXPECT_NE(CommonPopupQorvex::topmost(scene, "gameOverLayer"), nullptr);
    EXPECT_EQ(store()->getIntegerForKey("qorvex_min_pass_time_1_1", 0), 9) << "only a smaller time replaces the best";
}

TEST_F(HexcoverScreen, ABoxAwardAndAVideoAwardOpenTogetherBothPay) {
    open(0, 1);
    // Set after opening the pass, so the count starts at 0 whatever the opening stored. The
    // payments can then be told apart: 1 after the offer, 3 after the box.
    store()->setIntegerForKey(qorvex::kHintTimes, 0);
    CommonPopupQorvex* box = CommonPopupQorvex::createHintAward(
        2, true, [](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            // The callback is called for the other touch phases too, and paying on the end alone
            // makes one tap pay once.
            if (type != engine::ui::Widget::TouchEventType::ENDED) return;
            // Climbs from the tapped button to the pop-up that holds it. Asking for the topmost
            // pop-up instead could pick a different one when two are open.
            for (auto* up = dynamic_cast<engine::Node*>(sender); up; up = up->getParent())
                if (auto* popup = dynamic_cast<CommonPopupQorvex*>(up)) {
                    popup->collectAward();
                    popup->close();
                    // Leaves the loop at once, so no parent is read from a node after its pop-up
                    // has closed.
                    return;
                }
        });
    ASSERT_NE(box, nullptr);
    scene->addChild(box, 20);
    // Stands for a finished video, which puts a one-hint offer over the box.
    watchVideoCallback(0);
    driver.step(2);
    CommonPopupQorvex* offer = CommonPopupQorvex::topmost(scene, CommonPopupQorvex::kAwardName);
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer, box) << "the video offer lies over the box";
    EXPECT_EQ(offer->award(), 1);
    tapButton(offer, "Button_left");
    EXPECT_EQ(store()->getIntegerForKey(qorvex::kHintTimes, 0), 1);
    EXPECT_EQ(CommonPopupQorvex::topmost(scene, CommonPopupQorvex::kAwardName), box) << "the offer removed itself only";
    // The flag covers all open pop-ups together, so closing one of two must leave it true; it
    // falls with the last one.
    EXPECT_TRUE(store()->getBoolForKey(qorvex::kHasPopup, false)) << "the box is still open";
    tapButton(box, "Button_left");
    EXPECT_EQ(store()->getIntegerForKey(qorvex::kHintTimes, 0), 3) << "the box paid its own two hints";
    EXPECT_FALSE(store()->getBoolForKey(qorvex::kHasPopup, true));
}

TEST_F(HexcoverScreen, BackKeyClosesTheTopmostPopupFirst) {
    open(0, 1);
    driver.pressBack();
    ASSERT_NE(CommonPopupQorvex::topmost(scene, "returnLayer"), nullptr) << "the back key asks whether to leave";
    // The award is opened on top of the return pop-up, making a stack of two. Each press of the
    // back key must then take away one, from the top down.
    watchVideoCallback(0);
    driver.step(2);
    ASSERT_NE(CommonPopupQorvex::topmost(scene, CommonPopupQorvex::kAwardName), nullptr);
    driver.pressBack();
    EXPECT_EQ(CommonPopupQorvex::topmost(scene, CommonPopupQorvex::kAwardName), nullptr);
    EXPECT_NE(CommonPopupQorvex::topmost(scene, "returnLayer"), nullptr) << "the return pop-up stays under it";
    EXPECT_TRUE(store()->getBoolForKey(qorvex::kHasPopup, false));
    driver.pressBack();
    EXPECT_EQ(CommonPopupQorvex::topmost(scene), nullptr);
    EXPECT_FALSE(store()->getBoolForKey(qorvex::kHasPopup, true));
}

TEST_F(HexcoverScreen, EveryThirdReturnOrRestartShowsAnInterstitialAndTheBackgroundPauses) {
    open(0, 1);
    store()->setIntegerForKey(qorvex::kStitial, 0);
    // The counter runs 1, 2 and back to 0 on the third press, whichever of the two buttons is
    // pressed; the fourth press starts the next round.
    const int expected[] = {1, 2, 0, 1};
    const engine::Vec2 buttons[] = {{114, 1100}, {278, 1100}, {114, 1100}, {278, 1100}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        driver.tap(buttons[k]);
        driver.step(1);
        EXPECT_EQ(store()->getIntegerForKey(qorvex::kStitial, -1), expected[k]);
        CommonPopupQorvex* popup = CommonPopupQorvex::topmost(scene);
        ASSERT_NE(popup, nullptr);
        // Even presses hit the return button at x 114 and odd ones the restart button at x 278, so
        // the pop-up's name alternates with k.
        EXPECT_EQ(popup->getName(), k % 2 ? "resetLayer" : "returnLayer");
        tapButton(popup, "Button_continue");
        EXPECT_EQ(CommonPopupQorvex::topmost(scene), nullptr);
    }
    // These 65 seconds and one for each of the four resumes make the 69 expected below.
    PUB_AdvanceTestClock(65000);
    driver.advance(1.f);
    scene->EnterBackGround();
    CommonPopupQorvex* pause = CommonPopupQorvex::topmost(scene, "returnLayer");
    ASSERT_NE(pause, nullptr) << "the pause pop-up";
    // Each resume of the timer counts the second it was stopped in: four resumes above.
    EXPECT_EQ(layer->elapsedSeconds(), 69);
    // Half a minute passes behind the pause pop-up. Coming back to the foreground must not resume
    // the timer, since the pop-up is still open.
    PUB_AdvanceTestClock(30000);
    driver.advance(2.f);
    scene->EnterForeGround();
    EXPECT_NE(CommonPopupQorvex::topmost(scene, "returnLayer"), nullptr) << "still open after coming back";
    EXPECT_EQ(layer->elapsedSeconds(), 69) << "the time stands while paused";
}

TEST_F(HexcoverScreen, BordersGoOnlyOnSidesWithoutATileBeside) {
    // (5, 2) and (5, 4) to fill, a barrier at (6, 3), a tile that is not part of the board at (4, 1).
    const QorvexMapData data = hexcover_test::mapOf({{5, 2, 2}, {5, 4, 2}, {6, 3, 1}, {4, 1, 0}}, {{2, 2, 2}, {2, 4, 2}});
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "borders.tmx";
    // The map takes the way through a real file because the scene is created from a path.
    engine::FileUtils::getInstance()->writeStringToFile(hexcover_test::tmxText(data.width, data.height, data.types), path);
    scene = QorvexGameScene::createSceneWithTmx(path);
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    layer = scene->gameLayer();
    // Neighbours above and below are two rows apart, and the diagonal ones are one column and one
    // row away. For (5, 2) the cell (5, 4) is above, the barrier (6, 3) upper right and (4, 1)
    // lower left, so sides 0, 1 and 4 drop out and 2, 3 and 5 remain. The tile at (4, 1) takes a
    // side from its neighbour yet gets no border itself.
    struct Case {
        const char* fault;
        int column, row;
        std::vector<int> sides;  // 0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower left, 5 upper left
    } cases[] = {
        {"a border between two cells to fill, or beside a barrier or a tile off the board", 5, 2, {2, 3, 5}},
        {"the upper cell lacks a border where nothing is beside it", 5, 4, {0, 1, 4, 5}},
        {"a barrier is not bordered like a cell", 6, 3, {0, 1, 2, 3}},
        {"a tile that is not part of the board is bordered", 4, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(layer->bordersOf(c.column, c.row), c.sides);
    }
}

TEST_F(HexcoverScreen, AMapThatDoesNotLoadLeavesAnEmptyBoardThatTakesNoPiece) {
    // A missing map still yields a scene, so the failure shows only as a board without pieces.
    scene = QorvexGameScene::createSceneWithTmx("levelsLayer/pass/missing.tmx");
    ASSERT_NE(scene, nullptr);
    driver.runScene(scene);
    driver.advance(1.f);
    driver.drag(engine::Vec2(360, 300), engine::Vec2(360, 800));
    EXPECT_TRUE(scene->gameLayer()->board().pieceColours().empty());
    // Having no piece left to place must not count as a win.
    EXPECT_FALSE(scene->gameLayer()->board().finished());
}

}  // namespace

namespace {

TEST_F(HexcoverScreen, OutOfRangeStoredLevelAndPassOpenAPlayableBoard) {
    // Valid levels are 0 to 3 and valid passes here 0 to 59, and a stored value outside them is
    // moved to the nearest end. The largest int is included because adding 1 to it for a file name
    // would overflow, so the limit has to be applied first.
    const struct {
        const char* what;
        int level, pass, playedLevel, playedPass;
    } cases[] = {
        {"a level past the last", 4, 0, 3, 0},
        {"a level far past the last", 2147483647, 2, 3, 2},
        {"a pass below the first", 0, -1, 0, 0},
        {"a pass past the level's sixty", 1, 60, 1, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store()->setIntegerForKey(qorvex::kChooseLevel, c.level);
        store()->setIntegerForKey(qorvex::kChoosePass, c.pass);
        // As the host and the chooser open it: from the stored choice.
        scene = dynamic_cast<QorvexGameScene*>(ns_common::CreateRegisteredScene("QorvexGameScene"));
        ASSERT_NE(scene, nullptr);
        driver.runScene(scene);
        layer = scene->gameLayer();
        driver.advance(1.5f);
        EXPECT_EQ(layer->level(), c.playedLevel);
        EXPECT_EQ(layer->pass(), c.playedPass);
        // Counting cells that belong to a piece tells a loaded map from the empty board that a
        // missing file leaves, which would also open without an error.
        int cells = 0;
        for (int column = 0; column < QorvexBoard::kMapColumns; ++column)
            for (int row = 0; row < QorvexBoard::kMapRows; ++row)
                if (layer->board().solutionValue(column, row) >= QorvexBoard::kFirstColour) ++cells;
        EXPECT_GT(cells, 0) << "the board has cells to cover";
        EXPECT_FALSE(layer->board().isGameOver());
    }
}

}  // namespace
