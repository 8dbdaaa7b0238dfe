/*
 * Fills the layer's content rectangle with its displayed colour, scaling 0-255 channels to 0-1,
 * and draws nothing at zero opacity or when setTransform fails.
 */
#include "engine/Layer.h"
#include "engine/Renderer.h"

namespace engine {

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (m_displayedOpacity == 0 || !renderer->setTransform(nodeToWorld)) return;
    renderer->fillRect(Rect(Vec2::ZERO, m_contentSize),
                       Color4F(m_displayedColor.r / 255.f, m_displayedColor.g / 255.f, m_displayedColor.b / 255.f,
                               m_displayedOpacity / 255.f));
}

}  // namespace engine
