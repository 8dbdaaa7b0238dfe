// Snapshots decided from pixels: where each drawable puts its colour, and where it doesn't.
#include <cairo.h>

#include <functional>

#include "support/TestPictures.h"
#include "draw_support.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

using namespace engine;
using drawtest::DrawTest;
using drawtest::near;
using drawtest::rgba;
using drawtest::worldPixel;

namespace {

// What a pixel shows where nothing was drawn. Colours in these tests carry red in the highest byte
// and alpha in the lowest, which is why red is read with a shift by 24.
const uint32_t kBlack = rgba(0, 0, 0);

TEST_F(DrawTest, ColourLayerFillsItsRectangleAndNothingElse) {
    Scene* s = scene();
    LayerColor* layer = LayerColor::create(Color4B(200, 40, 10, 255), 100, 50);
    layer->setPosition(Vec2(30, 60));
    s->addChild(layer);
    auto image = snap();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 320);
    ASSERT_EQ(image->getHeight(), 480);
    // The layer spans x 30 to 130 and y 60 to 110. The probes sit one unit to either side of its
    // edges, so an offset or a size wrong by two units shows.
    struct Probe {
        float x, y;
        bool inside;
    } probes[] = {{31, 61, true}, {129, 109, true}, {80, 85, true},  {29, 61, false},
                  {131, 85, false}, {80, 59, false}, {80, 111, false}, {300, 400, false}};
    for (const Probe& p : probes) {
        uint32_t px = worldPixel(image.get(), p.x, p.y);
        EXPECT_EQ(near(px, rgba(200, 40, 10)), p.inside) << "at (" << p.x << ", " << p.y << ") " << std::hex << px;
        // Not being the layer's colour is too weak for an outside point: a blended edge would pass
        // that too, so it must be plain background.
        if (!p.inside) {
            EXPECT_TRUE(near(px, kBlack)) << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(DrawTest, HalfOpaqueLayerBlendsOverWhatIsBelow) {
    Scene* s = scene();
    // Given no size, the layer covers the whole design and serves as a white ground.
    s->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    LayerColor* top = LayerColor::create(Color4B(0, 0, 255, 128), 50, 50);
    s->addChild(top);
    auto image = snap();
    // 128 of 255 is about 0.5: the white's red and green drop to about 127, while blue is full in
    // both layers and stays 255.
    EXPECT_TRUE(near(worldPixel(image.get(), 10, 10), rgba(127, 127, 255), 4));
    EXPECT_TRUE(near(worldPixel(image.get(), 60, 60), rgba(255, 255, 255)));
}

TEST_F(DrawTest, RotatedScaledPlaceholderCoversTheTurnedBox) {
    // Set before the sprite is created, because the picture does not exist and the sprite takes
    // its size from this entry.
    TextureCache::getInstance()->setPlaceholderSize("art/missing_box.png", Size(40, 20));
    Scene* s = scene();
    Sprite* sprite = Sprite::create("art/missing_box.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    // Scaled to 80 x 40, turned 90 degrees clockwise about its centre: it stands 40 wide, 80 high.
    sprite->setScale(2.f);
    sprite->setRotation(90.f);
    sprite->setPosition(Vec2(160, 240));
    s->addChild(sprite);
    auto image = snap();
    // Asks only that something other than black is there, so the test does not depend on what the
    // placeholder looks like.
    auto covered = [&](float x, float y) { return !near(worldPixel(image.get(), x, y), kBlack, 8); };
    EXPECT_TRUE(covered(160, 240));
    EXPECT_TRUE(covered(160, 276));  // near the top end
    EXPECT_TRUE(covered(160, 204));  // near the bottom end
    EXPECT_TRUE(covered(143, 240));
    EXPECT_TRUE(covered(177, 240));
    EXPECT_FALSE(covered(160, 284));  // beyond the ends
    EXPECT_FALSE(covered(160, 196));
    EXPECT_FALSE(covered(185, 240));  // beyond the sides
    EXPECT_FALSE(covered(135, 240));
    // Unturned, the scaled box would span x 120 to 200 and cover this point; turned, it spans x
    // 140 to 180 and y 200 to 280.
    EXPECT_FALSE(covered(195, 240));  // where the unturned box would reach
}

TEST_F(DrawTest, SpritePictureIsDrawnWithFlipTintAndOpacity) {
    // Left half red, right half green.
    ASSERT_TRUE(support::writeRedGreenHalvesPng(folder + "halves.png"));

    // Four copies of the 20 x 10 picture stacked 20 apart, anchored at their lower left corner so
    // that the probes can be read off directly: x 5 is the left half, x 15 the right.
    Scene* s = scene();
    Sprite* plain = Sprite::create("halves.png");
    plain->setAnchorPoint(Vec2::ZERO);
    plain->setPosition(Vec2(0, 0));
    Sprite* flipped = Sprite::create("halves.png");
    flipped->setAnchorPoint(Vec2::ZERO);
    flipped->setPosition(Vec2(0, 20));
    flipped->setFlippedX(true);
    Sprite* tinted = Sprite::create("halves.png");
    tinted->setAnchorPoint(Vec2::ZERO);
    tinted->setPosition(Vec2(0, 40));
    tinted->setColor(Color3B(128, 128, 128));
    Sprite* faded = Sprite::create("halves.png");
    faded->setAnchorPoint(Vec2::ZERO);
    faded->setPosition(Vec2(0, 60));
    faded->setOpacity(128);
    for (Sprite* sp : {plain, flipped, tinted, faded}) s->addChild(sp);
    auto image = snap();
    EXPECT_TRUE(near(worldPixel(image.get(), 5, 5), rgba(255, 0, 0)));
    EXPECT_TRUE(near(worldPixel(image.get(), 15, 5), rgba(0, 255, 0)));
    EXPECT_TRUE(near(worldPixel(image.get(), 5, 25), rgba(0, 255, 0)));
    EXPECT_TRUE(near(worldPixel(image.get(), 15, 25), rgba(255, 0, 0)));
    // Tint and opacity meet in the same number by different ways: the tint multiplies 255 by
    // 128/255, and the opacity mixes half of 255 with the black below.
    EXPECT_TRUE(near(worldPixel(image.get(), 5, 45), rgba(128, 0, 0), 4));
    EXPECT_TRUE(near(worldPixel(image.get(), 5, 65), rgba(128, 0, 0), 4));
    EXPECT_TRUE(near(worldPixel(image.get(), 25, 5), kBlack));
}

TEST_F(DrawTest, ClippedChildShowsOnlyInsideItsStencil) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        Scene* s = scene();
        DrawNode* stencil = DrawNode::create();
        stencil->drawSolidRect(Vec2(50, 50), Vec2(150, 150), Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(inverted);
        // The child covers the whole design, so what is seen or missing is decided by the stencil
        // alone.
        clip->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 320, 480));
        s->addChild(clip);
        auto image = snap();
        struct Probe {
            float x, y;
            bool insideStencil;
        } probes[] = {{100, 100, true}, {52, 52, true}, {148, 148, true}, {48, 100, false},
                      {152, 100, false}, {100, 152, false}, {300, 400, false}};
        for (const Probe& p : probes) {
            // Inverting swaps the two sides: a point shows when it is inside a plain stencil or
            // outside an inverted one.
            bool shows = p.insideStencil != inverted;
            uint32_t px = worldPixel(image.get(), p.x, p.y);
            EXPECT_TRUE(near(px, shows ? rgba(0, 255, 0) : kBlack)) << "at (" << p.x << ", " << p.y << ")";
            // The geometric test must agree with the pixels at every probe, so that what can be
            // hit is what can be seen.
            EXPECT_EQ(clip->containsWorldPoint(Vec2(p.x, p.y)), shows) << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

// Stencils of several shapes: the union shows (or is cut out when inverted) whether the shapes
// lie apart, overlap, or one is not convex, and whichever way their corners run.
TEST_F(DrawTest, StencilOfSeveralShapesShowsTheirUnion) {
    // The arms are x 200 to 230 and y 50 to 80. The probe (260, 120) lies in the notch between
    // them, within the bounding box, so filling the box instead of the outline would be caught.
    const Vec2 lShape[] = {{200, 50}, {300, 50}, {300, 80}, {230, 80}, {230, 150}, {200, 150}};  // concave
    // Up, right, then down with y pointing up: clockwise corners.
    const Vec2 clockwise[] = {{50, 250}, {50, 300}, {100, 300}, {100, 250}};
    struct Case {
        const char* what;
        std::function<void(DrawNode*)> shapes;
        std::vector<Vec2> inside, outside;
    };
    const Case cases[] = {
        {"apart",
         [&](DrawNode* d) {
             d->drawSolidRect(Vec2(20, 20), Vec2(60, 60), Color4F(1, 1, 1, 1));
             d->drawPolygon(clockwise, 4, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0));
         },
         {{40, 40}, {75, 275}},
         {{100, 100}, {40, 80}, {75, 320}}},
        {"overlapping",
         [&](DrawNode* d) {
             d->drawSolidRect(Vec2(20, 20), Vec2(60, 60), Color4F(1, 1, 1, 1));
             // The two squares share x and y 40 to 60. The probe (50, 50) lies in both, where an
             // even-odd fill would leave a hole; (30, 80) and (80, 30) lie in neither, though
             // within the box round the pair.
             d->drawSolidRect(Vec2(40, 40), Vec2(90, 90), Color4F(1, 1, 1, 1));
         },
         {{30, 30}, {50, 50}, {80, 80}},
         {{30, 80}, {80, 30}, {150, 150}}},
        {"not convex",
         [&](DrawNode* d) { d->drawPolygon(lShape, 6, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0)); },
         {{215, 140}, {290, 65}},
         {{260, 120}, {250, 200}}},
    };
    for (const Case& c : cases) {
        for (bool inverted : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (inverted ? ", inverted" : ""));
            Scene* s = scene();
            DrawNode* stencil = DrawNode::create();
            // Each run draws the shapes into a new stencil, so nothing is left over from the run
            // before.
            c.shapes(stencil);
            ClippingNode* clip = ClippingNode::create(stencil);
            clip->setInverted(inverted);
            clip->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 320, 480));
            s->addChild(clip);
            auto image = snap();
            for (const Vec2& p : c.inside)
                EXPECT_TRUE(near(worldPixel(image.get(), p.x, p.y), inverted ? kBlack : rgba(0, 255, 0)))
                    << "at (" << p.x << ", " << p.y << ")";
            for (const Vec2& p : c.outside)
                EXPECT_TRUE(near(worldPixel(image.get(), p.x, p.y), inverted ? rgba(0, 255, 0) : kBlack))
                    << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(DrawTest, StencilFollowsTheClippingNodesTransformAndItsOwnShapes) {
    Scene* s = scene();
    // A dot stencil on a clipping node that is moved and scaled: the window is a circle of
    // radius 40 about (200, 300).
    DrawNode* stencil = DrawNode::create();
    stencil->drawDot(Vec2::ZERO, 20, Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(Vec2(200, 300));
    clip->setScale(2.f);
    LayerColor* fill = LayerColor::create(Color4B(255, 0, 255, 255), 200, 200);
    // Scaled by 2 about (200, 300), the fill spans x 0 to 400 and y 100 to 500. It reaches well
    // past the circle, so the dark probes are dark because of the stencil.
    fill->setPosition(Vec2(-100, -100));
    clip->addChild(fill);
    s->addChild(clip);
    auto image = snap();
    EXPECT_TRUE(near(worldPixel(image.get(), 200, 300), rgba(255, 0, 255)));
    EXPECT_TRUE(near(worldPixel(image.get(), 200, 337), rgba(255, 0, 255)));
    // 30 to each side is about 42.4 from the centre, beyond the radius of 40. A stencil reduced to
    // its bounding square would show here.
    EXPECT_TRUE(near(worldPixel(image.get(), 230, 330), kBlack));  // inside the square, off the circle
    EXPECT_TRUE(near(worldPixel(image.get(), 200, 345), kBlack));
    EXPECT_TRUE(clip->containsWorldPoint(Vec2(200, 337)));
    EXPECT_FALSE(clip->containsWorldPoint(Vec2(230, 330)));
}

TEST_F(DrawTest, ClippingWithoutStencilShowsNothingUnlessInverted) {
    Scene* s = scene();
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    s->addChild(clip);
    EXPECT_TRUE(near(worldPixel(snap().get(), 100, 100), kBlack));
    // Changes the node already in the scene: with no stencil, "outside the stencil" is everywhere.
    clip->setInverted(true);
    EXPECT_TRUE(near(worldPixel(snap().get(), 100, 100), rgba(0, 0, 255)));
}

TEST_F(DrawTest, ChineseLabelPutsGlyphPixelsInsideItsBox) {
    Scene* s = scene();
    s->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    Label* label = Label::createWithSystemFont("飞行棋游戏", "Arial", 40);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(0, 0, 0, 255));
    label->setPosition(Vec2(160, 240));
    s->addChild(label);
    Size box = label->getContentSize();
    // Five CJK glyphs of a 40-point font: each close to 40 wide.
    EXPECT_GT(box.width, 150.f);
    // Five glyphs of about 40 make roughly 200; the limits leave room for the font's own spacing.
    EXPECT_LT(box.width, 260.f);
    EXPECT_GT(box.height, 30.f);
    auto image = snap();
    Rect r = label->getBoundingBox();
    int inked = 0, outside = 0;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            uint32_t px = image->getPixelRGBA(x, y);
            if (((px >> 24) & 255) > 128) continue;  // white or light grey: no glyph
            // The centre of the pixel in world terms. Image rows run down and world y runs up, so
            // row 0 of 480 becomes y 479.5.
            Vec2 world(float(x) + 0.5f, float(image->getHeight() - 1 - y) + 0.5f);
            if (r.containsPoint(world)) ++inked;
            else ++outside;
        }
    }
    // Real glyphs, not empty boxes or a fallback of a few dots; nothing outside the box.
    EXPECT_GT(inked, 800);
    EXPECT_EQ(outside, 0);
    EXPECT_NE(label->describe().find("飞行棋游戏"), std::string::npos);
}

TEST_F(DrawTest, LabelDimensionsAndAlignmentPlaceTheText) {
    Scene* s = scene();
    Label* label = Label::createWithSystemFont("Hi", "", 20, Size(200, 100), TextHAlignment::RIGHT,
                                               TextVAlignment::BOTTOM);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2(10, 10));
    s->addChild(label);
    EXPECT_EQ(label->getContentSize(), Size(200, 100));
    auto image = snap();
    // The label's box is x 10 to 210 and y 10 to 110. The ink is counted by halves, split at x 110
    // and at y 60, so the test needs no exact glyph positions.
    int inkLeft = 0, inkRight = 0, inkTop = 0;
    for (int y = 10; y < 110; ++y)
        for (int x = 10; x < 210; ++x) {
            // The text keeps its default colour and is light on black, so bright pixels are ink
            // here, the reverse of the test above.
            if (((worldPixel(image.get(), float(x), float(y)) >> 24) & 255) < 128) continue;
            if (x < 110) ++inkLeft;
            else ++inkRight;
            if (y > 60) ++inkTop;
        }
    EXPECT_EQ(inkLeft, 0);
    EXPECT_GT(inkRight, 20);
    EXPECT_EQ(inkTop, 0);
}

TEST_F(DrawTest, AtlasLabelSkipsCharactersOutsideItsSheet) {
    // A sheet of four 10 x 10 glyphs in two rows: '0' red, '1' green, '2' blue, '3' white.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    cairo_t* cr = cairo_create(surface);
    const double colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
        // Cells run left to right, then down: i = 3 gives column 1, row 1, which is the block at
        // (10, 10).
        cairo_rectangle(cr, (i % 2) * 10, (i / 2) * 10, 10, 10);
        cairo_fill(cr);
    }
    // The context goes first, and the surface is kept until it has been written out.
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, (folder + "digits.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);

    Scene* s = scene();
    // '-' comes before the first glyph, '4' and ':' after the last cell, \xff far beyond.
    LabelAtlas* label = LabelAtlas::create(std::string("3-04:1\xff"), "digits.png", 10, 10, '0');
    ASSERT_NE(label, nullptr);
    // A 20 x 20 sheet in cells of 10 x 10 holds 2 x 2 glyphs, so '0' to '3' exist.
    EXPECT_EQ(label->getGlyphCount(), 4);
    // Seven characters of 10 each: one without a glyph draws nothing but still takes up its cell,
    // so those after it keep their places.
    EXPECT_EQ(label->getContentSize(), Size(70, 10));
    label->setPosition(Vec2(0, 0));
    s->addChild(label);
    auto image = snap();
    // The sheet index is the character less '0': '3' is 3, white; '-' is -3 and ':' is 10, both
    // off the sheet; '0' is 0, red; '1' is 1, green.
    const uint32_t expected[7] = {rgba(255, 255, 255), kBlack, rgba(255, 0, 0), kBlack, kBlack, rgba(0, 255, 0),
                                  kBlack};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(near(worldPixel(image.get(), float(i * 10 + 5), 5), expected[i])) << "cell " << i;
    Rect glyph;
    EXPECT_TRUE(label->glyphRect('3', &glyph));
    EXPECT_EQ(glyph, Rect(10, 10, 10, 10));
    // '/' comes directly before '0' and '4' directly after '3', so both ends of the range are
    // tried at their first invalid character.
    EXPECT_FALSE(label->glyphRect('/', &glyph));
    EXPECT_FALSE(label->glyphRect('4', &glyph));
}

TEST_F(DrawTest, AtlasLabelOnAMissingSheetStillShowsItsCharacters) {
    Scene* s = scene();
    LabelAtlas* label = LabelAtlas::create("12", "no/sheet.png", 20, 30, '0');
    ASSERT_NE(label, nullptr);
    // No sheet means no glyphs to count, yet both characters must leave something visible in their
    // 20 x 30 cells: x 0 to 40 is filled and x 42 is already past the text.
    EXPECT_EQ(label->getGlyphCount(), 0);
    s->addChild(label);
    auto image = snap();
    EXPECT_FALSE(near(worldPixel(image.get(), 2, 2), kBlack, 8));
    EXPECT_FALSE(near(worldPixel(image.get(), 38, 28), kBlack, 8));
    EXPECT_TRUE(near(worldPixel(image.get(), 42, 15), kBlack));
}

TEST_F(DrawTest, RadialProgressShowsTheSweptPartOnly) {
    writePng("ring.png", 100, 100, 0xFFFFFF00);
    Scene* s = scene();
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("ring.png"));
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPercentage(25);
    timer->setPosition(Vec2(160, 240));
    s->addChild(timer);
    // Takes offsets from the timer's centre, with y up; the picture reaches 50 to each side.
    auto shows = [&](const RefPtr<Image>& image, float dx, float dy) {
        return near(worldPixel(image.get(), 160 + dx, 240 + dy), rgba(255, 255, 0));
    };
    auto image = snap();
    EXPECT_TRUE(shows(image, 20, 20));    // the first quarter, clockwise from twelve o'clock
    EXPECT_FALSE(shows(image, -20, 20));
    EXPECT_FALSE(shows(image, 20, -20));
    EXPECT_FALSE(shows(image, -20, -20));
    // The same quarter swept the other way from twelve o'clock, so it moves from the upper right
    // to the upper left.
    timer->setReverseDirection(true);
    image = snap();
    EXPECT_FALSE(shows(image, 20, 20));
    EXPECT_TRUE(shows(image, -20, 20));
    timer->setPercentage(100);
    image = snap();
    // The corner is about 64 from the centre. It must show at 100 percent, so the sweep may not be
    // cut to a circle of radius 50.
    EXPECT_TRUE(shows(image, 45, -45));
    EXPECT_FALSE(shows(image, 55, 0));  // the sprite's box bounds the sweep
}

TEST_F(DrawTest, BarProgressGrowsFromItsMidpoint) {
    writePng("bar.png", 100, 20, 0xFF00FFFF);
    Scene* s = scene();
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("bar.png"));
    timer->setType(ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate of 1 across and 0 up make the bar grow
    // rightwards at full height. 30 percent of 100 is x 0 to 30, hence the probes at 28 and 32.
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(30);
    timer->setAnchorPoint(Vec2::ZERO);
    timer->setPosition(Vec2(0, 0));
    s->addChild(timer);
    auto image = snap();
    EXPECT_TRUE(near(worldPixel(image.get(), 5, 10), rgba(0, 255, 255)));
    EXPECT_TRUE(near(worldPixel(image.get(), 28, 10), rgba(0, 255, 255)));
    EXPECT_TRUE(near(worldPixel(image.get(), 32, 10), kBlack));
    // With the midpoint at the right edge the same 30 percent covers x 70 to 100, so the left
    // probe goes dark.
    timer->setMidpoint(Vec2(1, 0.5f));
    image = snap();
    EXPECT_TRUE(near(worldPixel(image.get(), 5, 10), kBlack));
    EXPECT_TRUE(near(worldPixel(image.get(), 95, 10), rgba(0, 255, 255)));
}

TEST_F(DrawTest, DrawNodePrimitivesLandWhereRecorded) {
    Scene* s = scene();
    DrawNode* node = DrawNode::create();
    node->drawDot(Vec2(50, 50), 10, Color4F(1, 0, 0, 1));
    // The 5 is a radius: the stroke reaches y 95 to 105, so 102 is on it and 108 is off.
    node->drawSegment(Vec2(100, 100), Vec2(200, 100), 5, Color4F(0, 1, 0, 1));
    Vec2 triangle[3] = {Vec2(10, 300), Vec2(110, 300), Vec2(60, 400)};
    node->drawPolygon(triangle, 3, Color4F(0, 0, 1, 1), 0, Color4F(0, 0, 0, 0));
    s->addChild(node);
    EXPECT_EQ(node->getPrimitives().size(), 3u);
    auto image = snap();
    EXPECT_TRUE(near(worldPixel(image.get(), 50, 50), rgba(255, 0, 0)));
    EXPECT_TRUE(near(worldPixel(image.get(), 50, 65), kBlack));
    EXPECT_TRUE(near(worldPixel(image.get(), 150, 102), rgba(0, 255, 0)));
    EXPECT_TRUE(near(worldPixel(image.get(), 150, 108), kBlack));
    EXPECT_TRUE(near(worldPixel(image.get(), 60, 330), rgba(0, 0, 255)));
    // Inside the triangle's bounding box but outside the triangle, which at y 390 spans only x 55
    // to 65.
    EXPECT_TRUE(near(worldPixel(image.get(), 20, 390), kBlack));
    // Clearing must reach the next snapshot, so the node may not go on showing what was recorded
    // before.
    node->clear();
    EXPECT_TRUE(near(worldPixel(snap().get(), 50, 50), kBlack));
}

TEST_F(DrawTest, RotatedAtlasFrameIsDrawnUpright) {
    // A 10 wide, 20 high picture stored turned a quarter clockwise: a 20 x 10 block whose left
    // half (the picture's bottom) is blue and right half (its top) red.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 10);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 20, 0, 10, 10);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 30, 0, 10, 10);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, (folder + "atlas.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    // For a rotated frame the size is that of the upright picture: {10,20} at x 20 takes up a 20 x
    // 10 block of the sheet. The second frame runs from x 35 to 45 on a sheet 40 wide, so it has
    // to be left out while the first is still accepted.
    const char* plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>tall.png</key><dict>
   <key>frame</key><string>{{20,0},{10,20}}</string>
   <key>offset</key><string>{0,0}</string>
   <key>rotated</key><true/>
   <key>sourceSize</key><string>{10,20}</string>
  </dict>
  <key>outside.png</key><dict>
   <key>frame</key><string>{{35,0},{10,10}}</string>
   <key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/>
   <key>sourceSize</key><string>{10,10}</string>
  </dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>atlas.png</string></dict>
</dict></plist>)";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(plist, folder + "atlas.plist"));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame("tall.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("outside.png"));

    Scene* s = scene();
    Sprite* sprite = Sprite::createWithSpriteFrameName("tall.png");
    ASSERT_NE(sprite, nullptr);
    // The size is that of the picture as seen, not of the 20 x 10 block it is stored in.
    EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
    EXPECT_EQ(sprite->getPictureName(), "tall.png");
    sprite->setAnchorPoint(Vec2::ZERO);
    s->addChild(sprite);
    auto image = snap();
    EXPECT_TRUE(near(worldPixel(image.get(), 5, 15), rgba(255, 0, 0)));
    EXPECT_TRUE(near(worldPixel(image.get(), 5, 5), rgba(0, 0, 255)));
    // Drawn as stored, the block would be 20 wide and cover this point.
    EXPECT_TRUE(near(worldPixel(image.get(), 15, 5), kBlack));
}

TEST_F(DrawTest, RendererFitsTheDesignIntoASurfaceOfAnySize) {
    Scene* s = scene();
    LayerColor* corner = LayerColor::create(Color4B(255, 0, 0, 255), 160, 240);  // bottom-left quarter
    s->addChild(corner);
    // A landscape window: the 320 x 480 design is scaled by 0.5 and centred with bars.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 240);
    cairo_t* cr = cairo_create(surface);
    // Draws into a surface of the test's own size instead of taking a snapshot, as a snapshot has
    // the size of the design.
    Renderer::drawRunningScene(cr, Size(400, 240));
    cairo_destroy(cr);
    RefPtr<Image> image(Image::create());
    // The image is made while the surface still exists; only then is the surface let go.
    ASSERT_TRUE(image->initWithSurface(surface));
    cairo_surface_destroy(surface);
    // The smaller of 400/320 = 1.25 and 240/480 = 0.5 wins: the design becomes 160 x 240, and the
    // 240 left over in width is split into bars of 120.
    Rect fit = Renderer::fitRect(Size(320, 480), Size(400, 240));
    EXPECT_EQ(fit, Rect(120, 0, 160, 240));
    // Device pixels (y down): the red quarter spans x 120..200, y 120..240.
    EXPECT_TRUE(near(image->getPixelRGBA(125, 235), rgba(255, 0, 0)));
    EXPECT_TRUE(near(image->getPixelRGBA(195, 125), rgba(255, 0, 0)));
    EXPECT_TRUE(near(image->getPixelRGBA(205, 235), kBlack));
    EXPECT_TRUE(near(image->getPixelRGBA(125, 115), kBlack));
    EXPECT_TRUE(near(image->getPixelRGBA(110, 235), kBlack));
}

TEST_F(DrawTest, HiddenNodesAndZeroScaleDrawNothing) {
    Scene* s = scene();
    LayerColor* hidden = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
    hidden->setVisible(false);
    LayerColor* flat = LayerColor::create(Color4B(0, 255, 0, 255), 100, 100);
    flat->setPosition(Vec2(150, 0));
    // A scale of 0 gives a matrix without an inverse. Cairo answers such a matrix with an error
    // that sticks to the context and stops later drawing, so the node has to be skipped or its
    // error kept from the rest.
    flat->setScaleX(0.f);
    s->addChild(hidden);
    s->addChild(flat);
    auto image = snap();
    EXPECT_TRUE(near(worldPixel(image.get(), 50, 50), kBlack));
    EXPECT_TRUE(near(worldPixel(image.get(), 200, 50), kBlack));
    // A collapsed node must not spoil what is drawn after it.
    LayerColor* after = LayerColor::create(Color4B(0, 0, 255, 255), 50, 50);
    // Added after the collapsed node and so drawn after it; its colour shows that drawing carried
    // on.
    after->setPosition(Vec2(0, 200));
    s->addChild(after);
    EXPECT_TRUE(near(worldPixel(snap().get(), 25, 225), rgba(0, 0, 255)));
}

TEST_F(DrawTest, SnapshotIsWrittenAsAPngOfTheDesignSize) {
    Scene* s = scene();
    s->addChild(LayerColor::create(Color4B(10, 20, 30, 255)));
    std::string path = folder + "shot.png";
    ASSERT_TRUE(saveSnapshot(path));
    RefPtr<Image> image(Image::create());
    // Read back from disk, so the check covers the written file and not just the image in memory.
    ASSERT_TRUE(image->initWithImageFile(path));
    EXPECT_EQ(image->getWidth(), 320);
    EXPECT_EQ(image->getHeight(), 480);
    EXPECT_TRUE(near(image->getPixelRGBA(100, 100), rgba(10, 20, 30)));
}

}  // namespace

namespace {

// A picture drawn scaled, tinted and between pixels is painted from a copy made on its first
// frame: later frames must still show its moves, its tint, its part of the sheet and new pixels.
TEST_F(DrawTest, ScaledTintedPictureFollowsItsChangesFrameAfterFrame) {
    // Left half red, right half green, 20 x 10.
    ASSERT_TRUE(support::writeRedGreenHalvesPng(folder + "halves2.png"));

    Scene* s = scene();
    Sprite* sprite = Sprite::create("halves2.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(2.f);  // 40 x 20 on the screen
    // The fractions put the edges between pixels. The sprite spans x 10.3 to 50.3 and changes from
    // red to green at 30.3; the probes stay well away from these edges.
    sprite->setPosition(Vec2(10.3f, 10.6f));
    s->addChild(sprite);

    // The steps build on one another and must run in this order: the tint lasts into the last
    // step, where green is 128 and not 255. A negative `redAt` means that no red is to be seen.
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 redAt, greenAt, emptyAt;
        uint32_t red, green;
    };
    // After the move the sprite spans x 50.3 to 90.3, and the empty probe is where it stood
    // before, so a picture left behind is caught. With the green half alone it ends at 70.3: x 60
    // turns from red to green, and x 80, green until then, is empty.
    const Step steps[] = {
        {"first frame", [] {}, Vec2(20, 20), Vec2(40, 20), Vec2(60, 20), rgba(255, 0, 0), rgba(0, 255, 0)},
        {"the same again", [] {}, Vec2(20, 20), Vec2(40, 20), Vec2(60, 20), rgba(255, 0, 0), rgba(0, 255, 0)},
        {"moved", [&] { sprite->setPosition(Vec2(50.3f, 10.6f)); }, Vec2(60, 20), Vec2(80, 20), Vec2(20, 20),
         rgba(255, 0, 0), rgba(0, 255, 0)},
        {"tinted", [&] { sprite->setColor(Color3B(128, 128, 128)); }, Vec2(60, 20), Vec2(80, 20), Vec2(20, 20),
         rgba(128, 0, 0), rgba(0, 128, 0)},
        {"green half only", [&] { sprite->setTextureRect(Rect(10, 0, 10, 10)); }, Vec2(-1, -1), Vec2(60, 20),
         Vec2(80, 20), 0, rgba(0, 128, 0)},
    };
    for (const Step& step : steps) {
        step.change();
        auto image = snap();
        if (step.redAt.x >= 0) {
            EXPECT_TRUE(near(worldPixel(image.get(), step.redAt.x, step.redAt.y), step.red, 4)) << step.what;
        }
        EXPECT_TRUE(near(worldPixel(image.get(), step.greenAt.x, step.greenAt.y), step.green, 4)) << step.what;
        EXPECT_TRUE(near(worldPixel(image.get(), step.emptyAt.x, step.emptyAt.y), kBlack)) << step.what;
    }

    // The file rewritten blue and loaded afresh: its new pixels show, not the old copy's.
    writePng("halves2.png", 20, 10, 0xff0000ff);
    // Dropped before the name is set again, since a texture still cached under that name could be
    // handed out with the old pixels.
    TextureCache::getInstance()->removeAllTextures();
    sprite->setTexture("halves2.png");
    // The last step left only the right half selected, so the whole picture is chosen again, which
    // brings x 80 back under the sprite.
    sprite->setTextureRect(Rect(0, 0, 20, 10));
    auto image = snap();
    // The tint of 128 is still set, so full blue shows as 128.
    EXPECT_TRUE(near(worldPixel(image.get(), 60, 20), rgba(0, 0, 128), 4));
    EXPECT_TRUE(near(worldPixel(image.get(), 80, 20), rgba(0, 0, 128), 4));
}

}  // namespace
