// Render textures: drawing into them, and saving at once or at the end of the frame.
#include "draw_support.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

using namespace engine;
using drawtest::DrawTest;
using drawtest::near;
using drawtest::rgba;

namespace {

// A 40 x 30 texture: red below y 10, transparent above.
RenderTexture* paintedTexture() {
    // Leaves the texture finished: the band is drawn between begin() and end() without belonging
    // to any scene, and callers may read or save straight away.
    RenderTexture* rt = RenderTexture::create(40, 30);
    LayerColor* band = LayerColor::create(Color4B(255, 0, 0, 255), 40, 10);
    rt->begin();
    rt->renderNode(band);
    rt->end();
    return rt;
}

TEST_F(DrawTest, RenderTextureHoldsWhatWasDrawnUpright) {
    RenderTexture* rt = paintedTexture();
    ASSERT_NE(rt, nullptr);
    RefPtr<Image> image(rt->newImage());
    ASSERT_TRUE(image);
    // Image rows count from the top: row 25 of 30 is about y 4, within the band of height 10, and
    // row 5 is about y 24, above it.
    EXPECT_TRUE(near(image->getPixelRGBA(5, 25), rgba(255, 0, 0)));  // bottom rows
    EXPECT_EQ(image->getPixelRGBA(5, 5) & 0xFF, 0u);               // top rows transparent
    // Passing false leaves the rows in the texture's own order, bottom first, so row 5 now falls
    // in the band.
    RefPtr<Image> asRead(rt->newImage(false));
    EXPECT_TRUE(near(asRead->getPixelRGBA(5, 5), rgba(255, 0, 0)));
}

TEST_F(DrawTest, DeferredSaveWritesTheFileInTheNextFrameAndCallsBack) {
    // The format is not passed to saveToFile(), so the file's extension has to decide it, whatever
    // its case: "shot.JPG" must give a JPEG.
    struct Case {
        const char* name;
        bool isRGBA;
        Image::Format format;
    } cases[] = {{"shot.png", true, Image::Format::PNG}, {"shot_rgb.png", false, Image::Format::PNG},
                 {"shot.JPG", true, Image::Format::JPG}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* rt = paintedTexture();
        std::vector<std::string> saved;
        ASSERT_TRUE(rt->saveToFile(c.name, c.isRGBA, [&](RenderTexture*, const std::string& path) {
            saved.push_back(path);
        }));
        std::string full = folder + c.name;
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(full));
        driver.step(1);  // the texture is not in any scene: the pending save keeps it alive
        EXPECT_EQ(saved, std::vector<std::string>{full});
        ASSERT_TRUE(FileUtils::getInstance()->isFileExist(full));
        std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(full);
        if (c.format == Image::Format::PNG) {
            // The colour type is byte 25: 8 bytes of signature, 8 of chunk length and name, 4 each
            // of width and height, and 1 of bit depth come before it.
            ASSERT_GE(bytes.size(), 26u);
            EXPECT_EQ(bytes[25], c.isRGBA ? 6 : 2);  // PNG colour type: RGBA or RGB
        } else {
            ASSERT_GE(bytes.size(), 3u);
            // FF D8 is the marker that opens a JPEG file.
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[1], 0xD8);
        }
        RefPtr<Image> back(Image::create());
        ASSERT_TRUE(back->initWithImageFile(full));
        EXPECT_EQ(back->getWidth(), 40);
        EXPECT_TRUE(near(back->getPixelRGBA(20, 25), rgba(255, 0, 0), 12));
        driver.step(1);
        EXPECT_EQ(saved.size(), 1u);  // once only
    }
}

TEST_F(DrawTest, SubclassHookRunsForTheDeferredSave) {
    // The override runs the base version first, so the save still takes place and
    // lastSaveSucceeded() has a result to report.
    struct Flagging : RenderTexture {
        bool saved = false;
        void onSaveToFile(const std::string& name, bool isRGBA) override {
            RenderTexture::onSaveToFile(name, isRGBA);
            saved = true;
        }
    };
    RefPtr<Flagging> rt(new Flagging());
    rt->release();  // the RefPtr holds the only reference
    // Initialised by hand, since create() would make a plain RenderTexture without the hook.
    ASSERT_TRUE(rt->initWithWidthAndHeight(8, 8, Texture2D::PixelFormat::RGBA8888));
    rt->saveToFile("hook.png");
    EXPECT_FALSE(rt->saved);
    driver.step(1);
    EXPECT_TRUE(rt->saved);
    EXPECT_TRUE(rt->lastSaveSucceeded());
}

TEST_F(DrawTest, RenderTextureShowsItsPictureInTheScene) {
    Scene* s = scene();
    RenderTexture* rt = paintedTexture();
    rt->setPosition(Vec2(100, 100));  // centred there: covers 80..120 x 85..115
    s->addChild(rt);
    auto image = snap();
    // The band fills the lowest 10 of the 30 rows, so y 85 to 95 here; at y 105 the texture is
    // transparent and the background shows.
    EXPECT_TRUE(near(drawtest::worldPixel(image.get(), 100, 90), rgba(255, 0, 0)));
    EXPECT_TRUE(near(drawtest::worldPixel(image.get(), 100, 105), rgba(0, 0, 0)));
}

TEST_F(DrawTest, RenderTextureRefusesEmptySizesAndNames) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    // The texture itself is valid, so the refusal comes from the empty name.
    EXPECT_FALSE(RenderTexture::create(4, 4)->saveToFile(""));
}

}  // namespace
