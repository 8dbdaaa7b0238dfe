#pragma once
// A picture as the nodes use it: its name, its size, and its pixels (decoded on first use).
// A texture whose file is missing is a placeholder: it has a stated size and no pixels, and is
// drawn as a labelled box.
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    // Kept for the callers that pass a format; every texture here is drawn as RGBA.
    enum class PixelFormat { AUTO, BGRA8888, RGBA8888, RGB888, RGB565, A8, I8, AI88, RGBA4444, RGB5A1, DEFAULT = AUTO };

    Texture2D() = default;
    ~Texture2D() override;

    // A picture file: the size from its header, the pixels read when first drawn.
    bool initWithFile(const std::string& name, const std::string& fullPath, int width, int height);
    // A missing picture of the given size.
    bool initAsPlaceholder(const std::string& name, const Size& size);
    // Pixels already in memory (a render texture, a decoded image). The texture keeps a reference
    // to the surface.
    bool initWithSurface(cairo_surface_t* surface, const std::string& name);
    bool initWithImage(Image* image);

    // The name the picture was asked for (as the scene dump shows it).
    const std::string& getPath() const { return m_name; }
    // Where it was found; empty for a placeholder or a picture made in memory.
    const std::string& getFullPath() const { return m_fullPath; }
    bool isPlaceholder() const { return m_placeholder; }

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    // One point is one pixel here.
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    Size getContentSizeInPixels() const { return getContentSize(); }

    // The decoded pixels; null for a placeholder, or when the file can't be decoded (logged once).
    cairo_surface_t* getSurface();
    // True while the decoded pixels are held (the first draw decodes them).
    bool isLoaded() const { return m_surface != nullptr; }
    // Changes to a surface made in memory become visible (render textures draw into theirs).
    void markDirty();

private:
    std::string m_name;
    std::string m_fullPath;
    int m_width = 0;
    int m_height = 0;
    bool m_placeholder = false;
    bool m_loadFailed = false;
    cairo_surface_t* m_surface = nullptr;
};

}  // namespace engine
