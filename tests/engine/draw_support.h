#pragma once
// Shared set-up of the drawing tests: a small window, fresh picture caches, a temporary folder
// on the search path for the pictures a test writes, and pixel reads in world coordinates.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Snapshot.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/testing/TestDriver.h"

namespace drawtest {

inline engine::testing::DriverOptions smallWindow() {
    engine::testing::DriverOptions o;
    o.frameSize = engine::Size(320, 480);
    o.designSize = engine::Size(320, 480);
    return o;
}

inline void purgeCaches() {
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AnimationCache::getInstance()->removeAllAnimations();
}

class DrawTest : public ::testing::Test {
protected:
    DrawTest() : driver(smallWindow()) {
        purgeCaches();
        folder = driver.writablePath();
        engine::FileUtils::getInstance()->setSearchPaths({folder});
    }
    ~DrawTest() override { purgeCaches(); }

    // A PNG of one colour (ARGB, not premultiplied), written with cairo into the temporary folder.
    std::string writePng(const std::string& name, int w, int h, uint32_t argb) const {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                              ((argb >> 24) & 255) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        std::string path = folder + name;
        EXPECT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
        return path;
    }

    // Runs a fresh scene and returns it.
    engine::Scene* scene() {
        engine::Scene* s = engine::Scene::create();
        driver.runScene(s);
        return s;
    }

    engine::RefPtr<engine::Image> snap() { return engine::RefPtr<engine::Image>(engine::captureSnapshot()); }

    engine::testing::TestDriver driver;
    std::string folder;
};

// The pixel under a world point (y up) as 0xRRGGBBAA.
inline uint32_t worldPixel(const engine::Image* image, float x, float y) {
    return image->getPixelRGBA(int(x), image->getHeight() - 1 - int(y));
}

inline uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

// Channel-wise closeness (antialiasing and rounding leave a few levels).
inline bool near(uint32_t a, uint32_t b, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = int((a >> shift) & 255), cb = int((b >> shift) & 255);
        if (ca - cb > tolerance || cb - ca > tolerance) return false;
    }
    return true;
}

}  // namespace drawtest
