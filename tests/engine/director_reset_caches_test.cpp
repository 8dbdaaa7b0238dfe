// A reset stands for a fresh process: nothing loaded before it may be served after it.
#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/testing/TestDriver.h"

namespace {

using namespace engine;
using engine::testing::TestDriver;

// The cache pointers are fetched once and used again after the reset, so the test also expects
// resetEngine to empty the caches in place, not to replace the objects behind getInstance.
TEST(DirectorResetCaches, AResetForgetsEveryLoadedPictureFrameAndAnimation) {
    TestDriver driver;
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    AnimationCache* animations = AnimationCache::getInstance();
    textures->setPlaceholderSize("reset/old.png", Size(10, 20));
    Texture2D* texture = textures->addImage("reset/old.png");
    ASSERT_NE(texture, nullptr);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 10, 20));
    frames->addSpriteFrame(frame, "old_frame");
    animations->addAnimation(Animation::createWithSpriteFrames({frame}, 0.1f), "old_animation");
    // Shows that the key was really loaded; without this the null after the reset could come from
    // an entry that was never there.
    ASSERT_NE(textures->getTextureForKey("reset/old.png"), nullptr);

    TestDriver::resetEngine();

    EXPECT_EQ(textures->getTextureForKey("reset/old.png"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), 0u);
    // The 10 x 20 set above must be forgotten as well. Comparing with a name that was never given
    // a size avoids writing the default into the test.
    EXPECT_EQ(textures->getPlaceholderSize("reset/old.png"), textures->getPlaceholderSize("reset/other.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("old_frame"));
    EXPECT_EQ(animations->getAnimation("old_animation"), nullptr);
}

}  // namespace
