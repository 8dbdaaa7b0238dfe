// Fonts: TTF files through the search paths, and the fallback when one is missing.
#include "draw_support.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/TextLayout.h"

#include <vector>

using namespace engine;
using drawtest::DrawTest;

namespace {

// Checks text by two routes: labels, whose content size and character count are read without
// drawing anything, and TextLayout::draw, whose pixels on a bare cairo surface are compared. The
// label tests run on the DrawTest fixture, while the cache test is a plain TEST that needs no
// window. Widths that come from glyphs are held to bounds, because the installed fonts decide
// them.
const char* kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

TEST_F(DrawTest, TtfLabelUsesTheFontOfItsFile) {
    if (!FileUtils::getInstance()->isFileExist(kCjkFontFile)) GTEST_SKIP() << "the CJK font is not installed";
    Label* label = Label::createWithTTF("字", kCjkFontFile, 30);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isTTF());
    // A search from position 0 can match only at the start, so this is a starts-with test: the
    // file's own family leads the list.
    EXPECT_EQ(TextLayout::familiesFor(kCjkFontFile).rfind("WenQuanYi Micro Hei,", 0), 0u);
    EXPECT_GT(label->getContentSize().width, 20.f);
}

TEST_F(DrawTest, MissingTtfFileFallsBackToTheSystemFontOnce) {
    Label* a = Label::createWithTTF("Score 10", "fonts/Marker Felt.ttf", 24);
    // Another text but the same missing file, so the count below tells one log line per file from
    // one per label.
    Label* b = Label::createWithTTF("Score 20", "fonts/Marker Felt.ttf", 24);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(a->getContentSize().width, 40.f);
    size_t lines = 0;
    for (const std::string& line : Log::lines())
        if (line.find("font file \"fonts/Marker Felt.ttf\" not found") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(DrawTest, LabelSizeFollowsItsTextAndDimensions) {
    Label* label = Label::createWithSystemFont("ab", "Arial", 20);
    float two = label->getContentSize().width;
    label->setString("abab");
    EXPECT_NEAR(label->getContentSize().width, 2 * two, 2.f);
    label->setString("");
    EXPECT_EQ(label->getContentSize().width, 0.f);
    label->setString("a long line of text that must wrap");
    // Height 0 leaves the height open: the width stays at 100 and the text grows downwards.
    label->setDimensions(100, 0);
    EXPECT_EQ(label->getContentSize().width, 100.f);
    EXPECT_GT(label->getContentSize().height, 40.f);  // more than one line
    EXPECT_EQ(label->getStringLength(), 34u);
    label->setString("飞行棋");
    // Three characters but nine bytes in UTF-8, so the length must count characters.
    EXPECT_EQ(label->getStringLength(), 3u);
}

}  // namespace

namespace {

// What a text draws into a 200 x 60 surface at a scale: its pixels.
std::vector<uint32_t> drawnPixels(const std::string& text, double scale, const engine::Color4F& color) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 60);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    engine::TextStyle style;
    style.fontSize = 16;
    // The 100 x 30 box fills the whole 200 x 60 surface at scale 2.
    engine::TextLayout::draw(cr, text, style, engine::Size(100, 30), color);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    // The stride is in bytes; divided by 4 it gives the pixels in a row. They are copied because
    // the data goes away with the surface.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    std::vector<uint32_t> pixels(data, data + stride * 60);
    cairo_surface_destroy(s);
    return pixels;
}

// A new surface is transparent and alpha is the top byte, so this counts touched pixels whatever
// their colour.
size_t inkedPixels(const std::vector<uint32_t>& pixels) {
    size_t n = 0;
    for (uint32_t p : pixels) n += (p >> 24) != 0;
    return n;
}

// Texts drawn before are painted from what was kept of them: a change of text, colour or scale
// must show, and the same text must draw the same again.
TEST(TextCache, KeptTextsRedrawTheSameAndFollowTextColourAndScale) {
    const engine::Color4F red(1, 0, 0, 1), blue(0, 0, 1, 1);
    const std::vector<uint32_t> first = drawnPixels("Score 10", 1, red);
    // Without this, two blank surfaces would pass as equal.
    ASSERT_GT(inkedPixels(first), 20u);
    EXPECT_EQ(drawnPixels("Score 10", 1, red), first) << "the same text drew differently";
    EXPECT_NE(drawnPixels("Score 11", 1, red), first) << "a new text drew the old one";
    const std::vector<uint32_t> inBlue = drawnPixels("Score 10", 1, blue);
    EXPECT_EQ(inkedPixels(inBlue), inkedPixels(first));
    EXPECT_NE(inBlue, first) << "a new colour drew the old one";
    // Doubling the scale covers about four times the area; asking for more than twice leaves room
    // for soft edges.
    EXPECT_GT(inkedPixels(drawnPixels("Score 10", 2, red)), 2 * inkedPixels(first)) << "a new scale drew the old size";
}

}  // namespace
