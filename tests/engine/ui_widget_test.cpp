// Widget touches: what a tap reaches (pop-ups, clipping, hidden parents, disabled widgets),
// the phases the callbacks hear, the pressed effect, and the small input widgets.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui_support.h"

namespace {

using namespace engine;
using namespace engine::ui;
using uitest::Seen;

// Tests put widgets into the scene, send touches through the driver and compare the list of
// recorded events with the expected order.
class WidgetTouchTest : public uitest::UiTest {
protected:
    // A 100 x 60 button centred at (360, 640) in the scene.
    Button* addButton(Node* parent, const std::string& name = "button", Vec2 at = Vec2(360, 640)) {
        Button* b = Button::create("btn_normal.png", "btn_pressed.png");
        // The position counts in the parent's space. It is also the place on the screen when the
        // parent sits at the origin; under a moved parent the test has to place the button again.
        b->setPosition(at);
        parent->addChild(b, 1);
        record(b, name);
        return b;
    }
};

TEST_F(WidgetTouchTest, TapOnButtonIsBeganEndedAndOneClick) {
    addButton(scene());
    // The result tells whether something took the touch. The click is a separate callback and
    // comes after "ended".
    EXPECT_TRUE(driver.tap(Vec2(360, 640)));
    EXPECT_EQ(seen, (Seen{"button.began", "button.ended", "button.click"}));
}

TEST_F(WidgetTouchTest, TapBesideButtonReachesNothing) {
    addButton(scene());
    // The button covers x 310..410, y 610..670.
    EXPECT_FALSE(driver.tap(Vec2(412, 640)));
    // Both points miss by 2: 412 against the right edge at 410, and 672 against the top edge at
    // 670.
    EXPECT_FALSE(driver.tap(Vec2(360, 672)));
    EXPECT_TRUE(seen.empty());
}

TEST_F(WidgetTouchTest, ButtonUnderAnOpenPopupPanelGetsNoTap) {
    addButton(scene());
    // A full-screen modal panel added over the screen, as the dialogs of the games are.
    Layout* popup = Layout::create();
    popup->setContentSize(Size(720, 1280));
    // The panel has no listener of its own. Being touch-enabled is enough for it to take the tap
    // over its whole area, in front of the button because of z 10 against z 1.
    popup->setTouchEnabled(true);
    scene()->addChild(popup, 10);
    driver.tap(Vec2(360, 640));
    EXPECT_TRUE(seen.empty());

    popup->removeFromParent();
    // The button works again right after the removal, with no step in between.
    driver.tap(Vec2(360, 640));
    EXPECT_EQ(seen, (Seen{"button.began", "button.ended", "button.click"}));
}

TEST_F(WidgetTouchTest, ButtonUnderASwallowingColourLayerGetsNoTap) {
    addButton(scene());
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 192));
    auto* listener = EventListenerTouchOneByOne::create();
    // Claiming the touch in onTouchBegan is not enough to keep it from the nodes behind. The
    // swallow flag is what stops it here.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // The listener has no area of its own and takes its turn from the place of the layer in the
    // scene. At z 10 it is asked before the button.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dim);
    scene()->addChild(dim, 10);
    driver.tap(Vec2(360, 640));
    EXPECT_TRUE(seen.empty());
}

TEST_F(WidgetTouchTest, ButtonOnTheOpenPopupTakesTheTapOverTheButtonUnderIt) {
    addButton(scene(), "under");
    Layout* popup = Layout::create();
    popup->setContentSize(Size(720, 1280));
    popup->setTouchEnabled(true);
    scene()->addChild(popup, 10);
    // Both buttons have z 1 among their siblings. What decides is the branch: the popup's z 10
    // lifts its child over the button in the scene.
    addButton(popup, "onPopup");
    driver.tap(Vec2(360, 640));
    EXPECT_EQ(seen, (Seen{"onPopup.began", "onPopup.ended", "onPopup.click"}));
}

TEST_F(WidgetTouchTest, HiddenPopupPanelDoesNotBlockTheButtonUnderIt) {
    addButton(scene());
    Layout* popup = Layout::create();
    popup->setContentSize(Size(720, 1280));
    popup->setTouchEnabled(true);
    // The panel stays touch-enabled and in front, so its visibility alone makes the difference to
    // the blocking panel above.
    popup->setVisible(false);
    scene()->addChild(popup, 10);
    driver.tap(Vec2(360, 640));
    EXPECT_EQ(seen, (Seen{"button.began", "button.ended", "button.click"}));
}

TEST_F(WidgetTouchTest, WidgetInClippedPanelIsNotHitOutsideThePanel) {
    // The panel covers x 300..400; the button sticks out to the right up to x 410.
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 200));
    panel->setPosition(300, 540);
    panel->setClippingEnabled(true);
    scene()->addChild(panel);
    Button* b = addButton(panel);
    // addButton placed the button at (360, 640) of the panel, far outside it. Now its centre is at
    // 300 + 60 = 360 and 540 + 100 = 640 on the screen.
    b->setPosition(Vec2(60, 100));  // world x 310..410
    // 405 is on the button, which ends at 410, but off the panel, which ends at 400. The tap at
    // 395 below is inside both.
    driver.tap(Vec2(405, 640));
    EXPECT_TRUE(seen.empty()) << "the part of the button outside the panel is cut off";
    driver.tap(Vec2(395, 640));
    EXPECT_EQ(seen, (Seen{"button.began", "button.ended", "button.click"}));

    seen.clear();
    panel->setClippingEnabled(false);
    driver.tap(Vec2(405, 640));
    EXPECT_EQ(seen.size(), 3u) << "without clipping the whole button is there";
}

TEST_F(WidgetTouchTest, WidgetUnderAClippingNodeIsNotHitOutsideItsStencil) {
    DrawNode* stencil = DrawNode::create();
    // The stencil covers x 300..360 and the button x 310..410. So 380 hits the button but not the
    // stencil, and 340 hits both.
    stencil->drawSolidRect(Vec2(300, 540), Vec2(360, 740), Color4F::WHITE);
    ClippingNode* clip = ClippingNode::create(stencil);
    scene()->addChild(clip);
    addButton(clip);
    driver.tap(Vec2(380, 640));
    EXPECT_TRUE(seen.empty());
    driver.tap(Vec2(340, 640));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetTouchTest, WidgetUnderAnInvisibleParentTakesNoTouch) {
    Node* holder = Node::create();
    scene()->addChild(holder);
    Layout* panel = Layout::create();
    // The panel gets no size and does not clip, so it sets no limit to where the button can be
    // hit. The hidden holder, two levels up, is what stops the touch.
    holder->addChild(panel);
    addButton(panel);
    holder->setVisible(false);
    EXPECT_FALSE(driver.tap(Vec2(360, 640)));
    holder->setVisible(true);
    EXPECT_TRUE(driver.tap(Vec2(360, 640)));
}

TEST_F(WidgetTouchTest, DisabledButtonTakesNoTouchButADimOneDoes) {
    Button* b = Button::create("btn_normal.png", "", "btn_disabled.png");
    b->setPosition(360, 640);
    scene()->addChild(b);
    record(b, "button");
    // setEnabled(false) does two things: it shows the disabled picture and shuts out touches.
    // setBright(false) further down changes just the picture.
    b->setEnabled(false);
    EXPECT_EQ(b->getShownPicture(), "btn_disabled.png");
    EXPECT_FALSE(driver.tap(Vec2(360, 640)));
    EXPECT_TRUE(seen.empty());

    b->setEnabled(true);
    b->setBright(false);
    EXPECT_EQ(b->getShownPicture(), "btn_disabled.png");
    EXPECT_TRUE(driver.tap(Vec2(360, 640)));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetTouchTest, ButtonInsideADisabledPanelTakesNoTouch) {
    Layout* panel = Layout::create();
    scene()->addChild(panel);
    addButton(panel);
    // The button itself stays enabled. The state of the panel above it is enough to shut out the
    // touch.
    panel->setEnabled(false);
    EXPECT_FALSE(driver.tap(Vec2(360, 640)));
}

TEST_F(WidgetTouchTest, TouchThatEndsOffTheButtonIsCanceledNotClicked) {
    addButton(scene());
    driver.drag(Vec2(360, 640), Vec2(500, 640), 3);
    // Stops the test on an empty list, since front() and back() must not be called on one. The
    // "moved" events between them are left unchecked.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "button.began");
    EXPECT_EQ(seen.back(), "button.canceled");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "button.click"), 0);
}

TEST_F(WidgetTouchTest, TouchThatLeavesAndComesBackEndsAsAClick) {
    addButton(scene());
    driver.touchDown(Vec2(360, 640));
    driver.touchMove(Vec2(500, 640));
    // The finger was off the button at x 500 and is back inside 310..410 at 365. Where it is on
    // release decides between click and cancel, not the path it took.
    driver.touchMove(Vec2(365, 640));
    driver.touchUp(Vec2(365, 640));
    EXPECT_EQ(seen.back(), "button.click");
}

TEST_F(WidgetTouchTest, CancelledTouchIsCanceledForTheWidget) {
    addButton(scene());
    driver.touchDown(Vec2(360, 640));
    // The finger is still on the button, so a release here would have been a click. A cancelled
    // touch gives no click wherever it ends.
    driver.touchCancel(Vec2(360, 640));
    EXPECT_EQ(seen, (Seen{"button.began", "button.canceled"}));
}

TEST_F(WidgetTouchTest, ButtonTakesTheTouchBeforeTheLayerUnderIt) {
    Layer* layer = Layer::create();
    scene()->addChild(layer);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
        seen.push_back("layer.began");
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    Button* b = addButton(layer);
    driver.tap(Vec2(360, 640));
    // The layer's listener would claim any touch but is not asked, because the button in front
    // swallows it.
    EXPECT_EQ(seen, (Seen{"button.began", "button.ended", "button.click"}));

    seen.clear();
    b->setSwallowTouches(false);
    driver.tap(Vec2(360, 640));
    // Without swallowing both get the touch, the button first. The listener has nothing set for
    // the later phases, so the layer appears once.
    EXPECT_EQ(seen, (Seen{"button.began", "layer.began", "button.ended", "button.click"}));

    seen.clear();
    // This point is off the button, so the layer hears the tap alone. Its listener does not look
    // at the position.
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(seen, (Seen{"layer.began"}));
}

TEST_F(WidgetTouchTest, TouchDisabledWidgetLetsTheTouchThrough) {
    addButton(scene(), "under");
    Button* over = addButton(scene(), "over");
    // Both buttons share the same place and z order, and the one added later is in front. Switched
    // off, it lets the tap fall through to the older one.
    over->setTouchEnabled(false);
    driver.tap(Vec2(360, 640));
    EXPECT_EQ(seen.front(), "under.began");
    over->setTouchEnabled(true);
    seen.clear();
    driver.tap(Vec2(360, 640));
    EXPECT_EQ(seen.front(), "over.began");
}

TEST_F(WidgetTouchTest, ImageViewTakesTouchesOnlyWhenTouchEnabled) {
    ImageView* image = ImageView::create("pic.png");
    image->setPosition(360, 640);
    scene()->addChild(image);
    record(image, "image");
    // The recorder has already set a touch and a click listener, and the tap still passes through.
    // Listeners alone do not make an image view touchable.
    EXPECT_FALSE(driver.tap(Vec2(360, 640)));
    image->setTouchEnabled(true);
    EXPECT_TRUE(driver.tap(Vec2(360, 640)));
    EXPECT_EQ(seen, (Seen{"image.began", "image.ended", "image.click"}));
}

TEST_F(WidgetTouchTest, PressedButtonZoomsOnlyWhilePressed) {
    struct Case {
        const char* pressed;
        bool action;
        float zoom;
        const char* shown;
    } cases[] = {
        {"btn_pressed.png", false, 1.f, "btn_pressed.png"},
        {"btn_pressed.png", true, 1.1f, "btn_pressed.png"},
        {"", false, 1.1f, "btn_normal.png"},  // one picture: the press still shows
    };
    for (const Case& c : cases) {
        Button* b = Button::create("btn_normal.png", c.pressed);
        b->setPosition(360, 640);
        // The zoom of 1.1 comes with the pressed action or with the lack of a pressed picture. A
        // button that has the picture and no action stays at 1.
        b->setPressedActionEnabled(c.action);
        scene()->addChild(b);
        driver.touchDown(Vec2(360, 640));
        // The checks stand between touch down and touch up because the pressed look lasts no
        // longer than the finger does.
        EXPECT_EQ(b->getShownPicture(), c.shown) << c.pressed << " " << c.action;
        EXPECT_FLOAT_EQ(b->getShownZoom(), c.zoom) << c.pressed << " " << c.action;
        driver.touchUp(Vec2(360, 640));
        EXPECT_EQ(b->getShownPicture(), "btn_normal.png");
        EXPECT_FLOAT_EQ(b->getShownZoom(), 1.f);
        // Takes the button away so that the one of the next case is alone at this spot.
        b->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, ButtonSizeFollowsItsPictureUnlessSizedAndHitTestFollows) {
    TextureCache::getInstance()->setPlaceholderSize("wide.png", Size(300, 40));
    Button* b = Button::create("wide.png");
    b->setPosition(360, 640);
    scene()->addChild(b);
    EXPECT_EQ(b->getContentSize(), Size(300, 40));
    // At 300 wide the button covers x 210..510, so 505 is still on it.
    EXPECT_TRUE(driver.tap(Vec2(505, 640)));
    // With the adapting off, the size set next holds in place of the picture's. The button then
    // covers x 310..410, y 590..690, so 505 misses and y 685 hits, which the picture's height of
    // 40 would not reach.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(Size(100, 100));
    EXPECT_FALSE(driver.tap(Vec2(505, 640)));
    EXPECT_TRUE(driver.tap(Vec2(360, 685)));
}

TEST_F(WidgetTouchTest, ScaledAndRotatedButtonIsHitWhereItIsDrawn) {
    Button* b = addButton(scene());
    b->setScale(2.f);
    EXPECT_TRUE(driver.tap(Vec2(455, 640)));  // 100 wide at scale 2: x 260..460
    seen.clear();
    b->setScale(1.f);
    b->setRotation(90.f);                     // now 60 wide and 100 high
    // Turned by a quarter the button covers x 330..390, y 590..690. Unturned, the results would be
    // the other way round: 400 would hit and y 685 would miss.
    EXPECT_FALSE(driver.tap(Vec2(400, 640)));
    EXPECT_TRUE(driver.tap(Vec2(360, 685)));
}

TEST_F(WidgetTouchTest, CallbackThatRemovesTheDialogOfTheButtonIsSafe) {
    Layout* dialog = Layout::create();
    scene()->addChild(dialog);
    Button* b = Button::create("btn_normal.png");
    b->setPosition(360, 640);
    dialog->addChild(b);
    int ended = 0;
    b->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED) return;
        ++ended;
        // The dialog holds the button whose callback is running, so the button must last until its
        // touch handling is over.
        dialog->removeFromParent();
    });
    driver.tap(Vec2(360, 640));
    // The steps run after the removal, so a late use of the removed widgets would show up here.
    driver.step(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(WidgetTouchTest, ButtonTitleFollowsItsSettings) {
    Button* b = Button::create("btn_normal.png");
    b->setTitleText("Go");
    b->setTitleFontSize(30);
    b->setTitleColor(Color3B::RED);
    ASSERT_NE(b->getTitleRenderer(), nullptr);
    EXPECT_EQ(b->getTitleRenderer()->getString(), "Go");
    EXPECT_FLOAT_EQ(b->getTitleRenderer()->getSystemFontSize(), 30.f);
    EXPECT_EQ(b->getTitleRenderer()->getColor(), Color3B::RED);
    // The middle of the 100 x 60 button, in the button's own space.
    EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(50, 30));
    // The title is a renderer: no child of the button shows it.
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(WidgetTouchTest, OpacityOfAWidgetReachesItsPicturesAndChildren) {
    Button* b = addButton(scene());
    Sprite* lock = Sprite::create("lock.png");
    b->addChild(lock);
    b->setOpacity(120);
    // The button's own pictures are kept apart from the children added with addChild, so the two
    // groups are checked one after the other. Nothing above the button is dimmed, so 120 arrives
    // unchanged.
    for (Node* renderer : b->getProtectedChildren()) EXPECT_EQ(renderer->getDisplayedOpacity(), 120);
    EXPECT_EQ(lock->getDisplayedOpacity(), 120);
}

// ---------------------------------------------------------------- small input widgets

TEST_F(WidgetTouchTest, CheckBoxTapFlipsItAndTellsTheNewState) {
    CheckBox* box = CheckBox::create("box.png", "tick.png");
    box->setPosition(360, 640);
    scene()->addChild(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](Ref*, CheckBox::EventType e) { events.push_back(e); });
    // The tests below start from a ticked box, so the first tap gives UNSELECTED and the second
    // SELECTED.
    box->setSelected(true);  // in code: nobody told
    EXPECT_TRUE(events.empty());
    driver.tap(Vec2(360, 640));
    EXPECT_FALSE(box->isSelected());
    driver.tap(Vec2(360, 640));
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::UNSELECTED, CheckBox::EventType::SELECTED}));
    // A touch that ends off the box does not flip it.
    driver.drag(Vec2(360, 640), Vec2(600, 640), 2);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(WidgetTouchTest, SliderFollowsTheFingerAndTellsEachChange) {
    TextureCache::getInstance()->setPlaceholderSize("bar.png", Size(200, 20));
    TextureCache::getInstance()->setPlaceholderSize("ball.png", Size(30, 30));
    Slider* slider = Slider::create("bar.png", "ball.png");
    slider->loadProgressBarTexture("bar.png");
    slider->setPosition(360, 640);  // the bar covers x 260..460
    scene()->addChild(slider);
    int changes = 0;
    slider->addEventListener([&](Ref*, Slider::EventType e) {
        if (e == Slider::EventType::ON_PERCENTAGE_CHANGED) ++changes;
    });
    // The bar starts at 260 and is 200 wide, so the percent is (310 - 260) / 200 = 25.
    driver.tap(Vec2(310, 640));
    EXPECT_EQ(slider->getPercent(), 25);
    driver.drag(Vec2(310, 640), Vec2(410, 640), 2);  // through 50 to 75
    EXPECT_EQ(slider->getPercent(), 75);
    // The tap made one change, from 0 to 25. The drag starts where the value already is 25, so it
    // adds just two more, for 50 and 75.
    EXPECT_EQ(changes, 3);
    // By position alone, 900 would give (900 - 260) / 200 = 320 percent. The value is held at 100,
    // and the single move counts as one change.
    driver.drag(Vec2(410, 640), Vec2(900, 640), 1);  // the ball follows off the bar, held at 100
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(changes, 4);
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(changes, 4);
}

TEST_F(WidgetTouchTest, LoadingBarShowsItsPercentOfThePictureFromItsSide) {
    TextureCache::getInstance()->setPlaceholderSize("fill.png", Size(200, 20));
    LoadingBar* bar = LoadingBar::create("fill.png", 40);
    scene()->addChild(bar);
    auto* renderer = static_cast<Sprite*>(bar->getVirtualRenderer());
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    // 40 percent of the 200 wide picture is 80. The bar itself keeps the full 200 x 20, so a
    // layout around it does not move as it fills.
    EXPECT_FLOAT_EQ(renderer->getContentSize().width, 80.f);
    EXPECT_FLOAT_EQ(renderer->getPositionX(), 0.f);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    // Filling from the right shows the last 80 of the picture, from 200 - 80 = 120 on, and the
    // renderer moves to the bar's right end at 200.
    EXPECT_FLOAT_EQ(renderer->getTextureRect().getMinX(), 120.f);
    EXPECT_FLOAT_EQ(renderer->getPositionX(), 200.f);
    // Values outside 0..100 are held at the nearer end, so the part shown is never wider than the
    // picture.
    bar->setPercent(-5);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.f);
    bar->setPercent(250);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
    EXPECT_FLOAT_EQ(renderer->getContentSize().width, 200.f);
}

TEST_F(WidgetTouchTest, TextAreaSizeIsTheTextWidgetsSize) {
    Text* text = Text::create("score", "", 30);
    // With no area set, the size comes from the text. Once an area is given, that area is the
    // size, whatever the text needs.
    EXPECT_GT(text->getContentSize().width, 0.f);
    text->setTextAreaSize(Size(500, 180));
    EXPECT_EQ(text->getContentSize(), Size(500, 180));
    text->setTextAreaSize(Size(500, 225));
    EXPECT_EQ(text->getContentSize(), Size(500, 225));
    text->setString("其他");
    // The length counts characters, not bytes: these two take six bytes in UTF-8.
    EXPECT_EQ(text->getStringLength(), 2u);
}

}  // namespace
