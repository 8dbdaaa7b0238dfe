/*
 * Plays the tetromino screens through taps, the back key and stepped frames: layout page, game,
 * pause, continue offer and game over. Each test first sets the stored layout and, where needed, a
 * save file, then opens the scene, because those settings decide which page appears first. Nodes
 * are looked up by name or tag and tapped at their place on the screen, and the results are read
 * from the well, the node tree and the stored settings. A game left in one scene reaches the next
 * one through its save file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "blocks/common/TetrisConfig.h"
#include "blocks/tetromino/CTetrisGame.h"
#include "blocks/tetromino/CTetrisGameScene.h"
#include "blocks/tetromino/CTetrisOperSelectLayer.h"
#include "blocks/tetromino/CTetrisOver.h"
#include "blocks/tetromino/CTetrisPause.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/CheckBox.h"
#include "shell/MyUserHelper.h"
#include "tetris_support.h"

using tetris_test::recordOf;

namespace {

// The environment variable wins; otherwise the path of this source file is cut at its last
// "/tests/", so "/src/tests/blocks/x.cpp" gives "/src/res".
std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

// Searches depth first and returns the first match below root, never root itself. A null root
// gives null, so the result of driver.find can be passed in unchecked.
engine::Node* findTag(engine::Node* root, int tag) {
    if (!root) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* found = findTag(child, tag)) return found;
    }
    return nullptr;
}

class TetrisScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(resRoot());
        // As the app orders them for an English system.
        engine::FileUtils::getInstance()->setSearchPaths({"free_skin1/pub", "free_skin1/en", "star_skins/pub", "star_skins/en"});
    }

    // Marks the layout as already chosen, so that open() goes past the layout page straight to the
    // game. It has to be called before open().
    void chosenLayout(int layout) {
        engine::UserDefault::getInstance()->setIntegerForKey(CTetrisOperSelectLayer::SELECTED_KEY, 1);
        TetrisConfig::instance()->setPlayMode(layout);
    }
    CTetrisGameScene* open() {
        CTetrisGameScene* scene = CTetrisGameScene::create();
        driver.runScene(scene);
        driver.step(1);
        return scene;
    }
    // Looks the game up afresh on each call, since scenes are replaced during a test; null while
    // no game is on screen.
    CTetrisGame* game() { return dynamic_cast<CTetrisGame*>(driver.find("CTetrisGame")); }
    // Taps the widget of that tag below the named node at its place on the screen.
    bool tapTag(const std::string& under, int tag) {
        engine::Node* node = findTag(driver.find(under), tag);
        if (!node) return false;
        // A node's position is relative to its parent, so the parent has to do the conversion to
        // screen coordinates.
        driver.tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        driver.step(1);
        return true;
    }
    void writeSave(const TetrisSaveRecord& record) { TetrisSaveFile("CTetrisGame.dat").save(record); }

    engine::testing::TestDriver driver;
};

}  // namespace

TEST_F(TetrisScreen, theFirstStartShowsOnlyTheLayoutPageAndTheChoiceStartsTheGameWithThatLayout) {
    // Starts from a layout other than the one tapped below, so the 1 read afterwards can only come
    // from the tap.
    TetrisConfig::instance()->setPlayMode(2);
    CTetrisGameScene* scene = open();
    EXPECT_EQ(game(), nullptr);
    scene->EnterBackGround();
    EXPECT_EQ(driver.find("CTetrisPause"), nullptr) << "nothing to pause behind the layout page";

    driver.tap({540, 360});  // right hand
    driver.step(1);
    ASSERT_NE(game(), nullptr);
    // The choice has to reach both the running game and the stored setting. The selected flag
    // checked after them is the one chosenLayout sets to get past this page.
    EXPECT_EQ(game()->getPlayModeInUse(), 1);
    EXPECT_EQ(TetrisConfig::instance()->getPlayMode(), 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(CTetrisOperSelectLayer::SELECTED_KEY, 0), 1);
    EXPECT_EQ(game()->getWell().getState(), TetrisWell::STATE_RUNNING);
}

TEST_F(TetrisScreen, thePauseButtonPlaysTheMoveSoundAndTheBackgroundAddsNoSecondPauseLayer) {
    chosenLayout(2);
    CTetrisGameScene* scene = open();
    ASSERT_NE(game(), nullptr);
    // The result is dropped on purpose: sounds played while the scene opened must not count as the
    // button's sound.
    engine::testing::TestDriver::audioCalls();
    ASSERT_TRUE(tapTag("CTetrisGame", CTetrisGame::BTN_PAUSE));
    EXPECT_EQ(game()->getWell().getState(), TetrisWell::STATE_PAUSED);
    bool moveSound = false;
    for (const std::string& call : engine::testing::TestDriver::audioCalls())
        moveSound = moveSound || call.find("s_move.wav") != std::string::npos;
    EXPECT_TRUE(moveSound);
    scene->EnterBackGround();
    // Counts the scene's direct children by name, because driver.find would return a layer whether
    // there is one or two.
    int pauses = 0;
    for (engine::Node* child : scene->getChildren()) pauses += child->getName() == "CTetrisPause";
    EXPECT_EQ(pauses, 1);

    driver.pressBack();
    driver.step(1);
    EXPECT_EQ(driver.find("CTetrisPause"), nullptr);
    EXPECT_EQ(game()->getWell().getState(), TetrisWell::STATE_RUNNING) << "back on the pause layer continues";
}

TEST_F(TetrisScreen, aGameLeftWithTheBackKeyIsOfferedForContinuingAndContinuesWhereItWas) {
    chosenLayout(0);
    open();
    ASSERT_NE(game(), nullptr);
    // Read before leaving, as the game node is gone after the back key.
    const int x = game()->getWell().getX();
    driver.pressBack();
    driver.step(2);
    EXPECT_EQ(driver.find("CTetrisGame"), nullptr) << "the back key during play leaves the game";

    open();
    ASSERT_NE(driver.find("CTetrisChoose"), nullptr);
    // The saved game is already loaded behind the offer but stands still until the player taps
    // continue, here the widget with tag 0.
    EXPECT_EQ(game()->getWell().getState(), TetrisWell::STATE_PAUSED);
    EXPECT_EQ(game()->getWell().getX(), x);
    ASSERT_TRUE(tapTag("CTetrisChoose", 0));
    EXPECT_EQ(driver.find("CTetrisChoose"), nullptr);
    EXPECT_EQ(game()->getWell().getState(), TetrisWell::STATE_RUNNING);
}

TEST_F(TetrisScreen, aGameOverWithScore250PaysTwoGoldAndTheNextStartOffersNoContinue) {
    chosenLayout(2);
    // A stack up to row 17 under the entry place, with the last piece standing on it.
    writeSave(recordOf(std::vector<std::string>(18, "1.1.1.1.1."), 4, 18, {"44", "44"}, 5, 250, 1));
    open();
    ASSERT_TRUE(tapTag("CTetrisChoose", 0));
    // The purse is compared by difference, so gold it already holds does not matter.
    const int gold = ns_common::MyUserHelper::getInstance()->getTotalUserGold();
    ASSERT_TRUE(driver.stepUntil([&] { return driver.find("CTetrisOver") != nullptr; }, 200));
    EXPECT_TRUE(game()->getWell().isGameOver());
    EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), gold + 2);
    auto* over = driver.find("CTetrisOver");
    bool shownTwo = false;
    // The lambda calls itself for the children and therefore needs a named std::function; the
    // label may sit at any depth in the layer.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(n)) shownTwo = shownTwo || label->getString() == "2";
        for (engine::Node* c : n->getChildren()) walk(c);
    };
    walk(over);
    EXPECT_TRUE(shownTwo) << "the gold label";
    EXPECT_FALSE(game()->HasSaveGame());

    driver.runScene(CTetrisGameScene::create());
    driver.step(1);
    EXPECT_EQ(driver.find("CTetrisChoose"), nullptr);
    EXPECT_EQ(game()->getWell().getState(), TetrisWell::STATE_RUNNING) << "a new game instead";
}

TEST_F(TetrisScreen, anyPauseButtonStoresTheLayoutAndTheTickedBoxStaysTicked) {
    // In the first case layout 2 is stored, so the box for both hands starts ticked; tapping the
    // left box and continuing stores 0. In the last case flag 0 hides the bottom box: although 3
    // is stored, the box for both hands is ticked instead, and continuing without a tap must leave
    // the 3 alone.
    struct Case {
        const char* what;
        int stored;
        int flag;
        int tapBox;        // 0 for none
        int wantTicked;    // box tag shown ticked before any tap
        int wantStored;    // layout after continue
        bool bottomShown;
    } cases[] = {
        {"tick the left hand", 2, 1, CTetrisPause::BOX_LEFT, CTetrisPause::BOX_BOTH, 0, true},
        {"tap the ticked box again", 1, 1, CTetrisPause::BOX_RIGHT, CTetrisPause::BOX_RIGHT, 1, true},
        {"bottom layout without the bottom box", 3, 0, 0, CTetrisPause::BOX_BOTH, 3, false},
    };
    for (const Case& c : cases) {
        TetrisConfig::instance()->setPlayMode(c.stored);
        // Each case gets a scene of its own, so lookups by name cannot find the previous case's
        // layer.
        engine::Scene* scene = engine::Scene::create();
        driver.runScene(scene);
        CTetrisPause* pause = CTetrisPause::create(2, c.flag);
        ASSERT_NE(pause, nullptr);
        scene->addChild(pause);
        driver.step(1);
        // Goes through all four boxes, so exactly one may be ticked, and a hidden bottom box must
        // be unticked as well.
        for (int tag : {CTetrisPause::BOX_LEFT, CTetrisPause::BOX_RIGHT, CTetrisPause::BOX_BOTH, CTetrisPause::BOX_BOTTOM}) {
            auto* box = dynamic_cast<engine::ui::CheckBox*>(findTag(pause, tag));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isSelected(), tag == c.wantTicked) << c.what << " box " << tag;
            if (tag == CTetrisPause::BOX_BOTTOM) {
                EXPECT_EQ(box->isVisible(), c.bottomShown) << c.what;
            }
        }
        if (c.tapBox) {
            ASSERT_TRUE(tapTag("CTetrisPause", c.tapBox));
            // Tapping a box that is already ticked must not untick it, or no layout would be
            // selected. The tap alone changes only the boxes; the setting is written on continue.
            EXPECT_TRUE(dynamic_cast<engine::ui::CheckBox*>(findTag(pause, c.tapBox))->isSelected()) << c.what;
            EXPECT_EQ(TetrisConfig::instance()->getPlayMode(), c.stored) << c.what << ": nothing stored yet";
        }
        // The tap closes the layer, so the pause pointer is not used after this; the stored layout
        // is read from the configuration.
        ASSERT_TRUE(tapTag("CTetrisPause", CTetrisPause::BTN_CONTINUE));
        EXPECT_EQ(driver.find("CTetrisPause"), nullptr) << c.what << ": continue without a receiver still closes";
        EXPECT_EQ(TetrisConfig::instance()->getPlayMode(), c.wantStored) << c.what;
    }
}
