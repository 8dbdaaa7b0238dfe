#pragma once
// Layer: a full-window node with the touch and key callbacks that subclasses override and bind
// to their own listeners (a layer registers no listener by itself). LayerColor: a layer filled
// with one colour.
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);  // false: the layer claims nothing
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

    // Public for createInstance; make nodes with create().
    Layer();

protected:
};

class LayerColor : public Layer {
public:
    static LayerColor* create();  // transparent black, window-sized
    static LayerColor* create(const Color4B& color);  // window-sized
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }
    // colour=(r,g,b) opacity=a size=WxH
    std::string describe() const override;
    // Fills the content rectangle; defined on the renderer's side (LayerColorDraw.cpp).
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    // Public for createInstance; make nodes with create().
    LayerColor();

protected:
    BlendFunc m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
