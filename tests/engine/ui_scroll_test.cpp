// Scroll, list and page views: dragging, the view cutting off what is scrolled out, timed
// scrolls stepped by frames, list layout, and when a page turns.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "ui_support.h"

namespace {

using namespace engine;
using namespace engine::ui;
using uitest::Seen;

// A vertical scroll view: the view is 200 x 200 at (100, 100), so it shows world y 100..300;
// the inner container is 200 x 600 and starts at y -400 (its top shown).
class ScrollTest : public uitest::UiTest {
protected:
    // The inner container's y runs from 200 - 600 = -400, where its top is shown, to 0, where its
    // bottom is. The tests below measure scrolling within this range of 400.
    ScrollTest() {
        view = ScrollView::create();
        view->setContentSize(Size(200, 200));
        view->setPosition(100, 100);
        view->setInnerContainerSize(Size(200, 600));
        scene()->addChild(view);
    }
    // A 100 x 60 button centred at (x, y) of the inner container.
    Button* addButton(const std::string& name, float x, float y) {
        Button* b = Button::create("row.png");
        b->setPosition(x, y);
        b->setName(name);
        view->addChild(b);
        // From here on the button's touch events are added to `seen` as its name and the event,
        // such as "row.began", in the order they happen.
        record(b, name);
        return b;
    }
    // Matches whole entries, so the name has to be given along with the event.
    size_t count(const std::string& event) const { return std::count(seen.begin(), seen.end(), event); }
    ScrollView* view = nullptr;
};

// Children given to the view go into its inner container, yet they are found, counted and removed
// through the view. The inner container itself does not show up in that count.
TEST_F(ScrollTest, NewInnerContainerShowsItsTopAndHoldsTheChildren) {
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400));
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0.f);
    Button* b = addButton("top", 100, 570);
    EXPECT_EQ(b->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("top"), b);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    view->removeChildByName("top");
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

// World y is the view's 100 plus the container's y plus the button's own. At the start "top" is
// centred at 100 - 400 + 570 = 270 and "low" at 100 - 400 + 330 = 30. After the jump they are at
// 470 and 230, so they change places as to which one can be hit.
TEST_F(ScrollTest, WidgetScrolledOutOfTheViewIsNotHitWhereItIsDrawn) {
    addButton("top", 100, 570);  // world y 240..300
    addButton("low", 100, 330);  // world y 0..60: on the screen, below the view
    driver.tap(Vec2(200, 270));
    EXPECT_EQ(seen, (Seen{"top.began", "top.ended", "top.click"}));
    seen.clear();
    driver.tap(Vec2(200, 30));
    EXPECT_TRUE(seen.empty()) << "below the view: cut off";

    // Half of the range of 400 is 200, which takes the container from -400 to -200.
    view->jumpToPercentVertical(50);  // the container moves up by 200
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -200));
    driver.tap(Vec2(200, 470));  // "top" is drawn there now, above the view
    EXPECT_TRUE(seen.empty()) << "above the view: cut off";
    driver.tap(Vec2(200, 230));  // "low" has come into the view
    EXPECT_EQ(seen, (Seen{"low.began", "low.ended", "low.click"}));
}

// The button gets the touch first and reports "began". Once the finger has moved past the drag
// threshold the view takes over, and the button ends with "canceled" in place of "ended" and
// "click".
TEST_F(ScrollTest, DragOnAButtonScrollsTheViewAndCancelsTheButton) {
    addButton("row", 100, 570);
    driver.drag(Vec2(200, 250), Vec2(200, 350), 4);  // the finger goes up 100
    // -400 + 100 = -300: the full path of the finger counts, with nothing taken off for the
    // threshold.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    EXPECT_EQ(count("row.began"), 1u);
    EXPECT_EQ(seen.back(), "row.canceled");
    EXPECT_EQ(count("row.click"), 0u);
}

// The finger moves 6 points in all. The view must not follow even by those few, so the position is
// still exactly the starting one.
TEST_F(ScrollTest, TapWithATremorOnAButtonClicksAndDoesNotScroll) {
    addButton("row", 100, 570);
    driver.drag(Vec2(200, 250), Vec2(200, 256), 3);  // within the drag threshold
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400));
    EXPECT_EQ(seen.back(), "row.click");
}

TEST_F(ScrollTest, DragOnTheEmptyViewScrollsAndStaysInsideTheBounds) {
    driver.drag(Vec2(200, 150), Vec2(200, 250), 5);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    // The finger goes up 850, but from -300 there are just 300 left, so the container stops at 0.
    // The drag after it goes down 2290 and is held at -400 in the same way.
    driver.drag(Vec2(200, 150), Vec2(200, 1000), 5);  // far past the bottom of the content
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    driver.drag(Vec2(200, 290), Vec2(200, -2000), 5);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400));
    // A vertical view does not move sideways.
    driver.drag(Vec2(150, 200), Vec2(290, 200), 5);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400));
}

// The finger starts at y 50, below the view's lower edge at 100, and then crosses it up to 250.
// Where the touch began decides, not what it passes over.
TEST_F(ScrollTest, DragStartingOutsideTheViewDoesNotScrollIt) {
    driver.drag(Vec2(200, 50), Vec2(200, 250), 5);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400));
}

// The steps add up to 15 + 14 + 1 = 30 frames, so the last single step is the one in which the
// half second runs out. One frame earlier the end must not have been reported yet.
TEST_F(ScrollTest, TimedScrollEndsInTheFrameItsTimeRunsOut) {
    int ended = 0, toBottom = 0;
    view->addEventListener([&](Ref*, ScrollView::EventType e) {
        if (e == ScrollView::EventType::AUTOSCROLL_ENDED) ++ended;
        if (e == ScrollView::EventType::SCROLL_TO_BOTTOM) ++toBottom;
    });
    view->scrollToBottom(0.5f, false);  // 30 frames at 60 per second
    driver.step(15);
    // With false as the second argument the speed is even: half the time covers half the way, -400
    // + 200 = -200. The tolerance allows for rounding in the summed frame times.
    EXPECT_NEAR(view->getInnerContainerPosition().y, -200.f, 0.5f);
    EXPECT_TRUE(view->isAutoScrolling());
    driver.step(14);
    EXPECT_EQ(ended, 0);
    driver.step(1);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(toBottom, 1);
    // More frames after the end must not report it again.
    driver.step(10);
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollTest, TouchDuringATimedScrollStopsIt) {
    view->scrollToBottom(1.f, true);
    driver.step(10);
    driver.touchDown(Vec2(200, 200));
    // Read after the finger is down, so it is the place where the touch stopped the scroll. Ten
    // more frames with the finger held still must leave it exactly there.
    float y = view->getInnerContainerPosition().y;
    driver.step(10);
    EXPECT_EQ(view->getInnerContainerPosition().y, y);
    driver.touchUp(Vec2(200, 200));
}

// The distance between the two tops is kept, not the percentage. The container's top is at -200 +
// 600 = 400, which is 200 above the view's top at 200. At a height of 1000 the same top gives y =
// 400 - 1000 = -600.
TEST_F(ScrollTest, GrowingTheInnerContainerKeepsWhatTheTopShows) {
    view->jumpToPercentVertical(50);  // the container's top is 200 above the view's top
    view->setInnerContainerSize(Size(200, 1000));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    // Never smaller than the view.
    view->setInnerContainerSize(Size(50, 50));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 200));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

// ---------------------------------------------------------------- list view

TEST_F(ScrollTest, ListViewStacksItemsFromTheTopWithTheMarginAndGravity) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 200));
    list->setItemsMargin(10);
    list->setGravity(ListView::Gravity::LEFT);
    scene()->addChild(list);
    for (int i = 0; i < 4; ++i) list->pushBackCustomItem(Button::create("row.png"));  // 100 x 60 each
    ASSERT_EQ(list->getItems().size(), 4u);
    // No frame is stepped between the changes and these checks, so the list must have its layout
    // up to date by the time it is asked.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 270));  // 4 * 60 + 3 * 10
    // Items are placed by their centres: 270 - 30 = 240 for the first, and each further one is 60
    // + 10 = 70 lower, which puts the fourth at 30. On the left, x is half the item's width, 50.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 240));
    EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(50, 30));
    list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    // Centred, x is half the list's width, 150. The height stays as it was: 240 - 70 = 170.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(150, 170));
    list->removeItem(0);
    EXPECT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 200));  // 200 high content grows to the view
}

// The item is taken off through its own removeFromParent, not through the list's removeItem, so
// the list has to notice the loss by itself. The item left over then moves from index 1 to 0.
TEST_F(ScrollTest, ListItemRemovedBehindTheListsBackIsForgotten) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 200));
    scene()->addChild(list);
    Button* a = Button::create("row.png");
    Button* b = Button::create("row.png");
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    a->removeFromParent();
    driver.step(1);  // the pool lets go of `a`; the list must not hold a dangling pointer
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(list->getItem(0), b);
    EXPECT_EQ(list->getIndex(b), 0);
}

TEST_F(ScrollTest, ListViewTellsWhichItemWasTapped) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 200));
    scene()->addChild(list);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(Button::create("row.png"));
    int ends = 0;
    // Just the end events are counted, so a tap that also reports its start still makes one.
    list->addEventListener([&](Ref*, ListView::EventType e) {
        if (e == ListView::EventType::ON_SELECTED_ITEM_END) ++ends;
    });
    // Three items and two gaps are 3 * 60 + 2 * 10 = 200 high, exactly the view, so nothing is
    // scrolled and world y equals list y. The first item takes 140..200, and the gap under it ends
    // at 130.
    driver.tap(Vec2(150, 100));  // the second item: y 70..130
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    EXPECT_EQ(ends, 1);
}

// ---------------------------------------------------------------- page view

class PageTest : public uitest::UiTest {
protected:
    PageTest() {
        pages = PageView::create();
        pages->setContentSize(Size(720, 1280));
        scene()->addChild(pages);
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setTag(i + 1);
            pages->addPage(page);
        }
        // The index is read when the event arrives, so `turned` holds the page that is current by
        // then, one entry for each turn reported.
        pages->addEventListener([this](Ref*, PageView::EventType e) {
            if (e == PageView::EventType::TURNING) turned.push_back(pages->getCurrentPageIndex());
        });
    }
    // Runs a little longer than one page turn, so that the turn has ended and its event has come
    // before a test looks at the result.
    void settle() { driver.advance(PageView::getPageTurnTime() + 0.1f); }
    PageView* pages = nullptr;
    std::vector<ssize_t> turned;
};

// The pages were added without a size and take that of the view. The third one starts at 2 * 720 =
// 1440, and the container is 3 * 720 = 2160 wide.
TEST_F(PageTest, PagesTakeTheViewSizeSideBySide) {
    ASSERT_EQ(pages->getPageCount(), 3u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getPage(2)->getContentSize(), Size(720, 1280));
    EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2(1440, 0));
    EXPECT_EQ(pages->getInnerContainerSize(), Size(2160, 1280));
}

// Half a page is 360 points. The drag from 700 to 341 covers 359 and falls back, while the one to
// 339 covers 361 and turns. The long drag of 700 points still turns a single page.
TEST_F(PageTest, DragTurnsThePageOnlyPastHalfAPage) {
    struct Case {
        const char* what;
        float fromX, toX;
        ssize_t page;
    } cases[] = {
        {"a short drag", 600, 500, 0},
        {"a drag of just under half a page", 700, 341, 0},
        {"a drag of just over half a page", 700, 339, 1},
        {"a long drag", 710, 10, 1},
        {"a drag towards the page before the first", 100, 700, 0},
    };
    for (const Case& c : cases) {
        // All cases share one page view, so each starts from the first page. The list is cleared
        // after that reset, so nothing from the case before counts here.
        pages->setCurrentPageIndex(0);
        turned.clear();
        driver.drag(Vec2(c.fromX, 640), Vec2(c.toX, 640), 8);
        settle();
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page) << c.what;
        // Checks that the container has come to rest on a page border, also when the drag was too
        // short and the page slid back.
        EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-720.f * c.page, 0)) << c.what;
        EXPECT_EQ(turned.size(), c.page == 0 ? 0u : 1u) << c.what;
    }
}

TEST_F(PageTest, QuickShortDragDoesNotTurnThePage) {
    // All in one frame: however fast, 100 points is not half a page.
    driver.drag(Vec2(600, 640), Vec2(500, 640), 1, 0);
    settle();
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_TRUE(turned.empty());
}

TEST_F(PageTest, DragBackFromTheSecondPageTurnsToTheFirst) {
    pages->setCurrentPageIndex(1);
    driver.drag(Vec2(100, 640), Vec2(600, 640), 5);
    settle();
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    // `turned` is not cleared after setCurrentPageIndex(1), so this also shows that a direct jump
    // to a page sends no TURNING event.
    EXPECT_EQ(turned, (std::vector<ssize_t>{0}));
}

// Page indexes run from 0 to 2 here. A request for 7 is cut down to 2 instead of being refused.
TEST_F(PageTest, ScrollToPageTurnsOverTheTurnTimeAndTellsOnce) {
    pages->scrollToPage(2);
    driver.step(3);
    EXPECT_TRUE(turned.empty()) << "told when the turn settles, not when it starts";
    settle();
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(turned, (std::vector<ssize_t>{2}));
    pages->scrollToPage(2);
    settle();
    EXPECT_EQ(turned.size(), 1u) << "no turn to the page already shown";
    pages->scrollToPage(7);  // held to the last page
    settle();
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
}

// Both gestures start on the page itself. The tap gives it the full sequence ending in a click,
// and the 500-point drag is taken over by the page view, so the page ends with "canceled".
TEST_F(PageTest, TapOnATouchablePageReachesItAndADragTurnsInstead) {
    Layout* first = pages->getPage(0);
    first->setTouchEnabled(true);
    record(first, "page");
    driver.tap(Vec2(360, 640));
    EXPECT_EQ(seen, (Seen{"page.began", "page.ended", "page.click"}));
    seen.clear();
    driver.drag(Vec2(600, 640), Vec2(100, 640), 5);
    settle();
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(seen.back(), "page.canceled");
}

TEST_F(PageTest, RemovingPagesKeepsTheIndexOnAPage) {
    pages->setCurrentPageIndex(2);
    pages->removePageAtIndex(2);
    // The page shown was the last one, so its index would now point past the end. It moves back to
    // 1, and the container moves with it to -720.
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-720, 0));
    // As with the list, a page that leaves through its own removeFromParent has to be dropped from
    // the count too.
    pages->getPage(0)->removeFromParent();
    EXPECT_EQ(pages->getPageCount(), 1u);
    pages->removeAllPages();
    EXPECT_EQ(pages->getPageCount(), 0u);
    // With no pages left the index is -1, not 0, so callers must check it before passing it to
    // getPage. The drag that follows has to cope with this state as well.
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
    driver.drag(Vec2(600, 640), Vec2(100, 640), 5);  // nothing to turn
    settle();
}

}  // namespace
