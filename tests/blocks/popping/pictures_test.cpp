// The block pictures fill the block size of a cell.
#include <gtest/gtest.h>

#include <string>

#include "blocks/popping/PlayScene.h"
#include "blocks/popping/StarSprite.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "screen_support.h"

namespace {

TEST(PopPictures, everyBlockPictureIsOneBlockSizeSoBlocksShowAtScaleOne) {
    // The root and search paths must be set before a picture's bare name can be resolved to a
    // file.
    engine::FileUtils::getInstance()->setResourceRoot(popping_test::resRoot());
    engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
    for (const char* picture : g_starPictures) {
        SCOPED_TRACE(picture);
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(picture);
        ASSERT_FALSE(path.empty());
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        // The size is read from the decoded picture and compared in both directions. The block
        // size holds floats, hence the casts; a picture of another size would need scaling to fill
        // its cell.
        EXPECT_EQ(image.getWidth(), static_cast<int>(PlayScene::getStarSize().width));
        EXPECT_EQ(image.getHeight(), static_cast<int>(PlayScene::getStarSize().height));
    }
}

}  // namespace
