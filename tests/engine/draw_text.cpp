// Fonts: TTF files through the search paths, and the fallback when one is missing.
#include "draw_support.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/TextLayout.h"

using namespace engine;
using drawtest::DrawTest;

namespace {

const char* kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

TEST_F(DrawTest, TtfLabelUsesTheFontOfItsFile) {
    if (!FileUtils::getInstance()->isFileExist(kCjkFontFile)) GTEST_SKIP() << "the CJK font is not installed";
    Label* label = Label::createWithTTF("字", kCjkFontFile, 30);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isTTF());
    EXPECT_EQ(TextLayout::familiesFor(kCjkFontFile).rfind("WenQuanYi Micro Hei,", 0), 0u);
    EXPECT_GT(label->getContentSize().width, 20.f);
}

TEST_F(DrawTest, MissingTtfFileFallsBackToTheSystemFontOnce) {
    Label* a = Label::createWithTTF("Score 10", "fonts/Marker Felt.ttf", 24);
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
    label->setDimensions(100, 0);
    EXPECT_EQ(label->getContentSize().width, 100.f);
    EXPECT_GT(label->getContentSize().height, 40.f);  // more than one line
    EXPECT_EQ(label->getStringLength(), 34u);
    label->setString("飞行棋");
    EXPECT_EQ(label->getStringLength(), 3u);
}

}  // namespace
