// The help-page viewer: the numbered pictures of a folder become pages (at most 100), a dot per
// page with the current one highlighted, a tap turning to the next page and closing on the last.
#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/PageView.h"
#include "shell/CGuideUI.h"
#include "support/TempDir.h"

namespace {

using engine::Vec2;
using engine::testing::TestDriver;

// The temporary folder is the only search path, so the viewer finds just the pictures that a test
// has written.
class GuideUITest : public ::testing::Test {
protected:
    GuideUITest() {
        engine::FileUtils::getInstance()->setSearchPaths({pages.path()});
        scene = engine::Scene::create();
        driver.runScene(scene);
    }

    // Pages "help/1.png" to "help/<count>.png" (any bytes: a picture that cannot be read is
    // drawn as its placeholder).
    void writePages(int count, int from = 1) {
        // The second argument is the first number, not the last: writePages(2, 2) writes 2.png and
        // 3.png.
        for (int n = from; n < from + count; ++n) pages.write("help/" + std::to_string(n) + ".png", "page");
    }

    // The empty close picture asks for the default one. The viewer is added under the name
    // g_pGuideNameFly, by which it can be looked up in the scene.
    CGuideUI* open(std::function<void()> onClose = nullptr) {
        CGuideUI* guide = CGuideUI::create("help", std::move(onClose), "", "png");
        if (guide) scene->addChild(guide, 10, g_pGuideNameFly);
        return guide;
    }

    TestDriver driver;
    support::TempDir pages{"guide-pages"};
    engine::Scene* scene = nullptr;
};

TEST_F(GuideUITest, ThreePicturesGiveThreePagesAndThreeDotsAroundTheMiddle) {
    writePages(3);
    writePages(1, 5);  // after a gap: not a page
    CGuideUI* guide = open();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPageCount(), 3);
    ASSERT_EQ(guide->getPageView()->getPageCount(), 3u);
    // Pages from a folder carry their picture's number as tag, so page index 0 has tag 1.
    EXPECT_EQ(guide->getPageView()->getPage(0)->getTag(), 1);
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    // The dots are 45 apart and centred as a row: with three of them, index 1 sits at half the
    // width and the others 45 to either side, all at a twentieth of the height.
    const std::map<int, Vec2> dots = {{0, {w / 2 - 45, h / 20}}, {1, {w / 2, h / 20}}, {2, {w / 2 + 45, h / 20}}};
    EXPECT_EQ(guide->getDotPositions(), dots);
    for (int i = 0; i < 3; ++i) {
        // Each dot is a direct child of the viewer, with its page index as tag.
        auto* dot = dynamic_cast<engine::DrawNode*>(guide->getChildByTag(i));
        ASSERT_NE(dot, nullptr) << i;
        ASSERT_EQ(dot->getPrimitives().size(), 1u);
        EXPECT_EQ(dot->getPrimitives()[0].points[0], dots.at(i));
        EXPECT_FLOAT_EQ(dot->getPrimitives()[0].radius, 10);
    }
    ASSERT_NE(guide->getHighlight(), nullptr);
    // The highlight starts on the first page's dot, and its order of 1 is checked next.
    EXPECT_EQ(guide->getHighlight()->getPrimitives()[0].points[0], dots.at(0));
    EXPECT_EQ(guide->getHighlight()->getLocalZOrder(), 1);
    EXPECT_EQ(guide->getClosePicture(), "help/CloseNormal.png");
}

TEST_F(GuideUITest, TapsTurnThePagesAndTheLastOneHidesTheViewerAndClosesOnce) {
    writePages(3);
    int closes = 0;
    CGuideUI* guide = open([&closes] { ++closes; });
    ASSERT_NE(guide, nullptr);
    const Vec2 centre(360, 640);
    // With three pages, the first two taps turn to index 1 and 2, and only the third, on the last
    // page, closes.
    for (int expected = 1; expected <= 2; ++expected) {
        driver.tap(centre);
        // Time has to run past the turn before the index and the highlight are checked, or the
        // page could still be moving.
        driver.advance(engine::ui::PageView::getPageTurnTime() + 0.1f);
        EXPECT_EQ(guide->getPageView()->getCurrentPageIndex(), expected);
        EXPECT_EQ(guide->getHighlight()->getPrimitives()[0].points[0], guide->getDotPositions().at(expected));
        EXPECT_EQ(closes, 0);
    }
    driver.tap(centre);
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(closes, 1);
    // The viewer is hidden but still in the scene, so a further tap must not run the callback a
    // second time.
    driver.tap(centre);
    EXPECT_EQ(closes, 1);
}

TEST_F(GuideUITest, WithoutTheFirstPictureThereAreNoPagesAndATapDoesNothing) {
    // Pictures 2 and 3 exist, but the count starts at 1 and ends at the first gap, which here
    // comes at once.
    writePages(2, 2);
    int closes = 0;
    CGuideUI* guide = open([&closes] { ++closes; });
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPageCount(), 0);
    EXPECT_EQ(guide->getPageView()->getPageCount(), 0u);
    EXPECT_TRUE(guide->getDotPositions().empty());
    // Without pages there is no dot to mark, so the highlight stays null and callers have to check
    // for it.
    EXPECT_EQ(guide->getHighlight(), nullptr);
    driver.tap(Vec2(360, 640));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(guide->isVisible());
}

TEST_F(GuideUITest, AHundredAndOnePicturesGiveAHundredPages) {
    // One picture more than the limit, so the hundredth page is kept and only the last picture is
    // dropped.
    writePages(101);
    CGuideUI* guide = open();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPageCount(), 100);
    EXPECT_EQ(guide->getPageView()->getPageCount(), 100u);
    EXPECT_EQ(guide->getDotPositions().size(), 100u);
}

TEST_F(GuideUITest, AFolderNameTooLongForThePageNamesGivesNoPages) {
    const std::string longDir(130, 'd');
    // The picture does exist, so the 0 pages come from the length of the name and not from a
    // missing file.
    pages.write(longDir + "/1.png", "page");
    CGuideUI* guide = CGuideUI::create(longDir, nullptr, "", "png");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPageCount(), 0);
}

TEST_F(GuideUITest, TheCloseButtonOfAPageClosesAndRemovesTheViewer) {
    writePages(2);
    int closes = 0;
    // The folder is given with its slash here and without it in the other tests. Both must give
    // one slash in the close picture's path.
    CGuideUI* guide = CGuideUI::create("help/", [&closes] { ++closes; }, "Close.png", "png");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getClosePicture(), "help/Close.png");
    scene->addChild(guide, 10, g_pGuideNameFly);
    // The close button isn't there by itself: this call puts it on page 0, at half the width and a
    // quarter of the height, where the tap goes.
    guide->AddMenuForPage(0);
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    driver.tap(Vec2(size.width / 2, size.height / 4));
    EXPECT_EQ(closes, 1);
    // The close button takes the viewer out of the scene, whereas a tap on the last page only
    // hides it.
    EXPECT_EQ(scene->getChildByName(g_pGuideNameFly), nullptr);
}

TEST_F(GuideUITest, AListOfPicturesGivesOnePageEachTaggedFromZero) {
    // Neither picture was written, yet both become pages: a given list isn't cut at a missing
    // file. Tags start at 0 here, and with no folder the close picture has no path before it.
    CGuideUI* guide = CGuideUI::create(std::vector<std::string>{"a.png", "b.png"}, nullptr, "");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPageCount(), 2);
    EXPECT_EQ(guide->getPageView()->getPage(0)->getTag(), 0);
    EXPECT_EQ(guide->getPageView()->getPage(1)->getTag(), 1);
    EXPECT_EQ(guide->getClosePicture(), "CloseNormal.png");
}

}  // namespace
