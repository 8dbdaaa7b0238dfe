#pragma once
// The engine's render texture with a save that writes at once (the engine's own save waits for
// the end of the frame) and a flag that tells whether a deferred save has run.
#include <string>

#include "engine/RenderTexture.h"

class VYK_RenderTexture : public engine::RenderTexture {
public:
    static VYK_RenderTexture* create(int width, int height, engine::Texture2D::PixelFormat format);
    static VYK_RenderTexture* create(int width, int height, engine::Texture2D::PixelFormat format,
                                     unsigned int depthStencilFormat);

    // Writes the picture, upright, to the writable folder + name now; the lower-cased name's
    // extension decides the format; RGB when isRGBA is false (a JPEG is RGB whatever it says).
    // The write's result.
    bool saveToFileNow(const std::string& name, bool isRGBA);

    // The engine's deferred save, then the saved flag.
    void onSaveToFile(const std::string& fullPath, bool isRGBA) override;
    bool isSaved() const { return m_saved; }

private:
    bool m_saved = false;
};
