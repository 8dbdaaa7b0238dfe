/*
 * Runs the capsule scene under a TestDriver and checks how play, stored settings and the layers
 * over the game affect each other. The fixture marks the help pages and the layout page as already
 * done, so that play is not held up; the first-start test takes this back. A test stores its
 * hurdle before open, then startPlay steps frames until the bottle runs. Leaving is done by
 * running an empty scene, after which a new open has only the stored data to go on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "blocks/capsule/CMarioLayer.h"
#include "blocks/capsule/CMarioScene.h"
#include "blocks/tetromino/CTetrisOperSelectLayer.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "shell/MyUserHelper.h"
#include "capsule_support.h"

namespace {

// Without the environment variable the folder is derived from this source's own path, cut at its
// last "/tests/": /a/tests/blocks/x.cpp gives /a/res.
std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

class CapsuleScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(resRoot());
        // As the app orders them for an English system.
        engine::FileUtils::getInstance()->setSearchPaths({"free_skin1/pub", "free_skin1/en", "star_skins/pub", "star_skins/en"});
        engine::UserDefault* s = engine::UserDefault::getInstance();
        // With these two values stored, neither the help pages nor the layout page opens and
        // blocks the bottle.
        s->setBoolForKey(CMarioLayer::GUIDE_KEY, true);
        s->setIntegerForKey(CTetrisOperSelectLayer::SELECTED_KEY, 1);
    }
    CMarioScene* open() {
        CMarioScene* scene = CMarioScene::create();
        driver.runScene(scene);
        driver.step(1);
        return scene;
    }
    // Looks the layer up by name on every call, because tests replace the scene and a kept pointer
    // would go stale. The result is null when no such layer is there.
    CMarioLayer* layer() { return dynamic_cast<CMarioLayer*>(driver.find("MarioLayerName")); }
    // Past the hurdle banner, with the first capsule falling.
    void startPlay() { ASSERT_TRUE(driver.stepUntil([&] { return layer()->getBottle().isRunning(); }, 400)); }

    engine::testing::TestDriver driver;
};

}  // namespace

TEST_F(CapsuleScreen, aStoredHurdleOutsideOneToNineteenPlaysHurdleOne) {
    for (int stored : {0, -3, 20, 500}) {
        engine::UserDefault::getInstance()->setIntegerForKey(CMarioLayer::HURDLE_KEY, stored);
        open();
        startPlay();
        EXPECT_EQ(layer()->getBottle().getHurdle(), 1) << stored;
        EXPECT_EQ(layer()->getBottle().virusCount(), 3) << stored;
        // Takes the capsule scene away before the next value is stored, so every value meets a
        // newly created layer.
        driver.runScene(engine::Scene::create());
    }
}

TEST_F(CapsuleScreen, aGameLeftAndRestartedContinuesWithTheSameBottleAndTheCapsuleAboveIt) {
    engine::UserDefault::getInstance()->setIntegerForKey(CMarioLayer::HURDLE_KEY, 4);
    open();
    startPlay();
    // Two capsules down, then leave while the third stands at the entry.
    int entered = 0;
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            const MarioBottle::Piece* f = layer()->getBottle().getFalling();
            // The capsule stays at the entry for many frames, so the stock tells one capsule from
            // the next. With 20 at the start, the second capsule is counted at stock 19 and the
            // third at 18, which means two have landed.
            if (f && f->row == MarioBottle::ENTRY_ROW && layer()->getBottle().getStock() < 20 - entered) ++entered;
            return entered >= 2 && f && f->row == MarioBottle::ENTRY_ROW;
        },
        4000));
    // The bottle belongs to the layer, so its rows and stock are copied before the scene is
    // replaced.
    const std::vector<std::string> bottle = capsule_test::rowsOf(layer()->getBottle(), 20);
    const int stock = layer()->getBottle().getStock();
    driver.runScene(engine::Scene::create());

    open();
    ASSERT_NE(layer(), nullptr);
    // This is compared after the single frame that open steps, without startPlay, so no capsule
    // has had time to land and change the rows.
    EXPECT_EQ(capsule_test::rowsOf(layer()->getBottle(), 20), bottle);
    EXPECT_EQ(layer()->getBottle().getStock(), stock);
    ASSERT_NE(layer()->getBottle().getFalling(), nullptr);
    EXPECT_EQ(layer()->getBottle().getFalling()->row, MarioBottle::ENTRY_ROW) << "still above the bottle";
    EXPECT_TRUE(layer()->getBottle().isRunning());
}

TEST_F(CapsuleScreen, aReplayDuringTheUsedUpShowIsNotEndedByTheDelayedGameOver) {
    engine::UserDefault::getInstance()->setIntegerForKey(CMarioLayer::HURDLE_KEY, 1);
    open();
    startPlay();
    // An empty stock makes the machine stop within the next two frames, which starts the used-up
    // show and its delayed game over.
    layer()->getBottle().setStock(0);
    driver.step(2);
    ASSERT_FALSE(layer()->getBottle().isRunning()) << "the used-up show runs";
    int code = 1;
    layer()->playGameCallBack(nullptr, &code);
    // The wait has to outlast that delay, otherwise the missing game-over layer would prove
    // nothing.
    driver.advance(2.5f);
    EXPECT_EQ(driver.find("CTetrisOver"), nullptr) << "the game over of the used-up show was cancelled";
    EXPECT_TRUE(layer()->getBottle().isRunning()) << "the replay plays";
    EXPECT_EQ(layer()->getBottle().getStock(), 20);
}

TEST_F(CapsuleScreen, theBackgroundPausesAndTheBackKeyContinuesOrLeaves) {
    engine::UserDefault::getInstance()->setIntegerForKey(CMarioLayer::HURDLE_KEY, 1);
    CMarioScene* scene = open();
    startPlay();
    scene->EnterBackGround();
    ASSERT_NE(driver.find("CTetrisPause"), nullptr);
    EXPECT_TRUE(layer()->getBottle().isBlocked());
    // Going to the background again while the pause layer is open must not stack a second one. The
    // scene's children are counted because find hands back just one match.
    scene->EnterBackGround();
    int pauses = 0;
    for (engine::Node* child : scene->getChildren()) pauses += child->getName() == "CTetrisPause";
    EXPECT_EQ(pauses, 1);
    driver.pressBack();
    driver.step(1);
    EXPECT_EQ(driver.find("CTetrisPause"), nullptr);
    EXPECT_FALSE(layer()->getBottle().isBlocked());
    // The same key now has another effect: with the pause layer gone, it leaves the game.
    driver.pressBack();
    driver.step(2);
    EXPECT_EQ(driver.find("MarioLayerName"), nullptr) << "the back key with no layer open leaves";
}

TEST_F(CapsuleScreen, theFirstStartShowsTheHelpPagesThenTheLayoutPageAndPlayWaitsForBoth) {
    engine::UserDefault* s = engine::UserDefault::getInstance();
    // Undoes the two settings from SetUp before the scene is opened, so that it behaves as on a
    // first start.
    s->setBoolForKey(CMarioLayer::GUIDE_KEY, false);
    s->setIntegerForKey(CTetrisOperSelectLayer::SELECTED_KEY, 0);
    engine::UserDefault::getInstance()->setIntegerForKey(CMarioLayer::HURDLE_KEY, 1);
    open();
    ASSERT_NE(driver.find("MarioGuideName"), nullptr);
    EXPECT_TRUE(layer()->getBottle().isBlocked());
    // Stands for the end of the help pages. It stores the guide flag but leaves the bottle
    // blocked, since the layout page still has to be answered.
    layer()->GuideCallback();
    driver.step(1);
    EXPECT_TRUE(s->getBoolForKey(CMarioLayer::GUIDE_KEY, false));
    EXPECT_TRUE(layer()->getBottle().isBlocked()) << "the layout page comes next";
    driver.tap({180, 360});  // left hand
    driver.step(1);
    EXPECT_FALSE(layer()->getBottle().isBlocked());
    EXPECT_EQ(s->getIntegerForKey(CTetrisOperSelectLayer::SELECTED_KEY, 0), 1);
    EXPECT_EQ(layer()->getButtonPosition(MarioBottle::BTN_ROTATE).y, 250.f) << "the left-hand column";
}

TEST_F(CapsuleScreen, aGameOverWithScore1234PaysAndShowsTwelveGold) {
    engine::UserDefault::getInstance()->setIntegerForKey(CMarioLayer::HURDLE_KEY, 1);
    open();
    startPlay();
    layer()->AddScore(1234, {360, 640});
    // The total is read before GameOver so that only the difference counts. A score of 1234 pays
    // one gold per full hundred, 12, and the remaining 34 points pay nothing.
    const int gold = ns_common::MyUserHelper::getInstance()->getTotalUserGold();
    layer()->GameOver();
    driver.step(1);
    EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), gold + 12);
    ASSERT_NE(driver.find("CTetrisOver"), nullptr);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(CMarioLayer::HURDLE_KEY, 0), 1);
    // The default of -1 differs from the expected 0, so a score that was never stored would fail
    // here.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(CMarioLayer::SCORE_KEY, -1), 0);
}
