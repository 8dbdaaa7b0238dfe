/*
 * Draws a panel's background from two optional protected children, a colour layer and a picture,
 * and can cut the content at the panel's rectangle. The colour setters store their value first and
 * touch the layer if there is one, so values set before the type are picked up when the layer is
 * created. onSizeChanged() stretches the layer and recentres the picture, and visit() wraps the
 * inherited drawing in a clip while clipping is on.
 */
#include "engine/ui/Layout.h"

#include "engine/Layer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

Layout::Layout() = default;

Layout* Layout::create() { return createInstance<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    m_ignoreSize = false;
    return true;
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    // With two types, getting past this check with SOLID means the old type was NONE, so no
    // earlier layer is still attached when the new one is stored.
    if (type == m_colorType) return;
    m_colorType = type;
    if (type == BackGroundColorType::NONE) {
        if (m_colorRenderer) removeProtectedChild(m_colorRenderer);
        m_colorRenderer = nullptr;
        return;
    }
    m_colorRenderer = LayerColor::create(Color4B(m_backGroundColor, m_backGroundOpacity),
                                         m_contentSize.width, m_contentSize.height);
    if (!m_colorRenderer) return;
    m_colorRenderer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    m_colorRenderer->setPosition(0, 0);
    // Under the background picture.
    addProtectedChild(m_colorRenderer, -2);
}

void Layout::setBackGroundColor(const Color3B& color) {
    m_backGroundColor = color;
    if (m_colorRenderer) {
        m_colorRenderer->setColor(color);
        refreshRendererDisplay(m_colorRenderer);
    }
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    m_backGroundOpacity = opacity;
    if (m_colorRenderer) {
        m_colorRenderer->setOpacity(opacity);
        refreshRendererDisplay(m_colorRenderer);
    }
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType type) {
    if (fileName.empty()) {
        removeBackGroundImage();
        return;
    }
    if (m_backGroundImage) removeProtectedChild(m_backGroundImage);
    m_backGroundImage = createWidgetPicture(fileName, type);
    // The name and type are kept even if no picture was created.
    m_backGroundImageFile = fileName;
    m_backGroundImageType = type;
    if (!m_backGroundImage) return;
    addProtectedChild(m_backGroundImage, -1);
    m_backGroundImage->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The middle anchor goes to the panel's centre: a 200 by 100 panel puts it at (100, 50).
    m_backGroundImage->setPosition(m_contentSize.width * 0.5f, m_contentSize.height * 0.5f);
}

void Layout::removeBackGroundImage() {
    if (m_backGroundImage) removeProtectedChild(m_backGroundImage);
    // A raw pointer keeps nothing alive, so it is cleared as soon as the child has been removed.
    m_backGroundImage = nullptr;
    m_backGroundImageFile.clear();
    m_backGroundImageType = TextureResType::LOCAL;
}

Size Layout::getBackGroundImageTextureSize() const {
    return m_backGroundImage ? m_backGroundImage->getContentSize() : Size::ZERO;
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    if (m_colorRenderer) m_colorRenderer->changeWidthAndHeight(m_contentSize.width, m_contentSize.height);
    if (m_backGroundImage)
        m_backGroundImage->setPosition(m_contentSize.width * 0.5f, m_contentSize.height * 0.5f);
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    if (!m_clippingEnabled || !renderer) {
        visitContent(renderer, parentToWorld);
        return;
    }
    // A collapsed panel shows nothing of its children either.
    if (!renderer->setTransform(getNodeToParentTransform().concat(parentToWorld))) return;
    const float w = m_contentSize.width, h = m_contentSize.height;
    // The corners are in the panel's own coordinates, which is why its transform is set first. The
    // early returns come before this push, so it stays paired with the pop below.
    renderer->pushClipPolygon({Vec2(0, 0), Vec2(w, 0), Vec2(w, h), Vec2(0, h)});
    visitContent(renderer, parentToWorld);
    renderer->popClip();
}

std::string Layout::describe() const {
    std::string out;
    // A white opaque panel with clipping and no picture gives "background=(255,255,255,255) clip",
    // followed by the widget's own text.
    if (m_colorType == BackGroundColorType::SOLID) {
        out = "background=(" + std::to_string(m_backGroundColor.r) + "," +
              std::to_string(m_backGroundColor.g) + "," + std::to_string(m_backGroundColor.b) + "," +
              std::to_string(m_backGroundOpacity) + ")";
    }
    if (!m_backGroundImageFile.empty()) describeField(out, "image", m_backGroundImageFile);
    if (m_clippingEnabled) out += out.empty() ? "clip" : " clip";
    std::string base = Widget::describe();
    if (!base.empty()) out += out.empty() ? base : " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
