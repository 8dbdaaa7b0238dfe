// The falling colour-squares game on screen: drops refused while a row lands, held side buttons,
// the control layouts, the pause layer and the back key, and the gold at the end.
#include <gtest/gtest.h>

#include "blocks/block_dialog_support.h"
#include "blocks/blocks_tempdir.h"
#include "blocks/common/CFreeOver.h"
#include "blocks/common/TetrisConfig.h"
#include "blocks/fallsquares/CFallSquareLayer.h"
#include "blocks/fallsquares/CFallSquareScene.h"
#include "blocks/tetromino/CTetrisPause.h"
#include "common/PUB_Random.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"

namespace {

// Controls are looked up by image path with a number in front; the second down button has the same
// path with 1_.
const std::string kDown0 = "0_TetrisGame/CTGdown.png";

// Opens the real screen under a test driver and plays it by touches and keys. SetUp fixes the seed
// and the stored settings, and a test then calls open before it uses the layer. The temporary
// directory is declared before the driver, so it outlives it.
class FallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        blocks_test::useBlockResources();
        engine::UserDefault::getInstance()->setBoolForKey("colormodeguide", false);
        // The layout test ends with PLAY_BOTTOM set, so each test starts by choosing the mode
        // again.
        TetrisConfig::instance()->setPlayMode(TetrisConfig::PLAY_BOTH);
        PUB_SeedRandom(5);
    }
    // Can be called again in one test; scene and layer then point to the newest screen. The one
    // step lets a frame run before the first touch.
    void open() {
        scene = CFallSquareScene::create();
        driver.runScene(scene);
        layer = scene->getLayer();
        driver.step();
    }
    engine::Vec2 at(const std::string& name) { return blocks_test::worldCentre(layer->getControl(name)); }
    // The colours of the row in the player's hands, from column 0 to 5; turning the row changes
    // their order.
    std::vector<int> rowColours() {
        std::vector<int> out;
        for (int c = 0; c < 6; ++c) out.push_back(layer->getWell().current(c).colour);
        return out;
    }
    // Counts the filled cells of the well, so one landed row adds six.
    int squaresIn() {
        int n = 0;
        for (int r = 0; r < FallWell::ROWS; ++r)
            for (int c = 0; c < 6; ++c) n += !layer->getWell().cell(r, c).empty();
        return n;
    }

    blocks_test::BlocksTempDir dir;
    engine::testing::TestDriver driver;
    // Null until open runs.
    CFallSquareScene* scene = nullptr;
    CFallSquareLayer* layer = nullptr;
};

TEST_F(FallScreen, aDownReleaseWhileTheRowLandsDoesNothing) {
    open();
    driver.tap(at(kDown0));
    EXPECT_EQ(squaresIn(), 6);
    // Makes sure the second tap really falls inside the landing cycle; without this the unchanged
    // count would prove nothing.
    ASSERT_TRUE(layer->getWell().hasPending()) << "the landing cycle runs";
    driver.tap(at(kDown0));
    EXPECT_EQ(squaresIn(), 6) << "no second drop during the cycle";
    // Two seconds are enough for the cycle to end, and the tap that was refused must not have been
    // kept for later.
    driver.advance(2.0f);
    EXPECT_FALSE(layer->getWell().hasPending());
    driver.tap(at(kDown0));
    EXPECT_TRUE(layer->getWell().hasPending()) << "the next drop is taken once the cycle ended";
}

TEST_F(FallScreen, aHeldSideButtonTurnsEveryNineFramesAndOnceMoreOnRelease) {
    open();
    const std::vector<int> start = rowColours();
    // The row wraps around: after one turn column 0 shows start[5] and column 1 shows start[0].
    // Adding 6 before the subtraction keeps the index from going negative.
    auto turnedRight = [&](int times) {
        std::vector<int> out;
        for (int c = 0; c < 6; ++c) out.push_back(start[(c + 6 - times % 6) % 6]);
        return out;
    };
    const engine::Vec2 right = at("TetrisGame/CTGright.png");
    ASSERT_TRUE(driver.touchDown(right));
    // Stops one frame short of the first turn, so the next single step shows the exact frame on
    // which it happens.
    driver.step(CFallSquareLayer::HOLD_FRAMES - 1);
    EXPECT_EQ(rowColours(), start) << "not before nine frames";
    driver.step(1);
    EXPECT_EQ(rowColours(), turnedRight(1));
    driver.step(CFallSquareLayer::HOLD_FRAMES);
    EXPECT_EQ(rowColours(), turnedRight(2));
    // Two turns came from holding and the release adds a third, so even a short press turns the
    // row once.
    driver.touchUp(right);
    EXPECT_EQ(rowColours(), turnedRight(3)) << "the release turns once more";
}

TEST_F(FallScreen, theStoredLayoutPlacesTheButtons) {
    struct Case {
        int mode;
        float downX, downY;
        bool secondDown;
    };
    const Case cases[] = {{TetrisConfig::PLAY_LEFT, 60, 510, false},
                          {TetrisConfig::PLAY_RIGHT, 660, 510, false},
                          {TetrisConfig::PLAY_BOTTOM, 660, 255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before open, so that the screen is built with this layout; every case gets a new
        // screen.
        TetrisConfig::instance()->setPlayMode(c.mode);
        open();
        engine::ui::Button* down = layer->getControl(kDown0);
        EXPECT_FLOAT_EQ(down->getPositionX(), c.downX);
        EXPECT_FLOAT_EQ(down->getPositionY(), c.downY);
        // The second down button exists in all three layouts and is only shown or hidden, so the
        // lookup works in each case.
        EXPECT_EQ(layer->getControl("1_TetrisGame/CTGdown.png")->isVisible(), c.secondDown);
    }
}

TEST_F(FallScreen, theBackKeyClosesThePauseLayerAndResumesThenLeavesForTheMenu) {
    open();
    driver.tap(blocks_test::worldCentre(layer->getChildByName("main/ico_stop.png")));
    ASSERT_NE(scene->getChildByName("CTetrisPause"), nullptr);
    EXPECT_TRUE(layer->isPaused());
    // The same key has two meanings: with the pause layer open it closes that layer and play goes
    // on, and without it the screen is left.
    driver.pressBack();
    EXPECT_EQ(scene->getChildByName("CTetrisPause"), nullptr);
    EXPECT_FALSE(layer->isPaused());
    driver.pressBack();
    // Lets the change of scene take place. The running scene is then asked from the Director, as
    // scene and layer belong to the screen that was left.
    driver.step(2);
    EXPECT_NE(dynamic_cast<CStartScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(FallScreen, theEndPaysAGoldPerThousandPoints) {
    open();
    auto* purse = ns_common::MyUserHelper::getInstance();
    const int before = purse->getTotalUserGold();
    while (layer->getWell().getScore() + 15 < 1000) layer->getWell().AddScore(3);
    // The loop above stops once 15 more points would reach 1000, so the score is at least 985.
    // Together with this check it lies between 985 and 999, just under the first paid thousand.
    ASSERT_LT(layer->getWell().getScore(), 1000);
    layer->GameOver();
    // The dialog is found by name in the scene, where GameOver has put it; the cast gives null if
    // it is missing or of another type.
    CFreeOver* over = dynamic_cast<CFreeOver*>(scene->getChildByName("CFreeOver"));
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getGold(), 0) << "under a thousand points pay nothing";
    EXPECT_EQ(purse->getTotalUserGold(), before);
    // A missing key would read as 0 and fail, since the score is at least 985.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("FallSquareBestScore", 0),
              layer->getWell().getScore());
}

}  // namespace
