// Menus: which item a touch selects and activates.
#include "draw_support.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

using namespace engine;
using drawtest::DrawTest;

namespace {

// Holds two buttons and a layer below them that counts the touches it receives. A touch reaches
// that layer only when the menu has not claimed it, so belowTouches tells a swallowed touch from
// one passed on.
class MenuTest : public DrawTest {
protected:
    // Two 64 x 64 placeholder buttons at (100, 100) and (200, 100) in a menu at the origin.
    void SetUp() override {
        // The buttons are centred on their positions, so a covers 68 to 132 both ways, and b
        // covers 168 to 232 across and 68 to 132 up. The tap points in the tests are chosen
        // against these edges.
        Scene* s = scene();
        a = MenuItemImage::create("btn/a.png", "btn/a_on.png", [this](Ref*) { activated.push_back("a"); });
        b = MenuItemImage::create("btn/b.png", "btn/b_on.png", [this](Ref*) { activated.push_back("b"); });
        a->setPosition(Vec2(100, 100));
        b->setPosition(Vec2(200, 100));
        menu = Menu::create(a, b, nullptr);
        // A new menu is centred in the window; moving it to the origin makes the item positions
        // equal to scene positions.
        menu->setPosition(Vec2::ZERO);
        s->addChild(menu);
        below = LayerColor::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++belowTouches;
            return true;
        };
        // Scene graph priority offers a touch to what is drawn on top first, so the layer at -1
        // comes after the menu.
        below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        s->addChild(below, -1);
    }

    MenuItemImage* a = nullptr;
    MenuItemImage* b = nullptr;
    Menu* menu = nullptr;
    LayerColor* below = nullptr;
    std::vector<std::string> activated;
    int belowTouches = 0;
};

TEST_F(MenuTest, TapActivatesTheItemUnderItAndSwallowsTheTouch) {
    EXPECT_TRUE(driver.tap(Vec2(120, 120)));
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
    EXPECT_EQ(belowTouches, 0);
    driver.tap(Vec2(190, 80));
    EXPECT_EQ(activated, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MenuTest, TouchOffEveryItemIsNotClaimed) {
    driver.tap(Vec2(150, 100));  // between the two
    driver.tap(Vec2(100, 133));  // just above a
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(belowTouches, 2);
}

TEST_F(MenuTest, SelectedItemShowsItsSelectedPictureWhileTouched) {
    driver.touchDown(Vec2(100, 100));
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->describe(), "image=btn/a_on.png selected");
    // The selection follows the finger while it is down. The item under the release is activated,
    // here b, and not the one pressed first.
    driver.touchMove(Vec2(200, 100));
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    driver.touchUp(Vec2(200, 100));
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
    EXPECT_FALSE(b->isSelected());
}

TEST_F(MenuTest, ReleaseOutsideTheItemActivatesNothing) {
    // The release at y = 300 is far above both buttons, whose upper edge is 132, so a loses its
    // selection and no callback runs.
    driver.drag(Vec2(100, 100), Vec2(100, 300));
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndMenusTakeNoTaps) {
    a->setEnabled(false);
    driver.tap(Vec2(100, 100));
    b->setVisible(false);
    driver.tap(Vec2(200, 100));
    EXPECT_TRUE(activated.empty());
    a->setEnabled(true);
    b->setVisible(true);
    menu->setEnabled(false);
    driver.tap(Vec2(100, 100));
    // Items and menu are all enabled and visible again from here, so only the hidden scene can
    // stop the next tap.
    menu->setEnabled(true);
    menu->getParent()->setVisible(false);  // a hidden ancestor
    driver.tap(Vec2(200, 100));
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, TurnedItemIsHitWhereItIsDrawn) {
    // The tap at (229, 129) is 29 off the centre both ways, inside the unturned half side of 32.
    // Along a turned side it is 29 x 1.414 = 41 away and misses. The tap 40 above the centre would
    // miss the unturned square but lies within the turned corner's 45.
    b->setRotation(45);
    // The corner region of b's unturned square is off the turned one.
    driver.tap(Vec2(229, 129));
    EXPECT_TRUE(activated.empty());
    driver.tap(Vec2(200, 140));  // the turned square's top corner reaches 100 + 45
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, ItemClippedAwayTakesNoTap) {
    DrawNode* window = DrawNode::create();
    // The window ends at x = 150, between the right edge of a at 132 and the left edge of b at
    // 168, so it shows all of a and nothing of b.
    window->drawSolidRect(Vec2(0, 0), Vec2(150, 480), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(window);
    Scene* s = driver.runningScene();
    // Taking the menu out gives up its parent's reference, so an extra one keeps it alive until
    // the clipping node holds it.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    clip->addChild(menu);
    menu->release();
    s->addChild(clip);
    driver.tap(Vec2(200, 100));  // b lies outside the window
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, CallbackRemovingTheMenuIsSafe) {
    // Replaces the callback from SetUp, so "gone" is logged and not "a". The menu is removed while
    // its own touch is still being handled, and the callback touches nothing of it afterwards.
    a->setCallback([this](Ref*) {
        activated.push_back("gone");
        menu->removeFromParent();
    });
    driver.tap(Vec2(100, 100));
    driver.step(1);
    EXPECT_EQ(activated, std::vector<std::string>{"gone"});
}

TEST_F(DrawTest, ToggleMovesToTheNextSubItemBeforeCallingBack) {
    Scene* s = scene();
    std::vector<unsigned> indexes;
    // The sender is the toggle itself, so the index read in the callback shows whether the move
    // came first: from 0, three taps give 1, 0, 1.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { indexes.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        MenuItemImage::create("sound_on.png", "sound_on.png"), MenuItemImage::create("sound_off.png", "sound_off.png"),
        nullptr);
    toggle->setPosition(Vec2(160, 240));
    Menu* menu = Menu::create(toggle, nullptr);
    menu->setPosition(Vec2::ZERO);
    s->addChild(menu);
    EXPECT_EQ(static_cast<MenuItemSprite*>(toggle->getSelectedItem())->describe(), "image=sound_on.png");
    driver.tap(Vec2(160, 240));
    driver.tap(Vec2(160, 240));
    driver.tap(Vec2(160, 240));
    EXPECT_EQ(indexes, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_EQ(static_cast<MenuItemSprite*>(toggle->getSelectedItem())->describe(), "image=sound_off.png");
    // Only the sub-item being shown is a child; the other is kept by the toggle outside the tree.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
}

TEST_F(DrawTest, LabelItemActivatesAndAlignsInAColumn) {
    Scene* s = scene();
    int calls = 0;
    MenuItemLabel* yes = MenuItemLabel::create(Label::createWithSystemFont("Yes", "", 30), [&](Ref*) { ++calls; });
    MenuItemLabel* no = MenuItemLabel::create(Label::createWithSystemFont("No", "", 30));
    Menu* menu = Menu::create(yes, no, nullptr);  // centred in the window
    menu->alignItemsVerticallyWithPadding(10);
    s->addChild(menu);
    EXPECT_GT(yes->getPositionY(), no->getPositionY());
    // Positions are item centres, so they lie half of each height plus the padding apart: two
    // labels 30 high would be 15 + 15 + 10 = 40 apart.
    EXPECT_FLOAT_EQ(yes->getPositionY() - no->getPositionY(),
                    (yes->getContentSize().height + no->getContentSize().height) / 2 + 10);
    // The menu is centred and the label sizes depend on the font, so the tap point is asked of the
    // item and not written as numbers.
    Vec2 world = yes->convertToWorldSpaceAR(Vec2::ZERO);
    driver.tap(world);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(yes->describe(), "label=\"Yes\"");
}

}  // namespace
