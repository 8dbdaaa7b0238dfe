// Pictures the app downloads into its writable folder: shown by absolute path, and shown anew once
// the file has been written again (the cache must not hand back what it read before).
#include <filesystem>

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

// Each kind of node the screens use for a downloaded picture, made from a path.
struct Maker {
    const char* kind;
    Node* (*make)(const std::string& path);
};

const Maker kMakers[] = {
    {"Sprite", [](const std::string& p) -> Node* { return Sprite::create(p); }},
    {"ImageView", [](const std::string& p) -> Node* { return ui::ImageView::create(p); }},
    {"Button", [](const std::string& p) -> Node* { return ui::Button::create(p); }},
};

TEST_F(DrawTest, APictureWrittenAgainInTheWritableFolderIsShownAnewByEveryPictureNode) {
    // Not on the search path: only the absolute path finds it.
    const std::string dir = driver.writablePath() + "downloads/";
    std::filesystem::create_directories(dir);
    const struct {
        int w, h;
        uint32_t argb;
        uint32_t expected;
    } versions[] = {
        {40, 30, 0xFFFF0000, rgba(255, 0, 0)},
        {40, 30, 0xFF0000FF, rgba(0, 0, 255)},  // same size, written at once: only the bytes differ
        {60, 50, 0xFF00FF00, rgba(0, 255, 0)},
    };
    for (const Maker& maker : kMakers) {
        SCOPED_TRACE(maker.kind);
        const std::string name = std::string("downloads/") + maker.kind + ".png";
        for (const auto& v : versions) {
            SCOPED_TRACE(v.argb);
            const std::string path = writePng(name, v.w, v.h, v.argb);
            Scene* s = scene();
            Node* node = maker.make(path);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getContentSize(), Size(float(v.w), float(v.h)));
            node->setPosition(Vec2(100, 100));
            s->addChild(node);
            driver.step();
            EXPECT_TRUE(near(worldPixel(snap().get(), 100, 100), v.expected));
        }
    }
}

}  // namespace
