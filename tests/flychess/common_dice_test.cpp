// The die: its faces by the dice skin in use and the seat kind, and the taps it reports.
#include <vector>

#include "common_chess_support.h"
#include "flychess/CLudoDiceSprite.h"
#include "netfly/UserInfoManager.h"

namespace {

using chess_test::ChessScreen;

// Makes dice for a given seat kind and dice goods, then checks the picture, the face and the
// touches. Each die reports its taps to a callback that adds it to a list in the fixture, so a
// test can see how many taps came and from which die. Only the touch test puts its die into the
// running scene; the others ask the die directly.
class Dice : public ChessScreen {
protected:
    // The goods are set before the die is created, so its first picture already has the right
    // skin. The callback holds the fixture, so a die must not be tapped after the test is over.
    CLudoDiceSprite* makeDie(int kind, int diceGoods) {
        UserInfoManager::GetInstance()->setCurUsingGoods(UserInfoManager::GOODS_TYPE_DICE, 30 + diceGoods);
        CLudoDiceSprite* die = CLudoDiceSprite::create(2, kind, [this](CLudoDiceSprite* d) { tapped.push_back(d); });
        EXPECT_NE(die, nullptr);
        return die;
    }
    std::vector<CLudoDiceSprite*> tapped;
};

// Goods 4 give a human skin 3, while a computer with the same goods keeps skin 0. Goods 0 and 12
// lie just outside the valid range and fall back to skin 0.
TEST_F(Dice, HumanDieWearsTheBoughtSkinAndComputerDieTheDefault) {
    struct Case {
        int goods;  // dice goods in use, 1-11
        int kind;
        const char* first;
        const char* five;
    } cases[] = {
        {4, 0, "dice/3/dice_1.png", "dice/3/dice_5.png"},
        {4, 1, "dice/0/dice_1.png", "dice/0/dice_5.png"},
        {11, 0, "dice/10/dice_1.png", "dice/10/dice_5.png"},
        {1, 0, "dice/0/dice_1.png", "dice/0/dice_5.png"},
        {0, 0, "dice/0/dice_1.png", "dice/0/dice_5.png"},   // nothing valid in use: the default
        {12, 0, "dice/0/dice_1.png", "dice/0/dice_5.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "goods " << c.goods << " kind " << c.kind);
        CLudoDiceSprite* die = makeDie(c.kind, c.goods);
        ASSERT_NE(die, nullptr);
        EXPECT_EQ(die->getPictureName(), c.first);
        EXPECT_EQ(die->getFace(), 1);
        die->SetDiceIcon(5);
        EXPECT_EQ(die->getPictureName(), c.five);
        EXPECT_EQ(die->getFace(), 5);
    }
}

TEST_F(Dice, ValueOutsideOneToSixShowsFaceOne) {
    CLudoDiceSprite* die = makeDie(0, 4);
    for (int value : {0, 7, -1}) {
        // A new die already shows 1, so it is set to 6 first; otherwise a call that did nothing
        // would pass.
        die->SetDiceIcon(6);
        die->SetDiceIcon(value);
        EXPECT_EQ(die->getFace(), 1) << value;
        EXPECT_EQ(die->getPictureName(), "dice/3/dice_1.png") << value;
    }
}

TEST_F(Dice, TapOnThePictureReportsAtOnceAndJustOutsideNeitherReportsNorSwallows) {
    CLudoDiceSprite* die = makeDie(0, 1);
    die->setPosition(engine::Vec2(200, 235));
    // The die has to be in the running scene to receive touches.
    layer->addChild(die);
    // A listener under the die hears what the die lets through.
    int heardUnder = 0;
    auto* under = engine::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&heardUnder](engine::Touch*, engine::Event*) {
        ++heardUnder;
        // Returning false leaves the touch unclaimed, so this listener only counts.
        return false;
    };
    driver.runningScene()->getEventDispatcher()->addEventListenerWithFixedPriority(under, 1);

    EXPECT_TRUE(driver.touchDown(centreOf(die)));
    ASSERT_EQ(tapped.size(), 1u);  // on touch down, not on release
    EXPECT_EQ(tapped[0], die);
    driver.touchUp(centreOf(die));
    // The die swallowed the touch, so nothing reached the listener below.
    EXPECT_EQ(heardUnder, 0);
    EXPECT_TRUE(engine::testing::TestDriver::logContains("touched"));

    const engine::Vec2 corner = die->convertToWorldSpace(engine::Vec2(0, 0));
    // One point below and to the left of the picture's corner is enough to miss: the die's list
    // stays at one and the listener hears its first touch.
    driver.tap(corner - engine::Vec2(1, 1));
    EXPECT_EQ(tapped.size(), 1u);
    EXPECT_EQ(heardUnder, 1);
}

}  // namespace
