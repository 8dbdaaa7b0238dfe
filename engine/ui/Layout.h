#pragma once
// A panel: a widget of a given size with an optional solid background colour and background
// picture, whose children can be cut off at its edges (clipping). Anchored at its bottom-left
// corner; takes no touches unless touch is enabled (a touch-enabled panel swallows the touches
// that land on it, which is how a pop-up panel keeps touches from the screen under it).
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class LayerColor;
class Sprite;
namespace ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };
    // Both cut at the panel's rectangle here; kept for the callers that choose one.
    enum class ClippingType { STENCIL, SCISSOR };

    Layout();
    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return m_backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return m_backGroundOpacity; }

    // Centred in the panel at its own size; an empty name removes it. A missing picture shows
    // the texture cache's placeholder.
    void setBackGroundImage(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage();
    const std::string& getBackGroundImageFile() const { return m_backGroundImageFile; }
    TextureResType getBackGroundImageResType() const { return m_backGroundImageType; }
    Size getBackGroundImageTextureSize() const;

    void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    bool isClippingEnabled() const { return m_clippingEnabled; }
    void setClippingType(ClippingType type) { m_clippingType = type; }
    ClippingType getClippingType() const { return m_clippingType; }
    bool isClippingChildren() const override { return m_clippingEnabled; }

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    std::string getDescription() const override { return "Layout"; }
    std::string describe() const override;

protected:
    void onSizeChanged() override;

    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_backGroundColor{255, 255, 255};
    uint8_t m_backGroundOpacity = 255;
    std::string m_backGroundImageFile;
    TextureResType m_backGroundImageType = TextureResType::LOCAL;
    bool m_clippingEnabled = false;
    ClippingType m_clippingType = ClippingType::SCISSOR;
    LayerColor* m_colorRenderer = nullptr;   // a renderer, or null
    Sprite* m_backGroundImage = nullptr;     // a renderer, or null
};

}  // namespace ui
}  // namespace engine
