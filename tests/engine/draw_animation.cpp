// Frame animations: which picture shows when, and what a sprite shows after.
#include "draw_support.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/ActionInterval.h"
#include "engine/ActionInstant.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

using namespace engine;
using drawtest::DrawTest;

namespace {

// Four frames from files, 0.1 s each (six frames of the 1/60 s frame stepper).
Animation* diceAnimation(bool restore) {
    // The number in each file name equals the index of its frame, which the tests use to tell
    // which picture is showing. One run lasts 4 x 0.1 = 0.4 s, or 24 frames of the stepper.
    Animation* animation = Animation::create();
    for (int i = 0; i < 4; ++i) animation->addSpriteFrameWithFile("dice/0/dice_Action_" + std::to_string(i) + ".png");
    animation->setDelayPerUnit(0.1f);
    animation->setRestoreOriginalFrame(restore);
    return animation;
}

TEST_F(DrawTest, AnimateShowsEachFrameInTurnAndRestoresTheOriginal) {
    Scene* s = scene();
    Sprite* die = Sprite::create("dice/0/dice_1.png");
    s->addChild(die);
    Animate* animate = Animate::create(diceAnimation(true));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    die->runAction(animate);
    // The checks come after 1, 7 and 19 frames in all. At six frames a picture these fall to
    // pictures 0, 1 and 3.
    driver.step(1);
    EXPECT_EQ(die->getPictureName(), "dice/0/dice_Action_0.png");
    driver.step(6);
    EXPECT_EQ(die->getPictureName(), "dice/0/dice_Action_1.png");
    driver.step(12);
    EXPECT_EQ(die->getPictureName(), "dice/0/dice_Action_3.png");
    // Six more frames make 25, past the 24 that the animation takes, so the action ends by itself
    // and puts the first picture back.
    driver.advance(0.1f);
    EXPECT_EQ(die->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(die->getPictureName(), "dice/0/dice_1.png");
    EXPECT_EQ(die->describe(), "file=dice/0/dice_1.png placeholder");
}

TEST_F(DrawTest, AnimateWithoutRestoreKeepsTheLastFrame) {
    Scene* s = scene();
    Sprite* die = Sprite::create("dice/0/dice_1.png");
    s->addChild(die);
    die->runAction(Animate::create(diceAnimation(false)));
    // Goes past the 0.4 s of the animation, so the picture checked is the one left after the
    // action has ended.
    driver.advance(0.5f);
    EXPECT_EQ(die->getPictureName(), "dice/0/dice_Action_3.png");
}

TEST_F(DrawTest, StoppedAnimateRestoresTheOriginalFrameToo) {
    Scene* s = scene();
    Sprite* die = Sprite::create("dice/0/dice_1.png");
    s->addChild(die);
    Animate* animate = Animate::create(diceAnimation(true));
    animate->setTag(7);
    die->runAction(animate);
    driver.step(8);
    // Makes sure the animation had already changed the picture; otherwise the last check would
    // hold even if nothing were restored.
    EXPECT_NE(die->getPictureName(), "dice/0/dice_1.png");
    die->stopActionByTag(7);
    // No frame is stepped after the stop, so the original picture has to be back by the time
    // stopActionByTag returns.
    EXPECT_EQ(die->getPictureName(), "dice/0/dice_1.png");
}

TEST_F(DrawTest, LoopedAnimationStartsEveryLoopFromItsFirstFrame) {
    Scene* s = scene();
    Sprite* sprite = Sprite::create("a.png");
    s->addChild(sprite);
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("f0.png");
    animation->addSpriteFrameWithFile("f1.png");
    animation->setDelayPerUnit(0.1f);
    animation->setLoops(3);
    Animate* animate = Animate::create(animation);
    // Two frames of 0.1 s played three times make 0.6 s, which is the 36 steps of the loop below.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    std::vector<std::string> seen;
    for (int i = 0; i < 36; ++i) {
        driver.step(1);
        // Notes a picture only when it changes, so the six frames of each picture shrink to one
        // entry and every return to f0.png marks the start of a new loop.
        if (seen.empty() || seen.back() != sprite->getPictureName()) seen.push_back(sprite->getPictureName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f0.png", "f1.png", "f0.png", "f1.png", "f0.png", "f1.png"}));
}

TEST_F(DrawTest, EmptyAnimationFinishesAtOnceInASequence) {
    Scene* s = scene();
    Sprite* sprite = Sprite::create("plane.png");
    s->addChild(sprite);
    Animation* empty = Animation::create();
    empty->setDelayPerUnit(0.1f);
    empty->setRestoreOriginalFrame(true);
    int calls = 0;
    // An animation without frames takes no time in spite of its delay, so the sequence must get to
    // the callback within the first step. With restoring on and nothing shown, the sprite has to
    // keep plane.png.
    sprite->runAction(Sequence::create(Animate::create(empty), CallFunc::create([&] { ++calls; }), nullptr));
    driver.step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sprite->getPictureName(), "plane.png");
}

TEST_F(DrawTest, AnimationCacheReplacesAndRemovesByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* first = diceAnimation(true);
    Animation* second = diceAnimation(false);
    cache->addAnimation(first, "FlyChessDiceAniName");
    cache->addAnimation(second, "FlyChessDiceAniName");
    // Compares pointers, so the cache has to hand back the very object it was given last under
    // that name.
    EXPECT_EQ(cache->getAnimation("FlyChessDiceAniName"), second);
    cache->removeAnimation("FlyChessDiceAniName");
    EXPECT_EQ(cache->getAnimation("FlyChessDiceAniName"), nullptr);
    driver.step(1);  // the pool lets go of both; the cache held its own references meanwhile
}

TEST_F(DrawTest, SpriteShowsAFrameOfACachedAnimationByIndex) {
    AnimationCache::getInstance()->addAnimation(diceAnimation(false), "dice");
    Sprite* sprite = Sprite::create("x.png");
    sprite->setDisplayFrameWithAnimationName("dice", 2);
    EXPECT_EQ(sprite->getPictureName(), "dice/0/dice_Action_2.png");
    sprite->setDisplayFrameWithAnimationName("dice", 9);  // out of range: no change
    // A name the cache does not know is ignored like the bad index; the picture set by index 2
    // shows that neither call changed anything.
    sprite->setDisplayFrameWithAnimationName("none", 0);
    EXPECT_EQ(sprite->getPictureName(), "dice/0/dice_Action_2.png");
}

}  // namespace
