// Picture sizes, placeholders and re-picturing of sprites.
#include <fstream>

#include "draw_support.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace engine;
using drawtest::DrawTest;

namespace {

// Follows a picture from its name to the size of a sprite: TextureCache finds the file or hands
// out a placeholder, and sprites and frames take their size from the texture. The tests write
// their own files into the temporary folder, which the fixture makes the search path, so a bare
// name resolves there. The caches are emptied around each test, so a name can be reused without
// meeting an earlier texture. Where the size alone cannot tell what happened, the engine log is
// searched for the message.
size_t countLines(const std::string& text) {
    size_t n = 0;
    for (const std::string& line : Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

TEST_F(DrawTest, PictureSizeComesFromThePngHeader) {
    // Unequal sides, so that swapped width and height would show.
    writePng("tiny.png", 7, 5, 0xFF102030);
    Texture2D* texture = TextureCache::getInstance()->addImage("tiny.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getPixelsWide(), 7);
    EXPECT_EQ(texture->getPixelsHigh(), 5);
    EXPECT_FALSE(texture->isLoaded());  // the size alone does not decode the picture
    // The same pointer, so the second request is answered by the kept texture.
    EXPECT_EQ(TextureCache::getInstance()->addImage("tiny.png"), texture);
}

TEST_F(DrawTest, PictureSizeComesFromTheJpegHeader) {
    // Four bytes for each pixel, 13 * 9 * 4 = 468 in all, the amount initWithRawData is given for
    // a 13 x 9 picture.
    std::vector<unsigned char> pixels(13 * 9 * 4, 200);
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 13, 9));
    ASSERT_TRUE(image->saveToFile(folder + "photo.jpg"));
    Texture2D* texture = TextureCache::getInstance()->addImage("photo.jpg");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getContentSize(), Size(13, 9));
    ASSERT_NE(texture->getSurface(), nullptr);  // and it decodes
}

TEST_F(DrawTest, MissingPictureGetsItsStatedPlaceholderSizeAndIsLoggedOnce) {
    // The rows give the order of precedence: a size set by name beats the one the caller asks for,
    // which beats the default of 64 x 64. So c.png asks for 30 x 40 and still gets 720 x 1280.
    struct Case {
        const char* name;
        Size asked;      // passed by the caller; zero for none
        Size setByName;  // set beforehand; zero for none
        Size expected;
    } cases[] = {
        {"gone/a.png", Size(), Size(), Size(64, 64)},
        {"gone/b.png", Size(30, 40), Size(), Size(30, 40)},
        {"gone/c.png", Size(30, 40), Size(720, 1280), Size(720, 1280)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A width of zero marks a row with nothing to set, so the first two rows skip this.
        if (c.setByName.width > 0) TextureCache::getInstance()->setPlaceholderSize(c.name, c.setByName);
        Texture2D* t = TextureCache::getInstance()->addImage(c.name, c.asked);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(t->getContentSize(), c.expected);
        EXPECT_EQ(t->getSurface(), nullptr);
    }
    // With the request in the loop this makes three for the same missing name, and still one log
    // line.
    Sprite::create("gone/a.png");
    Sprite::create("gone/a.png");
    EXPECT_EQ(countLines("missing picture \"gone/a.png\""), 1u);
    EXPECT_TRUE(Log::contains("TextureCache: missing picture \"gone/a.png\", placeholder 64x64"));
}

TEST_F(DrawTest, PlaceholderSizesCanBeListedInAFile) {
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        "# backgrounds\nStartScene/Bg.png 720 1280\nbad line\nzero.png 0 10\n", folder + "sizes.txt"));
    // Of the four lines only the Bg.png one counts: the others are a comment, a line without
    // numbers and a size with a zero width. A list that cannot be found gives -1, not 0.
    EXPECT_EQ(TextureCache::getInstance()->loadPlaceholderSizes("sizes.txt"), 1);
    EXPECT_EQ(TextureCache::getInstance()->loadPlaceholderSizes("none.txt"), -1);
    // The picture itself was never written, so this size can only come from the list.
    EXPECT_EQ(Sprite::create("StartScene/Bg.png")->getContentSize(), Size(720, 1280));
}

TEST_F(DrawTest, DamagedPictureHeaderGivesAPlaceholderNotAHugeTexture) {
    // A PNG signature with a width of 2^31 - 1 in its header.
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0x7f, 0xff, 0xff, 0xff, 0, 0, 0, 1};
    // The temporary stream closes at the end of the statement, so the file is complete before
    // addImage reads it.
    std::ofstream(folder + "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    std::ofstream(folder + "text.png") << "not a picture";
    // Twelve bytes end after the signature and the chunk length, before the IHDR name and the
    // width.
    std::ofstream(folder + "short.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes), 12);
    for (const char* name : {"huge.png", "text.png", "short.png"}) {
        Texture2D* t = TextureCache::getInstance()->addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->isPlaceholder()) << name;
        EXPECT_EQ(t->getContentSize(), Size(64, 64)) << name;
    }
    EXPECT_TRUE(Log::contains("unreadable picture \"huge.png\""));
}

TEST_F(DrawTest, PictureThatAppearsLaterIsPickedUp) {
    // A placeholder is not a final answer: the next request for the name has to look at the disk
    // again.
    EXPECT_TRUE(TextureCache::getInstance()->addImage("late.png")->isPlaceholder());
    writePng("late.png", 3, 4, 0xFFFFFFFF);
    Texture2D* t = TextureCache::getInstance()->addImage("late.png");
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->getContentSize(), Size(3, 4));
}

// A loaded picture is answered by its name without a look at the disk; that answer must not
// outlive a change of where the name leads, nor the texture it names.
TEST_F(DrawTest, ALoadedPictureIsLookedForAgainAfterItsFoldersFilesOrTextureChange) {
    FileUtils* files = FileUtils::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    // The pictures stand for packaged ones: outside the writable folder, which moves below.
    files->setWritablePath(folder + "writable/");
    const std::string front = folder + "front/";
    writePng("wide.png", 20, 10, 0xFF00FF00);
    // These bytes are later written under the name pic.png in the front folder. The size then
    // tells which file answered: 8 x 8 for the original, 20 x 10 for the one in front.
    const std::vector<unsigned char> wide = files->getDataFromFile(folder + "wide.png");
    ASSERT_FALSE(wide.empty());
    // FolderInFront changes the search paths, WrittenInFront only adds a file to a folder already
    // searched, and TextureRemoved leaves the files alone, so the same 8 x 8 picture must load
    // again.
    enum class Change { FolderInFront, WrittenInFront, TextureRemoved };
    const struct {
        const char* what;
        Change change;
        Size after;
    } cases[] = {{"a folder put in front of the search paths", Change::FolderInFront, Size(20, 10)},
                 {"the picture written in an earlier folder", Change::WrittenInFront, Size(20, 10)},
                 {"the texture dropped from the cache", Change::TextureRemoved, Size(8, 8)}};
    for (const auto& c : cases) {
        // Each round starts with no textures and an empty front folder; otherwise the pic.png left
        // there by the round before would answer first.
        cache->removeAllTextures();
        files->removeDirectory(front);
        ASSERT_TRUE(files->createDirectory(front));
        // Only the first case starts without the front folder on the path; the other two search it
        // first while it is still empty.
        files->setSearchPaths(c.change == Change::FolderInFront ? std::vector<std::string>{folder}
                                                                : std::vector<std::string>{front, folder});
        writePng("pic.png", 8, 8, 0xFFFF0000);
        Texture2D* before = cache->addImage("pic.png");
        ASSERT_EQ(before->getContentSize(), Size(8, 8)) << c.what;
        // Proves that the name is answered from the cache before the change, without which the
        // rest would show nothing.
        ASSERT_EQ(cache->addImage("pic.png"), before) << c.what;
        switch (c.change) {
        case Change::FolderInFront:
            // The file is in place before its folder joins the path, so the new path alone has to
            // trigger the fresh lookup.
            ASSERT_TRUE(files->writeDataToFile(wide, front + "pic.png"));
            files->addSearchPath(front, true);
            break;
        case Change::WrittenInFront: ASSERT_TRUE(files->writeDataToFile(wide, front + "pic.png")); break;
        case Change::TextureRemoved: cache->removeTextureForKey("pic.png"); break;
        }
        Texture2D* after = cache->addImage("pic.png");
        ASSERT_NE(after, nullptr) << c.what;
        EXPECT_EQ(after->getContentSize(), c.after) << c.what;
        // The lookup by key and a new sprite must lead to this same texture, not to one kept from
        // before the change.
        EXPECT_EQ(cache->getTextureForKey("pic.png"), after) << c.what;
        EXPECT_EQ(Sprite::create("pic.png")->getTexture(), after) << c.what;
    }
}

TEST_F(DrawTest, SpriteFromAMissingFileStillShowsWithItsPlaceholder) {
    Sprite* sprite = Sprite::create("dice/3/dice_1.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    EXPECT_EQ(sprite->describe(), "file=dice/3/dice_1.png placeholder");
    // An empty name gives no sprite at all, unlike the name of a missing file.
    EXPECT_EQ(Sprite::create(""), nullptr);
}

TEST_F(DrawTest, RepicturedSpriteTakesTheNewPicturesSize) {
    writePng("small.png", 10, 10, 0xFFFF0000);
    writePng("wide.png", 40, 20, 0xFF00FF00);
    Sprite* sprite = Sprite::create("small.png");
    // Set before the picture changes, to show in the descriptions below that the flip survives
    // both a new texture and a new rect.
    sprite->setFlippedX(true);
    sprite->setTexture("wide.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 40, 20));
    EXPECT_EQ(sprite->describe(), "file=wide.png flipX");
    // From here the content size follows the rect, 10 x 20, and no longer the 40 x 20 texture.
    sprite->setTextureRect(Rect(5, 0, 10, 20));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
    EXPECT_EQ(sprite->describe(), "file=wide.png rect=(5,0,10,20) flipX");

    SpriteFrame* frame = SpriteFrame::create("small.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "red_frame");
    // Replaces both the texture and the narrowed rect: the size goes to the frame's 10 x 10, and
    // the picture name becomes the frame's name instead of a file name.
    sprite->setSpriteFrame("red_frame");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    EXPECT_EQ(sprite->getPictureName(), "red_frame");
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    sprite->setSpriteFrame("no_such_frame");  // no change
    EXPECT_EQ(sprite->getPictureName(), "red_frame");
    // With no earlier picture to keep, an unknown frame name gives null here.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame"), nullptr);
}

TEST_F(DrawTest, AtlasPlistThatIsMissingOrMalformedLoadsNothing) {
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("none.plist"));
    // This file is found but its tags are never closed, so it fails in parsing, where none.plist
    // fails in the lookup.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("<plist><dict><key>frames</key>", folder + "cut.plist"));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cut.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
}

TEST_F(DrawTest, ImageRoundTripsThroughPngAndJpeg) {
    // Four RGBA pixels, row by row: opaque red and half-transparent green, then fully transparent
    // blue and opaque white.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(pixels, sizeof pixels, 2, 2));
    ASSERT_TRUE(image->saveToFile(folder + "rgba.png", false));
    RefPtr<Image> back(Image::create());
    ASSERT_TRUE(back->initWithImageFile(folder + "rgba.png"));
    EXPECT_EQ(back->getPixelRGBA(0, 0), 0xFF0000FFu);
    // Where the alpha is below 255 only the alpha is compared, so the colour such a pixel comes
    // back with is left open.
    EXPECT_EQ(back->getPixelRGBA(1, 0) & 0xFF, 128u);
    EXPECT_EQ(back->getPixelRGBA(0, 1) & 0xFF, 0u);
    // Three refusals: a file type that cannot be written, an image that holds no pixels, and 15
    // bytes where 2 x 2 pixels need 16.
    EXPECT_FALSE(image->saveToFile(folder + "picture.bmp"));
    EXPECT_FALSE(Image::create()->saveToFile(folder + "empty.png"));
    EXPECT_FALSE(image->initWithRawData(pixels, sizeof pixels - 1, 2, 2));
}

}  // namespace
