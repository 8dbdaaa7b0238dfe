// The dice and exhaust animations made for the skins in use.
#include <gtest/gtest.h>

#include <string>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/SpriteFrame.h"
#include "engine/testing/TestDriver.h"
#include "flychess/FlyChessAnimations.h"
#include "netfly/UserInfoManager.h"

namespace {

using engine::Animation;
using engine::AnimationCache;

// Sets the plane and dice goods in use, rebuilds the animations with LoadDiceAni and reads them
// back from the cache by name. The goods and the cache are singletons that outlive a single load,
// so a skin without an animation must also remove the one left by the skin before it. The tables
// are ordered to catch that.
class SkinAnimations : public ::testing::Test {
protected:
    // Both goods are set before the load, which picks its frames by them. Dice goods are stored
    // with 30 added, so dice goods 6 go in as 36, while plane goods go in as they are.
    void wear(int planeGoods, int diceGoods) {
        UserInfoManager::GetInstance()->setCurUsingGoods(UserInfoManager::GOODS_TYPE_PLANE, planeGoods);
        UserInfoManager::GetInstance()->setCurUsingGoods(UserInfoManager::GOODS_TYPE_DICE, 30 + diceGoods);
        LoadDiceAni();
    }
    // The index is not checked, so callers assert the frame count first.
    static std::string frameName(const Animation* a, size_t i) { return a->getFrames()[i]->getSpriteFrame()->getName(); }

    engine::testing::TestDriver driver;
};

TEST_F(SkinAnimations, RollPlaysEightFramesOfTheDiceSkinAndRestoresTheFace) {
    wear(1, 6);  // dice skin 5
    Animation* roll = AnimationCache::getInstance()->getAnimation("FlyChessDiceAniName");
    ASSERT_NE(roll, nullptr);
    ASSERT_EQ(roll->getFrames().size(), 8u);
    const char* expected[] = {"dice/5/dice_Action_0.png", "dice/5/dice_Action_1.png", "dice/5/dice_Action_2.png",
                              "dice/5/dice_Action_3.png"};
    // Four pictures are played twice: frame 5 shows picture 1 again. Eight frames in 0.8 seconds
    // make 0.1 each.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(frameName(roll, i), expected[i % 4]) << i;
    EXPECT_FLOAT_EQ(roll->getDuration(), 0.8f);
    EXPECT_TRUE(roll->getRestoreOriginalFrame());
}

TEST_F(SkinAnimations, OnlyTheLastFourDiceSkinsHaveAOneSecondEffect) {
    struct Case {
        int goods;   // dice goods in use; the skin is one less
        int effect;  // 0: none
        size_t frames;
    } cases[] = {{8, 2, 15}, {9, 1, 15}, {10, 4, 13}, {11, 3, 12}, {4, 0, 0}, {1, 0, 0}, {7, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dice goods " << c.goods);
        wear(1, c.goods);
        Animation* effect = AnimationCache::getInstance()->getAnimation("FlyChessDice2AniName");
        if (c.effect == 0) {
            // Goods 4 come right after goods 11, so a null here also shows that the earlier effect
            // was taken out of the cache.
            EXPECT_EQ(effect, nullptr);
            continue;
        }
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->getFrames().size(), c.frames);
        EXPECT_EQ(frameName(effect, 0), "diceAnimation/" + std::to_string(c.effect) + "/dice_anim_1.png");
        // Pictures are numbered from 1, so with 15 frames the one at index 14 is dice_anim_15.
        EXPECT_EQ(frameName(effect, c.frames - 1),
                  "diceAnimation/" + std::to_string(c.effect) + "/dice_anim_" + std::to_string(c.frames) + ".png");
        // The whole effect lasts a second whatever its frame count, so a frame takes 1/15, 1/13 or
        // 1/12 of it, and rounding calls for a tolerance.
        EXPECT_NEAR(effect->getDuration(), 1.0f, 1e-4);
    }
}

// Rows without frames follow rows with them, so an exhaust left over from the last skin would be
// found.
TEST_F(SkinAnimations, PlaneSkinWithoutExhaustFramesLeavesNoExhaustAnimation) {
    struct Case {
        int goods;  // plane goods in use; the skin is one less
        size_t frames;
    } cases[] = {{5, 13}, {1, 0}, {2, 1}, {7, 6}, {8, 0}, {6, 7}, {11, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plane goods " << c.goods);
        wear(c.goods, 1);
        Animation* exhaust = AnimationCache::getInstance()->getAnimation("FlyChessPenqiAniName");
        if (c.frames == 0) {
            // An empty animation repeated for ever would never let the plane's move go on.
            EXPECT_EQ(exhaust, nullptr);
            continue;
        }
        ASSERT_NE(exhaust, nullptr);
        ASSERT_EQ(exhaust->getFrames().size(), c.frames);
        const std::string skin = std::to_string(c.goods - 1);
        EXPECT_EQ(frameName(exhaust, 0), "planeAnimation/" + skin + "/plane_anim_1.png");
        // Here the time per frame is fixed instead of the total: 13 frames last 1.3 seconds, one
        // frame 0.1.
        EXPECT_FLOAT_EQ(exhaust->getDuration(), 0.1f * c.frames);
        EXPECT_TRUE(exhaust->getRestoreOriginalFrame());
    }
}

}  // namespace
