/*
 * Holds a picture's name, size and cairo surface, with the size known before the pixels are. The
 * init methods set the state; getSurface later reads and decodes the file on demand and keeps the
 * result for the draws that follow. The texture holds one cairo reference to its surface, given
 * back by the destructor or when initWithSurface takes another.
 */
#include "engine/Texture2D.h"

#include <cairo.h>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

Texture2D::~Texture2D() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

bool Texture2D::initWithFile(const std::string& name, const std::string& fullPath, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    m_name = name;
    m_fullPath = fullPath;
    m_width = width;
    m_height = height;
    m_placeholder = false;
    return true;
}

bool Texture2D::initAsPlaceholder(const std::string& name, const Size& size) {
    m_name = name;
    m_fullPath.clear();
    m_width = size.width > 0 ? int(size.width + 0.5f) : 1;
    m_height = size.height > 0 ? int(size.height + 0.5f) : 1;
    m_placeholder = true;
    return true;
}

bool Texture2D::initWithSurface(cairo_surface_t* surface, const std::string& name) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    if (m_surface) cairo_surface_destroy(m_surface);
    m_surface = cairo_surface_reference(surface);
    m_name = name;
    m_fullPath.clear();
    m_width = cairo_image_surface_get_width(surface);
    m_height = cairo_image_surface_get_height(surface);
    m_placeholder = false;
    return m_width > 0 && m_height > 0;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) return false;
    cairo_surface_t* surface = image->createSurface();
    if (!surface) return false;
    bool ok = initWithSurface(surface, std::string());
    // initWithSurface has taken its own reference, so this one is dropped on success and on
    // failure.
    cairo_surface_destroy(surface);
    return ok;
}

cairo_surface_t* Texture2D::getSurface() {
    // A failed decode is remembered, so a broken file isn't read again on each draw.
    if (m_surface || m_placeholder || m_loadFailed) return m_surface;
    const std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(m_fullPath);
    cairo_surface_t* surface = data.empty() ? nullptr : Image::createSurfaceFromImageData(data.data(), data.size());
    // The pixels must have the size given to initWithFile, since callers may have laid out by it.
    // A file replaced by one of another size since then is refused.
    if (!surface || cairo_image_surface_get_width(surface) != m_width ||
        cairo_image_surface_get_height(surface) != m_height) {
        if (surface) cairo_surface_destroy(surface);
        m_loadFailed = true;
        log("Texture2D: cannot decode \"%s\" (%s); drawn as a placeholder", m_name.c_str(), m_fullPath.c_str());
        return nullptr;
    }
    m_surface = surface;
    return m_surface;
}

void Texture2D::markDirty() {
    if (m_surface) cairo_surface_mark_dirty(m_surface);
}

}  // namespace engine
