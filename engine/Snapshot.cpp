/*
 * Draws a node tree with a Renderer onto a temporary cairo surface of the design size, then hands
 * the pixels to an Image. The public functions choose the root, whether it is drawn as a scene or
 * a single node, and who owns the result. saveSnapshot takes an owned image, writes it and
 * releases it.
 */
#include "engine/Snapshot.h"

#include <cairo.h>
#include <cmath>
#include <new>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// Sides are rounded to whole pixels, so a width of 480.5 gives 481. An empty or oversized side is
// refused before any surface is made.
bool drawInto(Image* image, Node* node, bool sceneBackground) {
    Size design = Director::getInstance()->getWinSize();
    int w = int(std::lround(design.width)), h = int(std::lround(design.height));
    if (!image || !node || w <= 0 || h <= 0 || w > Image::kMaxSide || h > Image::kMaxSide) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    {
        // The inner scope ends the renderer while the cairo context it was given still exists.
        Renderer renderer(cr, design, Rect(0, 0, float(w), float(h)));
        if (sceneBackground) renderer.drawScene(node);
        else renderer.drawNode(node);
    }
    cairo_destroy(cr);
    const bool ok = image->initWithSurface(surface);
    cairo_surface_destroy(surface);
    return ok;
}

Image* capture(Node* node, bool sceneBackground) {
    Image* image = Image::create();
    return drawInto(image, node, sceneBackground) ? image : nullptr;
}

}  // namespace

Image* captureSnapshot() { return capture(Director::getInstance()->getRunningScene(), true); }

Image* captureNode(Node* node) { return capture(node, false); }

Image* newSnapshot() {
    // Not the frame's pool: that would hand a frame's update the freeing of a whole screen's pixels.
    Image* image = new (std::nothrow) Image();
    // A failed allocation skips this branch and is returned as null; a failed drawing gives back
    // the creation reference here.
    if (image && !drawInto(image, Director::getInstance()->getRunningScene(), true)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool saveSnapshot(const std::string& path) {
    Image* image = newSnapshot();
    if (!image) {
        log("Snapshot: no running scene to draw for \"%s\"", path.c_str());
        return false;
    }
    const bool ok = image->saveToFile(path, Image::Format::PNG, false);
    image->release();
    return ok;
}

}  // namespace engine
