#include "engine/Snapshot.h"

#include <cairo.h>
#include <cmath>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {

namespace {

Image* capture(Node* node, bool sceneBackground) {
    Size design = Director::getInstance()->getWinSize();
    int w = int(std::lround(design.width)), h = int(std::lround(design.height));
    if (!node || w <= 0 || h <= 0 || w > Image::kMaxSide || h > Image::kMaxSide) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    {
        Renderer renderer(cr, design, Rect(0, 0, float(w), float(h)));
        if (sceneBackground) renderer.drawScene(node);
        else renderer.drawNode(node);
    }
    cairo_destroy(cr);
    Image* image = Image::create();
    bool ok = image && image->initWithSurface(surface);
    cairo_surface_destroy(surface);
    return ok ? image : nullptr;
}

}  // namespace

Image* captureSnapshot() { return capture(Director::getInstance()->getRunningScene(), true); }

Image* captureNode(Node* node) { return capture(node, false); }

bool saveSnapshot(const std::string& path) {
    Image* image = captureSnapshot();
    if (!image) {
        log("Snapshot: no running scene to draw for \"%s\"", path.c_str());
        return false;
    }
    return image->saveToFile(path, Image::Format::PNG, false);
}

}  // namespace engine
