/*
 * Gives layers their window size and inert input callbacks, and builds coloured layers on top.
 * Every LayerColor initialiser ends in the one taking a width and height, which keeps the colour
 * in the node's own colour and opacity rather than in a separate field.
 */
#include "engine/Layer.h"

#include <cstdio>

#include "engine/Director.h"

namespace engine {

Layer::Layer() {
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Layer* Layer::create() { return createInstance<Layer>(); }

bool Layer::init() {
    // The window size is read once here; nothing in this class follows a later change.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() { return createInstance<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Replaces the plain layer's init, so a layer made without a colour starts with alpha 0.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Names Layer::init explicitly: the virtual init() leads back to this function and would
    // recurse without end.
    if (!Layer::init()) return false;
    // The alpha goes in separately as opacity: (255, 0, 0, 128) becomes red at opacity 128.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which has just set the window size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, m_contentSize.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(m_contentSize.width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

std::string LayerColor::describe() const {
    char buf[96];
    // Prints the layer's own colour and opacity, not the displayed values.
    snprintf(buf, sizeof buf, "color=(%d,%d,%d) opacity=%d size=%gx%g", m_realColor.r, m_realColor.g,
             m_realColor.b, m_realOpacity, m_contentSize.width, m_contentSize.height);
    return buf;
}

}  // namespace engine
