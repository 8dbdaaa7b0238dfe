// The rate-to-unlock dialog: built from its layout or, without one, from its three pictures;
// modal; its buttons close it, the confirm button on its way to the rating page.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "shell/AppDelegate.h"
#include "shell/CCommentUnlockLayer.h"

namespace {

using engine::Vec2;
using engine::testing::TestDriver;

// The driver is a member, so it is ready before the constructor body hands it the scene.
class CommentUnlockLayerTest : public ::testing::Test {
protected:
    CommentUnlockLayerTest() {
        // The search paths are set before any dialog is created, since the tests name the dialog's
        // folder only by a relative name.
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
        scene = engine::Scene::create();
        driver.runScene(scene);
    }

    // The order 5 goes to create, and addChild is called without one, so the dialog has to carry
    // its own order into the scene. A failed create returns null and adds nothing.
    CCommentUnlockLayer* openOn(const char* folder) {
        CCommentUnlockLayer* dialog = CCommentUnlockLayer::create(5, folder);
        if (dialog) scene->addChild(dialog);
        return dialog;
    }
    // A node's position is relative to its parent, while a tap needs world coordinates. The node
    // must have a parent.
    static Vec2 worldOf(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    TestDriver driver;
    engine::Scene* scene = nullptr;
};

TEST_F(CommentUnlockLayerTest, TheLayoutGivesTheTwoButtonsTheirTags) {
    CCommentUnlockLayer* dialog = openOn("comment");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "CCommentUnlockLayer");
    EXPECT_EQ(dialog->getLocalZOrder(), 5);
    // 192 of 255 is about three quarters opaque, so the black layer dims the screen below without
    // hiding it.
    EXPECT_EQ(dialog->getOpacity(), 192);
    EXPECT_EQ(dialog->getColor(), engine::Color3B(0, 0, 0));
    engine::Node* confirm = driver.find("btn_zan");
    engine::Node* close = driver.find("btn_next");
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(confirm->getTag(), CCommentUnlockLayer::TAG_CONFIRM);
    EXPECT_EQ(close->getTag(), CCommentUnlockLayer::TAG_CLOSE);
}

TEST_F(CommentUnlockLayerTest, WithoutTheLayoutThePicturesAreAlignedUnderTheBackground) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The sizes are fixed here because the expected button positions are computed from them.
    cache->setPlaceholderSize("plain/bg.png", engine::Size(400, 300));
    cache->setPlaceholderSize("plain/yes.png", engine::Size(100, 50));
    cache->setPlaceholderSize("plain/no.png", engine::Size(80, 40));
    CCommentUnlockLayer* dialog = openOn("plain");
    ASSERT_NE(dialog, nullptr);
    // The cast gives null both for a missing child and for one that isn't a button, so the
    // assertions below catch either.
    auto* confirm = dynamic_cast<engine::ui::Button*>(dialog->getChildByTag(CCommentUnlockLayer::TAG_CONFIRM));
    auto* close = dynamic_cast<engine::ui::Button*>(dialog->getChildByTag(CCommentUnlockLayer::TAG_CLOSE));
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(close, nullptr);
    // The background's centre is at (360, 640 + 48): 400 x 300, so its bottom edge is at 538.
    EXPECT_EQ(confirm->getPosition(), Vec2(360 + 200 - 50, 538 - 25));
    // The left edge is 360 - 200 = 160, and half the button's width of 80 puts its centre at 200.
    // Its y is 513, the same as the confirm button's: 25 is half of that button's height of 50,
    // not half of this one's 40.
    EXPECT_EQ(close->getPosition(), Vec2(360 - 200 + 40, 538 - 25));
    EXPECT_EQ(confirm->getNormalFile(), "plain/yes.png");
    EXPECT_EQ(close->getLocalZOrder(), 2);
}

TEST_F(CommentUnlockLayerTest, TouchesBesideTheButtonsDoNotReachTheScreenBelow) {
    int below = 0;
    engine::ui::Button* under = engine::ui::Button::create("StartScene/Share.png");
    under->setPosition(Vec2(100, 1100));
    // Only a completed touch is counted, which is what a button acts on.
    under->addTouchEventListener([&below](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) ++below;
    });
    scene->addChild(under, 0);
    ASSERT_NE(openOn("comment"), nullptr);
    // The tap lands right on the lower button. It has to be taken, yet the count stays 0, so it
    // was the dialog that swallowed it.
    EXPECT_TRUE(driver.tap(Vec2(100, 1100)));
    EXPECT_EQ(below, 0);
}

TEST_F(CommentUnlockLayerTest, ConfirmClosesTheDialogAndOpensTheRatingPageCloseOnlyCloses) {
    ASSERT_NE(openOn("comment"), nullptr);
    // The log is emptied so that an earlier entry can't decide the checks below.
    TestDriver::clearLog();
    driver.tap(worldOf(driver.find("btn_next")));
    EXPECT_EQ(scene->getChildByName("CCommentUnlockLayer"), nullptr);
    EXPECT_FALSE(TestDriver::logContains("jni:showCommentForResult()"));

    // The first dialog is gone after its close button, so the confirm button needs a new one.
    ASSERT_NE(openOn("comment"), nullptr);
    // The position is worked out before the tap, while the button still exists.
    driver.tap(worldOf(driver.find("btn_zan")));
    EXPECT_EQ(scene->getChildByName("CCommentUnlockLayer"), nullptr);
    EXPECT_TRUE(TestDriver::logContains("jni:showCommentForResult()"));
}

}  // namespace
