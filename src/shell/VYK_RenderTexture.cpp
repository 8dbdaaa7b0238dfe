/*
 * Adds an immediate save to the engine's render texture, and a flag for its deferred one.
 * saveToFileNow reads the picture back and writes it before returning, without touching the flag;
 * onSaveToFile sets the flag after the base class has done its work.
 */
#include "shell/VYK_RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

VYK_RenderTexture* VYK_RenderTexture::create(int width, int height, engine::Texture2D::PixelFormat format) {
    return create(width, height, format, 0);
}

VYK_RenderTexture* VYK_RenderTexture::create(int width, int height, engine::Texture2D::PixelFormat format,
                                             unsigned int depthStencilFormat) {
    auto* texture = new (std::nothrow) VYK_RenderTexture();
    if (texture && texture->initWithWidthAndHeight(width, height, format, depthStencilFormat)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool VYK_RenderTexture::saveToFileNow(const std::string& name, bool isRGBA) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the format lookup uses the lower-cased name: "Shot.PNG" is matched as "shot.png" but
    // written under its own spelling.
    const engine::Image::Format format = engine::Image::formatForFileName(lower);
    if (format == engine::Image::Format::JPG && isRGBA) engine::log("RGBA is not supported for JPG format");
    engine::Image* image = newImage(true);
    if (!image) return false;
    return image->saveToFile(engine::FileUtils::getInstance()->getWritablePath() + name, format, !isRGBA);
}

void VYK_RenderTexture::onSaveToFile(const std::string& fullPath, bool isRGBA) {
    engine::RenderTexture::onSaveToFile(fullPath, isRGBA);
    // Says that the save has run, not that the file was written; it is not reset for a second
    // save.
    m_saved = true;
}
