// Pictures the app writes into its writable folder while it runs (downloaded heads, ad pictures)
// are shown by absolute path, and a picture written again shows its new pixels when loaded again.
#include <fstream>
#include <iterator>

#include "draw_support.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

using namespace engine;
using drawtest::DrawTest;
using drawtest::near;
using drawtest::rgba;
using drawtest::worldPixel;

namespace {

class WritablePictures : public DrawTest {
protected:
    // The writable folder is no search path here: only the absolute path finds the picture.
    WritablePictures() { FileUtils::getInstance()->setSearchPaths({}); }

    // Made after the scene is running: running a scene drains the pool.
    template <typename Make>
    uint32_t pixelOf(Make make) {
        Scene* s = scene();
        Node* node = make();
        node->setPosition(Vec2(160, 240));
        s->addChild(node);
        driver.step();
        auto image = snap();
        return worldPixel(image.get(), 160, 240);
    }
};

TEST_F(WritablePictures, AnOverwrittenPictureIsShownAnewBySpriteImageViewAndButton) {
    const std::string path = writePng("head.png", 16, 16, 0xFFFF0000);
    EXPECT_TRUE(near(pixelOf([&]() -> Node* { return Sprite::create(path); }), rgba(255, 0, 0)));
    EXPECT_TRUE(near(pixelOf([&]() -> Node* { return ui::ImageView::create(path); }), rgba(255, 0, 0)));
    EXPECT_TRUE(near(pixelOf([&]() -> Node* { return ui::Button::create(path); }), rgba(255, 0, 0)));

    // Same size, same name, written again at once: the cache must not hand back the red one.
    writePng("head.png", 16, 16, 0xFF0000FF);
    EXPECT_TRUE(near(pixelOf([&]() -> Node* { return Sprite::create(path); }), rgba(0, 0, 255)));
    EXPECT_TRUE(near(pixelOf([&]() -> Node* { return ui::ImageView::create(path); }), rgba(0, 0, 255)));
    EXPECT_TRUE(near(pixelOf([&]() -> Node* { return ui::Button::create(path); }), rgba(0, 0, 255)));
}

TEST_F(WritablePictures, APictureMadeFromBytesInMemoryIsShown) {
    for (Image::Format format : {Image::Format::PNG, Image::Format::JPG}) {
        const std::string path = writePng("source.png", 16, 16, 0xFF00FF00);
        RefPtr<Image> decoded(Image::create());
        ASSERT_TRUE(decoded->initWithImageFile(path));
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(decoded->encode(format, true, &bytes));

        RefPtr<Image> image(Image::create());
        ASSERT_TRUE(image->initWithImageData(bytes.data(), bytes.size()));
        Texture2D* texture = TextureCache::getInstance()->addImage(image.get(), "downloaded-head");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("downloaded-head"), texture);
        EXPECT_TRUE(near(pixelOf([&]() -> Node* { return Sprite::createWithTexture(texture); }), rgba(0, 255, 0), 6));
    }
    RefPtr<Image> empty(Image::create());
    EXPECT_EQ(TextureCache::getInstance()->addImage(empty.get(), "nothing"), nullptr);
}

}  // namespace
