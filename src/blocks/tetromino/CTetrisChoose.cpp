/*
 * Builds a dimmed full-screen layer with a centred picture that carries two buttons, and turns a
 * finished touch on either into a result code. The code goes to the callback given through
 * setCallbackFunc, and the layer then removes itself, so it answers once and is gone.
 */
#include "blocks/tetromino/CTetrisChoose.h"

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

CTetrisChoose* CTetrisChoose::create(int zOrder) { return engine::createInstance<CTetrisChoose>(zOrder); }

bool CTetrisChoose::init(int zOrder) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    setLocalZOrder(zOrder);
    setName("CTetrisChoose");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* bg = engine::Sprite::create("TetrisGame/CTGChoosebg.png");
    if (!bg) return false;
    bg->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    // The buttons are children of the picture, so their positions count from its lower left corner
    // and not from the screen's.
    addChild(bg, 1);
    const float W = bg->getContentSize().width;
    const float H = bg->getContentSize().height;
    struct Spec {
        const char* picture;
        int tag;
        engine::Vec2 position;
    } specs[] = {{"TetrisGame/CTGchcontinue.png", BTN_CONTINUE, {W / 2, 2 * H / 3 + 10}},
                 {"TetrisGame/CTGchnew.png", BTN_NEW, {W / 2, H / 3 - 10}}};
    for (const Spec& spec : specs) {
        engine::ui::Button* button = engine::ui::Button::create(spec.picture);
        if (!button) return false;
        button->setTag(spec.tag);
        button->setPosition(spec.position);
        button->addTouchEventListener([this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::ENDED) return;
            // The callback may drop the last reference to this layer, and removeFromParent still
            // needs it, so a reference is held until the handler ends.
            engine::RefPtr<CTetrisChoose> keep(this);
            m_receiver.report(button->getTag() == BTN_CONTINUE ? 0 : 1);
            removeFromParent();
        });
        bg->addChild(button, 2);
    }
    TetrisLayerSwallowTouches(this);
    return true;
}
